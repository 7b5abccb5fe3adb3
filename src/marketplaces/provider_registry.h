#pragma once

#include "core/provider.h"
#include "orders/event.h"
#include "orders/event_store.h"
#include "orders/order.h"

#include <QCoroTask>
#include <QList>

#include <chrono>

// What the desk does with a connection, dispatched on its marketplace.
namespace ProviderRegistry {

// A usable access token: the connection's own while it is not more than
// 30 s past its expiry, else a refreshed one (iFood only; concurrent
// callers on one connection share one refresh). The refreshed connection
// replaces the entries of the same id in the current user's list. Other
// marketplaces without a usable token fail with a plain error.
QCoro::Task<QString> getToken(Provider provider);

// iFood: a new token from the marketplace, stored with the backend in the
// background. Others: the connection unchanged.
QCoro::Task<Provider> refreshToken(Provider provider);

// Puts the backend's list of connections into the current user; failures
// are ignored (the next tick tries again).
QCoro::Task<> updateProviders();

// The marketplace's new events, newest first (iFood only; others have none).
QCoro::Task<QList<Event>> poll(Provider provider, EventKeeping keeping);
// Polls and adds the events the events queue does not hold yet; answers
// those. A failing poll queues nothing and passes the error on.
QCoro::Task<QList<Event>> polling(Provider provider, EventKeeping keeping);
// The event's order, stored with the backend (none when it could not be).
QCoro::Task<std::optional<Order>> getOrder(Provider provider, Event event);
// Stores the payload with the backend, trying again 5 s later while tries
// are left (four attempts with the defaults). When the last one fails:
// none if silent, else the error.
QCoro::Task<std::optional<Order>> saveOrder(QJsonObject payload, int tries = 3, bool silent = true);

// Sends a stage change through the order's marketplace (the storefront for
// an order without a connection); true when the change was sent.
QCoro::Task<bool> changeStatus(Order order, OrderStatusEnum status);

// The wait between storage attempts (tests shorten it).
void setSaveRetryDelay(std::chrono::milliseconds delay);

} // namespace ProviderRegistry
