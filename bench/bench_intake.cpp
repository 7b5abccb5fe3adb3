#include "orders/event_store.h"
#include "orders/intake_loop.h"
#include "orders/order_alerting.h"
#include "orders/order_board_model.h"
#include "orders/order_journal.h"
#include "orders/order_ledger.h"
#include "orders/orders_state.h"
#include "platform/realtime_client.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// One change reaching a desk of 10 or 2,000 orders, with the board following
// the queue as the orders page does: the cost of a change should not grow
// with the desk.

namespace {

QJsonObject orderJson(qint64 id, const char *status)
{
    const QByteArray text = R"({"display_id":"1042","status":"confirmed","provider_order_id":"a1b2c3",
        "provider_created_at":"2026-03-05T12:00:00.000Z","order_type":"delivery","is_scheduled":false,
        "customer":{"id":9,"name":"Ana Souza","phone":"31999990000"},
        "delivery_address":{"id":5,"customer_id":9,"street_name":"Rua da Bahia","street_number":"1200",
            "neighborhood":"Centro","city":"Belo Horizonte"},
        "sub_total":"58.00","delivery_fee":"7.50","total":65.5,"orders_count":"3",
        "products":[
          {"id":1,"product":{"id":7,"name":"X-Burguer","price":"25.00"},"quantity":2,"unit_price":"25.00",
           "options":[{"option":{"name":"Bacon","price":"3.00"},"group":{"name":"Adicionais"},"quantity":1,
                       "unit_price":"3.00"}]},
          {"id":2,"product":{"id":8,"name":"Refrigerante","price":"8.00"},"quantity":1,"unit_price":"8.00"}]})";
    QJsonObject json = QJsonDocument::fromJson(text).object();
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("status"), QString::fromLatin1(status));
    return json;
}

constexpr const char *kStages[] = {"created", "confirmed", "ready_pickup", "dispatched", "concluded"};

// A desk of `count` storefront orders at every stage, the board laid out.
struct Desk
{
    explicit Desk(int count)
    {
        QList<Order> orders;
        for (int id = 1; id <= count; ++id)
            orders.append(Order::fromJson(orderJson(id, kStages[id % 5])));
        publishReplaceAll(orders);
        QObject::connect(&ordersQueue(), &ObservableNotifier::changed, &board, [this] {
            board.follow(ordersQueue().value().orders(), ordersWriteSerial(), lastWrittenOrder());
        });
        board.follow(ordersQueue().value().orders(), ordersWriteSerial(), lastWrittenOrder());
        middle = count / 2;
    }
    ~Desk()
    {
        QObject::disconnect(&ordersQueue(), nullptr, &board, nullptr);
        publishReplaceAll({});
    }

    OrderBoardModel board;
    qint64 middle = 0;

    // The orders core, as the application builds it.
    QTemporaryDir folder;
    RealtimeClient realtime;
    OrderJournal journal{folder.path() + QStringLiteral("/journal")};
    OrderLedger ledger{journal};
    EventStore events{folder.path() + QStringLiteral("/events")};
    OrderAlerting alerting{ledger};
    IntakeLoop intake{{journal, ledger, events, alerting, realtime}};
};

QJsonObject notice(const QJsonObject &order)
{
    QJsonObject message;
    message.insert(QStringLiteral("payload"), order);
    return message;
}

// A realtime notice about an order already on the desk, its stage unchanged.
void notice(benchmark::State &state)
{
    Desk desk(int(state.range(0)));
    const QJsonObject message = notice(orderJson(desk.middle, "dispatched"));
    desk.intake.handleNotice(message);
    for (auto _ : state)
        desk.intake.handleNotice(message);
}
BENCHMARK(notice)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A realtime notice moving an order to the next stage and back: a card
// leaving one column for another.
void stageChange(benchmark::State &state)
{
    Desk desk(int(state.range(0)));
    const QJsonObject ready = notice(orderJson(desk.middle, "ready_pickup"));
    const QJsonObject dispatched = notice(orderJson(desk.middle, "dispatched"));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        desk.intake.handleNotice(flip ? ready : dispatched);
    }
}
BENCHMARK(stageChange)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond);

// An order from a polled event: it moves to the bottom of its column.
void polledOrder(benchmark::State &state)
{
    Desk desk(int(state.range(0)));
    QList<Order> updates;
    for (const Order &order : ordersQueue().value().orders())
        updates.append(order);
    qsizetype next = 0;
    for (auto _ : state) {
        const Order &order = updates.at(next);
        publishRemoveAndAppend(order);
        desk.intake.decide(order, IntakeLoop::Source::event, false);
        next = (next + 7) % updates.size();
    }
}
BENCHMARK(polledOrder)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The journal goes to a folder of the run.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
