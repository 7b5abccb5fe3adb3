#pragma once

#include "core/base_service.h"
#include "orders/order.h"
#include "orders/order_status_enum.h"

#include <optional>

// One of the shop's Delivery Much stores.
struct DeliveryMuchCompany
{
    QString uuid;
    QString name;
    bool isOnline = false;
    int deliveryTime = 0; // minutes
    int pickupTime = 0;   // minutes
    std::optional<QString> cnpj;
    std::optional<QString> image;

    // Times come as numbers or as their text; anything else reads as 0.
    static DeliveryMuchCompany fromJson(const QJsonObject &json);
};

// The desk's client of the Delivery Much API for orders. Each request
// carries the token of the order's own connection; once Delivery Much has
// accepted a change, the change is stored with the backend (failures of
// that store are swallowed after three retries) and the card moves to the
// bottom of its new column.
class ProviderDeliveryMuchService : public BaseService
{
public:
    ProviderDeliveryMuchService();

    // PATCH "orders/{providerOrderId}/accept"; a confirmed order prints.
    QCoro::Task<> confirmOrder(Order order);
    // PATCH "orders/{providerOrderId}/ready" for readyPickup or dispatched.
    QCoro::Task<> ready(Order order, OrderStatusEnum status);
    // The typed reason goes to Delivery Much only: the order's own
    // cancellation reason is left as it is.
    QCoro::Task<> requestCancellation(Order order, QString reason);

    // Sends a stage change and answers whether it was sent: false for a
    // stage Delivery Much does not take and for a dismissed reason dialog.
    // Marketplace errors pass to the caller.
    QCoro::Task<bool> handleChangeStatus(Order order, OrderStatusEnum status);

    // The stores of a connection, with its token.
    QCoro::Task<DeliveryMuchCompany> getCompany(Provider provider, QString uuid);
    QCoro::Task<> changeCompanyStatus(Provider provider, QString uuid, bool online);
    QCoro::Task<> changeCompanyTimes(Provider provider, QString uuid, int deliveryTime, int pickupTime);

private:
    QCoro::Task<> authorize(Provider provider);
    // Sends the PATCH with the connection's token; any status but 204 fails.
    QCoro::Task<> orderAction(Order order, QString action, QString defaultMessage,
                              QJsonValue body = QJsonValue::Undefined);
};
