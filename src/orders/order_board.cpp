/*
 * Splits the order queue into columns in one pass: each order with an id goes either to the
 * waiting list or to its stage's bucket, and the columns are then built from those. They hold ids
 * only, so the caller looks the orders up again in the same queue.
 */
#include "orders/order_board.h"

#include <map>

namespace OrderBoard {

QString Column::key() const
{
    return status ? OrderStatuses::name(*status) : QStringLiteral("scheduled");
}

QList<Column> layout(const QList<Order> &queue, const QDateTime &now)
{
    QList<const Order *> scheduled;
    std::map<int, Column> byStage; // ordered by stage
    for (const Order &order : queue) {
        if (!order.id) {
            continue;
        }
        // Tested before the stage, so a waiting order appears in the scheduled column alone,
        // whatever its status.
        if (order.aguardandoPreparo(now)) {
            scheduled.append(&order);
            continue;
        }
        Column &column = byStage[int(order.status)];
        if (!column.status) {
            column.status = order.status;
            column.title = OrderStatuses::label(order.status);
            column.color = OrderStatuses::color(order.status);
        }
        column.orderIds.append(*order.id);
    }

    QList<Column> columns;
    if (!scheduled.isEmpty()) {
        // Stable, so orders with equal preparation times keep their queue order.
        std::stable_sort(scheduled.begin(), scheduled.end(), [](const Order *a, const Order *b) {
            return a->prepareAt.value_or(QDateTime()) < b->prepareAt.value_or(QDateTime());
        });
        Column column{std::nullopt, kScheduledTitle, QColor(0xFFB26A00), {}};
        for (const Order *order : scheduled) {
            column.orderIds.append(*order->id);
        }
        columns.append(column);
    }
    for (auto &[stage, column] : byStage) {
        columns.append(column);
    }
    return columns;
}

} // namespace OrderBoard
