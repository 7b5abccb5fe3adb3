#pragma once

#include "core/observable.h"

#include <QJsonObject>
#include <QObject>

#include <optional>

// The storefront's live status as the last heartbeat sent it.
Observable<std::optional<QJsonObject>> &storefrontStatusJson();

// Announces the end of a session so that every subsystem drops what it
// holds for the user (queues, timers, pop-ups).
class SessionEvents : public QObject
{
    Q_OBJECT

public:
    static SessionEvents &instance();

Q_SIGNALS:
    void sessionCleared();
};
