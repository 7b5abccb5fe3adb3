#pragma once

#include "orders/order.h"

#include <QList>

#include <optional>

// The orders on the desk, at most one per order id, in the order their cards
// are shown. A value: every change makes a new queue to publish.
class OrdersQueue
{
public:
    OrdersQueue() = default;
    explicit OrdersQueue(QList<Order> orders);

    const QList<Order> &orders() const { return m_orders; }

    // The first order with this id; orders without id match nothing.
    std::optional<Order> getOrderById(qint64 id) const;

    // Puts the order in place of the one with its id (the card keeps its
    // place), or appends it.
    OrdersQueue replacedOrAppended(Order order) const;
    // Drops every order with its id and appends it (the card moves to the
    // bottom of its column).
    OrdersQueue removedAndAppended(Order order) const;
    // The same two changes made to this queue.
    void replaceOrAppend(Order order);
    void removeAndAppend(Order order);
    // Drops the orders that came through this connection.
    OrdersQueue withoutProvider(qint64 providerId) const;

    bool operator==(const OrdersQueue &) const = default;

private:
    QList<Order> m_orders;
};
