#include "orders/product_order.h"

#include "core/checked_money.h"
#include "orders/order_json.h"

using namespace JsonRead;
using namespace Qt::Literals::StringLiterals;
using namespace OrderJson;

Product Product::fromJson(const QJsonObject &json)
{
    Product p;
    p.id = optInt(json, "id"_L1);
    p.providerId = optInt(json, "provider_id"_L1);
    p.providerProductId = optString(json, "provider_product_id"_L1);
    p.name = requireString(json, "name"_L1);
    p.priceCents = requireTextCents(json, "price"_L1);
    p.imageUrl = optString(json, "image_url"_L1);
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
    line.id = optInt(json, "id"_L1);
    line.product = Product::fromJson(object(json.value("product"_L1), "product"_L1));
    line.quantity = requireInt(json, "quantity"_L1);
    line.unitPriceCents = requireTextCents(json, "unit_price"_L1);
    line.observation = optString(json, "observation"_L1);
    line.size = optString(json, "size"_L1);
    line.options = list<OptionOrder>(json, "options"_L1, &OptionOrder::fromJson);
    line.data = json.value("data"_L1);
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
