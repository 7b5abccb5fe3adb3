/*
 * Carries stage changes of orders to Delivery Much and, once accepted, on to the backend and the
 * queue; it also reads and changes the settings of stores. handleChangeStatus() picks the
 * operation for a stage. Each operation awaits orderAction() first, which throws on a refusal, so
 * storeAccepted() runs only for changes the marketplace took. The authorization header belongs to
 * the service object and is therefore set again before each request, from the connection
 * concerned.
 */
#include "marketplaces/connectors/deliverymuch_service.h"

#include "marketplaces/connectors/cancellation_reason.h"

#include "core/app_config.h"
#include "core/json_reader.h"
#include "core/ui_port.h"
#include "marketplaces/connectors/order_printing.h"
#include "marketplaces/provider_registry.h"
#include "orders/orders_state.h"

#include <QJsonObject>

#include <stdexcept>

namespace {

const QString kChangingStatus = QStringLiteral("Alterando o status do pedido...");

Provider connectionOf(const Order &order)
{
    // The token comes from the connection, so an order without one stops here, before a request is
    // made.
    if (!order.provider) {
        throw std::runtime_error("Pedido sem conexão com o Delivery Much");
    }
    return *order.provider;
}

// Records the change Delivery Much accepted and shows it. The backend store
// may fail every time: the marketplace already has the change, so the queue
// shows it anyway.
QCoro::Task<> storeAccepted(Order order, OrderStatusEnum status)
{
    QJsonObject payload;
    // Serialised before order.status is changed below: "data" holds the stage the order had,
    // "status" the new one.
    payload.insert(QStringLiteral("data"), order.toJson());
    payload.insert(QStringLiteral("status"), OrderStatuses::name(status));
    payload.insert(QStringLiteral("provider_id"),
                   order.provider ? QJsonValue(order.provider->id) : QJsonValue(QJsonValue::Null));
    // The queue is updated only after this await ends, so the card moves once the attempts to
    // store are over.
    co_await ProviderRegistry::saveOrder(payload, 3);

    order.status = status;
    publishRemoveAndAppend(order);
    if (status == OrderStatusEnum::confirmed) {
        ConnectorPrinting::printOrder(order);
    }
}

} // namespace

ProviderDeliveryMuchService::ProviderDeliveryMuchService()
    : BaseService(Options{AppConfig::current().deliveryMuchUrl.toString(), false})
{
}

QCoro::Task<> ProviderDeliveryMuchService::orderAction(Order order, QString action, QString defaultMessage,
                                                       QJsonValue body)
{
    const QString token = co_await ProviderRegistry::getToken(connectionOf(order));
    // Set after the token has arrived, with no await before patch() is called, so another
    // coroutine cannot put a different connection's token in between.
    setHeader("authorization", "Bearer " + token.toUtf8());
    const QString path =
        QStringLiteral("orders/%1/%2").arg(segment(order.providerOrderId.value_or(QString())), action);
    const HttpResponse response = co_await patch(path, body);
    // The marketplace's own message is preferred to the default text. The throw also keeps the
    // caller from storing a refused change.
    if (response.status != 204) {
        throw defaultException(bodyMessage(response).value_or(defaultMessage));
    }
}

QCoro::Task<> ProviderDeliveryMuchService::confirmOrder(Order order)
{
    // Passed as a copy because the order is needed again after the reply; only the last use may
    // move it.
    co_await orderAction(order, QStringLiteral("accept"), QStringLiteral("Erro ao confirmar o pedido"));
    co_await storeAccepted(std::move(order), OrderStatusEnum::confirmed);
}

QCoro::Task<> ProviderDeliveryMuchService::ready(Order order, OrderStatusEnum status)
{
    // Both stages send the same "ready" action. Whether the order is readyPickup or dispatched
    // shows only in what is stored and published.
    co_await orderAction(order, QStringLiteral("ready"), QStringLiteral("Erro ao alterar o pedido"));
    co_await storeAccepted(std::move(order), status);
}

QCoro::Task<> ProviderDeliveryMuchService::requestCancellation(Order order, QString reason)
{
    QJsonObject body;
    body.insert(QStringLiteral("cancellation_description"), reason);
    co_await orderAction(order, QStringLiteral("cancel"), QStringLiteral("Erro ao solicitar cancelamento"),
                         body);
    co_await storeAccepted(std::move(order), OrderStatusEnum::cancelled);
}

QCoro::Task<bool> ProviderDeliveryMuchService::handleChangeStatus(Order order, OrderStatusEnum status)
{
    // The queue's copy replaces the caller's, which may be out of date. An order without an id, or
    // not in the queue, is used as given.
    if (order.id) {
        const std::optional<Order> queued = ordersQueue().value().getOrderById(*order.id);
        if (queued) {
            order = *queued;
        }
    }

    switch (status) {
    case OrderStatusEnum::confirmed:
        co_await confirmOrder(std::move(order));
        co_return true;
    case OrderStatusEnum::readyPickup:
    case OrderStatusEnum::dispatched:
        co_await ready(std::move(order), status);
        co_return true;
    case OrderStatusEnum::cancelled: {
        const std::optional<QString> reason = co_await askCancellationReason();
        if (!reason) {
            co_return false;
        }
        // Asking for the reason closed the waiting overlay, so it is opened again for the request.
        uiPort().openOverlay(kChangingStatus);
        co_await requestCancellation(std::move(order), *reason);
        co_return true;
    }
    default:
        co_return false;
    }
}

DeliveryMuchCompany DeliveryMuchCompany::fromJson(const QJsonObject &json)
{
    const auto minutes = [&json](const QString &key) {
        bool ok = false;
        // toInt() takes only text that is a number as a whole: "25" gives 25, while "25 min"
        // clears ok and reads as 0.
        const int value = JsonRead::textForm(json.value(key)).toInt(&ok);
        return ok ? value : 0;
    };
    DeliveryMuchCompany company;
    company.uuid = JsonRead::textForm(json.value(QStringLiteral("uuid")));
    company.name = JsonRead::textForm(json.value(QStringLiteral("name")));
    company.isOnline = JsonRead::optBool(json, QStringLiteral("is_online"), false);
    company.deliveryTime = minutes(QStringLiteral("delivery_time"));
    company.pickupTime = minutes(QStringLiteral("pickup_time"));
    company.cnpj = JsonRead::optString(json, QStringLiteral("cnpj"));
    company.image = JsonRead::optString(json, QStringLiteral("image"));
    return company;
}

// Counterpart of the token step in orderAction() for calls that start from a connection instead of
// an order.
QCoro::Task<> ProviderDeliveryMuchService::authorize(Provider provider)
{
    const QString token = co_await ProviderRegistry::getToken(std::move(provider));
    setHeader("authorization", "Bearer " + token.toUtf8());
}

QCoro::Task<DeliveryMuchCompany> ProviderDeliveryMuchService::getCompany(Provider provider, QString uuid)
{
    co_await authorize(std::move(provider));
    const HttpResponse response = co_await get(QStringLiteral("companies/") + segment(uuid));
    ensureStatus(response, {200});
    co_return DeliveryMuchCompany::fromJson(
        JsonRead::object(response.requireJson(), QStringLiteral("empresa")));
}

QCoro::Task<> ProviderDeliveryMuchService::changeCompanyStatus(Provider provider, QString uuid, bool online)
{
    co_await authorize(std::move(provider));
    // The wanted state is the last part of the path, so the request needs no body.
    const QString path =
        QStringLiteral("companies/%1/%2")
            .arg(segment(uuid), online ? QStringLiteral("online") : QStringLiteral("offline"));
    const HttpResponse response = co_await patch(path);
    ensureStatus(response, {204});
}

QCoro::Task<> ProviderDeliveryMuchService::changeCompanyTimes(Provider provider, QString uuid,
                                                              int deliveryTime, int pickupTime)
{
    co_await authorize(std::move(provider));
    QJsonObject body;
    // Both times go out on each call, so a caller changing one must pass the current value of the
    // other.
    body.insert(QStringLiteral("pickup_time"), pickupTime);
    body.insert(QStringLiteral("delivery_time"), deliveryTime);
    const HttpResponse response = co_await patch(QStringLiteral("companies/") + segment(uuid), body);
    ensureStatus(response, {204});
}
