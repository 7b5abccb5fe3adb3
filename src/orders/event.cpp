/*
 * Turns a raw iFood event into a typed one bound to the connection it came through, and gives it
 * the identity used to recognise it later.
 */
#include "orders/event.h"

#include "core/json_reader.h"

std::optional<Event> Event::fromIfoodEvent(const QJsonObject &json, const Provider &provider,
                                           const QDateTime &now)
{
    using namespace JsonRead;
    // The code is judged first, so an event with an unfollowed code is skipped before its other
    // keys are checked.
    const auto type = EventTypes::fromIfoodEvent(requireString(json, QStringLiteral("code")));
    if (!type) {
        return std::nullopt;
    }
    const auto orderId = optString(json, QStringLiteral("orderId"));
    if (!orderId) {
        return std::nullopt;
    }
    Event event;
    event.id = requireString(json, QStringLiteral("id"));
    event.orderId = *orderId;
    event.provider = provider;
    event.type = *type;
    event.data = json;
    // Called only for its check: the optional read below would let a missing key fall back to
    // `now`.
    requireString(json, QStringLiteral("createdAt"));
    event.createdAt = optDateTime(json, QStringLiteral("createdAt")).value_or(now).toLocalTime();
    return event;
}

QString Event::key() const
{
    return QString::number(provider.id) + QLatin1Char(':') + id;
}

bool Event::isSameRecord(const Event &other) const
{
    return id == other.id && provider.id == other.provider.id && provider.provider == other.provider.provider;
}
