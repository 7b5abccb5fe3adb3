#include "backend_fixture.h"
#include "core/app_config.h"
#include "desk_context.h"
#include "desk_qml_plugins.h"
#include "platform/http_patch_updater.h"
#include "platform/patch_bundle.h"
#include "qml_ui_port.h"
#include "run_task.h"
#include "shell/desk_window.h"
#include "storage/app_state.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// An over-the-air patch from the reference backend, fetched and staged by
// the updater, then the next start of the desk: a good patch changes the
// sign-in screen's title; a damaged one is thrown away and the built-in
// screen shows. Each case is a start of its own (one process each).
class TestPatchStart : public QObject
{
    Q_OBJECT

private:
    BackendFixture m_server;
    QTemporaryDir m_home;
    AppConfig m_config;

    QString folder() const { return PatchBundle::defaultFolder(m_config.appId); }

    // What the patch-update screen does: check, then stage.
    void stageFromBackend()
    {
        HttpPatchUpdater updater(
            {m_config.patchUrl, m_config.patchKey, DeskParts::buildId(), folder(), [] { return 0; }});
        QCOMPARE(runTask(updater.checkForUpdate()), PatchUpdater::Status::Outdated);
        runTask(updater.update());
        QVERIFY(QFile::exists(PatchBundle::manifestPath(folder())));
        QVERIFY(QFile::exists(PatchBundle::bundlePath(folder(), 1)));
        // Staged and waiting for the restart: nothing newer.
        QCOMPARE(runTask(updater.checkForUpdate()), PatchUpdater::Status::UpToDate);
    }

    // Starts the desk as main does and answers the sign-in title it shows.
    QString startAndReadTitle(bool expectPatch)
    {
        // The start's own patch check would gate the screen; here only the
        // staged patch counts.
        AppConfig config = m_config;
        config.patchUrl = QUrl();
        DeskContext desk(config);
        if (desk.loadPatch() != expectPatch) {
            return QStringLiteral("<patch loaded: %1>").arg(!expectPatch);
        }
        QQmlApplicationEngine engine;
        desk.provideTo(&engine);
        engine.addImportPath("qrc:/qt/qml");
        QQuickWindow *window = DeskWindow::open(&engine, config.appId);
        if (!window) {
            return QStringLiteral("<no window>");
        }
        QQuickItem *title = nullptr;
        for (int waited = 0; !title && waited < 20000; waited += 100) {
            QTest::qWait(100);
            title = window->findChild<QQuickItem *>("loginTitle");
            if (!title) {
                title = findInStack(window);
            }
        }
        const QString shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");
        if (!shots.isEmpty() && QTest::qWaitForWindowExposed(window)) {
            QTest::qWait(400);
            QDir().mkpath(shots);
            window->grabWindow().save(shots + (expectPatch ? "/patch-applied.png" : "/patch-fallback.png"));
        }
        return title ? title->property("text").toString() : QString();
    }

    static QQuickItem *findInStack(QQuickWindow *window)
    {
        auto stack = window->findChild<QQuickItem *>("rootStack");
        auto current = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return current ? current->findChild<QQuickItem *>("loginTitle") : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN), QProcessEnvironment::systemEnvironment(),
                            {"--announce-patch", "1"})) {
            QSKIP("the reference backend is not built");
        }
        QVERIFY(!m_server.updateKey().isEmpty());
        qputenv("XDG_STATE_HOME", m_home.path().toUtf8() + "/state");
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8() + "/data");
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8() + "/config");
        m_config = m_server.config();
        m_config.appId = "br.com.quintova.patchtest";
        m_config.patchUrl = QUrl(m_server.baseUrl() + "/patches");
        m_config.patchKey = m_server.updateKey();
        AppConfig::setCurrent(m_config);
        Device current;
        current.packageInfo = {"Quintova", "0.1.0", "1"};
        device().set(current);
    }

    void cleanupTestCase() { m_server.stop(); }

    void stagedPatchShows()
    {
        stageFromBackend();
        QCOMPARE(startAndReadTitle(true), QString("Bem vindo novamente (patch de demonstração)"));
    }

    // A staged bundle that no longer matches what was signed.
    void damagedPatchFallsBack()
    {
        stageFromBackend();
        QFile bundle(PatchBundle::bundlePath(folder(), 1));
        QVERIFY(bundle.open(QIODevice::ReadWrite));
        bundle.seek(bundle.size() - 8);
        bundle.write("XXXXXXXX");
        bundle.close();
        QCOMPARE(startAndReadTitle(false), QString("Bem vindo novamente"));
        // Thrown away: the next check offers it again.
        QVERIFY(QDir(folder()).entryList({"patch*"}, QDir::Files).isEmpty());
    }

    // A patch signed for this build but staged under another key (another
    // deployment) does not load either.
    void patchFromAnotherKeyFallsBack()
    {
        stageFromBackend();
        m_config.patchKey = QString::fromLatin1(QByteArray(32, 'k').toBase64());
        QCOMPARE(startAndReadTitle(false), QString("Bem vindo novamente"));
        QVERIFY(QDir(folder()).entryList({"patch*"}, QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestPatchStart)
#include "tst_patch_start.moc"
