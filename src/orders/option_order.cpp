/*
 * Converts the options of an order line, with their group and sub-options, between JSON and
 * records. The fromJson methods turn an object into text and run the matching read over it, so
 * nested and separate records follow the same rules. A read walks the members in whatever order
 * they come, notes which required ones appeared, and checks for missing ones after the last. Each
 * branch must consume its value, or the cursor would not stand at the next key.
 */
#include "orders/option_order.h"

#include "orders/order_json.h"

using namespace JsonRecord;
using namespace OrderJson;

Option Option::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "option"); });
}

Option Option::read(JsonCursor &in, QByteArrayView what)
{
    Option absent;
    // This record is the starting value handed to the shared reader, so "data" stays undefined
    // unless the key is met.
    absent.data = QJsonValue(QJsonValue::Undefined); // told apart from a null
    // The shared reader handles the common members; this call adds the provider's option id and a
    // handler for "data". The handler captures the cursor by reference because it has to advance
    // the one being read.
    Option option = readPricedItem(in, what, absent, "provider_option_id", &Option::providerOptionId, "data",
                                   [&in](Option &o) { o.data = value(in); });
    return option;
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
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "group"); });
}

OptionGroup OptionGroup::read(JsonCursor &in, QByteArrayView what)
{
    OptionGroup g;
    bool hasName = false;
    Members members(in, what);
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            g.id = optInt(in);
        } else if (isKey(key, "name")) {
            // Set before the value is read, so a name of the wrong type counts as present and is
            // not taken for a missing one.
            hasName = true;
            members.check(0, [&] { g.name = requireString(in, "name"); });
        } else {
            // Unknown members are read past, so extra fields do not make the record fail.
            in.skipValue();
        }
    }
    members.require(hasName, 0, "name", "um texto");
    members.finish();
    return g;
}

QJsonObject OptionGroup::toJson() const
{
    return {{QStringLiteral("id"), nullable(id)}, {QStringLiteral("name"), name}};
}

OptionOrder OptionOrder::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "options"); });
}

// The number given to check and require identifies the member: 0 option, 1 group, 2 quantity, 3
// unit_price, 4 sub_options. Keep both calls in step when adding one. Group, sub_options, id and
// data have no require and may be absent.
OptionOrder OptionOrder::read(JsonCursor &in, QByteArrayView what)
{
    OptionOrder line;
    line.data = QJsonValue(QJsonValue::Undefined);
    bool hasOption = false;
    bool hasQuantity = false;
    bool hasUnitPrice = false;
    Members members(in, what);
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            line.id = optInt(in);
        } else if (isKey(key, "option")) {
            hasOption = true;
            members.check(0, [&] { line.option = Option::read(in, "option"); });
        } else if (isKey(key, "group")) {
            members.check(1, [&] {
                // Cleared first, so the last of repeated keys decides: an object followed by null
                // ends with no group.
                line.group.reset();
                if (in.peek() == JsonCursor::Kind::Null) {
                    // The null has to be consumed too, or the next key would be read from the
                    // wrong place.
                    in.readLiteral();
                } else {
                    line.group = OptionGroup::read(in, key);
                }
            });
        } else if (isKey(key, "quantity")) {
            hasQuantity = true;
            members.check(2, [&] { line.quantity = requireInt(in, "quantity"); });
        } else if (isKey(key, "unit_price")) {
            hasUnitPrice = true;
            // The price arrives as text and is held as whole cents, which avoids rounding in later
            // sums.
            members.check(3, [&] { line.unitPriceCents = requireTextCents(in, "unit_price"); });
        } else if (isKey(key, "data")) {
            line.data = value(in);
        } else if (isKey(key, "sub_options")) {
            members.check(4, [&] {
                line.subOptions = list<SubOptionOrder>(in, "sub_options", [&](JsonCursor &element) {
                    return SubOptionOrder::read(element, "sub_options");
                });
            });
        } else {
            in.skipValue();
        }
    }
    // Checked after the loop, because a member may come at any position in the object.
    members.require(hasOption, 0, "option", "um objeto");
    members.require(hasQuantity, 2, "quantity", "um número inteiro");
    members.require(hasUnitPrice, 3, "unit_price", "um texto");
    members.finish();
    return line;
}

QJsonObject OptionOrder::toJson() const
{
    // A line without a group still carries the "group" key, as null, which read accepts as no
    // group.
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
