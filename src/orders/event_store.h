#pragma once

#include "orders/event.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The polled marketplace events of the signed-in user, kept on disk before
// the marketplace is told they arrived: once acknowledged, the marketplace
// never sends them again, so what is not on disk by then could be lost to a
// crash, a restart or a sign-out. One file per user
// ("{state home}/{app id}/events/{user id}.jsonl", mode 0600): a line per
// event as the marketplace sent it and a line per event handled. Nothing of
// the connection but its id is written; its tokens stay in the keyring.
class OrderJournal;

class EventStore
{
public:
    // The files go to the folder, or to the state folder's "events" when
    // none is given.
    explicit EventStore(QString folder = {});
    EventStore(const EventStore &) = delete;
    EventStore &operator=(const EventStore &) = delete;

    void setFolder(QString folder);
    QString folder() const;

    // Opens the user's file, compacts it and answers the events not handled
    // yet whose connection is among the given ones (with that connection).
    QList<Event> open(qint64 userId, const QList<Provider> &connections);
    // Sign-out: nothing of the user stays in memory.
    void close();
    bool isOpen() const { return m_userId >= 0; }

    // Writes the events not known yet and syncs them to disk; answers those.
    // Throws when they could not be written: the caller must not acknowledge.
    QList<Event> keep(const QList<Event> &events);
    // The event was turned into an order (or given up for good).
    void markHandled(const Event &event);
    // Whether the event was polled before (handled or not).
    bool knows(const Event &event) const;

    // Handled events are remembered this long, so that one polled again
    // (an acknowledgment that got lost) is not taken twice.
    static constexpr int rememberHandledHours = 24;

private:
    QString path() const;
    void rewrite();

    QString m_folder;
    qint64 m_userId = -1;
    // Unhandled events as stored lines, and handled ones with their time.
    QHash<QString, QJsonObject> m_pending;
    QHash<QString, QDateTime> m_handled;
};

// Where a connector writes down what it polls before acknowledging it: the
// events it keeps, and the journal line of one it could not read.
struct EventKeeping
{
    EventStore &store;
    OrderJournal &journal;
};
