#pragma once

#include "core/observable.h"

#include <QJsonObject>
#include <QObject>

#include <optional>

// Announces the end of a session so that every subsystem drops what it
// holds for the user (queues, timers, pop-ups).
class SessionEvents : public QObject
{
    Q_OBJECT

public:
    static SessionEvents &instance();

    // Moves on at every sign-out: work that started in an earlier session
    // compares it after each wait and drops what it would have written.
    quint64 epoch() const { return m_epoch; }
    // Ends the session: the epoch moves on, then sessionCleared.
    void endSession();

Q_SIGNALS:
    void sessionCleared();

private:
    quint64 m_epoch = 0;
};
