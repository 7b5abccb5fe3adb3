/*
 * Runs the whole desk in one process against a live backend and checks what its QML screens show
 * and do. The set-up starts the backend, then builds one desk, one engine and one window that the
 * later test methods share. Qt Test runs those methods in the order they are declared, so each one
 * that signs in signs out again and leaves the sign-in screen for the next. Items are looked up by
 * object name and driven through properties, invoked methods or simulated keys. Screens load and
 * animate on the event loop, so most checks retry until a time limit instead of reading once.
 */
#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "accounts/user_repository.h"
#include "backend_fixture.h"
#include "catalog_ui.h"
#include "connections_ui.h"
#include "core/app_config.h"
#include "core/storefront_status.h"
#include "desk_context.h"
#include "desk_qml_plugins.h"
#include "marketplaces/registry_port.h"
#include "orders/intake_loop.h"
#include "orders/order_alerting.h"
#include "orders/order_controller.h"
#include "orders/orders_state.h"
#include "orders_ui.h"
#include "qml_singletons.h"
#include "qml_ui_port.h"
#include "quick_items.h"
#include "shell/app_settings.h"
#include "shell/desk_window.h"
#include "shell/navigator.h"
#include "shell/shell_bridge.h"
#include "shell/shell_pages.h"
#include "storage/app_state.h"
#include "store_controller.h"
#include "storefront/catalog/catalog_controller.h"
#include "team/team_controller.h"
#include "team_page.h"

#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// The desk's screens against the reference backend, offscreen: sign-in,
// the frame by role and window width, theme and sign-out. With
// QUINTOVA_SCREENSHOTS set to a folder, the screens are also written there
// as PNG files.
class TestShellUi : public QObject
{
    Q_OBJECT

private:
    BackendFixture m_server;
    // Holds the data and config folders that initTestCase points the desk at; the folder is
    // removed when the test object is destroyed.
    QTemporaryDir m_home;
    // Built only in initTestCase, once the configuration and the folders it starts from are in
    // place.
    std::unique_ptr<DeskContext> m_desk;
    // Has the test object as parent, yet cleanupTestCase deletes it by hand so that it goes before
    // the desk.
    QQmlApplicationEngine *m_engine = nullptr;

    // Dereferences m_desk unchecked, so it is valid only between its creation in initTestCase and
    // the reset in cleanupTestCase.
    DeskParts &desk() const { return m_desk->parts(); }
    QQuickWindow *m_window = nullptr;
    // Empty when the variable is not set, which turns every shoot() call into a no-op.
    QString m_shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");

    // Screens live in the root stack, whose items are not QObject children
    // of the window's content item; search from the current screen too.
    QQuickItem *find(const char *name) const
    {
        // There is no window until DeskWindow::open has answered, and none if it failed.
        if (!m_window) {
            return nullptr;
        }
        const QLatin1String objectName(name);
        if (auto item = m_window->findChild<QQuickItem *>(objectName)) {
            return item;
        }
        auto stack = m_window->findChild<QQuickItem *>("rootStack");
        auto current = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        if (!current) {
            return nullptr;
        }
        // findChild searches descendants and never answers the object it is called on, so the
        // current screen's own name is compared first. Without that, a screen that is itself the
        // stack's current item would not be found.
        return current->objectName() == objectName ? current : current->findChild<QQuickItem *>(objectName);
    }

    // Text for the failure messages of the sign-in waits: where the root stack and the navigator
    // stood. A depth of -1 means no stack was found. Unlike find(), it needs a window.
    QString describe() const
    {
        auto stack = m_window->findChild<QQuickItem *>("rootStack");
        auto current = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return QStringLiteral("stack %1 depth %2 current %3 navigator %4")
            .arg(stack != nullptr)
            .arg(stack ? stack->property("depth").toInt() : -1)
            .arg(current ? current->objectName() + "/" + current->metaObject()->className() : "none")
            .arg(int(desk().navigator.current()));
    }

    // The wait before a shot runs the event loop, so the desk can move on meanwhile. The splash
    // shot passes false for settle to catch the window as it is at that moment.
    void shoot(const QString &name, bool settle = true)
    {
        if (m_shots.isEmpty()) {
            return;
        }
        if (settle) {
            QTest::qWait(400); // let animations settle
        }
        QDir().mkpath(m_shots);
        // A failed save marks the test as failed but by default returns only from this helper; the
        // calling test method goes on.
        QVERIFY(m_window->grabWindow().save(m_shots + "/" + name + ".png"));
    }

    // Needs the sign-in screen on show or on its way, and in sign-in mode rather than sign-up. It
    // sets the fields and calls submit directly, so it works without keyboard focus or an active
    // window. A check that fails here leaves only this helper, not its caller.
    void signIn(const char *email, const char *password)
    {
        QTRY_VERIFY_WITH_TIMEOUT(find("loginScreen"), 15000);
        QQuickItem *login = find("loginScreen");
        find("emailField")->setProperty("text", QString::fromLatin1(email));
        find("passwordField")->setProperty("text", QString::fromLatin1(password));
        QMetaObject::invokeMethod(login, "submit");
        // Waits for the side bar as well as the home screen, because callers look at the bar and
        // its pages straight away.
        QTRY_VERIFY_WITH_TIMEOUT(find("homeScreen") && find("sideBar"), 15000);
    }

    // Reads the side bar's model, not the items on screen, so the answer does not depend on the
    // window width. The order counts: an entry's index plus one is the digit that opens it with
    // Ctrl.
    QStringList sideBarLabels() const
    {
        QStringList labels;
        const auto &rows = desk().shell.sideBar()->rows();
        for (const auto &row : rows) {
            labels.append(row.label);
        }
        return labels;
    }

    // Typed key by key into whatever holds the focus.
    void typeText(const char *text)
    {
        // Sends one key per byte up to the terminating zero, so the text has to be plain ASCII.
        for (const char *c = text; *c; ++c) {
            QTest::keyClick(m_window, *c);
        }
    }

    // The visible order cards on the board, by walking the scene.
    QList<QQuickItem *> cards() const
    {
        // Follows childItems(), the visual tree, because items made by views need not be QObject
        // descendants of the window. Cards come out depth first, parents before children, so the
        // first one is first in the scene tree and not necessarily the leftmost.
        QList<QQuickItem *> found;
        // A std::function held by name, so that the lambda can call itself through its reference
        // capture.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                // isVisible() is also false when an ancestor is hidden, so cards on a hidden page
                // are left out.
                if (child->objectName().startsWith(QLatin1String("orderCard_")) && child->isVisible()) {
                    found.append(child);
                }
                walk(child);
            }
        };
        walk(m_window->contentItem());
        return found;
    }

    // The backend's answer to a session check with the token.
    int verifyStatus(const QString &token)
    {
        // Blocks for up to five seconds in a local event loop. With no HTTP answer the status
        // attribute is empty and converts to 0, which matches neither the 200 nor the 401 that
        // callers expect.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_server.baseUrl() + "/api/user/verify"));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = network.post(request, QByteArray("{}"));
        // The reply finishes from the event loop, which does not run before the wait below, so the
        // spy cannot miss the signal.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(5000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    // Only the width varies; the height stays at 720. The lowered minimum stays in force for the
    // rest of the run.
    void resize(int width)
    {
        // The desk's window never gets narrower than 800; the layout classes
        // below that are checked by lifting the limit.
        m_window->setMinimumWidth(0);
        m_window->resize(width, 720);
        // Gives bindings and layout a moment; widths that animate still need a retrying check in
        // the caller.
        QTest::qWait(50);
    }

private Q_SLOTS:
    // The order matters: the backend has to run before its configuration is read, and the
    // configuration, folders and fonts have to be set before the desk and its QML are created.
    void initTestCase()
    {
        // The backend's iFood simulator and the desk share a client pair.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The backend gets the pair through its environment and the desk through AppConfig below;
        // the two have to stay equal.
        env.insert("QUINTOVA_IFOOD_CLIENT_ID", "uitest-client");
        env.insert("QUINTOVA_IFOOD_CLIENT_SECRET", "uitest-secret");
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN), env)) {
            // A skip in initTestCase skips every test method of the class, not just this step.
            QSKIP("the reference backend is not built");
        }
        AppConfig config = m_server.config();
        config.ifoodClientId = "uitest-client";
        config.ifoodClientSecret = "uitest-secret";
        config.appId = "br.com.quintova.uitest";
        AppConfig::setCurrent(config);
        // Set before the desk exists, so that paths it derives from these variables fall inside
        // the temporary folder instead of the user's own.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8() + "/data");
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8() + "/config");

        // The fonts come from the program's resources and are registered first; otherwise the
        // default font set below could resolve to a substitute family on a machine without Inter.
        QDirIterator fonts(":/assets/fonts");
        while (fonts.hasNext()) {
            QFontDatabase::addApplicationFont(fonts.next());
        }
        QGuiApplication::setFont(QFont("Inter", 16));
        // The whole desk, as main builds it.
        m_desk = std::make_unique<DeskContext>(config);
        // The demo shop's orders arrive at sign-in; the screens below open
        // their pop-ups and cards themselves.
        desk().intake.ports().showOrder = {};

        // The desk is provided to the engine and the import path added before the window opens,
        // because loading the QML already needs both.
        m_engine = new QQmlApplicationEngine(this);
        m_desk->provideTo(m_engine);
        m_engine->addImportPath("qrc:/qt/qml");
        m_window = DeskWindow::open(m_engine, config.appId);
        QVERIFY(m_window);
        // The window has to be exposed before its contents can be grabbed for a shot.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        shoot("splash-light-1280", false);
    }

    void cleanupTestCase()
    {
        // Takes things down in reverse: first the engine, whose QML uses what the desk provided,
        // then the desk, and the backend last so that it outlives its client. Deleting a null
        // engine or resetting an empty desk does nothing, so this also works when set-up stopped
        // early.
        delete m_engine;
        m_desk.reset();
        m_server.stop();
    }

    void signInScreens()
    {
        // The first wait of the run, so it also covers the time from the opening of the window to
        // the sign-in screen; on a timeout describe() tells where the desk got stuck.
        QTRY_VERIFY2_WITH_TIMEOUT(find("loginScreen"), qPrintable(describe()), 15000);
        QCOMPARE(find("loginTitle")->property("text").toString(), QString("Bem vindo novamente"));
        shoot("signin-light-1280");
        // 599 is the last width of the compact layout; the medium one begins at 600.
        resize(599);
        shoot("signin-light-599");
        resize(1280);

        // Nothing is sent while a field is invalid.
        QMetaObject::invokeMethod(find("loginScreen"), "submit");
        // invokeMethod on an object of the same thread runs at once, so the error text can be read
        // without waiting.
        QVERIFY(!find("emailField")->property("errorText").toString().isEmpty());
        QVERIFY(find("loginScreen"));

        QMetaObject::invokeMethod(find("loginScreen"), "toggleMode");
        QTRY_COMPARE(find("loginTitle")->property("text").toString(), QString("Criar sua conta"));
        // The title alone does not show that the change of mode is over. Waiting for switching to
        // turn false keeps the shot and the next toggle out of the transition.
        QTRY_COMPARE(find("loginScreen")->property("switching").toBool(), false);
        shoot("signup-light-1280");
        // Back to sign-in mode, which keyboardSignIn and signIn() take for granted.
        QMetaObject::invokeMethod(find("loginScreen"), "toggleMode");
        QTRY_COMPARE(find("loginTitle")->property("text").toString(), QString("Bem vindo novamente"));
        QTRY_COMPARE(find("loginScreen")->property("switching").toBool(), false);
    }

    // The sign-in from the keyboard alone: the e-mail field holds the focus,
    // Tab reaches the password, Enter signs in; then Ctrl+number opens the
    // side bar's entries in their order.
    void keyboardSignIn()
    {
        QTRY_VERIFY_WITH_TIMEOUT(find("loginScreen"), 15000);
        // Simulated keys go to the focused item, and a window has an active focus item only while
        // it is active.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QQuickItem *email = find("emailField");
        QQuickItem *password = find("passwordField");
        email->setProperty("text", QString());
        password->setProperty("text", QString());
        // The focus sits on the text input inside each field, not on the field itself, so the
        // inner items are what activeFocusItem() is compared with.
        QQuickItem *emailInput = QuickItems::find(email, "textInput");
        QQuickItem *passwordInput = QuickItems::find(password, "textInput");
        QTRY_COMPARE(m_window->activeFocusItem(), emailInput);

        // Enter on empty fields shows their checks and sends nothing.
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(!email->property("errorText").toString().isEmpty());
        // A request sent by mistake would need time to change the screen; 300 ms gives it that
        // chance before the check.
        QTest::qWait(300);
        QVERIFY(find("loginScreen"));

        typeText(BackendFixture::kOwnerEmail);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), passwordInput);
        typeText(BackendFixture::kOwnerPassword);
        // Confirms that the typed keys reached the e-mail field in full before Enter sends them.
        QCOMPARE(email->property("text").toString(), QString(BackendFixture::kOwnerEmail));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(find("homeScreen") && find("sideBar"), qPrintable(describe()), 15000);

        // For the owner "Impressoras" has index 6, so the shortcut is Ctrl+7. A missing label
        // gives -1 + 1 = 0, which the next check rejects; it also rejects a place above 9, for
        // which there is no single digit key.
        const int printers = int(sideBarLabels().indexOf("Impressoras")) + 1;
        QVERIFY(printers > 1 && printers <= 9);
        QTest::keyClick(m_window, Qt::Key(Qt::Key_0 + printers), Qt::ControlModifier);
        QTRY_VERIFY(find("printersScreen"));
        QTest::keyClick(m_window, Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(find("orderScreen"));

        // Signing out ends the session on the backend too: the token it
        // held is refused afterwards.
        const QString token = currentUser().value()->apiToken.value_or(QString());
        // The token is read before signing out, since it has to be tried again once the session
        // has ended.
        QVERIFY(!token.isEmpty());
        // Shows that the token works now, so that the 401 below can be put down to the sign-out.
        QCOMPARE(verifyStatus(token), 200);
        desk().shell.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(find("loginScreen"), 15000);
        // Each retry sends a new request. The sign-in screen can return before the backend has
        // ended the session, so a single check could still see 200.
        QTRY_COMPARE_WITH_TIMEOUT(verifyStatus(token), 401, 10000);
    }

    // Walks the owner's pages by navigation and by keyboard, then the three side bar widths and
    // the dark theme.
    void ownerFrame()
    {
        signIn(BackendFixture::kOwnerEmail, BackendFixture::kOwnerPassword);
        // The full side bar, in order. Entry 1 being "Conexões" is what the arrow key check
        // further down relies on.
        QCOMPARE(sideBarLabels(), (QStringList{"Pedidos", "Conexões", "Equipe", "Cardápio", "Minha loja",
                                               "Relatórios", "Impressoras", "Suporte"}));
        QVERIFY(find("orderScreen"));
        QVERIFY(desk().shell.canCreateOrder());
        QVERIFY(find("newOrderButton")->property("visible").toBool());

        // Each page shows the QML its module registered, or its title while
        // it has none; the new-order button belongs to the orders page.
        desk().shell.navigateTo(int(PagesEnum::printers));
        QTRY_VERIFY(find("printersScreen"));
        // The old page is waited for separately, because it may still exist for a moment after the
        // new one is found.
        QTRY_VERIFY(!find("orderScreen"));
        QVERIFY(!find("newOrderButton")->property("visible").toBool());
        desk().shell.navigateTo(int(PagesEnum::providers));
        QTRY_VERIFY(find("providersScreen"));
        // The screen exists before its data does; without this wait the shot could show the
        // loading state.
        QTRY_VERIFY_WITH_TIMEOUT(!desk().connections.loading(), 15000);
        shoot("providers-light-1280");
        desk().shell.navigateTo(int(PagesEnum::catalog));
        QTRY_VERIFY(find("catalogScreen"));
        QTRY_VERIFY(!find("printersScreen"));
        desk().shell.navigateTo(int(PagesEnum::storeSettings));
        QTRY_VERIFY(find("storeSettingsScreen"));
        QTRY_VERIFY_WITH_TIMEOUT(find("storeSectionList"), 10000);
        // The side bar by keyboard: one Tab stop, the arrows, Enter.
        desk().shell.navigateTo(int(PagesEnum::orders));
        QTRY_VERIFY(find("orderScreen"));
        QQuickItem *entries = find("sideBarEntries");
        // Tabs on until the side bar takes the focus. The limit of 40 presses makes the test fail
        // instead of looping forever when the bar cannot be reached.
        for (int presses = 0; presses < 40 && !entries->hasActiveFocus(); ++presses)
            QTest::keyClick(m_window, Qt::Key_Tab);
        QVERIFY2(entries->hasActiveFocus(), "Tab never reached the side bar");
        // Starts from a known entry: Down moves from 0 to 1, which is "Conexões", so Enter has to
        // open the providers screen.
        entries->setProperty("currentIndex", 0);
        QTest::keyClick(m_window, Qt::Key_Down);
        QCOMPARE(entries->property("currentIndex").toInt(), 1);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(find("providersScreen"));
        desk().shell.navigateTo(int(PagesEnum::orders));
        QTRY_VERIFY(find("orderScreen"));
        QTRY_VERIFY(!find("pageTitle"));
        QCOMPARE(find("userInitials")->property("text").toString(),
                 ShellBridge::initialsOf(desk().shell.userName()));
        shoot("home-light-1280");

        // 599: compact, side bar closed; 600: medium, icons only; 1200: full.
        resize(599);
        // Retried because the width may take time to settle; the comparison is with the final
        // value.
        QTRY_COMPARE(find("sideBar")->width(), 0.0);
        shoot("home-light-599");
        resize(600);
        QTRY_COMPARE(find("sideBar")->width(), 76.0);
        QVERIFY(find("sideBar")->property("iconOnly").toBool());
        resize(1200);
        QTRY_COMPARE(find("sideBar")->width(), 260.0);
        resize(1280);

        desk().shell.setThemeMode("dark");
        shoot("home-dark-1280");
        resize(599);
        QTRY_COMPARE(find("sideBar")->width(), 0.0);
        shoot("home-dark-599");
        resize(1280);
        // Signs out while still dark, so that the sign-in screen can be shot in that theme. The
        // light theme is restored afterwards because the next methods use the same desk.
        desk().shell.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(find("loginScreen"), 15000);
        shoot("signin-dark-1280");
        desk().shell.setThemeMode("light");
    }

    // The orders page on a busy desk, an order's full card, the new-order
    // pop-up, light and dark.
    void ordersScreens()
    {
        signIn(BackendFixture::kOwnerEmail, BackendFixture::kOwnerPassword);
        // Provider and status of each order to create. The mix spreads the orders over several
        // stages, and the "created" ones supply the new order needed further down.
        const char *kinds[][2] = {{"ifood", "created"},          {"storefront", "created"},
                                  {"deliverymuch", "confirmed"}, {"storefront", "confirmed"},
                                  {"anotaai", "ready_pickup"},   {"storefront", "dispatched"},
                                  {"uairango", "created"},       {"storefront", "concluded"}};
        for (const auto &kind : kinds) {
            m_server.post("/dev/orders", QJsonObject{{"provider", kind[0]}, {"status", kind[1]}});
        }
        m_server.post("/dev/orders",
                      QJsonObject{{"provider", "storefront"}, {"status", "confirmed"}, {"scheduled", true}});
        // The result is kept in a local while the waits below run the event loop that lets the
        // loading finish.
        auto reload = desk().orderController.doGetOrders();
        // Waits for at least four rows, not for all nine orders posted above.
        QTRY_VERIFY_WITH_TIMEOUT(desk().ordersUi.board()->rowCount() >= 4, 15000);
        QVERIFY(find("board")->isVisible());
        QVERIFY(!find("emptyState")->isVisible());
        // The heartbeat brings the storefront's status for the banner.
        auto beat = userHeartbeat();
        QTRY_VERIFY_WITH_TIMEOUT(storefrontStatus().value().has_value(), 10000);
        shoot("orders-light-1280");
        QQuickItem *alertButton = find("orderAlertButton");
        QVERIFY(alertButton && alertButton->isVisible());
        QMetaObject::invokeMethod(alertButton, "clicked");
        shoot("alert-menu-light-1280");
        QMetaObject::invokeMethod(alertButton, "clicked");

        // A snapshot of the queue, used again below to publish the same orders without one of
        // them.
        const QList<Order> orders = ordersQueue().value().orders();
        qint64 created = 0;
        for (const Order &order : orders) {
            // Looks for a new order with more than one product. The loop does not stop at a match,
            // so the last one wins; 0 stands for none found.
            if (order.status == OrderStatusEnum::created && order.products.size() > 1) {
                created = *order.id;
            }
        }
        QVERIFY(created != 0);
        QQuickItem *dialogs = find("dialogHost");

        // The board from the keyboard: the arrow keys move the focus between
        // cards and across columns, Enter opens the focused card, Esc closes it.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QList<QQuickItem *> onBoard = cards();
        // The arrow key checks need cards in more than one column.
        QVERIFY(onBoard.size() >= 4);
        onBoard.first()->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(m_window->activeFocusItem(), onBoard.first());
        QTest::keyClick(m_window, Qt::Key_Right);
        QQuickItem *moved = m_window->activeFocusItem();
        // Right has to land on another card whose left edge lies further right in scene
        // coordinates, so a move within the same column would fail.
        QVERIFY(moved && moved != onBoard.first() && moved->objectName().startsWith("orderCard_"));
        QVERIFY(moved->mapToScene(QPointF()).x() > onBoard.first()->mapToScene(QPointF()).x());
        QTest::keyClick(m_window, Qt::Key_Left);
        QCOMPARE(m_window->activeFocusItem(), onBoard.first());
        QTest::keyClick(m_window, Qt::Key_Return);
        // Dialogs open and close over time, so the host's count is waited for at each step; it has
        // to be back at 0 before the next one opens.
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 1);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 0);

        // The id is passed as a double, the number type of QML, which holds whole numbers exactly
        // up to 2^53.
        desk().ordersUi.openOrder(double(created));
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 1);
        shoot("order-card-light-1280");
        resize(599); // a bottom sheet with the sections stacked
        shoot("order-card-light-599");
        resize(1280);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 0);

        // Unlike openOrder above, this goes through the alerting, which also raises the
        // newOrderPopupOpen flag checked below.
        auto popup = desk().alerting.showOrder(created);
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 1);
        QVERIFY(newOrderPopupOpen().value());
        // The pop-up holds the focus on its card: Enter typed for something
        // else confirms nothing; one Tab reaches the first stage action.
        QTRY_COMPARE(m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName() : QString(),
                     QString("orderWidget"));
        QTest::keyClick(m_window, Qt::Key_Return);
        // Time for a wrongly triggered confirmation to take effect before the dialog count and the
        // order's status are checked.
        QTest::qWait(300);
        QCOMPARE(dialogs->property("openCount").toInt(), 1);
        QCOMPARE(ordersQueue().value().getOrderById(created)->status, OrderStatusEnum::created);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QVERIFY(m_window->activeFocusItem()->objectName().startsWith("stage_"));
        shoot("order-popup-light-1280");
        desk().shell.setThemeMode("dark");
        shoot("order-popup-dark-1280");
        // The pop-up closes by itself when its order leaves the queue.
        QList<Order> rest;
        // Copies every order but the one in the pop-up, so that publishing the list looks to the
        // desk like that order leaving the queue.
        for (const Order &order : orders) {
            if (order.id != created) {
                rest.append(order);
            }
        }
        publishReplaceAll(rest);
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 0);
        // The flag has to fall together with the dialog, although nobody pressed a button.
        QTRY_VERIFY(!newOrderPopupOpen().value());
        shoot("orders-dark-1280");
        desk().ordersUi.openOrder(double(rest.first().id.value_or(0)));
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 1);
        shoot("order-card-dark-1280");
        QMetaObject::invokeMethod(dialogs, "closeTop");
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 0);
        desk().shell.setThemeMode("light");

        // An iFood cancellation dispute, as the intake loop meets it.
        m_server.post("/dev/orders", QJsonObject{{"provider", "ifood"}, {"status", "confirmed"}});
        // The dispute event is posted after the iFood order above, and the answer has to carry
        // metadata before polling makes sense.
        QVERIFY(m_server.post("/dev/ifood/events", QJsonObject{{"code", "HSD"}}).contains("metadata"));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The macro calls this lambda anew on each try: one poll of the intake, then a
                // second for its events to arrive and open the dialog. The poll's result stays
                // alive during that second.
                auto poll = desk().intake.pollTick();
                QTest::qWait(1000);
                return dialogs->property("openCount").toInt() == 1;
            }(),
            30000);
        QTRY_VERIFY(find("disputeCountdown"));
        // While it waits for an answer, Esc does not close the dispute.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTest::qWait(300);
        QCOMPARE(dialogs->property("openCount").toInt(), 1);
        shoot("dispute-light-1280");
        desk().shell.setThemeMode("dark");
        shoot("dispute-dark-1280");
        desk().shell.setThemeMode("light");
        // Esc is refused here, so the dialog host is told to close the dispute directly, leaving
        // it unanswered.
        QMetaObject::invokeMethod(dialogs, "closeTop");
        QTRY_COMPARE(dialogs->property("openCount").toInt(), 0);

        desk().shell.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(find("loginScreen"), 15000);
    }

    // The cashier sees four of the owner's eight entries; connections, team, store and reports are
    // missing. The desk still opens on the orders page.
    void cashierFrame()
    {
        signIn("caixa@quintova.dev", "caixa1234");
        QCOMPARE(sideBarLabels(), (QStringList{"Pedidos", "Cardápio", "Impressoras", "Suporte"}));
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::orders);
        desk().shell.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(find("loginScreen"), 15000);
    }

    void tokenHandOff()
    {
        // A one-time token from the backend, handed over as by the URL scheme.
        const QString token = m_server.loginToken();
        // An empty token would make the hand-off below meaningless, so it is checked first.
        QVERIFY(!token.isEmpty());

        // Copies the device state, changes one field and sets it back, so that the other fields
        // keep their values.
        Device current = device().value();
        current.pendingToken = token + "||notaddprovider";
        device().set(current);
        // The pending token has to be set before this: the fresh sign-in screen is the one that
        // goes on to the home screen without any typing.
        desk().navigator.replaceAll(Navigator::Screen::Login);
        QTRY_VERIFY_WITH_TIMEOUT(find("homeScreen") && find("sideBar"), 15000);
        // The token is used up by the sign-in, so a later visit to the sign-in screen does not try
        // it again.
        QVERIFY(!device().value().pendingToken);
        QVERIFY(!device().value().openAddConnection);
        // The home screen's landing rule takes over from the token's page:
        // this shop has active connections, so it lands on its orders.
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::orders);
        desk().shell.signOut();
        QTRY_VERIFY_WITH_TIMEOUT(find("loginScreen"), 15000);
    }

    // The rows for initialsTable. Runs of blanks and tabs separate words, and a name made only of
    // blanks counts as empty.
    void initialsTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("three words with blanks") << "  ana  maria\tsouza "
                                                 << "AS";
        QTest::newRow("one word") << "carla"
                                  << "C";
        QTest::newRow("empty") << "   "
                               << "?";
    }

    // Needs neither window nor session. "  ana  maria\tsouza " splits into ana, maria and souza;
    // the first and last words give "AS" and the middle one is dropped. A single word gives one
    // letter, not the same one twice.
    void initialsTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(ShellBridge::initialsOf(name), initials);
    }
};

// Creates the application object and runs the private slots. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestShellUi)
#include "tst_shell_ui.moc"
