// Reading 1,000 orders (readOrderList: the backend's list body, as the
// orders service reads it), Release build, median of 5, the build of the
// commit before and of this one run side by side on the same machine (15
// cores shared with other builds, load average 2.5 to 5), in two runs:
//   before (QJsonDocument::fromJson, then each QJsonObject read): 11.9 / 12.3 ms
//   after (one pass over the bytes with JsonCursor):               4.55 / 4.79 ms
// measured with
//   bench_orders --benchmark_filter=readOrderList --benchmark_repetitions=5
//                --benchmark_report_aggregates_only=true

#include "orders/order_board_model.h"
#include "orders/orders_state.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int kOrders = 1000;

// An order as the backend sends it: two product lines, one with an option
// and a sub-option, a customer and an address.
QJsonObject orderJson(int id)
{
    const QByteArray text = R"({"display_id":"1042","status":"confirmed","provider_order_id":"a1b2c3",
        "provider_created_at":"2026-03-05T12:00:00.000Z","order_type":"delivery","is_scheduled":false,
        "provider":{"id":4,"provider":"ifood","status":"active"},
        "customer":{"id":9,"name":"Ana Souza","phone":"31999990000","data":{"segment":"gold"}},
        "delivery_address":{"id":5,"customer_id":9,"street_name":"Rua da Bahia","street_number":"1200",
            "neighborhood":"Centro","city":"Belo Horizonte","latitude":"-19.92","longitude":"-43.94"},
        "sub_total":"58.00","delivery_fee":"7.50","total":65.5,"troco":"100","orders_count":"3",
        "products":[
          {"id":1,"product":{"id":7,"name":"X-Burguer","price":"25.00"},"quantity":2,"unit_price":"25.00",
           "options":[{"option":{"name":"Bacon","price":"3.00"},"group":{"name":"Adicionais"},"quantity":1,
                       "unit_price":"3.00","sub_options":[{"sub_option":{"name":"Extra","price":"1.00"},
                       "quantity":1,"unit_price":"1.00"}]}]},
          {"id":2,"product":{"id":8,"name":"Refrigerante","price":"8.00"},"quantity":1,"unit_price":"8.00"}]})";
    QJsonObject json = QJsonDocument::fromJson(text).object();
    json.insert(QStringLiteral("id"), id);
    return json;
}

OrdersQueue queueOf(int count)
{
    QList<Order> orders;
    for (int id = 1; id <= count; ++id) {
        orders.append(Order::fromJson(orderJson(id)));
    }
    return OrdersQueue(std::move(orders));
}

void readOrderList(benchmark::State &state)
{
    QJsonArray list;
    for (int id = 1; id <= kOrders; ++id) {
        list.append(orderJson(id));
    }
    const QByteArray body = QJsonDocument(list).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        QList<Order> orders = Order::listFromJson(body);
        benchmark::DoNotOptimize(orders.data());
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(readOrderList)->Unit(benchmark::kMillisecond);

// A realtime notice about the order in the middle of the desk.
void replaceOrAppend(benchmark::State &state)
{
    Observable<OrdersQueue> queue(queueOf(kOrders));
    Order update = *queue.value().getOrderById(kOrders / 2);
    for (auto _ : state) {
        publishReplaceOrAppend(update, queue);
    }
    benchmark::DoNotOptimize(queue.value().orders().size());
}
BENCHMARK(replaceOrAppend)->Unit(benchmark::kMicrosecond);

// The event pass updating orders all over the desk, each moving to the end.
void removeAndAppend(benchmark::State &state)
{
    Observable<OrdersQueue> queue(queueOf(kOrders));
    const QList<Order> updates = queue.value().orders();
    qsizetype next = 0;
    for (auto _ : state) {
        publishRemoveAndAppend(updates.at(next), queue);
        next = (next + 7) % kOrders;
    }
    benchmark::DoNotOptimize(queue.value().orders().size());
}
BENCHMARK(removeAndAppend)->Unit(benchmark::kMicrosecond);

// A desk with orders at every stage.
QList<Order> mixedQueue()
{
    static const OrderStatusEnum stages[] = {OrderStatusEnum::created,     OrderStatusEnum::confirmed,
                                             OrderStatusEnum::readyPickup, OrderStatusEnum::dispatched,
                                             OrderStatusEnum::concluded,   OrderStatusEnum::cancelled};
    QList<Order> orders = queueOf(kOrders).orders();
    for (Order &order : orders) {
        order.status = stages[*order.id % 6];
    }
    return orders;
}

// The orders page opening on a full desk: columns and their card lists.
void boardBuild(benchmark::State &state)
{
    const QList<Order> orders = mixedQueue();
    for (auto _ : state) {
        OrderBoardModel board;
        board.apply(orders);
        benchmark::DoNotOptimize(board.rowCount());
    }
}
BENCHMARK(boardBuild)->Unit(benchmark::kMillisecond);

// One order moving to the next stage on a full desk, with the redrawn
// card's content worked out as the screen asks for it.
void boardUpdate(benchmark::State &state)
{
    QList<Order> orders = mixedQueue();
    OrderBoardModel board;
    board.apply(orders);
    const qsizetype middle = orders.size() / 2;
    orders[middle].status = OrderStatusEnum::created;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        orders[middle].status = flip ? OrderStatusEnum::confirmed : OrderStatusEnum::created;
        board.apply(orders);
        OrderColumnModel *column = board.column(flip ? 1 : 0);
        benchmark::DoNotOptimize(column->data(column->index(0), OrderColumnModel::CardRole));
    }
}
BENCHMARK(boardUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
