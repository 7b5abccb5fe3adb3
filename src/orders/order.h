#pragma once

#include "core/provider.h"
#include "core/shared_optional.h"
#include "orders/customer.h"
#include "orders/delivery_address.h"
#include "orders/order_status_enum.h"
#include "orders/order_type_enum.h"
#include "orders/product_order.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class JsonCursor;

// An order in the backend's normalised form, whatever marketplace it came
// from. Money in centavos; dates in local time.
struct Order
{
    std::optional<qint64> id;
    QString displayId; // shown after a hash sign
    std::optional<QString> providerOrderId;
    std::optional<QString> merchantName;
    SharedOptional<Provider> provider; // none: the shop's own storefront
    OrderStatusEnum status = OrderStatusEnum::created;
    QList<ProductOrder> products;
    Customer customer = Customer::consumidor();
    qint64 benefitsCents = 0;
    qint64 subTotalCents = 0;
    qint64 deliveryFeeCents = 0;
    qint64 additionalFeesCents = 0;
    qint64 totalCents = 0;
    std::optional<qint64> trocoCents; // what the customer pays in cash, for change
    std::optional<QString> paymentMethodDescription;
    std::optional<QString> benefitDescription;
    std::optional<QString> observation;
    std::optional<QString> cancellationReason;
    std::optional<QString> pickupCode;
    QDateTime providerCreatedAt;
    SharedOptional<DeliveryAddress> deliveryAddress;
    OrderTypeEnum orderType = OrderTypeEnum::takeout;
    bool isScheduled = false;
    std::optional<QDateTime> scheduleStartAt;
    std::optional<QDateTime> prepareAt;
    std::optional<QDateTime> scheduleEndAt;
    std::optional<QDateTime> confirmableUntil;
    qint64 ordersCount = 0; // the customer's orders with the shop
    // Set when a request whose effect comes back later as a marketplace event
    // was sent; never in JSON.
    std::optional<QDateTime> statusChangeSentAt;
    std::optional<QJsonObject> entregasExpressasData;
    // When present, overrides the user's permission to change stages.
    std::optional<bool> canChangeStatus;

    // Throws JsonParseError naming the key when a required member is missing
    // or mistyped. `now` is the moment of reading (the clock's, when not
    // given), only needed for an order whose creation time does not parse.
    static Order fromJson(const QJsonObject &json, const QDateTime &now = QDateTime());
    static Order read(JsonCursor &in, const QDateTime &now = QDateTime());
    // The backend's list of orders straight from the body's bytes, taking the
    // documents QJsonDocument takes. Throws JsonSyntaxError when the body is
    // not a JSON object or list, JsonParseError when it is not a list or an
    // order breaks a rule.
    static QList<Order> listFromJson(QByteArrayView body, const QDateTime &now = QDateTime());
    // The reduced form sent back to the backend after a stage change.
    QJsonObject toJson() const;

    // A scheduled order whose preparation is still to come.
    bool aguardandoPreparo(const QDateTime &now = QDateTime::currentDateTime()) const;

    bool operator==(const Order &) const = default;
};
