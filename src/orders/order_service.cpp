/*
 * Turns each backend call into a coroutine that sends a request, checks the status code and then
 * decodes the JSON body into orders or a string. Storing and listing only hand their result back,
 * while a status change also publishes the answered order before it reports true.
 */
#include "orders/order_service.h"

#include "core/json_reader.h"
#include "orders/orders_state.h"

namespace {

// Rethrows a syntax error as JsonParseError with the HTTP status in its text; other exceptions
// from the list parsing pass through unchanged.
QList<Order> readOrders(const HttpResponse &response)
{
    try {
        return Order::listFromJson(response.body);
    } catch (const JsonSyntaxError &) {
        throw JsonParseError(
            QStringLiteral("Resposta inválida do servidor (status %1)").arg(response.status));
    }
}

} // namespace

QCoro::Task<Order> OrderService::store(QJsonObject payload)
{
    const HttpResponse response = co_await post(QStringLiteral("orders"), payload);
    ensureStatus(response, {200});
    co_return Order::fromJson(JsonRead::object(response.requireJson(), QStringLiteral("resposta")));
}

QCoro::Task<QList<Order>> OrderService::getOrders()
{
    const HttpResponse response = co_await get(QStringLiteral("orders"));
    ensureStatus(response, {200});
    co_return readOrders(response);
}

QCoro::Task<bool> OrderService::changeStorefrontStatus(Order order, OrderStatusEnum status)
{
    QJsonObject body;
    body.insert(QStringLiteral("status"), OrderStatuses::apiValue(status));
    // Sent whenever the order carries a reason, whichever status is asked for; without one the key
    // is absent, not null.
    if (order.cancellationReason) {
        body.insert(QStringLiteral("cancellation_reason"), *order.cancellationReason);
    }
    const HttpResponse response =
        co_await put(QStringLiteral("orders/%1/status").arg(order.id.value_or(0)), body);
    ensureStatus(response, {200});
    // Publishes the order parsed from the answer, not the argument, and nothing at all if that
    // parsing throws.
    publishReplaceOrAppend(
        Order::fromJson(JsonRead::object(response.requireJson(), QStringLiteral("resposta"))));
    co_return true;
}

QCoro::Task<QString> OrderService::criarLinkBalcao(std::optional<QString> theme)
{
    QJsonObject body;
    if (theme) {
        body.insert(QStringLiteral("tema"), *theme);
    }
    const HttpResponse response = co_await post(QStringLiteral("balcao/link"), body);
    ensureStatus(response, {201});
    const QJsonValue json = response.requireJson();
    co_return JsonRead::requireString(JsonRead::object(json, QStringLiteral("resposta")),
                                      QStringLiteral("url"));
}
