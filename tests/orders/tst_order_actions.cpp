/*
 * Runs status changes and the loading of the order list against a scripted HTTP server, then
 * checks the requests sent, the toasts shown and the UI events. The marketplace registry, the
 * configuration, the signed-in user and the queue are global state shared by the tests:
 * initTestCase points the configuration at the server once, and init puts the queue, the user and
 * the server's record back before a test runs. A test scripts its routes first, drives the task to
 * its end with runTask, and only then reads what the server and the recording port saw.
 */
#include "accounts/current_user.h"
#include "core/app_config.h"
#include "marketplaces/registry_port.h"
#include "orders/order_actions.h"
#include "orders/order_controller.h"
#include "orders/orders_state.h"
#include "orders_parts.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "test_users.h"

#include <QTest>

namespace {

// Without a marketplace the order keeps no provider, which is how the storefront case is built.
// The two ids differ on purpose: "m-40" appears in the iFood path and 40 in the backend path, so a
// mix-up would miss the scripted route. The token expires an hour ahead and stays valid while a
// test runs.
Order orderOf(std::optional<ProviderEnum> marketplace, OrderStatusEnum status, bool withAddress)
{
    Order order;
    order.id = 40;
    order.displayId = "40";
    order.providerOrderId = "m-40";
    order.status = status;
    if (marketplace) {
        Provider p;
        p.id = 8;
        p.provider = *marketplace;
        p.token = "tok";
        p.tokenExpiration = QDateTime::currentDateTime().addSecs(3600);
        order.provider = p;
    }
    if (withAddress) {
        order.deliveryAddress = DeliveryAddress{};
    }
    return order;
}

QStringList names(const QList<OrderStatusEnum> &statuses)
{
    QStringList out;
    for (OrderStatusEnum s : statuses) {
        out.append(OrderStatuses::name(s));
    }
    return out;
}

} // namespace

class TestOrderActions : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    OrdersParts m_orders;
    // Built from m_orders, so it has to be declared after it: members are initialised in
    // declaration order and destroyed in reverse.
    RegistryPort m_registry{m_orders.keeping()};

private Q_SLOTS:
    void initTestCase()
    {
        setMarketplaces(&m_registry);
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        AppConfig config = AppConfig::current();
        // The trailing slash matters: by QUrl's rules, a relative path resolved against a base
        // without it would replace "ifood" instead of going below it.
        config.ifoodUrl = m_server.baseUrl().resolved(QUrl("ifood/"));
        AppConfig::setCurrent(config);
        installSessionBearer();
        // Shortens the wait before the poll that follows an iFood change, which
        // ifoodChangeIsAcknowledged has to sit through.
        OrderActions::setIfoodPollDelay(std::chrono::milliseconds(10));
    }

    void init()
    {
        // Requests left from an earlier test would upset the counts below, and a leftover route
        // could answer in place of the one a test scripts.
        m_server.clearRequests();
        m_server.clearRoutes();
        ordersQueue().set({});
        currentUser().set(signedInUser());
    }

    // The order's canChangeStatus wins when it is set: true gives both statuses to a cashier who
    // may only view orders, and false takes them from a user who had them. When it is unset, the
    // signed-in user's permissions decide.
    void permission()
    {
        Order order = orderOf(ProviderEnum::anotaai, OrderStatusEnum::confirmed, true);
        // Cancelled goes last, though the marketplace's list has it first.
        QCOMPARE(names(OrderActions::statusesAvailable(order)), (QStringList{"dispatched", "cancelled"}));
        QCOMPARE(names(OrderActions::statusesNoCard(order)), QStringList{"dispatched"});

        currentUser().set(signedInUser(RoleEnum::cashier, {"orders.view"}));
        QVERIFY(OrderActions::statusesAvailable(order).isEmpty());
        order.canChangeStatus = true;
        QCOMPARE(OrderActions::statusesAvailable(order).size(), 2);

        currentUser().set(signedInUser());
        order.canChangeStatus = false;
        QVERIFY(OrderActions::statusesAvailable(order).isEmpty());

        currentUser().set(std::nullopt);
        // Must be unset again, or the false from the previous case would empty the list and the
        // missing user would not be tested.
        order.canChangeStatus.reset();
        QVERIFY(OrderActions::statusesAvailable(order).isEmpty());
    }

    void ifoodChangeIsAcknowledged()
    {
        RecordingUiPort ui;
        m_server.route("POST", "/ifood/order/v1.0/orders/m-40/confirm", 202, "");
        m_server.route("GET", "/ifood/events/v1.0/events:polling", 204, ""); // the poll 2 s later
        // The task finishes after the poll, not after the 202, so both requests are on record once
        // runTask returns: the confirmation at index 0 and the poll at index 1.
        QVERIFY(runTask(OrderActions::changeStatus(
            &m_orders.journal, orderOf(ProviderEnum::ifood, OrderStatusEnum::created, true),
            OrderStatusEnum::confirmed)));
        QCOMPARE(m_server.requests().size(), 2);
        QCOMPARE(m_server.requests().at(1).path, QByteArray("/ifood/events/v1.0/events:polling"));
        QCOMPARE(ui.toasts.size(), 1);
        QCOMPARE(ui.toasts[0].title.value_or(""),
                 QString("Sua solicitação foi enviada e está sendo processada."));
        QCOMPARE(ui.events.constFirst(), QString("open:Alterando o status do pedido..."));
        QCOMPARE(ui.events.constLast(), QString("close"));
    }

    void ordersPageLoadsUntilItGetsTheList()
    {
        OrderController::setRetryDelay(std::chrono::milliseconds(10));
        ordersQueue().set({});
        m_server.routeSequence(
            "GET", "/api/orders",
            {{500, ""},
             {200,
              R"([{"id":7,"display_id":"7","status":"created","provider_created_at":"2026-12-14T11:58:00Z",
            "order_type":"takeout","is_scheduled":false,"products":[]}])"}});
        // The first request gets the 500 and the second the list, so a single call has to retry by
        // itself to reach a count of 2.
        runTask(m_orders.orderController.doGetOrders());
        QCOMPARE(m_server.countTo("/api/orders"), 2);
        QCOMPARE(ordersQueue().value().orders().size(), 1);
        // The last request is the retry that succeeded; it must carry the session's token just as
        // a first attempt would.
        QCOMPARE(m_server.requests().constLast().headers.value("authorization"),
                 QByteArray("Bearer ") + kTestUserToken);
    }

    void storefrontOutcomes()
    {
        RecordingUiPort ui;
        // With no provider the change goes to the backend as a PUT under the order's own id, 40.
        const Order order = orderOf(std::nullopt, OrderStatusEnum::created, false);

        // Backing out of the cancellation sends nothing and says nothing.
        ui.answers = {false};
        QVERIFY(!runTask(OrderActions::changeStatus(&m_orders.journal, order, OrderStatusEnum::cancelled)));
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(ui.toasts.isEmpty());
        QCOMPARE(ui.events.constLast(), QString("close"));

        // A refusal shows the backend's message under the fixed title.
        m_server.route("PUT", "/api/orders/40/status", 422, R"({"message":"Pedido já concluído"})");
        QVERIFY(!runTask(OrderActions::changeStatus(&m_orders.journal, order, OrderStatusEnum::confirmed)));
        QCOMPARE(ui.toasts.size(), 1);
        QCOMPARE(ui.toasts[0].title.value_or(""), QString("Ocorreu um erro ao processar sua solicitação"));
        QCOMPARE(ui.toasts[0].description.value_or(""), QString("Pedido já concluído"));

        // Anything else: the generic failure.
        m_server.route("PUT", "/api/orders/40/status", 200, "not json");
        // A 200 is not enough for success: a body that is not JSON makes the change fail. The
        // route has the same method and path as the 422 above and takes its place. The earlier
        // toast is still in the list, hence constLast below.
        QVERIFY(!runTask(OrderActions::changeStatus(&m_orders.journal, order, OrderStatusEnum::confirmed)));
        QCOMPARE(ui.toasts.constLast().title.value_or(""), QString("Falha na alteração do status do pedido"));
        QCOMPARE(ui.toasts.constLast().description.value_or(""), QString("Tente novamente"));
    }
};

QTEST_GUILESS_MAIN(TestOrderActions)
#include "tst_order_actions.moc"
