#include "orders/order_service.h"

#include "core/json_reader.h"

QCoro::Task<Order> OrderService::store(QJsonObject payload)
{
    const HttpResponse response = co_await post(QStringLiteral("orders"), payload);
    ensureStatus(response, {200});
    co_return Order::fromJson(JsonRead::object(response.requireJson(), QStringLiteral("resposta")));
}
