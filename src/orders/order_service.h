#pragma once

#include "core/base_service.h"
#include "orders/order.h"
#include "orders/order_status_enum.h"

#include <QList>

// The backend's orders.
class OrderService : public BaseService
{
public:
    using BaseService::BaseService;

    // Stores what the desk learnt of an order ({"data", "status",
    // "provider_id", "event"?}); the backend answers it normalised.
    QCoro::Task<Order> store(QJsonObject payload);
    QCoro::Task<QList<Order>> getOrders();
    // A storefront order's stage change; the answered order replaces the
    // queued one in place.
    QCoro::Task<bool> changeStorefrontStatus(Order order, OrderStatusEnum status);
    // The address of the counter order-entry page, in the given theme.
    QCoro::Task<QString> criarLinkBalcao(std::optional<QString> theme);
};
