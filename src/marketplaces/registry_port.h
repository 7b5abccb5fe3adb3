#pragma once

#include "orders/marketplace_port.h"

// The marketplace port of the orders core, served by the provider registry
// and its connectors.
class RegistryPort final : public MarketplacePort
{
public:
    QList<OrderStatusEnum> statusesAvailable(const Order &order) const override;
    QCoro::Task<bool> changeStatus(Order order, OrderStatusEnum status) override;
    QCoro::Task<QList<Event>> polling(Provider provider) override;
    QCoro::Task<std::optional<Order>> getOrder(Provider provider, Event event) override;
    QCoro::Task<> updateProviders() override;

    // Makes the registry the orders core's marketplaces.
    static void bind();
};
