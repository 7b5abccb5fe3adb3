/*
 * Reads an order's lines and their products from JSON, writes them as JSON and works out what a
 * line costs. Both fromJson functions turn the object into text and hand it to read, so a whole
 * document and a nested value go through the same parser. A line reads its product and options
 * through their own readers on the same cursor, which therefore has to be left just past each
 * value.
 */
#include "orders/product_order.h"

#include "core/checked_money.h"
#include "orders/order_json.h"

using namespace JsonRecord;
using namespace OrderJson;

Product Product::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "product"); });
}

Product Product::read(JsonCursor &in, QByteArrayView what)
{
    Product product = readPricedItem(in, what, Product(), "provider_product_id", &Product::providerProductId,
                                     "image_url", [&in](Product &p) { p.imageUrl = optString(in); });
    return product;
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
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "products"); });
}

ProductOrder ProductOrder::read(JsonCursor &in, QByteArrayView what)
{
    ProductOrder line;
    // A default QJsonValue is null; Undefined keeps a line without "data" apart from one that
    // carries null.
    line.data = QJsonValue(QJsonValue::Undefined);
    // Each flag is set before its value is read, so a key with a bad value still counts as
    // present.
    bool hasProduct = false;
    bool hasQuantity = false;
    bool hasUnitPrice = false;
    Members members(in, what);
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            line.id = optInt(in);
        } else if (isKey(key, "product")) {
            hasProduct = true;
            // The number ties a check to its member: the require calls below repeat 0 to 2 for the
            // same members.
            members.check(0, [&] { line.product = Product::read(in, "product"); });
        } else if (isKey(key, "quantity")) {
            hasQuantity = true;
            members.check(1, [&] { line.quantity = requireInt(in, "quantity"); });
        } else if (isKey(key, "unit_price")) {
            hasUnitPrice = true;
            members.check(2, [&] { line.unitPriceCents = requireTextCents(in, "unit_price"); });
        } else if (isKey(key, "observation")) {
            line.observation = optString(in);
        } else if (isKey(key, "size")) {
            line.size = optString(in);
        } else if (isKey(key, "options")) {
            // No flag goes with the options: a line without them keeps its empty list.
            members.check(3, [&] {
                line.options = list<OptionOrder>(in, "options", [&](JsonCursor &element) {
                    return OptionOrder::read(element, "options");
                });
            });
        } else if (isKey(key, "data")) {
            line.data = value(in);
        } else {
            // The cursor must still pass over the value of an unknown key, or the next key would
            // be looked for inside it.
            in.skipValue();
        }
    }
    // Asked only after the loop, since the keys may come in any order.
    members.require(hasProduct, 0, "product", "um objeto");
    members.require(hasQuantity, 1, "quantity", "um número inteiro");
    members.require(hasUnitPrice, 2, "unit_price", "um texto");
    members.finish();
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
