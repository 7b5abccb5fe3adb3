/*
 * Computes new versions of the event queue from a given one, leaving the input untouched; the
 * caller publishes the result.
 */
#include "orders/events_queue.h"

#include <QSet>

#include <algorithm>

namespace EventsQueue {

QList<Event> withPolled(const QList<Event> &queue, const QList<Event> &polled)
{
    QSet<QString> known;
    for (const Event &event : queue) {
        known.insert(event.id);
    }
    QList<Event> copy = queue;
    for (const Event &event : polled) {
        if (!known.contains(event.id)) {
            // Recorded at once, so a second copy inside the same polled batch is dropped too.
            known.insert(event.id);
            copy.append(event);
        }
    }
    // Being stable, the sort keeps events of equal time in their order, queued ones before newly
    // polled ones.
    std::stable_sort(copy.begin(), copy.end(),
                     [](const Event &a, const Event &b) { return a.createdAt > b.createdAt; });
    return copy;
}

QList<Event> withUpdated(const QList<Event> &queue, const Event &event)
{
    // Removing first keeps one record per event; the updated one lands at the end until
    // withPolled() sorts again.
    QList<Event> copy = without(queue, event);
    copy.append(event);
    return copy;
}

QList<Event> without(const QList<Event> &queue, const Event &event)
{
    QList<Event> copy = queue;
    copy.removeIf([&event](const Event &e) { return e.isSameRecord(event); });
    return copy;
}

} // namespace EventsQueue
