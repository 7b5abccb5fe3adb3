/*
 * Runs services and controllers against a scripted HTTP server on this machine and checks both the
 * request that arrives and the value, exception or toast that comes back. A test usually sets a
 * route, drives a coroutine to its end with runTask() and then looks at the last recorded request.
 * Controller calls ThingService through attempt(), which turns failures into toasts on the
 * recording UI port. The server, the token and the current AppConfig are shared: init() clears
 * routes, requests and token, while a test that changes the default reply or the configuration
 * puts it back itself.
 */
#include "core/app_config.h"
#include "core/base_controller.h"
#include "core/base_service.h"
#include "core/controllers_manager.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// The text expected whenever a reply carries no usable message. It is compared in full, so a
// change of wording in the service has to be made here too.
const QString kGeneric =
    QStringLiteral("Por favor, tente novamente ou entre em contato com o suporte se o problema persistir.");
const QString kTitle = QStringLiteral("Ocorreu um erro ao processar sua solicitação");

// A service as a backend Part would write it: one create operation.
class ThingService : public BaseService
{
public:
    using BaseService::BaseService;

    // The body is taken by value because a coroutine keeps such parameters in its own frame; a
    // reference could dangle once the call is suspended at co_await.
    QCoro::Task<QJsonObject> create(QJsonObject body)
    {
        const HttpResponse response = co_await post(QStringLiteral("things"), body);
        // The status is checked before the body is read as JSON. An HTML error page thus ends as a
        // CustomException with the generic text and never reaches requireJson().
        ensureStatus(response, {201}, true);
        co_return response.requireJson().toObject();
    }
};

class Controller : public BaseController
{
public:
    QCoro::Task<std::optional<QJsonObject>> doCreate(CallOptions options)
    {
        // attempt() gets a callable instead of a running task, so the service is built and called
        // under its control and it can catch what the call throws. The result is empty when the
        // call failed.
        co_return co_await attempt<QJsonObject>(
            [] {
                return ThingService().create(QJsonObject{{"name", "x"}});
            },
            options);
    }
};

} // namespace

class TestBaseService : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    // What the bearer source hands to services; no value means signed out. Tests assign it
    // directly to play sign-in and sign-out.
    std::optional<QString> m_token;

    // Runs a create that is expected to fail and returns a copy of its exception for the caller to
    // inspect. Other exception types, such as NetworkError, pass through uncaught.
    CustomException createFailure()
    {
        try {
            runTask(ThingService().create({}));
        } catch (const CustomException &error) {
            return error;
        }
        // QFAIL can't be used here: it expands to a return without a value, and this function must
        // return an exception. The failure is recorded by hand and a default is returned to
        // satisfy the signature.
        QTest::qFail("no CustomException", __FILE__, __LINE__);
        return BaseService::defaultException();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test runs none of the test functions when initTestCase() fails, so a server that
        // can't start gives one clear failure. After serveAsBackend(), a service built without a
        // base address reaches this server below /api/.
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        BaseService::setBearerSource([this] { return m_token; });
    }

    // Runs before each test. The default reply isn't reset here, so a test that sets one must
    // restore it before it ends.
    void init()
    {
        m_server.clearRequests();
        m_server.clearRoutes();
        m_token.reset();
    }

    void failureMessages_data()
    {
        // Each row is a reply to the create call together with the message and code expected from
        // it. An empty code column stands for a reply without an error code.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");

        QTest::newRow("422 with message") << 422 << QByteArray(R"({"message":"E-mail já cadastrado"})")
                                          << QByteArray("application/json") << "E-mail já cadastrado"
                                          << "";
        QTest::newRow("500 empty body") << 500 << QByteArray() << QByteArray() << kGeneric << "";
        QTest::newRow("html error page") << 502 << QByteArray("<html><body>Bad Gateway</body></html>")
                                         << QByteArray("text/html") << kGeneric << "";
        QTest::newRow("message not a text") << 400 << QByteArray(R"({"message":["a","b"]})")
                                            << QByteArray("application/json") << kGeneric << "";
        // The word "message" is an element of the array here, not a key, so it must not be taken
        // for the text to show.
        QTest::newRow("array body") << 400 << QByteArray(R"(["message"])") << QByteArray("application/json")
                                    << kGeneric << "";
        // Success is decided by the list given to ensureStatus(), not by the 2xx range: 200 is
        // refused because create() allows only 201.
        QTest::newRow("200 where 201 is expected")
            << 200 << QByteArray(R"({"id":1})") << QByteArray("application/json") << kGeneric << "";
        QTest::newRow("error code") << 409
                                    << QByteArray(R"({"message":"Já conectado","error_code":"duplicate"})")
                                    << QByteArray("application/json") << "Já conectado"
                                    << "duplicate";
    }

    void failureMessages()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, message);
        QFETCH(QString, code);

        m_server.route("POST", "/api/things", {status, body, contentType});
        const CustomException error = createFailure();
        QCOMPARE(error.title(), kTitle);
        QCOMPARE(error.message(), message);
        // value_or() folds an absent code into the empty text, which is how the table writes it.
        QCOMPARE(error.code().value_or(QString()), code);
        QCOMPARE(error.toString(), kTitle + ": " + message);
    }

    void successReadsBody()
    {
        m_server.route("POST", "/api/things", 201, R"({"id":7})");
        const QJsonObject created = runTask(ThingService().create({{"name", "Pizza"}, {"price", 12.5}}));
        QCOMPARE(created.value("id").toInt(), 7);

        const auto &request = m_server.requests().constLast();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/api/things"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("accept"), QByteArray("application/json"));
        // Parsed objects are compared instead of bytes, since key order and spacing carry no
        // meaning in JSON.
        QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                 (QJsonObject{{"name", "Pizza"}, {"price", 12.5}}));
    }

    void queryParametersAsSent()
    {
        BaseService service;
        QUrlQuery query;
        // The value holds a space, a non-ASCII letter and an ampersand. Sent unescaped, the
        // ampersand would end the parameter after "João " and start another one.
        query.addQueryItem("search", "João & Maria");
        query.addQueryItem("page", "2");
        m_server.route("GET", "/api/customers", 200, "[]");
        const HttpResponse response = runTask(service.get("customers", query));
        QCOMPARE(response.status, 200);
        const auto &request = m_server.requests().constLast();
        QCOMPARE(request.path, QByteArray("/api/customers"));
        const QUrlQuery arrived(QString::fromUtf8(request.query));
        // FullyDecoded is needed because the default decoding leaves an escaped ampersand as %26,
        // and the comparison would fail.
        QCOMPARE(arrived.queryItemValue("search", QUrl::FullyDecoded), QString("João & Maria"));
        QCOMPARE(arrived.queryItemValue("page"), QString("2"));
    }

    void bearerTakenAtConstruction()
    {
        // Built before sign-in: no header, even once the user signs in.
        ThingService before;
        m_token = QStringLiteral("tok-123");
        ThingService after;

        m_server.route("POST", "/api/things", 201, "{}");
        runTask(before.create({}));
        QVERIFY(!m_server.requests().constLast().headers.contains("authorization"));

        runTask(after.create({}));
        QCOMPARE(m_server.requests().constLast().headers.value("authorization"),
                 QByteArray("Bearer tok-123"));

        // Signed out after construction: the service keeps what it was built with.
        m_token.reset();
        runTask(after.create({}));
        QCOMPARE(m_server.requests().constLast().headers.value("authorization"),
                 QByteArray("Bearer tok-123"));

        BaseService noBearer(BaseService::Options{std::nullopt, false});
        // The token is set before the next service is built, so the absent header is due to the
        // false in its options and not to a signed-out user. With no base address in the options,
        // the request still goes to /api/.
        m_token = QStringLiteral("tok-123");
        BaseService stillNoBearer(BaseService::Options{std::nullopt, false});
        m_server.route("GET", "/api/x", 200, "{}");
        runTask(stillNoBearer.get("x"));
        QVERIFY(!m_server.requests().constLast().headers.contains("authorization"));
    }

    void marketplaceBaseAndHeader()
    {
        // The base address replaces the backend's, and the bearer is switched off so that the
        // Authorization header set next is the only one. The colon in the path is harmless because
        // a slash comes before it; "events:polling" alone would parse as a URL with the scheme
        // "events".
        BaseService service(BaseService::Options{m_server.baseUrl().toString() + "ifood/", false});
        service.setHeader("Authorization", "Bearer market");
        m_server.route("GET", "/ifood/events/v1.0/events:polling", 204, "");
        const HttpResponse response = runTask(service.get("events/v1.0/events:polling"));
        // 204 has no body, and the plain get() returns it as a normal response; reading JSON is a
        // separate step that the caller chooses.
        QCOMPARE(response.status, 204);
        const auto &request = m_server.requests().constLast();
        QCOMPARE(request.path, QByteArray("/ifood/events/v1.0/events:polling"));
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer market"));
    }

    void formAndMultipartBodies()
    {
        BaseService service;
        m_server.route("POST", "/api/token", 200, "{}");
        runTask(service.postForm("token", {{"grantType", "refresh_token"}, {"refreshToken", "a b&c"}}));
        // This is a copy, not a reference, so it can be assigned again after the second call.
        auto request = m_server.requests().constLast();
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // In the token "a b&c" the space becomes %20 and the ampersand %26. Left as it is, the
        // ampersand would cut the token off after "a b".
        QCOMPARE(request.body, QByteArray("grantType=refresh_token&refreshToken=a%20b%26c"));

        m_server.route("POST", "/api/catalog/items/3", 200, "{}");
        MultipartBody body{{{"name", "Pizza"}, {"_method", "PUT"}},
                           {{"image", "foto.jpg", "JPEGBYTES", "image/jpeg"}}};
        runTask(service.postMultipart("catalog/items/3", body));
        request = m_server.requests().constLast();
        // Only the start is compared, as the boundary that follows is up to the client.
        QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
        // The blank line separates a part's headers from its content, so this match ties PUT to
        // the field _method. The request itself remains a POST.
        QVERIFY(request.body.contains("name=\"_method\"\r\n\r\nPUT"));
        QVERIFY(request.body.contains("name=\"image\"; filename=\"foto.jpg\""));
        QVERIFY(request.body.contains("JPEGBYTES"));
    }

    void flattening()
    {
        // One entry for each rule: booleans become 1 or 0, null is left out altogether, and nested
        // values get their path in brackets. The second number in "items" sits in element 0 of
        // "options", which gives options[0][items][1] with the value 2.
        const QJsonObject map{
            {"tags", QJsonArray{"vegano"}},
            {"suggested", true},
            {"hidden", false},
            {"image", QJsonValue::Null},
            {"price_cents", 1250},
            {"options", QJsonArray{QJsonObject{{"name", "Borda"}, {"items", QJsonArray{1, 2}}}}},
        };
        // The entries stand in key order, which is how QJsonObject iterates, and not in the order
        // written above.
        const FormFields expected{
            {"hidden", "0"},
            {"options[0][items][0]", "1"},
            {"options[0][items][1]", "2"},
            {"options[0][name]", "Borda"},
            {"price_cents", "1250"},
            {"suggested", "1"},
            {"tags[0]", "vegano"},
        };
        QCOMPARE(flattenFormFields(map), expected);
    }

    void transportFailure()
    {
        // A port nobody listens on: the client's own error, not a CustomException.
        QTcpServer probe;
        // Port 0 lets the system pick a free port. Closing the probe gives it up again, so a
        // connection to that number should be refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        BaseService service(BaseService::Options{QStringLiteral("http://127.0.0.1:%1/").arg(port), false});
        QVERIFY_THROWS_EXCEPTION(NetworkError, runTask(service.get("x")));

        // A server that closes the connection without answering (the client
        // may retry once on a reused connection, so every answer is a close).
        m_server.setDefaultReply({200, {}, {}, true});
        QVERIFY_THROWS_EXCEPTION(NetworkError, runTask(BaseService().get("x")));
        // Later tests share this server, and init() leaves the default reply alone.
        m_server.setDefaultReply({});
    }

    void controllerPattern()
    {
        RecordingUiPort ui;
        Controller controller;
        QList<bool> loadingSeen;
        connect(&controller, &BaseController::loadingChanged, this,
                [&] { loadingSeen.append(controller.loading()); });

        m_server.route("POST", "/api/things", 201, R"({"id":1})");
        auto created = runTask(controller.doCreate({"Salvando, por favor aguarde...", "Salvo!", true}));
        QVERIFY(created);
        QCOMPARE(ui.events, (QStringList{"open:Salvando, por favor aguarde...", "close"}));
        QCOMPARE(ui.toasts.size(), 1);
        QCOMPARE(ui.toasts[0].kind, Toast::Kind::Success);
        QCOMPARE(ui.toasts[0].title.value_or(""), QString("Salvo!"));
        QCOMPARE(loadingSeen, (QList<bool>{true, false}));

        // Backend refusal: overlay closed, titled error toast, failure value.
        ui.events.clear();
        ui.toasts.clear();
        m_server.route("POST", "/api/things", 422, R"({"message":"Nome obrigatório"})");
        created = runTask(controller.doCreate({"Salvando...", "Salvo!", false}));
        QVERIFY(!created);
        QCOMPARE(ui.events, (QStringList{"open:Salvando...", "close"}));
        QCOMPARE(ui.toasts.size(), 1);
        QCOMPARE(ui.toasts[0].kind, Toast::Kind::Error);
        QCOMPARE(ui.toasts[0].title.value_or(""), kTitle);
        QCOMPARE(ui.toasts[0].description.value_or(""), QString("Nome obrigatório"));
        QVERIFY(!controller.loading());

        // Transport failure: no title, the error's text as description.
        ui.toasts.clear();
        // The 422 route from the step before would still answer, so it has to go for the default
        // reply to be used.
        m_server.clearRoutes();
        m_server.setDefaultReply({200, {}, {}, true});
        created = runTask(controller.doCreate({}));
        // Restored before the checks, because a failed check returns from the test at once and
        // would leave the closing reply in place for the tests that follow.
        m_server.setDefaultReply({});
        QVERIFY(!created);
        QCOMPARE(ui.toasts.size(), 1);
        QVERIFY(!ui.toasts[0].title);
        QVERIFY(!ui.toasts[0].description.value_or("").isEmpty());
    }

    void controllersResetWhileARequestWaits()
    {
        // The backend holds its answer until the controllers are gone (the
        // sign-out drops them); the call then ends without touching its
        // controller (under ASan or valgrind a touch is a use after free),
        // and the overlay it opened still closes.
        QTcpServer holding;
        // A raw server is used in place of the scripted one because the test itself must choose
        // when the answer goes out.
        QVERIFY(holding.listen(QHostAddress::LocalHost));
        QTcpSocket *waiting = nullptr;
        connect(&holding, &QTcpServer::newConnection, this,
                [&] { waiting = holding.nextPendingConnection(); });
        AppConfig config = AppConfig::current();
        const AppConfig saved = config;
        config.apiUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(holding.serverPort()));
        AppConfig::setCurrent(config);
        // The guard also runs when a check below fails and returns early, so later tests get the
        // scripted server's address back in every case.
        const auto restore = qScopeGuard([saved] { AppConfig::setCurrent(saved); });

        RecordingUiPort ui;
        // QPointer turns null when the controller is destroyed, which lets the test see the
        // deletion without touching the object.
        QPointer<Controller> controller = &sharedController<Controller>();
        auto pending = controller->doCreate({"Salvando...", "Salvo!", true});
        // Runs the event loop until request bytes have arrived. Resetting earlier could drop the
        // controller before the call was really waiting for its answer.
        QTRY_VERIFY(waiting && waiting->bytesAvailable() > 0);
        ControllersManager::resetAll();
        // Polled rather than checked once, so a deletion that is carried out by the event loop
        // passes as well.
        QTRY_VERIFY(controller.isNull());

        // Content-Length must match the body: {"id":1} is 8 bytes. A larger number would leave the
        // client waiting for the rest.
        waiting->write(
            "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: 8\r\n\r\n{\"id\":1}");
        const std::optional<QJsonObject> created = runTask(std::move(pending));
        // The caller still gets its value, yet no "Salvo!" toast appears, as the controller that
        // asked for it is gone.
        QVERIFY(created);
        QCOMPARE(ui.events, (QStringList{"open:Salvando...", "close"}));
        QVERIFY(ui.toasts.isEmpty());
    }

    void confirmDialog()
    {
        RecordingUiPort ui;
        // Answers are used in order, one for each dialog: true confirms the first, and the invalid
        // QVariant stands for a dismissed second one.
        ui.answers = {true, QVariant()};
        // Comparing with an optional keeps three outcomes apart: confirmed, refused, and closed
        // without an answer.
        QCOMPARE(runTask(uiPort().confirm("Remover", "Remover o item?", "Remover item", true)),
                 std::optional<bool>(true));
        // Dismissed by a click outside: none.
        QCOMPARE(runTask(uiPort().confirm("Remover", "Remover o item?", "Remover item")), std::nullopt);
        QCOMPARE(ui.dialogs[0].name, QString("confirm"));
        QCOMPARE(ui.dialogs[0].args.value("destructive").toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestBaseService)
#include "tst_base_service.moc"
