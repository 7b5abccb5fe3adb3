/*
 * Keeps orders in a list and finds them by id. The two in-place updates have copying twins, which
 * apply the same update to a copy and return it, leaving the original queue as it was.
 */
#include "orders/orders_queue.h"

#include <algorithm>

namespace {

// Two empty optionals compare equal, so without the first test an order lacking an id would match
// another one lacking it.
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
    OrdersQueue copy = *this;
    copy.replaceOrAppend(std::move(order));
    return copy;
}

OrdersQueue OrdersQueue::removedAndAppended(Order order) const
{
    OrdersQueue copy = *this;
    copy.removeAndAppend(std::move(order));
    return copy;
}

void OrdersQueue::replaceOrAppend(Order order)
{
    const auto found = std::find_if(m_orders.cbegin(), m_orders.cend(),
                                    [&order](const Order &o) { return sameId(o, order.id); });
    if (found != m_orders.cend()) {
        m_orders[found - m_orders.cbegin()] = std::move(order);
    } else {
        m_orders.append(std::move(order));
    }
}

// Drops every order with this id and puts the new one last, whereas replaceOrAppend keeps the old
// position.
void OrdersQueue::removeAndAppend(Order order)
{
    const std::optional<qint64> id = order.id;
    m_orders.removeIf([&id](const Order &o) { return sameId(o, id); });
    m_orders.append(std::move(order));
}

OrdersQueue OrdersQueue::withoutProvider(qint64 providerId) const
{
    QList<Order> copy = m_orders;
    // Orders without a provider stay in the queue.
    copy.removeIf([providerId](const Order &o) { return o.provider && o.provider->id == providerId; });
    return OrdersQueue(std::move(copy));
}
