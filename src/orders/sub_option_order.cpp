#include "orders/sub_option_order.h"

#include "orders/order_json.h"

using namespace JsonRecord;
using namespace OrderJson;

SubOption SubOption::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "sub_option"); });
}

SubOption SubOption::read(JsonCursor &in, QByteArrayView what)
{
    SubOption absent;
    absent.data = QJsonValue(QJsonValue::Undefined); // told apart from a null
    SubOption subOption =
        readPricedItem(in, what, absent, "provider_sub_option_id", &SubOption::providerSubOptionId, "data",
                       [&in](SubOption &s) { s.data = value(in); });
    return subOption;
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
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "sub_options"); });
}

SubOptionOrder SubOptionOrder::read(JsonCursor &in, QByteArrayView what)
{
    SubOptionOrder line;
    line.data = QJsonValue(QJsonValue::Undefined);
    bool hasSubOption = false;
    bool hasQuantity = false;
    bool hasUnitPrice = false;
    Members members(in, what);
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            line.id = optInt(in);
        } else if (isKey(key, "sub_option")) {
            hasSubOption = true;
            members.check(0, [&] { line.subOption = SubOption::read(in, "sub_option"); });
        } else if (isKey(key, "quantity")) {
            hasQuantity = true;
            members.check(1, [&] { line.quantity = requireInt(in, "quantity"); });
        } else if (isKey(key, "unit_price")) {
            hasUnitPrice = true;
            members.check(2, [&] { line.unitPriceCents = requireTextCents(in, "unit_price"); });
        } else if (isKey(key, "data")) {
            line.data = value(in);
        } else {
            in.skipValue();
        }
    }
    members.require(hasSubOption, 0, "sub_option", "um objeto");
    members.require(hasQuantity, 1, "quantity", "um número inteiro");
    members.require(hasUnitPrice, 2, "unit_price", "um texto");
    members.finish();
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
