/*
 * Forwards each call of the orders port to the ProviderRegistry function of the same name; polling
 * also hands over the EventKeeping given at construction.
 */
#include "marketplaces/registry_port.h"

#include "marketplaces/provider_registry.h"
#include "marketplaces/statuses_available.h"

QList<OrderStatusEnum> RegistryPort::statusesAvailable(const Order &order) const
{
    return ProviderRegistry::statusesAvailable(order);
}

QCoro::Task<bool> RegistryPort::changeStatus(Order order, OrderStatusEnum status)
{
    // Order is a by-value parameter, so it lives in this coroutine's frame and can be moved on
    // without touching the caller's copy.
    co_return co_await ProviderRegistry::changeStatus(std::move(order), status);
}

QCoro::Task<QList<Event>> RegistryPort::polling(Provider provider)
{
    co_return co_await ProviderRegistry::polling(std::move(provider), m_keeping);
}

QCoro::Task<std::optional<Order>> RegistryPort::getOrder(Provider provider, Event event)
{
    co_return co_await ProviderRegistry::getOrder(std::move(provider), std::move(event));
}

QCoro::Task<> RegistryPort::updateProviders()
{
    co_await ProviderRegistry::updateProviders();
}
