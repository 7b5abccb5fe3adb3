#pragma once

#include "core/base_service.h"
#include "marketplaces/provider.h"
#include "orders/event.h"

#include <QList>

#include <QDateTime>
#include <functional>

// The desk's client of the iFood merchant API.
class ProviderIfoodService : public BaseService
{
public:
    ProviderIfoodService();

    // Exchanges the connection's refresh token (or its token when it has
    // none) for a new access token; the expiry is kept 30 s short of the
    // token's lifetime.
    QCoro::Task<Provider> refreshToken(Provider provider);

    // The merchant's pending events, in the order received. Every element of
    // a batch is acknowledged with one call, mapped or not; a failing
    // acknowledgment fails the poll.
    QCoro::Task<QList<Event>> poll(Provider provider);
    QCoro::Task<> ack(Provider provider, QStringList ids);
    // The payload the backend stores for the event's order: {"data",
    // "status", "event", "provider_id"}.
    QCoro::Task<QJsonObject> getOrder(Provider provider, Event event);

    // The clock the expiry is computed with (tests fix it).
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();

private:
    // Sets the connection's bearer token on this client.
    QCoro::Task<> authorize(Provider provider);
};
