#pragma once

#include "core/observable.h"
#include "orders/event.h"
#include "orders/order.h"
#include "orders/orders_queue.h"

#include <QList>
#include <QSet>

// The orders subsystem's process-wide observable values, created empty on
// first use. Writers copy the current value, change the copy and publish it.
Observable<OrdersQueue> &ordersQueue();
Observable<QList<Event>> &eventsQueue();
// New orders whose pop-up waits for the one on screen, oldest first.
Observable<QList<qint64>> &ordersToShow();
Observable<bool> &newOrderPopupOpen();

// A realtime notice or a storefront stage change: the card keeps its place.
void publishReplaceOrAppend(Order order, Observable<OrdersQueue> &queue = ordersQueue());
// An order from the event-processing pass or a marketplace stage change: the
// card moves to the bottom of its column.
void publishRemoveAndAppend(Order order, Observable<OrdersQueue> &queue = ordersQueue());
// The backend's list as it comes.
void publishReplaceAll(QList<Order> orders, Observable<OrdersQueue> &queue = ordersQueue());
// A connection was removed: its orders go with it.
void publishWithoutProvider(qint64 providerId, Observable<OrdersQueue> &queue = ordersQueue());

// Moves on with every write of one order (the two patterns above). A
// reload keeps the orders written after its request left.
quint64 ordersWriteSerial();
quint64 lastWriteOf(qint64 orderId);
// The order of the latest write (the one that moved the serial on).
qint64 lastWrittenOrder();
// Forgets the writes of orders no longer queued (and all of them at
// sign-out).
void forgetWritesExcept(const QSet<qint64> &kept);

void publishPolledEvents(const QList<Event> &polled, Observable<QList<Event>> &queue = eventsQueue());
void publishEventUpdate(const Event &event, Observable<QList<Event>> &queue = eventsQueue());
