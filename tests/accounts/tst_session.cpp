/*
 * Runs the session code against a scripted local HTTP server, from the splash and both kinds of
 * sign-in to the heartbeat, the landing page, the side bar and the stored theme. A test scripts
 * the replies of its routes, runs a coroutine to its end with runTask, then checks the shared
 * state, the screen, the requests the server recorded and the toasts. The current user, the
 * settings and the device are process-wide, so init() resets them and puts fresh storage in place
 * before each test. The server, the navigator and the user controller live for the whole run, so a
 * test must not count on the screen it starts from.
 */
#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "accounts/user_controller.h"
#include "accounts/user_repository.h"
#include "core/base_service.h"
#include "core/controllers_manager.h"
#include "platform/patch_updater.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "shell/app_settings.h"
#include "shell/navigator.h"
#include "shell/side_bar_model.h"
#include "shell/splash_controller.h"
#include "storage/app_state.h"
#include "storage/local_storage.h"
#include "storage/theme_repository.h"
#include "unavailable_keyring.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A settings reply that passes the required-update gate. Its support_url is there to be noticed:
// init() puts back a default Setting, so a supportUrl present after a run shows that the settings
// were really loaded.
const QByteArray kSettings = "{\"update_available\":false,\"support_url\":\"https://ajuda.example/\"}";

// Builds a user reply by joining raw JSON, so the token argument brings its own quotes and
// permissions must be a JSON array. A null permissions leaves the key out, which is not the same
// as "[]": a cashier without the key gets the role's defaults, one with an empty list gets
// nothing.
QByteArray userBody(const char *role, const char *permissions, const char *token = "\"tok-1\"")
{
    return QByteArray("{\"data\":{\"id\":7,\"name\":\"Ana Souza\",\"email\":\"ana@loja.com\",\"role\":\"") +
           role + "\",\"api_token\":" + token +
           (permissions ? QByteArray(",\"permissions\":") + permissions : "") + "}}";
}

// A second account that differs from userBody() in id, email and token, so a test can tell which
// of two sessions is in place by looking at any of them.
const QByteArray kOtherUser =
    R"({"data":{"id":9,"name":"Bia Lima","email":"bia@outra.com","role":"user","api_token":"tok-2"}})";

} // namespace

// Qt Test calls the private slots in the order they are declared, and runs a test once for each
// row of the slot with the same name plus _data. init() and cleanup() surround every row, not just
// every test.
class TestSession : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    // Declared before the storage whose file it holds: members are destroyed in reverse order, so
    // at the end the storage goes first and its folder after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owned here, while LocalStorage::setInstance() is given only the raw pointer; cleanup() has
    // to take that pointer back before this is replaced.
    std::unique_ptr<LocalStorage> m_storage;
    Navigator m_navigator;
    UserController m_users;

    // Makes a new controller for one run, with a retry delay of 30 ms so that tests which go
    // through several failures stay short. The caller keeps the controller alive while its run()
    // is going on, unless dropping it is the point of the test.
    std::unique_ptr<SplashController> splash()
    {
        SplashController::Ports ports;
        ports.retryDelay = std::chrono::milliseconds(30);
        return std::make_unique<SplashController>(m_users, m_navigator, ports);
    }

    // Writes the text as it is under the key "user", where the splash looks for a session to
    // restore. It must be called before run().
    void storeUser(const QByteArray &json) { runTask(m_storage->write("user", QString::fromUtf8(json))); }

private Q_SLOTS:
    // Done once, as these bindings hold for the whole run. If the server does not start, QVERIFY
    // fails here and Qt Test runs none of the tests. installSessionBearer() ties the authorization
    // header of the services to the current user, which the bearer checks below rely on.
    void initTestCase()
    {
        bindNavigationPort(m_navigator);
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        installSessionBearer();
    }

    void init()
    {
        // A new folder each time, so a session or theme stored by one test is not found by the
        // next.
        m_dir = std::make_unique<QTemporaryDir>();
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir->path() + "/app/storage.json");
        LocalStorage::setInstance(m_storage.get());
        // With no user, default settings and an empty device, a splash that finds nothing in
        // storage ends at the login screen; tests that need more set it after this.
        currentUser().set(std::nullopt);
        settings().set(Setting{});
        device().set(Device{});
        m_server.clearRequests();
        m_server.clearRoutes();
        m_server.setDefaultReply({});
    }

    // Lets go of the raw pointer while the storage still exists; the next init() destroys that
    // storage when it assigns the new one.
    void cleanup() { LocalStorage::setInstance(nullptr); }

    // The splash does not give up on the settings: three replies of 503 are each followed by
    // another try, and the fourth gets the 200, hence exactly 4 requests. With no stored user the
    // run then ends at the login screen.
    void settingsUnreachableRetries()
    {
        auto controller = splash();
        m_server.routeSequence("GET", "/api/settings", {{503, ""}, {503, ""}, {503, ""}, {200, kSettings}});
        const auto screen = runTask(controller->run());
        QCOMPARE(m_server.countTo("/api/settings"), 4);
        QCOMPARE(screen, Navigator::Screen::Login);
        QCOMPARE(m_navigator.current(), Navigator::Screen::Login);
        QVERIFY(settings().value().supportUrl);
        // The waiting text is gone once the run is over.
        QCOMPARE(controller->status(), QString());
    }

    // Looks at the splash in the middle of its retries, which needs the run to be started but not
    // waited for.
    void statusWhileWaiting()
    {
        auto controller = splash();
        m_server.route("GET", "/api/settings", 503, "");
        // Not passed to runTask yet: the coroutine moves on while QTRY_VERIFY spins the event
        // loop.
        auto running = controller->run();
        // A second request can only follow a failed first one, so from here on the splash is known
        // to be retrying.
        QTRY_VERIFY(m_server.countTo("/api/settings") >= 2);
        QCOMPARE(controller->status(), SplashController::kLoadingSettings);
        // Without a good reply the retries would go on and the wait below would not end. Waiting
        // for the run also makes sure it is finished before the controller is destroyed.
        m_server.route("GET", "/api/settings", 200, kSettings);
        runTask(std::move(running));
    }

    // A splash dropped while it retries the settings (a new splash for
    // another account replaces it, or the desk ends) goes no further: no
    // more requests, no screen chosen, nothing of it touched (under ASan a
    // touch is a use after free).
    void droppedSplashGoesNoFurther()
    {
        auto controller = splash();
        m_server.route("GET", "/api/settings", 503, "");
        // init() does not reset the navigator, so the screen is whatever the previous test left;
        // the check has to be against this value, not a fixed screen.
        const Navigator::Screen before = m_navigator.current();
        auto running = controller->run();
        QTRY_VERIFY(m_server.countTo("/api/settings") >= 2);
        // Destroys the controller while its coroutine is still suspended and the task is still
        // held here.
        controller.reset();
        const int asked = m_server.countTo("/api/settings");
        // More than six retry delays of 30 ms, so a loop that was still alive would have asked
        // several more times and gone past the one request allowed below.
        QTest::qWait(200);
        // The one on its way when it was dropped may still arrive.
        QVERIFY(m_server.countTo("/api/settings") <= asked + 1);
        QCOMPARE(m_navigator.current(), before);
    }

    // A 401 on the verification is final, unlike the 500 in the next test, which is retried: the
    // user is cleared from memory and from storage, so the next start will not try the old token
    // again.
    void verify401SignsOut()
    {
        storeUser(R"({"id":7,"name":"Ana","email":"a@b.c","role":"user","api_token":"old"})");
        m_server.route("GET", "/api/settings", 200, kSettings);
        m_server.route("POST", "/api/user/verify", 401, R"({"message":"Unauthenticated."})");
        // The temporary controller lives until the end of the full expression, which is after
        // runTask has returned.
        const auto screen = runTask(splash()->run());
        QCOMPARE(screen, Navigator::Screen::Login);
        QVERIFY(!currentUser().value());
        QCOMPARE(runTask(m_storage->read("user")), std::nullopt);
        // Nothing is asked after the refusal, so the verification is the last request. It carried
        // the stored token, although that session was not confirmed yet.
        const auto &verify = m_server.requests().constLast();
        QCOMPARE(verify.path, QByteArray("/api/user/verify"));
        QCOMPARE(verify.headers.value("authorization"), QByteArray("Bearer old"));
    }

    // The verify reply has no api_token, and taking it over as it is would lose the token. The new
    // name "Ana Souza" shows that the reply was used, and the header "Bearer kept" that the token
    // came from the stored user.
    void verifyWithoutTokenKeepsBearer()
    {
        storeUser(R"({"id":7,"name":"Ana","email":"a@b.c","role":"user","api_token":"kept"})");
        m_server.route("GET", "/api/settings", 200, kSettings);
        m_server.routeSequence(
            "POST", "/api/user/verify",
            {{500, ""}, // a failure is retried
             {200, R"({"data":{"id":7,"name":"Ana Souza","email":"a@b.c","role":"user"}})"}});
        const auto screen = runTask(splash()->run());
        QCOMPARE(screen, Navigator::Screen::Home);
        QVERIFY(currentUser().value()->authenticated);
        QCOMPARE(currentUser().value()->name, QString("Ana Souza"));
        QCOMPARE(BaseService().header("authorization"), QByteArray("Bearer kept"));
    }

    // The gates at the end of the splash: a required update (only with its
    // page), then a waiting patch; a failing patch check lets the desk go on.
    void updateGates_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("patch"); // 0 up to date, 1 outdated, 2 the check fails
        QTest::addColumn<Navigator::Screen>("screen");
        const QByteArray required =
            R"({"update_available":true,"update_url":"https://quintova.example/nova"})";
        // The patch is outdated in this row too, so it also fixes the order of the gates: the
        // required update wins over the waiting patch.
        QTest::newRow("required update") << required << 1 << Navigator::Screen::UpdateRequired;
        // With no update_url there would be nothing to send the user to, so the flag alone does
        // not hold the start back.
        QTest::newRow("required without its page: no gate")
            << QByteArray(R"({"update_available":true})") << 0 << Navigator::Screen::Login;
        QTest::newRow("patch waiting") << kSettings << 1 << Navigator::Screen::PatchUpdate;
        QTest::newRow("patch check fails") << kSettings << 2 << Navigator::Screen::Login;
        QTest::newRow("nothing new") << kSettings << 0 << Navigator::Screen::Login;
    }

    void updateGates()
    {
        // This local hides the settings() function for the rest of the test.
        QFETCH(QByteArray, settings);
        QFETCH(int, patch);
        QFETCH(Navigator::Screen, screen);
        // Stands in for the patch source and answers by the number in the row, so no real patch
        // check takes place.
        class FakePatches final : public PatchUpdater
        {
        public:
            int answer = 0;
            // Being a coroutine, it does not throw at the call: the exception is kept in the task
            // and comes out where the task is awaited, which is where the controller has to catch
            // it.
            QCoro::Task<Status> checkForUpdate() override
            {
                if (answer == 2) {
                    throw std::runtime_error("fonte de patches fora do ar");
                }
                co_return answer == 1 ? Status::Outdated : Status::UpToDate;
            }
            // Does nothing, as the test ends when the screen is chosen; the override is there to
            // make the class complete.
            QCoro::Task<> update() override { co_return; }
        };
        auto patches = std::make_shared<FakePatches>();
        patches->answer = patch;
        m_server.route("GET", "/api/settings", 200, settings);
        // The retry delay stays at its default here, since the settings succeed at the first
        // request and no retry is waited for.
        SplashController::Ports ports;
        ports.patchUpdater = patches;
        SplashController controller(m_users, m_navigator, ports);
        QCOMPARE(runTask(controller.run()), screen);
        QCOMPARE(m_navigator.current(), screen);
    }

    // The pending text is the token followed by options, parted by "||". "abc||notaddprovider"
    // gives the token abc and keeps the add-connection page closed. In
    // "abc||outra||notaddprovider" the same option comes after another one and has no effect, so
    // openAddConnection is true, as it is with no options at all.
    void pendingToken_data()
    {
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("openAddConnection");
        QTest::newRow("no add") << "abc||notaddprovider"
                                << "abc" << false;
        QTest::newRow("other option") << "abc||outra||notaddprovider"
                                      << "abc" << true;
        QTest::newRow("no options") << "abc"
                                    << "abc" << true;
    }

    // Signs in with the pending token through the same /api/login route as a password, then checks
    // that the token was used up and where the user lands.
    void pendingToken()
    {
        QFETCH(QString, pending);
        QFETCH(QString, token);
        QFETCH(bool, openAddConnection);
        RecordingUiPort ui;
        Device current;
        current.pendingToken = pending;
        device().set(current);
        m_server.route("POST", "/api/login", 200, userBody("user", nullptr));
        QVERIFY(runTask(m_users.doLoginToken()));
        // Only the part before the first "||" may reach the backend; the options are for the desk
        // alone.
        QCOMPARE(
            QJsonDocument::fromJson(m_server.requests().constLast().body).object().value("token").toString(),
            token);
        QVERIFY(!device().value().pendingToken);
        QCOMPARE(device().value().openAddConnection, openAddConnection);
        QVERIFY(currentUser().value()->authenticated);
        QCOMPARE(m_navigator.current(), Navigator::Screen::Home);
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::providers);
        // The whole list is compared, so the validating dialog must open once and close once, with
        // nothing else shown in between or after.
        QCOMPARE(ui.events, (QStringList{"open:" + UserController::kValidating, "close"}));
    }

    // A refused token is dropped just like an accepted one; kept, it would be tried again. The
    // toast carries the backend's own message.
    void failedTokenSignInClearsIt()
    {
        RecordingUiPort ui;
        Device current;
        current.pendingToken = "expired||notaddprovider";
        device().set(current);
        m_server.route("POST", "/api/login", 422, R"({"message":"Token inválido"})");
        QVERIFY(!runTask(m_users.doLoginToken()));
        QVERIFY(!device().value().pendingToken);
        QVERIFY(!currentUser().value());
        QCOMPARE(ui.toasts.size(), 1);
        QCOMPARE(ui.toasts[0].description.value_or(""), QString("Token inválido"));
    }

    // A sign-in link opened while a shop is signed in: the token is checked
    // first, and only a good one replaces the session.
    void tokenLinkWhileSignedIn_data()
    {
        QTest::addColumn<bool>("good");
        QTest::newRow("junk token") << false;
        QTest::newRow("good token") << true;
    }

    void tokenLinkWhileSignedIn()
    {
        QFETCH(bool, good);
        RecordingUiPort ui;
        // The first sign-in gives the session of Ana with tok-1; the route is replaced below for
        // the second one, on the same path.
        m_server.route("POST", "/api/login", 200, userBody("user", nullptr));
        QVERIFY(runTask(m_users.doLogin("ana@loja.com", "segredo")));
        QCOMPARE(m_navigator.current(), Navigator::Screen::Home);
        // Made after the first sign-in, so that only what the link causes is counted.
        QSignalSpy cleared(&SessionEvents::instance(), &SessionEvents::sessionCleared);

        Device current;
        current.pendingToken = "link-token||notaddprovider";
        device().set(current);
        if (good) {
            m_server.route("POST", "/api/login", 200, kOtherUser);
        } else {
            m_server.route("POST", "/api/login", 401,
                           R"({"message":"Token de acesso inválido ou expirado."})");
        }
        // The return value tells whether the link's token was accepted, not whether somebody is
        // signed in: with the junk token it is false while Ana's session goes on.
        QCOMPARE(runTask(m_users.doLoginToken()), good);

        const auto &login = m_server.requests().constLast();
        QCOMPARE(login.path, QByteArray("/api/login"));
        QCOMPARE(QJsonDocument::fromJson(login.body).object().value("token").toString(),
                 QString("link-token"));
        QVERIFY(!login.headers.contains("authorization")); // the old session's bearer stays home
        QVERIFY(!device().value().pendingToken);
        QVERIFY(currentUser().value() && currentUser().value()->authenticated);
        // If nothing is stored, value_or gives an empty text and so an empty object; the token
        // comparison below then fails plainly instead of reading a missing value.
        const auto stored =
            QJsonDocument::fromJson(runTask(m_storage->read("user")).value_or("").toUtf8()).object();
        if (good) {
            QCOMPARE(currentUser().value()->email, QString("bia@outra.com"));
            QCOMPARE(stored.value("api_token").toString(), QString("tok-2"));
            QCOMPARE(cleared.count(), 1); // the old shop's queues and timers went
            QVERIFY(!device().value().openAddConnection);
            // A replaced session goes back to the splash, so that the new account passes through
            // the start-up steps as well, while a refused link leaves the screen where it was.
            QCOMPARE(m_navigator.current(), Navigator::Screen::Splash);
            QVERIFY(ui.toasts.isEmpty());
        } else {
            // After a refusal the memory, the storage, the screen and the bearer must all still
            // belong to Ana; the toast is the only trace of the link.
            QCOMPARE(currentUser().value()->email, QString("ana@loja.com"));
            QCOMPARE(stored.value("api_token").toString(), QString("tok-1"));
            QCOMPARE(cleared.count(), 0);
            QCOMPARE(m_navigator.current(), Navigator::Screen::Home);
            QCOMPARE(BaseService().header("authorization"), QByteArray("Bearer tok-1"));
            QCOMPARE(ui.toasts.size(), 1);
            QCOMPARE(ui.toasts[0].description.value_or(""), QString("Token de acesso inválido ou expirado."));
        }
    }

    // Started with a sign-in link and a stored session: the splash checks
    // the token before anything else; a refused one leaves the stored
    // session to be verified as usual.
    void startedWithTokenLink_data()
    {
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("email");
        // The paths in the exact order expected, leaving out the sign-out. With a good token there
        // is no /api/user/verify, as the login has just returned a fresh user.
        QTest::addColumn<QByteArrayList>("calls");
        QTest::newRow("junk token") << false << "ana@loja.com"
                                    << QByteArrayList{"/api/login", "/api/settings", "/api/user/verify"};
        QTest::newRow("good token") << true << "bia@outra.com"
                                    << QByteArrayList{"/api/login", "/api/settings"};
    }

    // Both rows end at the home screen, so the email and the order of the requests are what tell
    // the two paths apart.
    void startedWithTokenLink()
    {
        QFETCH(bool, good);
        QFETCH(QString, email);
        QFETCH(QByteArrayList, calls);
        RecordingUiPort ui;
        // Stored only, not set as the current user: this is how a desk finds its session at start.
        storeUser(R"({"id":7,"name":"Ana","email":"ana@loja.com","role":"user","api_token":"tok-1"})");
        Device current;
        current.pendingToken = "link-token";
        device().set(current);
        m_server.route("GET", "/api/settings", 200, kSettings);
        if (good) {
            m_server.route("POST", "/api/login", 200, kOtherUser);
        } else {
            m_server.route("POST", "/api/login", 401,
                           R"({"message":"Token de acesso inválido ou expirado."})");
            m_server.route("POST", "/api/user/verify", 200, userBody("user", nullptr));
        }
        QCOMPARE(runTask(splash()->run()), Navigator::Screen::Home);
        QCOMPARE(currentUser().value()->email, email);
        QVERIFY(currentUser().value()->authenticated);
        // The session a good link replaces ends on the backend too, with
        // its own token; the sign-out request is not waited for.
        const auto logoutBearer = [this]() -> QByteArray {
            // Gives an empty value while no sign-out has arrived, which lets QTRY_COMPARE below
            // keep asking until it does.
            for (const auto &request : m_server.requests()) {
                if (request.path == "/api/logout") {
                    return request.headers.value("authorization");
                }
            }
            return {};
        };
        if (good) {
            // By now the current user holds tok-2, so the old token has to be kept for this
            // request and not read from the session when it is sent.
            QTRY_COMPARE(logoutBearer(), QByteArray("Bearer tok-1"));
        }
        QByteArrayList paths;
        // The sign-out is left out because it is not waited for: its place among the other
        // requests can change from run to run.
        for (const auto &request : m_server.requests()) {
            if (request.path != "/api/logout") {
                paths.append(request.path);
            }
        }
        QCOMPARE(paths, calls);
        QCOMPARE(ui.toasts.size(), good ? 0 : 1);
        QVERIFY(settings().value().supportUrl); // loaded for whoever is signed in
    }

    void loginAndLanding_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QByteArray>("permissions");
        QTest::addColumn<PagesEnum>("landing");
        QTest::addColumn<QList<PagesEnum>>("visible");
        // An empty permissions value means that the key is left out of the reply. The cashier then
        // gets the default order permissions and lands on the orders; with "[]" only the printers
        // are left, since they need no permission. The owner sees all pages even with "[]".
        QTest::newRow("cashier defaults") << QByteArray("cashier") << QByteArray() << PagesEnum::orders
                                          << QList<PagesEnum>{PagesEnum::orders, PagesEnum::printers};
        QTest::newRow("cashier without permissions")
            << QByteArray("cashier") << QByteArray("[]") << PagesEnum::printers
            << QList<PagesEnum>{PagesEnum::printers};
        QTest::newRow("owner") << QByteArray("user") << QByteArray("[]") << PagesEnum::orders
                               << AppSettings::allPages();
    }

    void loginAndLanding()
    {
        QFETCH(QByteArray, role);
        QFETCH(QByteArray, permissions);
        QFETCH(PagesEnum, landing);
        QFETCH(QList<PagesEnum>, visible);
        RecordingUiPort ui;
        // Turns an empty value into a null pointer, which makes userBody() leave the key out;
        // passing the empty text itself would produce broken JSON.
        m_server.route("POST", "/api/login", 200,
                       userBody(role, permissions.isEmpty() ? nullptr : permissions.constData()));
        // The spaces around the password are part of it and must reach the backend untouched.
        QVERIFY(runTask(m_users.doLogin("ana@loja.com", " senha com espaço ")));
        const auto body = QJsonDocument::fromJson(m_server.requests().constLast().body).object();
        QCOMPARE(body.value("password").toString(), QString(" senha com espaço "));
        QCOMPARE(AppSettings::landingPage(), landing);
        QCOMPARE(AppSettings::paginasVisiveis(), visible);
        QVERIFY(ui.toasts.isEmpty());
    }

    void heartbeatReplacesPermissionsOnlyWhenTheyChange()
    {
        RecordingUiPort ui;
        m_server.route("POST", "/api/login", 200,
                       userBody("cashier", R"(["orders.view","orders.status","catalog.view"])"));
        QVERIFY(runTask(m_users.doLogin("a", "b")));
        QVERIFY(AppSettings::podeAcessar(PagesEnum::catalog));
        // Made after the sign-in, so the change of user that it causes is not counted.
        QSignalSpy notified(&currentUser(), &ObservableNotifier::changed);

        // The same three keys as at sign-in, in another order. That is no change, so the observers
        // must not be told.
        m_server.route("POST", "/api/heartbeat", 200,
                       R"({"permissions":["catalog.view","orders.view","orders.status"],"polling":[]})");
        runTask(userHeartbeat());
        QCOMPARE(notified.count(), 0);

        // catalog.view is gone, which is one change and one notification. Both the access check
        // and the list of visible pages must follow without a new sign-in.
        m_server.route(
            "POST", "/api/heartbeat", 200,
            R"({"permissions":["orders.view","orders.status"],"polling":[],"storefront":{"no_ar":true}})");
        runTask(userHeartbeat());
        QCOMPARE(notified.count(), 1);
        QVERIFY(!AppSettings::podeAcessar(PagesEnum::catalog));
        QVERIFY(!AppSettings::paginasVisiveis().contains(PagesEnum::catalog));
    }

    void landingLeadsToConnectionsUnlessTheStorefrontIsOnTheAir_data()
    {
        // The raw JSON of the storefront member; an empty one leaves the member out. Either no_ar,
        // the outer one or the one inside activation, is enough to count as on the air, even with
        // "open" false.
        QTest::addColumn<QByteArray>("storefront");
        QTest::addColumn<PagesEnum>("page");
        QTest::newRow("no status") << QByteArray() << PagesEnum::providers;
        QTest::newRow("on the air") << QByteArray(R"({"no_ar":true})") << PagesEnum::orders;
        QTest::newRow("on the air by its activation")
            << QByteArray(R"({"open":false,"activation":{"pendentes":1,"no_ar":true}})") << PagesEnum::orders;
        QTest::newRow("off the air") << QByteArray(R"({"no_ar":false,"activation":{"no_ar":false}})")
                                     << PagesEnum::providers;
    }

    void landingLeadsToConnectionsUnlessTheStorefrontIsOnTheAir()
    {
        QFETCH(QByteArray, storefront);
        QFETCH(PagesEnum, page);
        RecordingUiPort ui;
        m_server.route("POST", "/api/login", 200, userBody("user", "[]"));
        QVERIFY(runTask(m_users.doLogin("a", "b")));
        // Starts from the orders, so finding the connections page afterwards means that the check
        // itself moved there.
        AppSettings::currentScreen().set(PagesEnum::orders);
        m_server.route("POST", "/api/heartbeat", 200,
                       "{\"polling\":[]" +
                           (storefront.isEmpty() ? QByteArray() : ",\"storefront\":" + storefront) + "}");
        runTask(AppSettings::landingCheck());
        QCOMPARE(AppSettings::currentScreen().value(), page);
    }

    void sideBarAndNavigation()
    {
        RecordingUiPort ui;
        m_server.route("POST", "/api/login", 200, userBody("cashier", R"(["orders.view","reports.view"])"));
        QVERIFY(runTask(m_users.doLogin("a", "b")));
        AppSettings::currentScreen().set(PagesEnum::orders);

        // A page the user may not open is ignored.
        AppSettings::navigateTo(PagesEnum::catalog);
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::orders);

        // Built after the sign-in, with a cashier who may see orders and reports but not the
        // catalog.
        SideBarModel bar;
        // Reads the rows anew at each call and adds "*" to a marked one, so one list shows both
        // what is visible and what is marked.
        auto labels = [&] {
            QStringList out;
            for (const auto &row : bar.rows()) {
                out.append(row.label + (row.marked ? "*" : ""));
            }
            return out;
        };
        QCOMPARE(labels(), (QStringList{"Pedidos*", "Relatórios", "Impressoras"}));
        // activate() takes the position among the rows now visible. Opening the group puts two
        // rows after it, so row 2, which was "Impressoras", is now "Analítico".
        bar.activate(1); // opens the group
        QCOMPARE(labels(), (QStringList{"Pedidos*", "Relatórios", "Analítico", "Pedidos", "Impressoras"}));
        bar.activate(2);
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::reportAnalytic);
        // The group is marked along with its open page. The second "Pedidos" is the report of that
        // name, and stays unmarked.
        QCOMPARE(labels(), (QStringList{"Pedidos", "Relatórios*", "Analítico*", "Pedidos", "Impressoras"}));
        bar.activate(1); // closes it again
        // Closing hides the pages but not the choice: the group keeps its mark, so the user still
        // sees where the current page belongs.
        QCOMPARE(labels(), (QStringList{"Pedidos", "Relatórios*", "Impressoras"}));
    }

    // The title is a fixed text and the description comes from the backend, so a refusal is
    // explained in the backend's words.
    void failedLoginShowsTheMessage()
    {
        RecordingUiPort ui;
        m_server.route("POST", "/api/login", 401, R"({"message":"E-mail ou senha inválidos"})");
        QVERIFY(!runTask(m_users.doLogin("a", "b")));
        QCOMPARE(ui.toasts.size(), 1);
        QCOMPARE(ui.toasts[0].title.value_or(""), QString("Ocorreu um erro ao processar sua solicitação"));
        QCOMPARE(ui.toasts[0].description.value_or(""), QString("E-mail ou senha inválidos"));
        QVERIFY(!currentUser().value());
    }

    void themePersists()
    {
        runTask(ThemeRepository().set(ThemeMode::dark));
        QCOMPARE(themeMode().value(), ThemeMode::dark);
        // Resets only the value in memory, so the dark theme returned below can only come from
        // storage.
        themeMode().set(ThemeMode::system); // a new start
        QCOMPARE(runTask(ThemeRepository().load()), ThemeMode::dark);
        // A stored name that is no known theme falls back to the system one instead of failing the
        // load.
        runTask(m_storage->write("theme_mode", "sepia"));
        QCOMPARE(runTask(ThemeRepository().load()), ThemeMode::system);
    }

    void resetAllDropsSharedControllers()
    {
        // Local to this test, so no other code can already share a controller of this type.
        struct Probe : QObject
        {
        };
        Probe *before = &sharedController<Probe>();
        ControllersManager::resetAll();
        QVERIFY(&sharedController<Probe>() != before);
    }
};

// Creates a QCoreApplication, which gives the event loop that the network and the coroutines need
// without asking for a display. The .moc include after it is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
