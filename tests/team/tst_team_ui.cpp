/*
 * Drives the complete desk through its QML window, with simulated clicks and keys, against a real
 * backend process. Items are looked up by name among the visible ones, and the QTRY macros poll
 * while requests and transitions run. The two tests form a sequence: the password reset ends with
 * the owner signed in, and the team test starts from that session. Pictures of the screens are
 * saved along the way when a folder is given in the environment.
 */
#include "accounts/current_user.h"
#include "backend_fixture.h"
#include "desk_context.h"
#include "desk_qml_plugins.h"
#include "marketplaces/registry_port.h"
#include "password_reset_controller.h"
#include "qml_singletons.h"
#include "qml_ui_port.h"
#include "quick_items.h"
#include "shell/app_settings.h"
#include "shell/desk_window.h"
#include "shell/navigator.h"
#include "shell/shell_bridge.h"
#include "shell/shell_pages.h"
#include "team/team_controller.h"
#include "team_page.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/QtTestGui>

// "Esqueci minha senha" from the sign-in screen to the home screen with a
// code read from the backend's outbox, then the team page: a new role
// without the orders, given to the demo cashier.
class TestTeamUi : public QObject
{
    Q_OBJECT

private:
    BackendFixture m_server;
    QTemporaryDir m_home;
    std::unique_ptr<DeskContext> m_desk;

    DeskParts &desk() const { return m_desk->parts(); }
    // Parented to the test object but deleted by hand in cleanup: ~QObject would delete it only
    // after m_desk, a member, was already gone.
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    // The target folder for shoot(); when the variable is unset this is empty and no picture is
    // taken.
    QString m_shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");

    QQuickItem *find(const QString &name) const { return QuickItems::find(m_window->contentItem(), name); }

    // Several items can share a name, so the first one that is visible wins. isVisible() also
    // counts hidden parents. Null means none is showing, which the tests use to see that a dialog
    // has closed.
    QQuickItem *visible(const QString &name) const
    {
        for (QQuickItem *item : QuickItems::findAll(m_window->contentItem(), name))
            if (item->isVisible())
                return item;
        return nullptr;
    }

    // Scrolls the flickable around the item until the item is in view.
    static void scrollTo(QQuickItem *item)
    {
        // Climbs to the nearest flickable and stops there; an outer one is left as it is. Without
        // a flickable around the item nothing moves.
        for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
            if (parent->inherits("QQuickFlickable")) {
                QQuickItem *content = parent->property("contentItem").value<QQuickItem *>();
                // Measured in the content's coordinates, so it can be compared with contentY
                // directly.
                const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
                const qreal top = parent->property("contentY").toReal();
                // Puts the item's bottom edge 8 pixels above the viewport's. With a viewport 400
                // high and an item 40 high at y 600, contentY becomes 248 and the item shows from
                // 352 to 392. Near the top, at y 100, the result is negative and is held at 0.
                if (y < top || y + item->height() > top + parent->height())
                    parent->setProperty("contentY",
                                        std::max<qreal>(0, y + item->height() - parent->height() + 8));
                return;
            }
        }
    }

    void click(QQuickItem *item, QPointF at = QPointF(-1, -1))
    {
        // A null item from a failed lookup ends the click here, before scrollTo() would
        // dereference it.
        QVERIFY(item);
        scrollTo(item);
        // The scene position is worked out after the scroll and this wait, since scrolling moves
        // the item under the pointer.
        QTest::qWait(50);
        // A negative x stands for the centre: an item of 200 by 40 is clicked at (100, 20). Other
        // points are relative to the item's top left corner.
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }

    // Both themes of what is on screen now.
    void shoot(const QString &name)
    {
        if (m_shots.isEmpty())
            return;
        QDir().mkpath(m_shots);
        for (const char *mode : {"light", "dark"}) {
            desk().shell.setThemeMode(QString::fromLatin1(mode));
            // Gives the theme change time to finish before the window is grabbed.
            QTest::qWait(450);
            QVERIFY(m_window->grabWindow().save(m_shots + "/" + name + "-" + mode + ".png"));
        }
        // The test goes on in the light theme, whichever one was set before the pictures.
        desk().shell.setThemeMode("light");
        QTest::qWait(250);
    }

    QJsonValue getJson(const QString &path) const
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(m_server.baseUrl() + path)));
        // Runs the event loop until the reply is in, so the caller gets the answer synchronously.
        // With no valid JSON in the body the result is an empty object, whose toArray() is empty;
        // the caller's check for entries then fails.
        QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        delete reply;
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }

    // The visible delegate of an open list that shows this text.
    static QQuickItem *withText(QQuickItem *from, const QString &text)
    {
        // Depth first, with an exact match on the text. The delegate itself must be visible, so an
        // equal entry in a closed list is passed over.
        for (QQuickItem *child : from->childItems()) {
            if (child->isVisible() && child->inherits("QQuickItemDelegate") &&
                child->property("text").toString() == text)
                return child;
            if (QQuickItem *found = withText(child, text))
                return found;
        }
        return nullptr;
    }

    // Clicks wait until the screen has come in: the stack's transition is over.
    void settle() { QTRY_VERIFY(!m_window->findChild<QQuickItem *>("rootStack")->property("busy").toBool()); }

    void setText(const QString &field, const QString &text)
    {
        // Writes the property without focus or key events, so whatever depends on typing has to be
        // triggered separately.
        QQuickItem *item = visible(field);
        QVERIFY2(item, qPrintable(field));
        item->setProperty("text", text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN)))
            QSKIP("the reference backend is not built");
        // The configuration is made current before the desk is built, and its id is also the one
        // the window is opened with.
        AppConfig config = m_server.config();
        config.appId = "br.com.quintova.teamtest";
        AppConfig::setCurrent(config);
        // On Linux, Qt takes its data and config folders from these variables. They are set before
        // the desk is built, so its files land in the temporary folder and not in the user's own.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8() + "/data");
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8() + "/config");
        // The bundled fonts are registered before the family is named, so the text does not depend
        // on what the machine has installed.
        QDirIterator fonts(":/assets/fonts");
        while (fonts.hasNext())
            QFontDatabase::addApplicationFont(fonts.next());
        QGuiApplication::setFont(QFont("Inter", 16));
        // The whole desk, as main builds it.
        m_desk = std::make_unique<DeskContext>(config);
        desk().intake.ports().showOrder = {};
        m_engine = new QQmlApplicationEngine(this);
        // The desk's objects and the import path must be in place before open() loads the QML that
        // uses them.
        m_desk->provideTo(m_engine);
        m_engine->addImportPath("qrc:/qt/qml");
        m_window = DeskWindow::open(m_engine, config.appId);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        // The engine goes first, because its QML still refers to the desk's parts.
        delete m_engine;
        m_desk.reset();
        m_server.stop();
    }

    void passwordResetFromTheSignInScreen()
    {
        QTRY_VERIFY_WITH_TIMEOUT(visible("loginScreen"), 15000);
        QQuickItem *login = visible("loginScreen");
        QQuickItem *link = login->findChild<QQuickItem *>(QStringLiteral("forgotPassword"));
        QVERIFY(link);
        QCOMPARE(link->property("text").toString(), QStringLiteral("Esqueci minha senha"));
        settle();
        click(link);
        QTRY_VERIFY(visible("passwordResetScreen"));
        settle();
        QCOMPARE(visible("resetTitle")->property("text").toString(), QStringLiteral("Esqueceu sua senha?"));

        // Nothing is sent for a wrong address.
        setText("resetEmailField", "demo@quintova");
        click(visible("sendCodeButton"));
        QVERIFY(!visible("resetEmailField")->property("errorText").toString().isEmpty());
        setText("resetEmailField", BackendFixture::kOwnerEmail);
        // setText() is not typing, so the field's check is called by hand before the picture.
        QMetaObject::invokeMethod(visible("resetEmailField"), "validate");
        shoot("reset-email");
        // Enter in the field sends the code, as the button does.
        QQuickItem *emailInput = QuickItems::find(visible("resetEmailField"), "textInput");
        QVERIFY(emailInput);
        // The keys go to the window, which hands them to the item with the focus; that is the
        // inner input, not the field around it.
        emailInput->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(desk().passwordReset.step(), PasswordResetController::Step::Code);

        // Read after the step has changed, when the request for the code has been answered.
        const QJsonArray outbox =
            getJson(QStringLiteral("/dev/outbox?email=") + BackendFixture::kOwnerEmail).toArray();
        QVERIFY(!outbox.isEmpty());
        const QString code = outbox.first().toObject().value("code").toString();
        QCOMPARE(code.size(), 6);
        // A wrong code typed: refused, emptied, explained.
        QQuickItem *input = nullptr;
        // The assignment sits inside the polled condition, so the lookup repeats until the input
        // appears and the pointer is kept for the lines below.
        QTRY_VERIFY((input = visible("codeInput")));
        input->forceActiveFocus();
        // Six digits that are sure to differ from the real code: zeros, or ones if the code is
        // itself all zeros. No button follows; the sixth digit is enough to have the code checked.
        for (QChar digit :
             code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000"))
            QTest::keyClick(m_window, digit.toLatin1());
        QTRY_COMPARE(desk().passwordReset.codeError(),
                     QStringLiteral("Código incorreto. Confira e digite de novo."));
        QTRY_COMPARE(input->property("text").toString(), QString());

        // The mail's code, copied: when the desk comes back to the foreground
        // the entry reads the clipboard and offers the code.
        QGuiApplication::clipboard()->setText(QStringLiteral(" ") + code + QStringLiteral("\n"));
        // The window never leaves the foreground here, so the clipboard check is invoked directly
        // on the entry, found by its class name.
        for (QObject *object : visible("passwordResetScreen")->findChildren<QObject *>()) {
            if (object->metaObject()->className() == QByteArray("CodeEntry"))
                QMetaObject::invokeMethod(object, "checkClipboard");
        }
        QTRY_VERIFY(visible("pasteCode"));
        shoot("reset-code");
        click(visible("pasteCode"));
        // Pasting moves on to the next step without a further button.
        QTRY_COMPARE(desk().passwordReset.step(), PasswordResetController::Step::Password);

        // The two passwords differ in their last digit, which must stop the save on the form with
        // an error at the confirmation.
        setText("newPasswordField", "nova-1234");
        setText("confirmPasswordField", "nova-1235");
        click(visible("savePasswordButton"));
        QCOMPARE(visible("confirmPasswordField")->property("errorText").toString(),
                 QStringLiteral("⚠ As senhas não coincidem."));
        setText("confirmPasswordField", "nova-1234");
        shoot("reset-password");
        // Enter in the confirmation saves and signs in.
        QQuickItem *confirmInput = QuickItems::find(visible("confirmPasswordField"), "textInput");
        QVERIFY(confirmInput);
        confirmInput->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(visible("homeScreen"), 15000);
        // The user is checked for null before it is read. The next test depends on this session.
        QVERIFY(currentUser().value() && currentUser().value()->authenticated);
    }

    // Needs the owner's session from the test above; Qt Test runs the slots in the order they are
    // declared.
    void ownerGivesTheCashierARoleWithoutOrders()
    {
        // The toasts of the sign-in cover the page's top right until they go.
        QObject *toasts = m_window->findChild<QObject *>("toastHost");
        QVERIFY(toasts);
        QTRY_COMPARE_WITH_TIMEOUT(toasts->property("count").toInt(), 0, 10000);
        desk().shell.navigateTo(int(PagesEnum::teams));
        QTRY_VERIFY(visible("teamsScreen"));
        QTRY_VERIFY(visible("roleCard0"));
        QTRY_VERIFY(visible("memberCard0"));
        QCOMPARE(visible("memberCard0")->property("line").toString(),
                 QStringLiteral("caixa@quintova.dev • Caixa"));
        shoot("team");

        click(visible("newRole"));
        QTRY_VERIFY(visible("roleForm"));
        // Nothing is saved without a name.
        click(visible("saveRole"));
        QTRY_COMPARE(visible("roleNameField")->property("errorText").toString(),
                     QStringLiteral("O nome da função é obrigatório"));
        // The blanks around the name must be trimmed: the card is later expected to read exactly
        // "Cozinha".
        setText("roleNameField", "  Cozinha ");
        // "Editar o cardápio" needs "Ver o cardápio": both get checked.
        click(visible("permission:catalog.edit"), QPointF(9, 9));
        // visible() can still be null while polling, hence the check before property(). This one
        // click accounts for the "2 permissões" on the card below.
        QTRY_VERIFY(visible("permission:catalog.view") &&
                    visible("permission:catalog.view")->property("value").toBool());
        shoot("role-dialog");
        click(visible("saveRole"));
        QTRY_VERIFY(!visible("roleForm"));
        QTRY_VERIFY(visible("roleCard1"));
        QCOMPARE(visible("roleCard1")->property("name").toString(), QStringLiteral("Cozinha"));
        QCOMPARE(visible("roleCard1")->property("line").toString(),
                 QStringLiteral("2 permissões • ninguém usa"));

        // "Trocar função" for the cashier: the new role.
        click(QuickItems::find(visible("memberCard0"), "changeRole"));
        QTRY_VERIFY(visible("memberForm"));
        // The role is picked from the open list, as a click does it.
        click(QuickItems::find(visible("memberRoleSelect"), "selectBox"));
        QQuickItem *option = nullptr;
        // Searches from the window's content rather than from the select, so the option is found
        // wherever the open list is parented.
        QTRY_VERIFY((option = withText(m_window->contentItem(), QStringLiteral("Cozinha — 2 permissões"))));
        QTest::qWait(400); // the list's opening transition
        click(option);
        QTRY_COMPARE(visible("memberRoleSelect")->property("value").toInt(), 1);
        shoot("member-dialog");
        click(visible("saveMember"));
        QTRY_VERIFY(!visible("memberForm"));
        QTRY_COMPARE(visible("memberCard0")->property("line").toString(),
                     QStringLiteral("caixa@quintova.dev • Cozinha"));
        // The roles count their people again.
        QTRY_COMPARE(visible("roleCard1")->property("line").toString(),
                     QStringLiteral("2 permissões • 1 pessoa"));
        // The cashier is moved, not added: the new role goes from nobody to one person, and the
        // old one drops to nobody while keeping its 4 permissions.
        QTRY_COMPARE(visible("roleCard0")->property("line").toString(),
                     QStringLiteral("4 permissões • ninguém usa"));
    }
};

QTEST_MAIN(TestTeamUi)
#include "tst_team_ui.moc"
