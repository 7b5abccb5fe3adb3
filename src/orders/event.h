#pragma once

#include "core/provider.h"
#include "orders/event_type_enum.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// Something a polled marketplace reported about one of its orders.
struct Event
{
    QString id;        // the marketplace's id: recognises an event polled again
    QString orderId;   // the marketplace's id of the order
    Provider provider; // the connection the event came through
    EventTypeEnum type = EventTypeEnum::created;
    QJsonObject data; // as the marketplace sent it
    QDateTime createdAt;
    bool handled = false;
    int tries = 0; // failed processing attempts
    // After many failures an event waits longer between attempts.
    std::optional<QDateTime> nextTryAt;

    // None for a code the desk does not follow or an event without order id;
    // throws JsonParseError naming the key when "code", "id" or "createdAt" is
    // missing or not a text. `now` is the moment of reading.
    static std::optional<Event> fromIfoodEvent(const QJsonObject &json, const Provider &provider,
                                               const QDateTime &now = QDateTime::currentDateTime());

    // The same event record: its marketplace id on the same connection.
    bool isSameRecord(const Event &other) const;
    // Names the record in sets and on disk: "{connection id}:{marketplace id}".
    QString key() const;

    bool operator==(const Event &) const = default;
};
