#include "backend_fixture.h"
#include "boot/boot_window.h"
#include "core/app_config.h"
#include "desk_context.h"
#include "platform/token_channel.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"
#include "theme.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <optional>

Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorefrontPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorePlugin)
Q_IMPORT_QML_PLUGIN(Quintova_TeamPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_AccountsPlugin)

// The two update gates as a user meets them: the whole desk started against
// the reference backend announcing a required update (with its signed demo
// installer) or a patch, the screen shown at start, centred in the window,
// and its button pressed with the mouse. Each case is a start of its own
// (one process each). With QUINTOVA_SCREENSHOTS set, the screens are written
// there as PNG files, light and dark.
class TestUpdateScreens : public QObject
{
    Q_OBJECT

private:
    BackendFixture m_server;
    QTemporaryDir m_home;
    std::unique_ptr<DeskContext> m_desk;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    TokenChannel m_channel{QStringList{}};
    std::optional<QCoro::Task<>> m_starting;
    QQuickWindow *m_window = nullptr;
    QString m_shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");

    QQuickItem *find(const char *name) const
    {
        auto stack = m_window->findChild<QQuickItem *>("rootStack");
        auto current = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        if (!current) {
            return nullptr;
        }
        const QLatin1String objectName(name);
        return current->objectName() == objectName ? current : current->findChild<QQuickItem *>(objectName);
    }

    // The backend with the options, and the desk started on it as main does.
    bool startDesk(const QStringList &backendOptions)
    {
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN), QProcessEnvironment::systemEnvironment(),
                            backendOptions)) {
            return false;
        }
        qputenv("XDG_STATE_HOME", m_home.path().toUtf8() + "/state");
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8() + "/data");
        qputenv("XDG_CACHE_HOME", m_home.path().toUtf8() + "/cache");
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8() + "/config");
        // The installer is saved in the temporary folder.
        QDir().mkpath(m_home.path() + "/tmp");
        qputenv("TMPDIR", m_home.path().toUtf8() + "/tmp");
        AppConfig config = m_server.config();
        config.appId = "br.com.quintova.updatetest";
        config.patchUrl = QUrl(m_server.baseUrl() + "/patches");
        config.patchKey = m_server.updateKey();
        AppConfig::setCurrent(config);
        Device current;
        current.packageInfo = {"Quintova", "0.1.0", "1"};
        device().set(current);

        QDirIterator fonts(":/assets/fonts");
        while (fonts.hasNext()) {
            QFontDatabase::addApplicationFont(fonts.next());
        }
        QGuiApplication::setFont(QFont("Inter", 16));
        m_desk = std::make_unique<DeskContext>(config);
        m_desk->loadPatch();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_desk->provideTo(m_engine.get());
        m_engine->addImportPath("qrc:/qt/qml");
        // As main does: the boot window first; the start puts the screens into
        // it once the theme and the store are read.
        m_window = BootWindow::open(m_engine.get(), config.appId);
        if (!m_window) {
            return false;
        }
        m_starting.emplace(m_desk->startUp(m_engine.get(), &m_channel, m_window));
        if (!QTest::qWaitFor([this] { return m_window->findChild<QQuickItem *>("rootStack"); }, 15000)) {
            return false;
        }
        return QTest::qWaitForWindowExposed(m_window);
    }

    // The item's horizontal centre, in window coordinates.
    qreal centreX(QQuickItem *item) const { return item->mapToScene(QPointF(item->width() / 2, 0)).x(); }

    // Every item named stands on the window's vertical centre line.
    void verifyCentred(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            QQuickItem *item = find(name);
            QVERIFY2(item, name);
            QVERIFY2(qAbs(centreX(item) - m_window->width() / 2.0) <= 1.0,
                     qPrintable(QStringLiteral("%1 centred at %2 in a window %3 wide")
                                    .arg(QLatin1String(name))
                                    .arg(centreX(item))
                                    .arg(m_window->width())));
        }
    }

    void shootLightAndDark(const QString &name)
    {
        if (m_shots.isEmpty()) {
            return;
        }
        QDir().mkpath(m_shots);
        // "Automático", with the desktop light and then dark.
        Theme *theme = Theme::instance();
        for (const bool dark : {false, true}) {
            theme->setDesktopDark(dark);
            QTest::qWait(400); // the colours' animation
            QVERIFY(m_window->grabWindow().save(m_shots + "/" + name + (dark ? "-dark" : "-light") + ".png"));
        }
        theme->setDesktopDark(false);
        QTest::qWait(400);
    }

    void press(QQuickItem *button)
    {
        QVERIFY(button && button->isVisible());
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseMove(m_window, centre.toPoint());
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint(), 50);
    }

private Q_SLOTS:
    void cleanup()
    {
        m_starting.reset();
        m_engine.reset();
        m_desk.reset();
        m_server.stop();
    }

    // "Baixar e instalar": the demo installer is downloaded, checked against
    // its signature, size and SHA-256, made executable and started, and
    // remembered for removal at the next start.
    void requiredUpdateInstalls()
    {
        if (!startDesk({"--announce-update"})) {
            QSKIP("the reference backend is not built or did not start");
        }
        QStringList started;
        m_desk->parts().updateRequired.setHandOver([&started](const QString &program) {
            started.append(program);
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(find("updateRequiredScreen"), 15000);
        QTRY_VERIFY(find("downloadInstallButton") && find("downloadInstallButton")->isVisible());
        QTest::qWait(400); // the screen's entrance
        verifyCentred({"updateLogo", "updateTitle", "downloadInstallButton"});
        if (QTest::currentTestFailed()) {
            return;
        }
        shootLightAndDark("update-required");
        if (QTest::currentTestFailed()) {
            return;
        }

        press(find("downloadInstallButton"));
        QTRY_VERIFY2_WITH_TIMEOUT(started.size() == 1, qPrintable(m_desk->parts().updateRequired.error()),
                                  15000);
        const QString installer = started.first();
        QCOMPARE(QFileInfo(installer).absolutePath(), QDir(m_home.path() + "/tmp").absolutePath());
        QCOMPARE(QFileInfo(installer).fileName(), QString("quintova-demo-installer.sh"));
        QVERIFY(QFileInfo(installer).isExecutable());
        QFile file(installer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(
            QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()),
            settings().value().installerSha256);
        QCOMPARE(m_desk->parts().updateRequired.error(), QString());
    }

    // The window keeps the background it has for the next start's boot
    // window, which shows before the theme is read: a dark desk opens dark.
    void nextStartOpensInTheLastBackground()
    {
        if (!startDesk({})) {
            QSKIP("the reference backend is not built or did not start");
        }
        const QString appId = QStringLiteral("br.com.quintova.updatetest");
        Theme *theme = Theme::instance();
        for (const bool dark : {true, false}) {
            theme->setDesktopDark(dark);
            QTRY_COMPARE(m_window->color(), theme->background());
            QCOMPARE(BootWindow::rememberedBackground(appId), theme->background());
            std::unique_ptr<QQuickWindow> next(BootWindow::open(m_engine.get(), appId));
            QVERIFY(next);
            QCOMPARE(next->color(), theme->background());
        }
    }

    // The patch screen right at start: it stages the patch and asks for a
    // restart, centred, with no error left on it.
    void patchScreenStages()
    {
        if (!startDesk({"--announce-patch", "1"})) {
            QSKIP("the reference backend is not built or did not start");
        }
        QTRY_VERIFY_WITH_TIMEOUT(find("patchUpdateScreen"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(find("patchDone") && find("patchDone")->isVisible(), 15000);
        QTest::qWait(400);
        verifyCentred({"patchLogo", "patchDone"});
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(!find("patchError")->isVisible());
        QVERIFY(!find("patchRetryButton")->isVisible());
        QVERIFY(QFile::exists(m_home.path() + "/state/br.com.quintova.updatetest/patch/patch-1.rcc"));
        shootLightAndDark("patch-update");
    }
};

QTEST_MAIN(TestUpdateScreens)
#include "tst_update_screens.moc"
