/*
 * Decides which statuses an order may move to next, from its marketplace, its current status and
 * whether it has a delivery address. The overload for an Order derives these three values and
 * calls the other one, which picks the table for the marketplace. The tables keep no state, and an
 * empty list means that no move is offered.
 */
#include "marketplaces/statuses_available.h"

#include "orders/order.h"

namespace ProviderRegistry {

namespace {

using S = OrderStatusEnum;

// Cancelling stays possible at each listed step, and after readyPickup or dispatched it is the
// only move left; concluded is not offered here.
QList<S> ifood(S current, bool withAddress)
{
    switch (current) {
    case S::created:
        return {S::cancelled, S::confirmed};
    case S::confirmed:
        return {S::finishingPreparation, S::cancelled};
    case S::finishingPreparation:
        return {S::cancelled, withAddress ? S::dispatched : S::readyPickup};
    case S::readyPickup:
    case S::dispatched:
        return {S::cancelled};
    default:
        return {};
    }
}

// Cancelling is offered only before confirmation. After it, the middle step can be skipped:
// findingDeliveryman with an address, finishingPreparation without one.
QList<S> aipede(S current, bool withAddress)
{
    switch (current) {
    case S::created:
        return {S::cancelled, S::confirmed};
    case S::confirmed:
        return withAddress ? QList<S>{S::findingDeliveryman, S::dispatched}
                           : QList<S>{S::finishingPreparation, S::readyPickup};
    case S::finishingPreparation:
        return {S::readyPickup};
    case S::findingDeliveryman:
        return {S::dispatched};
    case S::readyPickup:
    case S::dispatched:
        return {S::concluded};
    default:
        return {};
    }
}

// Delivery Much and UaiRango.
QList<S> confirmThenGo(S current, bool withAddress)
{
    switch (current) {
    case S::created:
        return {S::cancelled, S::confirmed};
    case S::confirmed:
        // The last move offered: readyPickup and dispatched both fall to the default and give an
        // empty list.
        return {withAddress ? S::dispatched : S::readyPickup};
    default:
        return {};
    }
}

// Anota AI and MaisDelivery.
QList<S> cancellableToTheEnd(S current, bool withAddress)
{
    switch (current) {
    case S::created:
        return {S::cancelled, S::confirmed};
    case S::confirmed:
        return {S::cancelled, withAddress ? S::dispatched : S::readyPickup};
    case S::readyPickup:
    case S::dispatched:
        return {S::cancelled, S::concluded};
    default:
        return {};
    }
}

QList<S> storefront(S current, bool withAddress)
{
    switch (current) {
    case S::created:
        return {S::cancelled, S::confirmed};
    case S::confirmed:
        return {S::finishingPreparation, S::cancelled};
    case S::finishingPreparation:
        return {S::cancelled, withAddress ? S::dispatched : S::readyPickup};
    case S::readyPickup:
        // An order with an address can still go out from here and is concluded after dispatched;
        // without one it is concluded directly.
        return {S::cancelled, withAddress ? S::dispatched : S::concluded};
    case S::dispatched:
        return {S::concluded};
    default:
        return {};
    }
}

} // namespace

QList<OrderStatusEnum> statusesAvailable(ProviderEnum provider, OrderStatusEnum current, bool withAddress)
{
    switch (provider) {
    case ProviderEnum::ifood:
        return ifood(current, withAddress);
    case ProviderEnum::aipede:
        return aipede(current, withAddress);
    case ProviderEnum::deliverymuch:
    case ProviderEnum::uairango:
        return confirmThenGo(current, withAddress);
    case ProviderEnum::anotaai:
    case ProviderEnum::maisdelivery:
        return cancellableToTheEnd(current, withAddress);
    case ProviderEnum::storefront:
        return storefront(current, withAddress);
    }
    // The switch has no default, so a compiler can warn when an enumerator lacks a case; a value
    // that matches none gets an empty list.
    return {};
}

QList<OrderStatusEnum> statusesAvailable(const Order &order)
{
    // An order without a provider is treated as a storefront order.
    const ProviderEnum provider = order.provider ? order.provider->provider : ProviderEnum::storefront;
    return statusesAvailable(provider, order.status, order.deliveryAddress.has_value());
}

} // namespace ProviderRegistry
