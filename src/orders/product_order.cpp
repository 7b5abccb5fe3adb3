#include "orders/product_order.h"

#include "core/checked_money.h"
#include "orders/order_json.h"

using namespace JsonRead;
using namespace OrderJson;

Product Product::fromJson(const QJsonObject &json)
{
    Product p;
    p.id = optInt(json, QStringLiteral("id"));
    p.providerId = optInt(json, QStringLiteral("provider_id"));
    p.providerProductId = optString(json, QStringLiteral("provider_product_id"));
    p.name = requireString(json, QStringLiteral("name"));
    p.priceCents = requireTextCents(json, QStringLiteral("price"));
    p.imageUrl = optString(json, QStringLiteral("image_url"));
    return p;
}

QJsonObject Product::toJson() const
{
    return {
        {QStringLiteral("id"), nullable(id)},
        {QStringLiteral("provider_id"), nullable(providerId)},
        {QStringLiteral("provider_product_id"), nullable(providerProductId)},
        {QStringLiteral("name"), name},
        {QStringLiteral("price"), centsToNumber(priceCents)},
    };
}

ProductOrder ProductOrder::fromJson(const QJsonObject &json)
{
    ProductOrder line;
    line.id = optInt(json, QStringLiteral("id"));
    line.product =
        Product::fromJson(object(json.value(QStringLiteral("product")), QStringLiteral("product")));
    line.quantity = requireInt(json, QStringLiteral("quantity"));
    line.unitPriceCents = requireTextCents(json, QStringLiteral("unit_price"));
    line.observation = optString(json, QStringLiteral("observation"));
    line.size = optString(json, QStringLiteral("size"));
    line.options = list<OptionOrder>(json, QStringLiteral("options"), &OptionOrder::fromJson);
    line.data = json.value(QStringLiteral("data"));
    return line;
}

QJsonObject ProductOrder::toJson() const
{
    return {
        {QStringLiteral("id"), nullable(id)},
        {QStringLiteral("product"), product.toJson()},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("price"), centsToNumber(unitPriceCents)},
        {QStringLiteral("observation"), nullable(observation)},
        {QStringLiteral("size"), nullable(size)},
        {QStringLiteral("options"), writeList(options, [](const OptionOrder &o) { return o.toJson(); })},
        {QStringLiteral("data"), opaque(data)},
    };
}

qint64 ProductOrder::totalPriceCents() const
{
    qint64 perUnitExtras = 0;
    for (const OptionOrder &option : options) {
        perUnitExtras = CheckedMoney::plus(perUnitExtras, option.unitPriceCents);
        for (const SubOptionOrder &sub : option.subOptions) {
            perUnitExtras = CheckedMoney::plus(perUnitExtras, sub.unitPriceCents);
        }
    }
    return CheckedMoney::times(quantity, CheckedMoney::plus(unitPriceCents, perUnitExtras));
}
