/*
 * Keeps orders in a list that is not edited in place: a change copies the list, alters the copy
 * and wraps it in a new queue, so a queue already handed out stays as it was.
 */
#include "orders/orders_queue.h"

#include <algorithm>

namespace {

// Two orders without id do not match, so replacing with such an order always appends it.
bool sameId(const Order &order, const std::optional<qint64> &id)
{
    return id && order.id == id;
}

} // namespace

OrdersQueue::OrdersQueue(QList<Order> orders) : m_orders(std::move(orders)) {}

std::optional<Order> OrdersQueue::getOrderById(qint64 id) const
{
    const auto found =
        std::find_if(m_orders.cbegin(), m_orders.cend(), [id](const Order &o) { return sameId(o, id); });
    return found == m_orders.cend() ? std::nullopt : std::optional<Order>(*found);
}

OrdersQueue OrdersQueue::replacedOrAppended(Order order) const
{
    QList<Order> copy = m_orders;
    const auto found =
        std::find_if(copy.begin(), copy.end(), [&order](const Order &o) { return sameId(o, order.id); });
    if (found != copy.end()) {
        *found = std::move(order);
    } else {
        copy.append(std::move(order));
    }
    return OrdersQueue(std::move(copy));
}

// With ids 5, 8, 9, a new 8 gives 5, 9, 8, where replacedOrAppended() would keep 5, 8, 9.
OrdersQueue OrdersQueue::removedAndAppended(Order order) const
{
    QList<Order> copy = m_orders;
    copy.removeIf([&order](const Order &o) { return sameId(o, order.id); });
    copy.append(std::move(order));
    return OrdersQueue(std::move(copy));
}

OrdersQueue OrdersQueue::withoutProvider(qint64 providerId) const
{
    QList<Order> copy = m_orders;
    // Orders without a provider stay.
    copy.removeIf([providerId](const Order &o) { return o.provider && o.provider->id == providerId; });
    return OrdersQueue(std::move(copy));
}
