/*
 * Keeps the orders subsystem's shared values in function-local statics and publishes new versions
 * of them. A write of one order is first noted by noteWrite and then edited into the queue, so
 * whoever the change wakes already finds the serial and the order's id moved on. Replacing the
 * whole list or dropping a connection's orders leaves the serial alone.
 */
#include "orders/orders_state.h"

#include "orders/events_queue.h"

#include <QHash>

Observable<OrdersQueue> &ordersQueue()
{
    static Observable<OrdersQueue> value;
    return value;
}

Observable<QList<Event>> &eventsQueue()
{
    static Observable<QList<Event>> value;
    return value;
}

Observable<QList<qint64>> &ordersToShow()
{
    static Observable<QList<qint64>> value;
    return value;
}

Observable<bool> &newOrderPopupOpen()
{
    static Observable<bool> value(false);
    return value;
}

namespace {

struct Writes
{
    quint64 serial = 0;
    qint64 lastId = 0;
    QHash<qint64, quint64> last;
};

Writes &writes()
{
    static Writes value;
    return value;
}

void noteWrite(const Order &order)
{
    // Orders without id change the queue but leave no trace here.
    if (order.id) {
        // Writes of orders 7, 9 and 7 again leave serial 3, last {7: 3, 9: 2} and lastId 7.
        writes().last.insert(*order.id, ++writes().serial);
        writes().lastId = *order.id;
    }
}

} // namespace

quint64 ordersWriteSerial()
{
    return writes().serial;
}

qint64 lastWrittenOrder()
{
    return writes().lastId;
}

quint64 lastWriteOf(qint64 orderId)
{
    // Recorded serials start at 1, so 0 means no write is remembered.
    return writes().last.value(orderId, 0);
}

void forgetWritesExcept(const QSet<qint64> &kept)
{
    // The serial itself is kept, so later writes still get higher numbers.
    writes().last.removeIf([&kept](const auto &entry) { return !kept.contains(entry.key()); });
}

void publishReplaceOrAppend(Order order, Observable<OrdersQueue> &queue)
{
    noteWrite(order);
    queue.edit([&order](OrdersQueue &orders) { orders.replaceOrAppend(std::move(order)); });
}

void publishRemoveAndAppend(Order order, Observable<OrdersQueue> &queue)
{
    noteWrite(order);
    queue.edit([&order](OrdersQueue &orders) { orders.removeAndAppend(std::move(order)); });
}

void publishReplaceAll(QList<Order> orders, Observable<OrdersQueue> &queue)
{
    queue.set(OrdersQueue(std::move(orders)));
}

void publishWithoutProvider(qint64 providerId, Observable<OrdersQueue> &queue)
{
    queue.set(queue.value().withoutProvider(providerId));
}

void publishPolledEvents(const QList<Event> &polled, Observable<QList<Event>> &queue)
{
    queue.set(EventsQueue::withPolled(queue.value(), polled));
}

void publishEventUpdate(const Event &event, Observable<QList<Event>> &queue)
{
    queue.set(EventsQueue::withUpdated(queue.value(), event));
}
