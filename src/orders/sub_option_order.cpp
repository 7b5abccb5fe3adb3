#include "orders/sub_option_order.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace Qt::Literals::StringLiterals;
using namespace OrderJson;

SubOption SubOption::fromJson(const QJsonObject &json)
{
    SubOption s;
    s.id = optInt(json, "id"_L1);
    s.providerId = optInt(json, "provider_id"_L1);
    s.providerSubOptionId = optString(json, "provider_sub_option_id"_L1);
    s.name = requireString(json, "name"_L1);
    s.priceCents = requireTextCents(json, "price"_L1);
    s.data = json.value("data"_L1);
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
    line.id = optInt(json, "id"_L1);
    line.subOption = SubOption::fromJson(object(json.value("sub_option"_L1), "sub_option"_L1));
    line.quantity = requireInt(json, "quantity"_L1);
    line.unitPriceCents = requireTextCents(json, "unit_price"_L1);
    line.data = json.value("data"_L1);
    return line;
}

QJsonObject SubOptionOrder::toJson() const
{
    return {
        {QStringLiteral("id"), nullable(id)},   {QStringLiteral("sub_option"), subOption.toJson()},
        {QStringLiteral("quantity"), quantity}, {QStringLiteral("price"), centsToNumber(unitPriceCents)},
        {QStringLiteral("data"), opaque(data)},
    };
}
