#pragma once

#include "orders/event_store.h"
#include "orders/marketplace_port.h"

// The marketplace port of the orders core, served by the provider registry
// and its connectors.
class RegistryPort final : public MarketplacePort
{
public:
    explicit RegistryPort(EventKeeping keeping) : m_keeping(keeping) {}

    QList<OrderStatusEnum> statusesAvailable(const Order &order) const override;
    QCoro::Task<bool> changeStatus(Order order, OrderStatusEnum status) override;
    QCoro::Task<QList<Event>> polling(Provider provider) override;
    QCoro::Task<std::optional<Order>> getOrder(Provider provider, Event event) override;
    QCoro::Task<> updateProviders() override;

private:
    EventKeeping m_keeping;
};
