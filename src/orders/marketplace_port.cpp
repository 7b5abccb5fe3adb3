/*
 * Keeps one process-wide marketplace pointer that starts at an inert implementation and goes back
 * to one when null is set, so callers can use the reference without a null check. The bound port
 * is not owned or deleted here and must outlive its use.
 */
#include "orders/marketplace_port.h"

#include <stdexcept>

namespace {

class Unbound final : public MarketplacePort
{
public:
    QList<OrderStatusEnum> statusesAvailable(const Order &) const override { return {}; }
    QCoro::Task<bool> changeStatus(Order, OrderStatusEnum) override
    {
        // The co_return below makes this a coroutine, so the exception surfaces where the task is
        // awaited.
        throw std::runtime_error("Nenhum marketplace ligado");
        co_return false;
    }
    QCoro::Task<QList<Event>> polling(Provider) override { co_return QList<Event>(); }
    QCoro::Task<std::optional<Order>> getOrder(Provider, Event) override { co_return std::nullopt; }
    QCoro::Task<> updateProviders() override { co_return; }
};

MarketplacePort *&bound()
{
    static Unbound unbound;
    static MarketplacePort *port = &unbound;
    return port;
}

} // namespace

MarketplacePort &marketplaces()
{
    return *bound();
}

void setMarketplaces(MarketplacePort *port)
{
    static Unbound unbound;
    bound() = port ? port : &unbound;
}
