/*
 * Drives the marketplace registry, the iFood connector and the connections controller against one
 * scripted server that plays both iFood and the backend. Tokens, polled events, stored orders and
 * stage changes are checked from both ends: the requests the server recorded, and the shared state
 * left in currentUser(), eventsQueue() and ordersQueue(). That state, the iFood clock and the
 * retry delays are global, so a test sets what it depends on before it calls. Some calls leave
 * work running in the background, and their tests wait for it before they end.
 */
#include "accounts/current_user.h"
#include "core/app_config.h"
#include "marketplaces/connectors/ifood_service.h"
#include "marketplaces/provider_controller.h"
#include "marketplaces/provider_registry.h"
#include "marketplaces/provider_service.h"
#include "orders/event_store.h"
#include "orders/order_journal.h"
#include "orders/orders_state.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "test_users.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// The iFood service takes this as the present time, so expiry times and sent marks can be compared
// exactly.
const QDateTime kNow = QDateTime::fromString("2026-12-14T12:00:00Z", Qt::ISODate);

// A positive number gives a token that ran out that many seconds ago, and a negative one a token
// still valid: -3600 expires an hour after kNow.
Provider ifoodConnection(qint64 secondsPastExpiry)
{
    Provider p;
    p.id = 5;
    p.provider = ProviderEnum::ifood;
    p.status = ProviderStatusEnum::active;
    p.token = "old-token";
    p.refreshToken = "refresh-1";
    p.tokenExpiration = kNow.addSecs(-secondsPastExpiry);
    return p;
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    // Declared before the store and the journal that work inside the folder, so it is destroyed
    // after them.
    std::unique_ptr<QTemporaryDir> m_state;
    std::unique_ptr<EventStore> m_events;
    std::unique_ptr<OrderJournal> m_journal;

    // Made anew for each call, because init() replaces the store and the journal before each test.
    EventKeeping keeping() { return {*m_events, *m_journal}; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        // The configuration is copied after serveAsBackend(), so what that call may have set in it
        // is carried over when the copy is put back.
        AppConfig config = AppConfig::current();
        config.ifoodUrl = m_server.baseUrl().resolved(QUrl("ifood/"));
        config.ifoodClientId = "client-id";
        config.ifoodClientSecret = "client-secret";
        AppConfig::setCurrent(config);
        // The clock is static and stays set for all tests of this run.
        ProviderIfoodService::setClock([] { return kNow; });
        installSessionBearer();
    }

    void init()
    {
        // With a new folder for each test, an event id kept by one test does not count as already
        // seen in the next.
        m_state = std::make_unique<QTemporaryDir>();
        m_events = std::make_unique<EventStore>(m_state->path() + "/events");
        m_journal = std::make_unique<OrderJournal>(m_state->path() + "/journal");
        m_server.clearRequests();
        m_server.clearRoutes();
        m_server.setDefaultReply({});
        // The user holds connection 5, the same id the tests pass in, so a refresh finds an entry
        // to replace.
        currentUser().set(signedInUser(RoleEnum::user, {}, {ifoodConnection(40)}));
    }

    // A token 20 seconds past its stored expiry is still used, while the tests below refresh one
    // at 40 seconds. A refresh stores the expiry 30 seconds early, so 20 seconds past is still
    // within the token's real life. No signed-in user is needed on this path.
    void tokenStillValidIsReused()
    {
        currentUser().set(std::nullopt);
        QCOMPARE(runTask(ProviderRegistry::getToken(ifoodConnection(20))), QString("old-token"));
        QVERIFY(m_server.requests().isEmpty());
    }

    // One call covers the whole refresh: the token request to iFood, the new token in the
    // signed-in user, and the update sent to the backend.
    void expiredTokenIsRefreshed()
    {
        m_server.route("POST", "/ifood/authentication/v1.0/oauth/token", 200,
                       R"({"accessToken":"new-token","expiresIn":21600})");
        m_server.route("PATCH", "/api/providers/5", 200, R"({"id":5,"provider":"ifood","status":"active"})");
        QCOMPARE(runTask(ProviderRegistry::getToken(ifoodConnection(40))), QString("new-token"));

        // The token request has to be the first one, since the backend update carries the token it
        // returns.
        const auto &refresh = m_server.requests().at(0);
        QCOMPARE(refresh.path, QByteArray("/ifood/authentication/v1.0/oauth/token"));
        QCOMPARE(refresh.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // The client is identified in the form body, so the expired bearer must not be sent along.
        QVERIFY(!refresh.headers.contains("authorization"));
        QCOMPARE(refresh.body,
                 QByteArray("grantType=refresh_token&clientId=client-id&clientSecret=client-secret"
                            "&refreshToken=refresh-1"));

        // The user's list holds the refreshed connection once.
        const auto &providers = currentUser().value()->providers;
        QCOMPARE(providers.size(), 1);
        QCOMPARE(providers[0].token, std::optional<QString>("new-token"));
        QCOMPARE(providers[0].refreshToken, std::optional<QString>("refresh-1")); // kept: none in the answer
        // The answer gives 21600 seconds and the stored expiry is 30 seconds earlier: 21600 - 30 =
        // 21570.
        QCOMPARE(*providers[0].tokenExpiration, kNow.addSecs(21570));

        // The backend copy is updated in the background.
        QTRY_COMPARE(m_server.countTo("/api/providers/5"), 1);
        // The count above has shown that a match exists, so the result can be dereferenced. The
        // request is copied.
        const auto update = *std::find_if(m_server.requests().begin(), m_server.requests().end(),
                                          [](const auto &r) { return r.path == "/api/providers/5"; });
        QCOMPARE(update.method, QByteArray("PATCH"));
        QCOMPARE(QJsonDocument::fromJson(update.body).object().value("token").toString(),
                 QString("new-token"));
    }

    // Without a refresh token the access token is sent in its place. The answer also differs from
    // the one above: it brings its own refresh token, which replaces the old one, and gives the
    // lifetime as text, "3600", stored as 3600 - 30 = 3570 seconds.
    void refreshFallsBackToTheToken()
    {
        Provider p = ifoodConnection(60);
        p.refreshToken.reset();
        m_server.route("POST", "/ifood/authentication/v1.0/oauth/token", 200,
                       R"({"accessToken":"t2","refreshToken":"r2","expiresIn":"3600"})");
        // The temporary service lives until the end of the full expression, which is after
        // runTask() has finished the call.
        const Provider refreshed = runTask(ProviderIfoodService().refreshToken(p));
        QVERIFY(m_server.requests().at(0).body.endsWith("&refreshToken=old-token"));
        QCOMPARE(refreshed.refreshToken, std::optional<QString>("r2"));
        QCOMPARE(*refreshed.tokenExpiration, kNow.addSecs(3570));
    }

    void concurrentCallersShareOneRefresh()
    {
        m_server.route("POST", "/ifood/authentication/v1.0/oauth/token", 200,
                       R"({"accessToken":"shared","expiresIn":21600})");
        m_server.route("PATCH", "/api/providers/5", 200, R"({"id":5,"provider":"ifood","status":"active"})");
        // A QCoro task starts running when it is called, so both calls are under way before either
        // is waited for, and the second finds the first one's refresh still pending.
        auto first = ProviderRegistry::getToken(ifoodConnection(40));
        auto second = ProviderRegistry::getToken(ifoodConnection(40));
        QCOMPARE(runTask(std::move(first)), QString("shared"));
        QCOMPARE(runTask(std::move(second)), QString("shared"));
        QCOMPARE(m_server.countTo("/ifood/authentication/v1.0/oauth/token"), 1);
        QTRY_COMPARE(m_server.countTo("/api/providers/5"), 1); // the background store, before the next test
    }

    // The refusal reaches the caller as an exception with the message from the answer's body; the
    // old token is not handed back in its place.
    void failedRefreshFails()
    {
        m_server.route("POST", "/ifood/authentication/v1.0/oauth/token", 401,
                       R"({"message":"invalid_grant"})");
        try {
            runTask(ProviderRegistry::getToken(ifoodConnection(40)));
            QFAIL("no error");
        } catch (const CustomException &error) {
            QCOMPARE(error.message(), QString("invalid_grant"));
        }
    }

    // The connection has neither a token nor an expiry. For this marketplace that is an error
    // straight away, with no attempt to fetch a token.
    void otherMarketplaceWithoutTokenFailsPlainly()
    {
        Provider dm;
        dm.id = 9;
        dm.provider = ProviderEnum::deliverymuch;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(ProviderRegistry::getToken(dm)));
        QVERIFY(m_server.requests().isEmpty());
    }

    // Three events show the two separate decisions. e1 has a known code and an order, so it is
    // queued; e2 has an unknown code and e3 names no order, so neither is queued. All three are
    // acknowledged, since iFood would otherwise send the unused ones again.
    void pollQueuesKnownEventsAndAcknowledgesAll()
    {
        eventsQueue().set({});
        const Provider connection = ifoodConnection(-3600); // token valid for an hour
        m_server.route("GET", "/ifood/events/v1.0/events:polling", 200, R"([
            {"id":"e1","code":"PLC","orderId":"o1","createdAt":"2026-12-14T11:59:00Z"},
            {"id":"e2","code":"XYZ","orderId":"o2","createdAt":"2026-12-14T11:59:10Z"},
            {"id":"e3","code":"CFM","createdAt":"2026-12-14T11:59:20Z"}])");
        m_server.route("POST", "/ifood/events/v1.0/events/acknowledgment", 202, "");
        const QList<Event> fresh = runTask(ProviderRegistry::polling(connection, keeping()));
        QCOMPARE(fresh.size(), 1);
        QCOMPARE(fresh[0].orderId, QString("o1"));
        QCOMPARE(eventsQueue().value().size(), 1);

        // The poll comes first and the acknowledgment second.
        const auto &polled = m_server.requests().at(0);
        QCOMPARE(polled.path, QByteArray("/ifood/events/v1.0/events:polling"));
        QCOMPARE(polled.headers.value("authorization"), QByteArray("Bearer old-token"));
        const auto &ack = m_server.requests().at(1);
        QCOMPARE(ack.path, QByteArray("/ifood/events/v1.0/events/acknowledgment"));
        QCOMPARE(
            QJsonDocument::fromJson(ack.body).array(),
            (QJsonArray{QJsonObject{{"id", "e1"}}, QJsonObject{{"id", "e2"}}, QJsonObject{{"id", "e3"}}}));

        // The same event polled again is not queued twice.
        m_server.route("GET", "/ifood/events/v1.0/events:polling", 200,
                       R"([{"id":"e1","code":"PLC","orderId":"o1","createdAt":"2026-12-14T11:59:00Z"}])");
        QVERIFY(runTask(ProviderRegistry::polling(connection, keeping())).isEmpty());
        QCOMPARE(eventsQueue().value().size(), 1);
    }

    // Goes through the polls that end early or go wrong. The order that matters is keep, then
    // acknowledge: a failed acknowledgment costs nothing, while a failed write must stop the
    // acknowledgment.
    void pollWithoutEventsOrFailedAcknowledgment()
    {
        eventsQueue().set({});
        const Provider connection = ifoodConnection(-3600);
        m_server.route("GET", "/ifood/events/v1.0/events:polling", 204, "");
        QVERIFY(runTask(ProviderRegistry::polling(connection, keeping())).isEmpty());
        QCOMPARE(m_server.requests().size(), 1); // no acknowledgment

        // A failed acknowledgment loses nothing: the event is kept and
        // queued, and acknowledged again when iFood sends it again.
        m_server.route("GET", "/ifood/events/v1.0/events:polling", 200,
                       R"([{"id":"e9","code":"PLC","orderId":"o9","createdAt":"2026-12-14T11:59:00Z"}])");
        // Status 200 counts as a failed acknowledgment, yet the poll still returns the event and
        // does not throw.
        m_server.route("POST", "/ifood/events/v1.0/events/acknowledgment", 200, ""); // 202 expected
        QCOMPARE(runTask(ProviderRegistry::polling(connection, keeping())).size(), 1);
        QCOMPARE(eventsQueue().value().size(), 1);

        // Events that cannot be kept on disk are not acknowledged: iFood
        // sends them again.
        QFile blocker(m_state->path() + "/not-a-folder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        m_events->setFolder(blocker.fileName() + "/events");
        m_server.clearRequests();
        m_server.route("GET", "/ifood/events/v1.0/events:polling", 200,
                       R"([{"id":"e10","code":"PLC","orderId":"o10","createdAt":"2026-12-14T11:59:00Z"}])");
        QVERIFY_THROWS_EXCEPTION(std::exception, runTask(ProviderRegistry::polling(connection, keeping())));
        QCOMPARE(m_server.requests().size(), 1); // no acknowledgment
        // This is still e9 from the poll before; e10 was not queued, because it could not be kept.
        QCOMPARE(eventsQueue().value().size(), 1);

        // Polling through the registry gives an empty list for Delivery Much and sends nothing, so
        // the missing token raises no error here.
        Provider dm;
        dm.provider = ProviderEnum::deliverymuch;
        m_server.clearRequests();
        QVERIFY(runTask(ProviderRegistry::polling(dm, keeping())).isEmpty());
        QVERIFY(m_server.requests().isEmpty());
    }

    // The order's detail is fetched from iFood and then posted to the backend together with the
    // event that announced it. The order returned is the backend's, which is why its id is 31 and
    // not "o1".
    void orderDetailIsStoredWithTheBackend()
    {
        const Provider connection = ifoodConnection(-3600);
        // Built by hand and not polled, so the test needs neither the event queue nor an
        // acknowledgment.
        const auto event = Event::fromIfoodEvent(
            QJsonObject{
                {"id", "e1"}, {"code", "CFM"}, {"orderId", "o1"}, {"createdAt", "2026-12-14T11:59:00Z"}},
            connection);
        QVERIFY(event);
        m_server.route("GET", "/ifood/order/v1.0/orders/o1", 200, R"({"id":"o1","displayId":"1234"})");
        m_server.routeSequence(
            "POST", "/api/orders",
            {{500, ""}, // the first store fails and is tried again
             {200, R"({"id":31,"display_id":"1234","status":"confirmed","provider_order_id":"o1",
            "provider_created_at":"2026-12-14T11:58:00Z","order_type":"delivery","is_scheduled":false,"products":[]})"}});
        // The delay is static. Set before the call, it keeps the wait after the first 500 short.
        ProviderRegistry::setSaveRetryDelay(std::chrono::milliseconds(10));
        const auto order = runTask(ProviderRegistry::getOrder(connection, *event));
        QVERIFY(order);
        QCOMPARE(order->id, 31);
        // The last request is the second, successful store. Its status "confirmed" comes from the
        // event's code CFM, since the detail from iFood has no status.
        const QJsonObject payload = QJsonDocument::fromJson(m_server.requests().constLast().body).object();
        QCOMPARE(payload.value("status").toString(), QString("confirmed"));
        QCOMPARE(payload.value("provider_id").toInt(), 5);
        QCOMPARE(payload.value("data").toObject().value("displayId").toString(), QString("1234"));
        QCOMPARE(payload.value("event").toObject().value("id").toString(), QString("e1"));
        // Two tokens are in play: the connection's goes to iFood, and the session's goes to the
        // backend.
        QCOMPARE(m_server.requests().constLast().headers.value("authorization"),
                 QByteArray("Bearer backend-token"));
    }

    // By default a save makes one attempt and three retries, then gives an empty result and no
    // error. With the arguments 1 and false it retries once, two requests in all, and throws the
    // last failure.
    void saveOrderGivesUpAfterFourAttempts()
    {
        ProviderRegistry::setSaveRetryDelay(std::chrono::milliseconds(20));
        m_server.route("POST", "/api/orders", 503, "");
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(runTask(ProviderRegistry::saveOrder(QJsonObject{{"status", "created"}})), std::nullopt);
        QCOMPARE(m_server.countTo("/api/orders"), 4);
        // Four attempts have three waits between them, so at least 3 * 20 = 60 ms must pass.
        QVERIFY(timer.elapsed() >= 3 * 20);

        m_server.clearRequests();
        QVERIFY_THROWS_EXCEPTION(CustomException, runTask(ProviderRegistry::saveOrder(
                                                      QJsonObject{{"status", "created"}}, 1, false)));
        QCOMPARE(m_server.countTo("/api/orders"), 2);
        // The delay outlives this test, so the short one is not left in place for those that
        // follow.
        ProviderRegistry::setSaveRetryDelay(std::chrono::milliseconds(5000));
    }

    void stageChanges_data()
    {
        QTest::addColumn<OrderStatusEnum>("target");
        QTest::addColumn<QByteArray>("action"); // empty: nothing is sent
        QTest::newRow("confirm") << OrderStatusEnum::confirmed << QByteArray("confirm");
        QTest::newRow("prepare") << OrderStatusEnum::finishingPreparation << QByteArray("startPreparation");
        QTest::newRow("ready") << OrderStatusEnum::readyPickup << QByteArray("readyToPickup");
        QTest::newRow("dispatch") << OrderStatusEnum::dispatched << QByteArray("dispatch");
        // These last two stages have no iFood call, so asking for them sends nothing and
        // changeStatus() gives false.
        QTest::newRow("conclude") << OrderStatusEnum::concluded << QByteArray();
        QTest::newRow("finding deliveryman") << OrderStatusEnum::findingDeliveryman << QByteArray();
    }

    void stageChanges()
    {
        QFETCH(OrderStatusEnum, target);
        QFETCH(QByteArray, action);
        ordersQueue().set({});
        Order order;
        order.id = 77;
        order.providerOrderId = "ifood-77";
        Provider own = ifoodConnection(-3600);
        // Differs from the "old-token" of the user's connection, so the header shows that the
        // order's own connection was used.
        own.token = "order-connection-token";
        order.provider = own;
        if (!action.isEmpty()) {
            m_server.route("POST", "/ifood/order/v1.0/orders/ifood-77/" + action, 202, "");
        }
        // The result tells whether a request was sent, not whether the order has reached the
        // stage.
        const bool sent = runTask(ProviderRegistry::changeStatus(order, target));
        QCOMPARE(sent, !action.isEmpty());
        // The queue started empty, so changeStatus() itself put the order there, even for a stage
        // that sends nothing.
        const auto queued = ordersQueue().value().getOrderById(77);
        QVERIFY(queued);
        if (action.isEmpty()) {
            QVERIFY(m_server.requests().isEmpty());
            QVERIFY(!queued->statusChangeSentAt);
        } else {
            const auto &request = m_server.requests().constLast();
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.path, "/ifood/order/v1.0/orders/ifood-77/" + action);
            QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer order-connection-token"));
            // Marks the change as sent at the service's clock time; where nothing was sent the
            // mark stays empty.
            QCOMPARE(queued->statusChangeSentAt, std::optional<QDateTime>(kNow));
            QCOMPARE(queued->status, OrderStatusEnum::created); // the event brings the new stage
        }
    }

    void outsideIdsStayOneSegment()
    {
        // A marketplace id with path characters cannot reach another path.
        Order order;
        order.id = 79;
        // Holds each kind of character that could end the segment: "/" must become %2F, "?" %3F
        // and "#" %23.
        order.providerOrderId = "../../api/user?x=1#y";
        order.provider = ifoodConnection(-3600);
        m_server.route("POST", "/ifood/order/v1.0/orders/..%2F..%2Fapi%2Fuser%3Fx%3D1%23y/confirm", 202, "");
        QVERIFY(runTask(ProviderRegistry::changeStatus(order, OrderStatusEnum::confirmed)));
        const auto &request = m_server.requests().constLast();
        QCOMPARE(request.path,
                 QByteArray("/ifood/order/v1.0/orders/..%2F..%2Fapi%2Fuser%3Fx%3D1%23y/confirm"));
        // Had the "?" stayed as it was, "x=1" would have been recorded here as a query.
        QVERIFY(request.query.isEmpty());
        // A segment that is just ".." has no reserved character, but in a path it means the folder
        // above, so its dots are encoded too. Within the longer id above they stay as they are.
        QCOMPARE(BaseService::segment(".."), QString("%2E%2E"));
    }

    void cancellationNeedsAReason()
    {
        RecordingUiPort ui;
        ordersQueue().set({});
        Order order;
        order.id = 78;
        order.providerOrderId = "ifood-78";
        order.provider = ifoodConnection(-3600);

        // The answers stand in for what the user picks in the dialog; an invalid QVariant is a
        // dialog closed without a choice.
        ui.answers = {QVariant()}; // dismissed
        QVERIFY(!runTask(ProviderIfoodService().handleChangeStatus(order, OrderStatusEnum::cancelled)));
        QVERIFY(m_server.requests().isEmpty());
        // The order is in the queue even though the change was given up, but without a sent mark.
        QVERIFY(!ordersQueue().value().getOrderById(78)->statusChangeSentAt);
        QCOMPARE(ui.dialogs.constLast().args.value("title").toString(), QString("Motivo do cancelamento"));

        QVariantMap reason{{"code", "501"}, {"description", "Problemas de sistema"}};
        ui.answers = {reason};
        m_server.route("POST", "/ifood/order/v1.0/orders/ifood-78/requestCancellation", 202, "");
        QVERIFY(runTask(ProviderIfoodService().handleChangeStatus(order, OrderStatusEnum::cancelled)));
        const auto &request = m_server.requests().constLast();
        QCOMPARE(request.path, QByteArray("/ifood/order/v1.0/orders/ifood-78/requestCancellation"));
        // The chosen reason is renamed on its way out: code becomes cancellationCode and
        // description becomes reason.
        QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                 (QJsonObject{{"cancellationCode", "501"}, {"reason", "Problemas de sistema"}}));
        QVERIFY(ui.events.contains("open:Alterando o status do pedido..."));

        // A refusal carries iFood's message, or the operation's own.
        ui.answers = {reason};
        // The body is empty, so there is no message from iFood and the operation's own text is
        // used.
        m_server.route("POST", "/ifood/order/v1.0/orders/ifood-78/requestCancellation", 400, "");
        try {
            runTask(ProviderIfoodService().handleChangeStatus(order, OrderStatusEnum::cancelled));
            QFAIL("no error");
        } catch (const CustomException &error) {
            QCOMPARE(error.message(), QString("Erro ao solicitar cancelamento"));
        }
    }

    // An order without a marketplace connection is changed at the backend. Its answer holds the
    // changed order, so the queue shows the new stage at once, unlike an iFood order, which waits
    // for an event.
    void storefrontStageChanges()
    {
        RecordingUiPort ui;
        ordersQueue().set({});
        Order order;
        order.id = 90;
        order.displayId = "90";
        const QByteArray answer = R"({"id":90,"display_id":"90","status":"confirmed",
            "provider_created_at":"2026-12-14T11:58:00Z","order_type":"takeout","is_scheduled":false,"products":[]})";
        m_server.route("PUT", "/api/orders/90/status", 200, answer);
        QVERIFY(runTask(ProviderRegistry::changeStatus(order, OrderStatusEnum::confirmed)));
        const auto &request = m_server.requests().constLast();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.path, QByteArray("/api/orders/90/status"));
        QCOMPARE(QJsonDocument::fromJson(request.body).object(), (QJsonObject{{"status", "confirmed"}}));
        QCOMPARE(ordersQueue().value().getOrderById(90)->status, OrderStatusEnum::confirmed);

        // Cancelling asks first; a dismissed dialog sends nothing.
        m_server.clearRequests();
        ui.answers = {QVariant()};
        QVERIFY(!runTask(ProviderRegistry::changeStatus(order, OrderStatusEnum::cancelled)));
        QVERIFY(m_server.requests().isEmpty());

        ui.answers = {QVariantMap{{"reason", "Cliente desistiu"}}};
        m_server.route("PUT", "/api/orders/90/status", 200,
                       QByteArray(answer).replace("confirmed", "cancelled"));
        QVERIFY(runTask(ProviderRegistry::changeStatus(order, OrderStatusEnum::cancelled)));
        QCOMPARE(QJsonDocument::fromJson(m_server.requests().constLast().body).object(),
                 (QJsonObject{{"status", "cancelled"}, {"cancellation_reason", "Cliente desistiu"}}));
        QVERIFY(ui.events.contains("open:Cancelando o pedido..."));
        QCOMPARE(ordersQueue().value().getOrderById(90)->status, OrderStatusEnum::cancelled);
    }

    void connectionsPage()
    {
        RecordingUiPort ui;
        // The delay is static and is set before the first load, whose 500 leads to one retry.
        ProviderController::setRetryDelay(std::chrono::milliseconds(10));
        ProviderController controller;

        // The list is loaded again until it arrives.
        m_server.routeSequence("GET", "/api/providers",
                               {{500, ""}, {200, R"([{"id":5,"provider":"ifood","status":"active"}])"}});
        runTask(controller.doGetProviders());
        QCOMPARE(m_server.countTo("/api/providers"), 2);
        QVERIFY(!controller.loading());
        QCOMPARE(currentUser().value()->providers.size(), 1);

        // Removing a connection takes its orders off the queue.
        Order mine;
        mine.id = 1;
        // Tied to connection 5, the one removed below. The other order has no connection and must
        // stay in the queue.
        mine.provider = ifoodConnection(0);
        Order other;
        other.id = 2;
        ordersQueue().set({});
        publishReplaceOrAppend(mine);
        publishReplaceOrAppend(other);
        m_server.route("DELETE", "/api/providers/5", 200, "{}");
        // Routed before the removal, because the controller loads the list again once the
        // connection is gone.
        m_server.route("GET", "/api/providers", 200, "[]");
        runTask(controller.doDeletedProvider(ifoodConnection(0)));
        // The two list requests from the start of the test are at 0 and 1, so the removal is the
        // third.
        QCOMPARE(m_server.requests().at(2).method, QByteArray("DELETE"));
        QVERIFY(!ordersQueue().value().getOrderById(1));
        QVERIFY(ordersQueue().value().getOrderById(2));
        QCOMPARE(ui.toasts.constLast().title.value_or(""), QString("Conexão Removida com Sucesso!"));
        QCOMPARE(ui.events.mid(0, 2), (QStringList{"open:Removendo Conexão, por favor aguarde...", "close"}));

        // A refused creation shows the backend's message and gives none.
        QTRY_VERIFY(!controller.loading()); // the list reloaded after the removal
        m_server.route("POST", "/api/providers", 422,
                       R"({"message":"Conexão já existe","error_code":"provider_exists"})");
        QVERIFY(!runTask(controller.doCreateProvider(ProviderForm{ifoodConnection(0), false})));
        QCOMPARE(ui.toasts.constLast().description.value_or(""), QString("Conexão já existe"));
        // Lets any loading end before the controller and the UI port go out of scope.
        QTRY_VERIFY(!controller.loading());
    }

    // Calls the service without the controller. A refusal that the controller shows as a toast
    // arrives here as an exception, with the backend's error_code in code().
    void connectionService()
    {
        ProviderService service;
        m_server.route("POST", "/api/providers", 422,
                       R"({"message":"Conexão já existe","error_code":"provider_exists"})");
        try {
            runTask(service.createProvider(ProviderForm{ifoodConnection(0), true}));
            QFAIL("created");
        } catch (const CustomException &error) {
            QCOMPARE(error.code(), std::optional<QString>("provider_exists"));
        }
        QCOMPARE(m_server.requests().constLast().headers.value("authorization"),
                 QByteArray("Bearer backend-token"));

        m_server.route("POST", "/api/providers/5/authenticate", 200,
                       R"({"id":5,"provider":"ifood","status":"active"})");
        // The bare code is wrapped in an object under "code" before it is sent.
        runTask(service.confirmAuth(ifoodConnection(0), QJsonValue("AUTH-CODE")));
        QCOMPARE(m_server.requests().constLast().path, QByteArray("/api/providers/5/authenticate"));
        QCOMPARE(QJsonDocument::fromJson(m_server.requests().constLast().body).object(),
                 (QJsonObject{{"code", "AUTH-CODE"}}));

        m_server.route(
            "GET", "/api/providers", 200,
            R"([{"id":5,"provider":"ifood","status":"active"},{"id":6,"provider":"anotaai","status":"expired"}])");
        // The user's list follows the backend's answer and grows from one connection to two. The
        // one with status "expired" is what hasExpiredProviders() finds.
        runTask(ProviderRegistry::updateProviders());
        QCOMPARE(currentUser().value()->providers.size(), 2);
        QVERIFY(currentUser().value()->hasExpiredProviders());

        m_server.route("GET", "/api/providers", 500, "");
        runTask(ProviderRegistry::updateProviders()); // ignored
        // A failed update leaves the list as it was and does not empty it.
        QCOMPARE(currentUser().value()->providers.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
