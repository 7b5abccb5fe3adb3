#include "orders/option_order.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace Qt::Literals::StringLiterals;
using namespace OrderJson;

Option Option::fromJson(const QJsonObject &json)
{
    Option o;
    o.id = optInt(json, "id"_L1);
    o.providerId = optInt(json, "provider_id"_L1);
    o.providerOptionId = optString(json, "provider_option_id"_L1);
    o.name = requireString(json, "name"_L1);
    o.priceCents = requireTextCents(json, "price"_L1);
    o.data = json.value("data"_L1);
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
    g.id = optInt(json, "id"_L1);
    g.name = requireString(json, "name"_L1);
    return g;
}

QJsonObject OptionGroup::toJson() const
{
    return {{QStringLiteral("id"), nullable(id)}, {QStringLiteral("name"), name}};
}

OptionOrder OptionOrder::fromJson(const QJsonObject &json)
{
    OptionOrder line;
    line.id = optInt(json, "id"_L1);
    line.option = Option::fromJson(object(json.value("option"_L1), "option"_L1));
    const QJsonValue group = json.value("group"_L1);
    if (!group.isUndefined() && !group.isNull()) {
        line.group = OptionGroup::fromJson(object(group, "group"_L1));
    }
    line.quantity = requireInt(json, "quantity"_L1);
    line.unitPriceCents = requireTextCents(json, "unit_price"_L1);
    line.data = json.value("data"_L1);
    line.subOptions = list<SubOptionOrder>(json, "sub_options"_L1, &SubOptionOrder::fromJson);
    return line;
}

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
