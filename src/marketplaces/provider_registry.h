#pragma once

#include "marketplaces/provider.h"

#include <QCoroTask>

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

} // namespace ProviderRegistry
