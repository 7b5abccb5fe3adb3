#include "orders/order.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace Qt::Literals::StringLiterals;
using namespace OrderJson;

namespace {

// Unknown stages never fail a read: they are over as far as the desk knows.
OrderStatusEnum readStatus(const QJsonObject &json)
{
    return OrderStatuses::fromName(requireString(json, "status"_L1)).value_or(OrderStatusEnum::concluded);
}

} // namespace

Order Order::fromJson(const QJsonObject &json, const QDateTime &now)
{
    Order o;
    o.id = optInt(json, "id"_L1);
    o.displayId = requireString(json, "display_id"_L1);
    o.providerOrderId = optString(json, "provider_order_id"_L1);
    o.merchantName = optString(json, "merchant_name"_L1);
    const QJsonValue provider = json.value("provider"_L1);
    if (provider.isObject()) {
        o.provider = Provider::fromJson(provider.toObject());
    }
    o.status = readStatus(json);
    o.products = list<ProductOrder>(json, "products"_L1, &ProductOrder::fromJson);
    const QJsonValue customer = json.value("customer"_L1);
    if (!customer.isUndefined() && !customer.isNull()) {
        o.customer = Customer::fromJson(object(customer, "customer"_L1));
    }
    o.benefitsCents = cents(json.value("benefits"_L1));
    o.subTotalCents = cents(json.value("sub_total"_L1));
    o.deliveryFeeCents = cents(json.value("delivery_fee"_L1));
    o.additionalFeesCents = cents(json.value("additional_fees"_L1));
    o.totalCents = cents(json.value("total"_L1));
    o.trocoCents = optCents(json.value("troco"_L1));
    o.paymentMethodDescription = optString(json, "payment_method_description"_L1);
    o.benefitDescription = optString(json, "benefit_description"_L1);
    o.observation = optString(json, "observation"_L1);
    o.cancellationReason = optString(json, "cancellation_reason"_L1);
    o.pickupCode = optString(json, "pickup_code"_L1);

    const QJsonValue createdAt = json.value("provider_created_at"_L1);
    requireString(createdAt, "provider_created_at"_L1);
    if (auto created = optLocalDateTime(createdAt)) {
        o.providerCreatedAt = std::move(*created);
    } else {
        o.providerCreatedAt = (now.isValid() ? now : QDateTime::currentDateTime()).toLocalTime().addSecs(-30);
    }

    const QJsonValue address = json.value("delivery_address"_L1);
    if (!address.isUndefined() && !address.isNull()) {
        o.deliveryAddress = DeliveryAddress::fromJson(object(address, "delivery_address"_L1));
    }
    o.orderType = OrderTypes::fromName(requireString(json, "order_type"_L1))
                      .value_or(o.deliveryAddress ? OrderTypeEnum::delivery : OrderTypeEnum::takeout);
    o.isScheduled = requireBool(json, "is_scheduled"_L1);
    o.scheduleStartAt = optLocalDateTime(json, "schedule_start_at"_L1);
    o.prepareAt = optLocalDateTime(json, "prepare_at"_L1);
    o.scheduleEndAt = optLocalDateTime(json, "schedule_end_at"_L1);
    o.confirmableUntil = optLocalDateTime(json, "confirmable_until"_L1);

    bool counted = false;
    const qint64 count = textForm(json.value("orders_count"_L1)).toLongLong(&counted);
    o.ordersCount = counted ? count : 0;

    const QJsonValue express = json.value("entregas_expressas_data"_L1);
    if (express.isObject()) {
        o.entregasExpressasData = express.toObject();
    }
    const QJsonValue canChange = json.value("can_change_status"_L1);
    if (canChange.isBool()) {
        o.canChangeStatus = canChange.toBool();
    }
    return o;
}

QJsonObject Order::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), nullable(id)},
        {QStringLiteral("provider_order_id"), nullable(providerOrderId)},
        {QStringLiteral("provider_id"), provider ? QJsonValue(provider->id) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("status"), OrderStatuses::name(status)},
        {QStringLiteral("products"), writeList(products, [](const ProductOrder &p) { return p.toJson(); })},
    };
    if (cancellationReason) {
        json.insert(QStringLiteral("cancellation_reason"), *cancellationReason);
    }
    return json;
}

bool Order::aguardandoPreparo(const QDateTime &now) const
{
    return isScheduled && prepareAt && *prepareAt > now &&
           (status == OrderStatusEnum::created || status == OrderStatusEnum::confirmed);
}
