/*
 * Converts catalogue options, their groups and the options chosen on a product line between JSON
 * and structs. A chosen line is read from the outside in: OptionOrder::fromJson hands the nested
 * objects to Option and OptionGroup and the list to SubOptionOrder, and toJson walks the same tree
 * back. Prices are whole cents in memory and numbers in the output.
 */
#include "orders/option_order.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace OrderJson;

Option Option::fromJson(const QJsonObject &json)
{
    Option o;
    o.id = optInt(json, QStringLiteral("id"));
    o.providerId = optInt(json, QStringLiteral("provider_id"));
    o.providerOptionId = optString(json, QStringLiteral("provider_option_id"));
    o.name = requireString(json, QStringLiteral("name"));
    o.priceCents = requireTextCents(json, QStringLiteral("price"));
    // Kept as raw JSON without looking inside; an absent key gives an undefined value, not an
    // error.
    o.data = json.value(QStringLiteral("data"));
    return o;
}

QJsonObject Option::toJson() const
{
    return {
        {QStringLiteral("id"), nullable(id)},
        {QStringLiteral("provider_id"), nullable(providerId)},
        {QStringLiteral("provider_option_id"), nullable(providerOptionId)},
        {QStringLiteral("name"), name},
        {QStringLiteral("price"), centsToNumber(priceCents)},
        {QStringLiteral("data"), opaque(data)},
    };
}

OptionGroup OptionGroup::fromJson(const QJsonObject &json)
{
    OptionGroup g;
    g.id = optInt(json, QStringLiteral("id"));
    g.name = requireString(json, QStringLiteral("name"));
    return g;
}

QJsonObject OptionGroup::toJson() const
{
    return {{QStringLiteral("id"), nullable(id)}, {QStringLiteral("name"), name}};
}

OptionOrder OptionOrder::fromJson(const QJsonObject &json)
{
    OptionOrder line;
    line.id = optInt(json, QStringLiteral("id"));
    line.option = Option::fromJson(object(json.value(QStringLiteral("option")), QStringLiteral("option")));
    const QJsonValue group = json.value(QStringLiteral("group"));
    // An absent key and an explicit null both mean no group. Any other value goes through object()
    // with the key name.
    if (!group.isUndefined() && !group.isNull()) {
        line.group = OptionGroup::fromJson(object(group, QStringLiteral("group")));
    }
    line.quantity = requireInt(json, QStringLiteral("quantity"));
    line.unitPriceCents = requireTextCents(json, QStringLiteral("unit_price"));
    line.data = json.value(QStringLiteral("data"));
    line.subOptions = list<SubOptionOrder>(json, QStringLiteral("sub_options"), &SubOptionOrder::fromJson);
    return line;
}

// The unit price is written under "price", while fromJson reads it from "unit_price", so the two
// forms are not interchangeable. A line without a group writes an explicit null.
QJsonObject OptionOrder::toJson() const
{
    return {
        {QStringLiteral("id"), nullable(id)},
        {QStringLiteral("option"), option.toJson()},
        {QStringLiteral("group"), group ? QJsonValue(group->toJson()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("price"), centsToNumber(unitPriceCents)},
        {QStringLiteral("sub_options"),
         writeList(subOptions, [](const SubOptionOrder &s) { return s.toJson(); })},
        {QStringLiteral("data"), opaque(data)},
    };
}
