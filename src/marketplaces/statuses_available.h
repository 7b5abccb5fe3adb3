#pragma once

#include "core/provider.h"
#include "orders/order_status_enum.h"

#include <QList>

struct Order;

namespace ProviderRegistry {

// The stages an order may move to from its current one, by marketplace and
// by whether it has a delivery address; the storefront for an order
// without a connection.
QList<OrderStatusEnum> statusesAvailable(const Order &order);
QList<OrderStatusEnum> statusesAvailable(ProviderEnum provider, OrderStatusEnum current, bool withAddress);

} // namespace ProviderRegistry
