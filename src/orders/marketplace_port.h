#pragma once

#include "orders/event.h"
#include "orders/order.h"
#include "orders/order_status_enum.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// What the orders core asks of the marketplaces. The marketplaces subsystem
// implements it with its connectors and the application binds it at start;
// until then no stage is offered and nothing is polled.
class MarketplacePort
{
public:
    virtual ~MarketplacePort() = default;

    // The stages the order's marketplace offers for it now (the storefront's
    // for an order without a connection), before any permission check.
    virtual QList<OrderStatusEnum> statusesAvailable(const Order &order) const = 0;
    // Sends a stage change through the order's marketplace; true when sent.
    virtual QCoro::Task<bool> changeStatus(Order order, OrderStatusEnum status) = 0;
    // The connection's new events, added to the events queue.
    virtual QCoro::Task<QList<Event>> polling(Provider provider) = 0;
    // The event's order, stored with the backend (none when it could not be).
    virtual QCoro::Task<std::optional<Order>> getOrder(Provider provider, Event event) = 0;
    // Reloads the signed-in user's connections.
    virtual QCoro::Task<> updateProviders() = 0;
};

MarketplacePort &marketplaces();
void setMarketplaces(MarketplacePort *port);
