/*
 * Builds an Order from the backend's JSON, writes the reduced form back and tells whether a
 * scheduled order still waits for its preparation. Reading is strict about required members being
 * there but lenient about some of their contents: an unknown stage or type, or an unreadable
 * creation date, gets a fallback. Some fallbacks depend on members read earlier, so the order of
 * steps in fromJson matters.
 */
#include "orders/order.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace OrderJson;

namespace {

// Unknown stages never fail a read: they are over as far as the desk knows.
OrderStatusEnum readStatus(const QJsonObject &json)
{
    return OrderStatuses::fromName(requireString(json, QStringLiteral("status")))
        .value_or(OrderStatusEnum::concluded);
}

} // namespace

Order Order::fromJson(const QJsonObject &json, const QDateTime &now)
{
    Order o;
    o.id = optInt(json, QStringLiteral("id"));
    o.displayId = requireString(json, QStringLiteral("display_id"));
    o.providerOrderId = optString(json, QStringLiteral("provider_order_id"));
    o.merchantName = optString(json, QStringLiteral("merchant_name"));
    const QJsonValue provider = json.value(QStringLiteral("provider"));
    // Anything but an object leaves the provider empty, which the rest of the code takes as the
    // storefront.
    if (provider.isObject()) {
        o.provider = Provider::fromJson(provider.toObject());
    }
    o.status = readStatus(json);
    o.products = list<ProductOrder>(json, QStringLiteral("products"), &ProductOrder::fromJson);
    const QJsonValue customer = json.value(QStringLiteral("customer"));
    // Without a customer the default from Customer::consumidor() stays in place.
    if (!customer.isUndefined() && !customer.isNull()) {
        o.customer = Customer::fromJson(object(customer, QStringLiteral("customer")));
    }
    o.benefitsCents = cents(json.value(QStringLiteral("benefits")));
    o.subTotalCents = cents(json.value(QStringLiteral("sub_total")));
    o.deliveryFeeCents = cents(json.value(QStringLiteral("delivery_fee")));
    o.additionalFeesCents = cents(json.value(QStringLiteral("additional_fees")));
    o.totalCents = cents(json.value(QStringLiteral("total")));
    o.trocoCents = optCents(json.value(QStringLiteral("troco")));
    o.paymentMethodDescription = optString(json, QStringLiteral("payment_method_description"));
    o.benefitDescription = optString(json, QStringLiteral("benefit_description"));
    o.observation = optString(json, QStringLiteral("observation"));
    o.cancellationReason = optString(json, QStringLiteral("cancellation_reason"));
    o.pickupCode = optString(json, QStringLiteral("pickup_code"));

    // Called only for its check, the result being dropped: the key must be there, even though its
    // text may fail to parse as a date. In that case the order counts as created 30 seconds before
    // the read, so one read at 12:00:00 gets 11:59:30.
    requireString(json, QStringLiteral("provider_created_at"));
    o.providerCreatedAt = optLocalDateTime(json, QStringLiteral("provider_created_at"))
                              .value_or(now.toLocalTime().addSecs(-30));

    const QJsonValue address = json.value(QStringLiteral("delivery_address"));
    if (!address.isUndefined() && !address.isNull()) {
        o.deliveryAddress = DeliveryAddress::fromJson(object(address, QStringLiteral("delivery_address")));
    }
    // An unknown type is inferred from the address, which must therefore be read first: with an
    // address it is a delivery, without one a takeout.
    o.orderType = OrderTypes::fromName(requireString(json, QStringLiteral("order_type")))
                      .value_or(o.deliveryAddress ? OrderTypeEnum::delivery : OrderTypeEnum::takeout);
    o.isScheduled = requireBool(json, QStringLiteral("is_scheduled"));
    o.scheduleStartAt = optLocalDateTime(json, QStringLiteral("schedule_start_at"));
    o.prepareAt = optLocalDateTime(json, QStringLiteral("prepare_at"));
    o.scheduleEndAt = optLocalDateTime(json, QStringLiteral("schedule_end_at"));
    o.confirmableUntil = optLocalDateTime(json, QStringLiteral("confirmable_until"));

    // The count is read through its text form, and text that is not a whole number gives 0 instead
    // of failing the order.
    bool counted = false;
    const qint64 count = textForm(json.value(QStringLiteral("orders_count"))).toLongLong(&counted);
    o.ordersCount = counted ? count : 0;

    const QJsonValue express = json.value(QStringLiteral("entregas_expressas_data"));
    if (express.isObject()) {
        o.entregasExpressasData = express.toObject();
    }
    const QJsonValue canChange = json.value(QStringLiteral("can_change_status"));
    // Only a real boolean sets the override. Leaving it empty is different from false: empty falls
    // back to the user's permission, false forbids the change.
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
    // Unlike the nullable members above, the reason is left out altogether when there is none.
    if (cancellationReason) {
        json.insert(QStringLiteral("cancellation_reason"), *cancellationReason);
    }
    return json;
}

bool Order::aguardandoPreparo(const QDateTime &now) const
{
    // The comparison is strict: with prepareAt at 18:00 the order waits at 17:59 and no longer at
    // 18:00. A scheduled order without prepareAt never waits, nor does one past the confirmed
    // stage.
    return isScheduled && prepareAt && *prepareAt > now &&
           (status == OrderStatusEnum::created || status == OrderStatusEnum::confirmed);
}
