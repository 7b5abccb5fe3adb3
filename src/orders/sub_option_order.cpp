/*
 * Turns sub-options, and the order lines that choose them, between JSON and typed values. A line
 * reads and writes its sub-option as a nested object, and both keep prices in whole cents. The
 * "data" value is carried through without being looked into.
 */
#include "orders/sub_option_order.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace OrderJson;

SubOption SubOption::fromJson(const QJsonObject &json)
{
    SubOption s;
    s.id = optInt(json, QStringLiteral("id"));
    s.providerId = optInt(json, QStringLiteral("provider_id"));
    s.providerSubOptionId = optString(json, QStringLiteral("provider_sub_option_id"));
    s.name = requireString(json, QStringLiteral("name"));
    s.priceCents = requireTextCents(json, QStringLiteral("price"));
    s.data = json.value(QStringLiteral("data"));
    return s;
}

QJsonObject SubOption::toJson() const
{
    return {
        {QStringLiteral("id"), nullable(id)},
        {QStringLiteral("provider_id"), nullable(providerId)},
        {QStringLiteral("provider_sub_option_id"), nullable(providerSubOptionId)},
        {QStringLiteral("name"), name},
        {QStringLiteral("price"), centsToNumber(priceCents)},
        {QStringLiteral("data"), opaque(data)},
    };
}

SubOptionOrder SubOptionOrder::fromJson(const QJsonObject &json)
{
    SubOptionOrder line;
    line.id = optInt(json, QStringLiteral("id"));
    line.subOption =
        SubOption::fromJson(object(json.value(QStringLiteral("sub_option")), QStringLiteral("sub_option")));
    line.quantity = requireInt(json, QStringLiteral("quantity"));
    // Kept apart from the sub-option's own price: ProductOrder::totalPriceCents adds this one and
    // does not look at subOption.priceCents.
    line.unitPriceCents = requireTextCents(json, QStringLiteral("unit_price"));
    // As on the sub-option itself, a missing key is held as an undefined value, not as null, until
    // it is written.
    line.data = json.value(QStringLiteral("data"));
    return line;
}

QJsonObject SubOptionOrder::toJson() const
{
    // The unit price goes out as "price", although fromJson reads it from "unit_price".
    return {
        {QStringLiteral("id"), nullable(id)},   {QStringLiteral("sub_option"), subOption.toJson()},
        {QStringLiteral("quantity"), quantity}, {QStringLiteral("price"), centsToNumber(unitPriceCents)},
        {QStringLiteral("data"), opaque(data)},
    };
}
