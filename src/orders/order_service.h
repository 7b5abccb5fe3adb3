#pragma once

#include "core/base_service.h"
#include "orders/order.h"

// The backend's orders.
class OrderService : public BaseService
{
public:
    using BaseService::BaseService;

    // Stores what the desk learnt of an order ({"data", "status",
    // "provider_id", "event"?}); the backend answers it normalised.
    QCoro::Task<Order> store(QJsonObject payload);
};
