#pragma once

#include "orders/event.h"

#include <QList>

// Every event received since sign-in, handled or not, newest first. Handled
// events stay so that an event polled again is not taken a second time.
namespace EventsQueue {

// The queue with the polled events whose ids it does not hold yet, sorted
// newest first.
QList<Event> withPolled(const QList<Event> &queue, const QList<Event> &polled);
// The queue with the stored record of this event taken out and the given one
// appended (after marking it handled or counting a try).
QList<Event> withUpdated(const QList<Event> &queue, const Event &event);

// The queue without the stored record of this event.
QList<Event> without(const QList<Event> &queue, const Event &event);

} // namespace EventsQueue
