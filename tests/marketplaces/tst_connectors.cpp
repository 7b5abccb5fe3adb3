/*
 * Checks how an order's status change travels through the marketplace connectors, with a local
 * HTTP server as both backend and marketplace. Delivery Much is told first and the backend stores
 * the change afterwards, while the other four connectors only post to the backend. In both cases a
 * successful change moves the order to the end of the shared queue, and a confirmation also prints
 * it. Tests fill the queue, run the connector's task to its end and then compare requests, queue,
 * printed orders and UI events. The server, the config and the print hook are set up once; routes,
 * recorded data and the queue are reset for each test.
 */
#include "core/app_config.h"
#include "marketplaces/connectors/backend_connectors.h"
#include "marketplaces/connectors/deliverymuch_service.h"
#include "marketplaces/connectors/order_printing.h"
#include "marketplaces/provider_registry.h"
#include "orders/orders_state.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

// The backend's usual reply to a stored change. Its status is confirmed whatever was asked for,
// yet tests with another target expect that target in the queue, so the new status does not come
// from this reply.
const QByteArray kStoredOrder =
    R"({"id":7,"display_id":"77","status":"confirmed","provider_order_id":"dm-77",
        "provider_created_at":"2026-12-14T11:58:00Z","order_type":"delivery","is_scheduled":false,
        "products":[]})";
// The entry the UI port records when the progress overlay opens with this text. It is compared
// with whole event lists, so the wording must match exactly.
const QString kChanging = QStringLiteral("open:Alterando o status do pedido...");

// Builds order 7 for a chosen marketplace and status. The connection id 12 must come back as
// provider_id in the backend payload, and the token in the marketplace's authorization header. The
// token's expiry is an hour ahead of the real clock.
Order marketplaceOrder(ProviderEnum marketplace, OrderStatusEnum status)
{
    Provider connection;
    connection.id = 12;
    connection.provider = marketplace;
    connection.status = ProviderStatusEnum::active;
    connection.token = "dm-token";
    connection.tokenExpiration = QDateTime::currentDateTime().addSecs(3600);

    Order order;
    order.id = 7;
    order.displayId = "77";
    order.providerOrderId = "dm-77";
    order.provider = connection;
    order.status = status;
    return order;
}

// A second order that should not be touched. It gives the queue a last place other than the one
// order 7 starts in.
Order otherOrder()
{
    Order order;
    order.id = 8;
    order.displayId = "88";
    return order;
}

// Only the connectors that go through the backend alone are made here; the Delivery Much tests
// create their service directly. Any marketplace not listed falls through to the AiPede connector,
// so a new data row needs its own case first.
std::unique_ptr<BackendConnector> connectorFor(ProviderEnum marketplace)
{
    switch (marketplace) {
    case ProviderEnum::anotaai:
        return std::make_unique<ProviderAnotaAIService>();
    case ProviderEnum::uairango:
        return std::make_unique<ProviderUaiRangoService>();
    case ProviderEnum::maisdelivery:
        return std::make_unique<ProviderMaisDeliveryService>();
    default:
        return std::make_unique<ProviderAiPedeService>();
    }
}

// A body that is not a JSON object gives an empty one, so a wrong request fails in the comparisons
// that follow and does not crash.
QJsonObject jsonBody(const ScriptedHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Holds what the tests share: the server, the UI port, and the orders that would have been
// printed.
class TestConnectors : public QObject
{
    Q_OBJECT

private:
    // Started once, because its address is written into the config for the whole run.
    ScriptedHttpServer m_server;
    std::unique_ptr<RecordingUiPort> m_ui;
    // Filled by the print hook from initTestCase, in the order the connectors asked for printing.
    QList<Order> m_printed;

    // The queue holds the order (as given) followed by another one, so that
    // a moved card shows at the end.
    void queue(const Order &order) { publishReplaceAll({order, otherOrder()}); }

    // Shows where a changed order ended up. The queue must not be empty, so queue() has to run
    // first.
    const Order &lastQueued() const { return ordersQueue().value().orders().constLast(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        AppConfig config = AppConfig::current();
        // Delivery Much shares the backend's server under its own prefix, so /dm/ in a path tells
        // the two apart and their requests appear in one list in the order they were sent.
        config.deliveryMuchUrl = m_server.baseUrl().resolved(QUrl("dm/"));
        AppConfig::setCurrent(config);
        // Shortens the pause between attempts to store an order, so the test in which every
        // attempt fails stays quick.
        ProviderRegistry::setSaveRetryDelay(std::chrono::milliseconds(10));
        // Collects orders in m_printed instead of printing them. The hook captures this object and
        // stays in place for all tests.
        ConnectorPrinting::setPrintOrder([this](const Order &order) { m_printed.append(order); });
    }

    // Runs before each test and each data row. Routes are cleared as well as requests, because a
    // test may replace the backend's reply with a failure.
    void init()
    {
        m_server.clearRequests();
        m_server.clearRoutes();
        // By default the backend accepts each store. Tests that need a refusal set the same route
        // again.
        m_server.route("POST", "/api/orders", 200, kStoredOrder);
        m_ui = std::make_unique<RecordingUiPort>();
        m_printed.clear();
        // Starts with an empty queue, so a test sees only the orders it puts there with queue().
        publishReplaceAll({});
    }

    // Removes the port before init() builds the next one, since the assignment there would
    // otherwise let both exist for a moment.
    void cleanup() { m_ui.reset(); }

    // Dispatching and being ready for pickup lead to the same marketplace call, and the difference
    // shows only in the status stored by the backend. Only a confirmation prints.
    void deliveryMuchChange_data()
    {
        QTest::addColumn<OrderStatusEnum>("from");
        QTest::addColumn<OrderStatusEnum>("to");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("prints");

        QTest::newRow("confirm") << OrderStatusEnum::created << OrderStatusEnum::confirmed
                                 << QByteArray("/dm/orders/dm-77/accept") << true;
        QTest::newRow("dispatch") << OrderStatusEnum::confirmed << OrderStatusEnum::dispatched
                                  << QByteArray("/dm/orders/dm-77/ready") << false;
        QTest::newRow("ready for pickup") << OrderStatusEnum::confirmed << OrderStatusEnum::readyPickup
                                          << QByteArray("/dm/orders/dm-77/ready") << false;
    }

    // Follows an accepted change through both requests and then into the queue and the printer.
    void deliveryMuchChange()
    {
        QFETCH(OrderStatusEnum, from);
        QFETCH(OrderStatusEnum, to);
        QFETCH(QByteArray, path);
        QFETCH(bool, prints);

        // The card passed in is stale: the queue's copy is the one sent.
        queue(marketplaceOrder(ProviderEnum::deliverymuch, from));
        Order stale = marketplaceOrder(ProviderEnum::deliverymuch, OrderStatusEnum::created);
        stale.providerOrderId = "stale";
        m_server.route("PATCH", path, 204, "");
        // The task returns true when the change was carried out. The order passed in still has the
        // id "stale", so the call would miss the route below /dm/ if that copy were used.
        QVERIFY(runTask(ProviderDeliveryMuchService().handleChangeStatus(stale, to)));

        // The position in the list proves the order of steps: the marketplace must agree before
        // the backend is asked to store anything.
        QCOMPARE(m_server.requests().size(), 2);
        const auto &marketplace = m_server.requests().at(0);
        QCOMPARE(marketplace.method, QByteArray("PATCH"));
        QCOMPARE(marketplace.path, path);
        QCOMPARE(marketplace.headers.value("authorization"), QByteArray("Bearer dm-token"));
        QVERIFY(marketplace.body.isEmpty());

        const auto &store = m_server.requests().at(1);
        QCOMPARE(store.method, QByteArray("POST"));
        QCOMPARE(store.path, QByteArray("/api/orders"));
        const QJsonObject payload = jsonBody(store);
        // The payload carries both states: the new status at the top, and under data the order as
        // it was before the change. For the confirm row that is confirmed above and created below.
        QCOMPARE(payload.value("status").toString(), OrderStatuses::name(to));
        QCOMPARE(payload.value("provider_id").toInteger(), 12);
        QCOMPARE(payload.value("data").toObject().value("status").toString(), OrderStatuses::name(from));
        QCOMPARE(payload.value("data").toObject().value("provider_order_id").toString(), QString("dm-77"));

        // Still two orders, so the changed one was moved and not added a second time.
        QCOMPARE(ordersQueue().value().orders().size(), 2);
        QCOMPARE(lastQueued().id, 7);
        QCOMPARE(lastQueued().status, to);
        QCOMPARE(m_printed.size(), prints ? 1 : 0);
        if (prints) {
            // The printed copy already has the new status, although the queued order was still in
            // created when the change began.
            QCOMPARE(m_printed[0].status, OrderStatusEnum::confirmed);
        }
        QVERIFY(m_ui->events.isEmpty()); // the caller owns the overlay
    }

    // Accepting counts as done only on a 204, so even a 200 is an error. If the reply has a
    // readable message it becomes the error text, otherwise a fixed text for the action is used,
    // as with the body "oops".
    void deliveryMuchRefusal_data()
    {
        QTest::addColumn<OrderStatusEnum>("to");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");

        QTest::newRow("accept needs 204")
            << OrderStatusEnum::confirmed << 200 << QByteArray("{}") << "Erro ao confirmar o pedido";
        QTest::newRow("marketplace message")
            << OrderStatusEnum::confirmed << 422 << QByteArray(R"({"message":"Pedido expirado"})")
            << "Pedido expirado";
        QTest::newRow("ready") << OrderStatusEnum::dispatched << 500 << QByteArray("oops")
                               << "Erro ao alterar o pedido";
    }

    // A refusal by the marketplace leaves the connector as a CustomException and not as a false
    // result. The change must stop there: nothing is stored, moved or printed.
    void deliveryMuchRefusal()
    {
        QFETCH(OrderStatusEnum, to);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);

        const Order order = marketplaceOrder(ProviderEnum::deliverymuch, OrderStatusEnum::confirmed);
        queue(order);
        // A copy of the whole queue, so the comparison at the end also notices a changed position
        // or field.
        const OrdersQueue before = ordersQueue().value();
        const QByteArray action = to == OrderStatusEnum::confirmed ? "accept" : "ready";
        m_server.route("PATCH", "/dm/orders/dm-77/" + action, status, body);
        try {
            runTask(ProviderDeliveryMuchService().handleChangeStatus(order, to));
            // Reached only if no exception was thrown, in which case the test must not pass.
            QFAIL("no error");
        } catch (const CustomException &error) {
            QCOMPARE(error.message(), message);
        }
        QCOMPARE(m_server.requests().size(), 1); // nothing stored
        QCOMPARE(ordersQueue().value(), before);
        QVERIFY(m_printed.isEmpty());
    }

    // A cancellation asks for a reason first, and the reason is sent to the marketplace under its
    // own field name.
    void deliveryMuchCancellation()
    {
        const Order order = marketplaceOrder(ProviderEnum::deliverymuch, OrderStatusEnum::confirmed);
        queue(order);
        // Queued before the task runs, as the port gives it to the dialog when that opens.
        m_ui->answers = {QString("Cliente desistiu")};
        m_server.route("PATCH", "/dm/orders/dm-77/cancel", 204, "");
        QVERIFY(runTask(ProviderDeliveryMuchService().handleChangeStatus(order, OrderStatusEnum::cancelled)));

        QCOMPARE(m_ui->dialogs.size(), 1);
        QCOMPARE(m_ui->dialogs[0].name, QString("CancellationReasonDeliverymuch"));
        QCOMPARE(m_ui->dialogs[0].args.value("title").toString(), QString("Motivo do cancelamento"));
        // The caller's overlay is closed to make room for the reason dialog and opened again for
        // the requests. There is no final close here, because that is left to the caller.
        QCOMPARE(m_ui->events, (QStringList{"close", kChanging}));

        const auto &cancel = m_server.requests().at(0);
        QCOMPARE(cancel.method, QByteArray("PATCH"));
        QCOMPARE(cancel.path, QByteArray("/dm/orders/dm-77/cancel"));
        QCOMPARE(jsonBody(cancel), (QJsonObject{{"cancellation_description", "Cliente desistiu"}}));

        // The reason went to Delivery Much only.
        const QJsonObject payload = jsonBody(m_server.requests().at(1));
        QCOMPARE(payload.value("status").toString(), QString("cancelled"));
        QVERIFY(!payload.value("data").toObject().contains("cancellation_reason"));
        // The queue takes the new status but no reason, in keeping with the payload above.
        QCOMPARE(lastQueued().status, OrderStatusEnum::cancelled);
        QCOMPARE(lastQueued().cancellationReason, std::nullopt);
        QVERIFY(m_printed.isEmpty());
    }

    // Five targets that end without a request: a cancellation whose dialog is dismissed, and four
    // states this connector does not pass on to the marketplace.
    void deliveryMuchSendsNothing_data()
    {
        QTest::addColumn<OrderStatusEnum>("to");
        QTest::newRow("reason dialog dismissed") << OrderStatusEnum::cancelled;
        QTest::newRow("finishingPreparation") << OrderStatusEnum::finishingPreparation;
        QTest::newRow("findingDeliveryman") << OrderStatusEnum::findingDeliveryman;
        QTest::newRow("concluded") << OrderStatusEnum::concluded;
        QTest::newRow("created") << OrderStatusEnum::created;
    }

    void deliveryMuchSendsNothing()
    {
        QFETCH(OrderStatusEnum, to);
        const Order order = marketplaceOrder(ProviderEnum::deliverymuch, OrderStatusEnum::confirmed);
        queue(order);
        const OrdersQueue before = ordersQueue().value();
        // An invalid answer stands for a dismissed dialog. It is queued for each row, but only the
        // cancelled one opens a dialog and uses it.
        m_ui->answers = {QVariant()};
        // The result false means that nothing was changed, and it comes without an exception,
        // unlike a refusal.
        QVERIFY(!runTask(ProviderDeliveryMuchService().handleChangeStatus(order, to)));
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(ordersQueue().value(), before);
        QCOMPARE(m_ui->dialogs.size(), to == OrderStatusEnum::cancelled ? 1 : 0);
    }

    // Once the marketplace has accepted, the change is real, so the queue must show it even when
    // the backend cannot store it.
    void deliveryMuchStoreFailureStillShowsTheChange()
    {
        const Order order = marketplaceOrder(ProviderEnum::deliverymuch, OrderStatusEnum::confirmed);
        queue(order);
        m_server.route("PATCH", "/dm/orders/dm-77/ready", 204, "");
        // Replaces the reply set in init(), so the first attempt and its three repeats all fail: 1
        // PATCH and 4 POSTs make the 5 requests counted below.
        m_server.route("POST", "/api/orders", 503, "");
        runTask(ProviderDeliveryMuchService().ready(order, OrderStatusEnum::dispatched));
        QCOMPARE(m_server.requests().size(), 5); // the PATCH, then four stores
        QCOMPARE(lastQueued().status, OrderStatusEnum::dispatched);
    }

    // One row for each connector, each with a different transition, so that together they also
    // cover states Delivery Much does not pass on.
    void backendChange_data()
    {
        QTest::addColumn<ProviderEnum>("marketplace");
        QTest::addColumn<OrderStatusEnum>("from");
        QTest::addColumn<OrderStatusEnum>("to");

        QTest::newRow("anotaai ready")
            << ProviderEnum::anotaai << OrderStatusEnum::confirmed << OrderStatusEnum::readyPickup;
        QTest::newRow("uairango confirm")
            << ProviderEnum::uairango << OrderStatusEnum::created << OrderStatusEnum::confirmed;
        QTest::newRow("aipede finding a courier")
            << ProviderEnum::aipede << OrderStatusEnum::confirmed << OrderStatusEnum::findingDeliveryman;
        QTest::newRow("maisdelivery concluded")
            << ProviderEnum::maisdelivery << OrderStatusEnum::dispatched << OrderStatusEnum::concluded;
    }

    // The whole change is a single post to the backend, with no request to a marketplace address.
    void backendChange()
    {
        QFETCH(ProviderEnum, marketplace);
        QFETCH(OrderStatusEnum, from);
        QFETCH(OrderStatusEnum, to);

        const Order order = marketplaceOrder(marketplace, from);
        queue(order);
        // The connector is a temporary, which lives until the end of the full expression and
        // therefore until runTask has returned.
        QVERIFY(runTask(connectorFor(marketplace)->handleChangeStatus(order, to)));

        QCOMPARE(m_server.requests().size(), 1);
        const auto &store = m_server.requests().at(0);
        QCOMPARE(store.method, QByteArray("POST"));
        QCOMPARE(store.path, QByteArray("/api/orders"));
        const QJsonObject payload = jsonBody(store);
        QCOMPARE(payload.value("status").toString(), OrderStatuses::name(to));
        QCOMPARE(payload.value("provider_id").toInteger(), 12);
        // As with Delivery Much, data holds the order before the change, and the new status stands
        // beside it.
        QCOMPARE(payload.value("data").toObject().value("status").toString(), OrderStatuses::name(from));
        QCOMPARE(payload.value("data").toObject().value("id").toInteger(), 7);

        QCOMPARE(lastQueued().id, 7);
        QCOMPARE(lastQueued().status, to);
        QCOMPARE(m_printed.size(), to == OrderStatusEnum::confirmed ? 1 : 0);
        // These connectors open and close the overlay themselves, whereas Delivery Much leaves it
        // to its caller.
        QCOMPARE(m_ui->events, (QStringList{kChanging, "close"}));
        QVERIFY(m_ui->toasts.isEmpty());
    }

    // Three of the connectors tell a refusal with a message apart from an answer that cannot be
    // read, and show the backend's message in the first case. AiPede uses one title for both and
    // no description, which the null QString stands for. The <html> rows show that a status of 200
    // is not enough if the body is no order.
    void backendRefusal_data()
    {
        QTest::addColumn<ProviderEnum>("marketplace");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");

        const QByteArray refused = R"({"message":"Pedido já finalizado"})";
        const QString custom = "Ocorreu um erro ao processar sua solicitação";
        const QString other = "Falha ao alterar o status do pedido";
        const QString aipede = "Erro ao alterar o status do pedido, tente novamente";
        QTest::newRow("anotaai refused")
            << ProviderEnum::anotaai << 422 << refused << custom << "Pedido já finalizado";
        QTest::newRow("anotaai unreadable answer")
            << ProviderEnum::anotaai << 200 << QByteArray("<html>") << other << "Tente novamente";
        QTest::newRow("uairango refused")
            << ProviderEnum::uairango << 422 << refused << custom << "Pedido já finalizado";
        QTest::newRow("maisdelivery unreadable answer")
            << ProviderEnum::maisdelivery << 200 << QByteArray("<html>") << other << "Tente novamente";
        QTest::newRow("aipede refused") << ProviderEnum::aipede << 422 << refused << aipede << QString();
        QTest::newRow("aipede unreadable answer")
            << ProviderEnum::aipede << 200 << QByteArray("<html>") << aipede << QString();
    }

    // Failures end in a toast and a false result, not in an exception as with Delivery Much. The
    // overlay is still closed.
    void backendRefusal()
    {
        QFETCH(ProviderEnum, marketplace);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, description);

        const Order order = marketplaceOrder(marketplace, OrderStatusEnum::created);
        queue(order);
        const OrdersQueue before = ordersQueue().value();
        // Set after init(), so it takes the place of the successful reply.
        m_server.route("POST", "/api/orders", status, body);
        QVERIFY(!runTask(connectorFor(marketplace)->handleChangeStatus(order, OrderStatusEnum::confirmed)));

        QCOMPARE(m_server.requests().size(), 1); // one attempt
        // The queue changes only after the backend has accepted, so a failure has nothing to undo.
        QCOMPARE(ordersQueue().value(), before);
        QVERIFY(m_printed.isEmpty());
        QCOMPARE(m_ui->toasts.size(), 1);
        QCOMPARE(m_ui->toasts[0].kind, Toast::Kind::Error);
        QCOMPARE(m_ui->toasts[0].title, std::optional<QString>(title));
        // A null description means the toast must have none at all, which differs from an empty
        // text.
        QCOMPARE(m_ui->toasts[0].description,
                 description.isNull() ? std::nullopt : std::optional<QString>(description));
        QCOMPARE(m_ui->events, (QStringList{kChanging, "close"}));
    }

    void backendCancellation_data()
    {
        QTest::addColumn<ProviderEnum>("marketplace");
        QTest::newRow("maisdelivery") << ProviderEnum::maisdelivery;
        QTest::newRow("aipede") << ProviderEnum::aipede;
    }

    // The order passed in says created while the queue says readyPickup. The payload has to show
    // readyPickup, so the connector must look the order up again and not trust its argument.
    void backendCancellation()
    {
        QFETCH(ProviderEnum, marketplace);
        const Order queued = marketplaceOrder(marketplace, OrderStatusEnum::readyPickup);
        queue(queued);
        Order stale = queued;
        stale.status = OrderStatusEnum::created;
        // The text the dialog returns. It has to appear both in the stored data and in the queued
        // order.
        m_ui->answers = {QString("Sem entregador")};
        QVERIFY(runTask(connectorFor(marketplace)->handleChangeStatus(stale, OrderStatusEnum::cancelled)));

        QCOMPARE(m_ui->dialogs.size(), 1);
        QCOMPARE(m_ui->dialogs[0].name, QString("CancellationReasonDeliverymuch"));
        QCOMPARE(m_ui->dialogs[0].args.value("title").toString(), QString("Motivo do cancelamento"));
        // The overlay opens, closes for the reason dialog, opens again for the request and closes
        // at the end, which gives two pairs.
        QCOMPARE(m_ui->events, (QStringList{kChanging, "close", kChanging, "close"}));

        QCOMPARE(m_server.requests().size(), 1);
        const QJsonObject payload = jsonBody(m_server.requests().at(0));
        QCOMPARE(payload.value("status").toString(), QString("cancelled"));
        const QJsonObject data = payload.value("data").toObject();
        // Here the backend does receive the reason, as part of the order's data, while for
        // Delivery Much it is left out.
        QCOMPARE(data.value("cancellation_reason").toString(), QString("Sem entregador"));
        QCOMPARE(data.value("status").toString(), QString("readyPickup")); // the queue's copy
        QCOMPARE(lastQueued().status, OrderStatusEnum::cancelled);
        QCOMPARE(lastQueued().cancellationReason, std::optional<QString>("Sem entregador"));
    }

    // Dismissing the reason dialog ends the change quietly: no request, no toast, and the queue as
    // it was.
    void backendCancellationDismissed()
    {
        const Order order = marketplaceOrder(ProviderEnum::anotaai, OrderStatusEnum::confirmed);
        queue(order);
        const OrdersQueue before = ordersQueue().value();
        m_ui->answers = {QVariant()};
        QVERIFY(!runTask(ProviderAnotaAIService().handleChangeStatus(order, OrderStatusEnum::cancelled)));
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(ordersQueue().value(), before);
        QVERIFY(m_ui->toasts.isEmpty());
        // The first close makes room for the dialog. The second is the one that ends each run and
        // comes even though the overlay was not opened again, so a port must accept a close with
        // nothing open.
        QCOMPARE(m_ui->events, (QStringList{kChanging, "close", "close"}));
    }
};

// Needs no GUI, only a core application whose event loop drives the network calls. The moc include
// after it belongs to the Q_OBJECT class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestConnectors)
#include "tst_connectors.moc"
