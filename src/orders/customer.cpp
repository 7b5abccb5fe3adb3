/*
 * Reads a customer from JSON and writes it back. fromJson turns the object into text and runs the
 * same cursor-based read that serves nested records, so both ways in follow one set of rules. Only
 * the name is required; unknown keys are skipped.
 */
#include "orders/customer.h"

#include "orders/order_json.h"

using namespace JsonRecord;
using namespace OrderJson;

Customer Customer::consumidor()
{
    Customer c;
    c.name = QStringLiteral("Consumidor");
    return c;
}

Customer Customer::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "customer"); });
}

Customer Customer::read(JsonCursor &in, QByteArrayView what)
{
    Customer c;
    // A default QJsonValue is null; starting from Undefined keeps a missing "data" key distinct
    // from that.
    c.data = QJsonValue(QJsonValue::Undefined);
    bool hasName = false;
    Members members(in, what);
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            c.id = optInt(in);
        } else if (isKey(key, "provider_id")) {
            c.providerId = optInt(in);
        } else if (isKey(key, "name")) {
            // Raised before the value is read: it tells that the key appeared, not that its value
            // was a text.
            hasName = true;
            members.check(0, [&] { c.name = requireString(in, "name"); });
        } else if (isKey(key, "phone")) {
            c.phone = optString(in);
        } else if (isKey(key, "phone_localizer")) {
            c.phoneLocalizer = optString(in);
        } else if (isKey(key, "document")) {
            c.document = optString(in);
        } else if (isKey(key, "provider")) {
            members.check(1, [&] {
                // Should the key come twice, the last one counts: without the reset, an object
                // followed by null would keep the first provider.
                c.provider.reset();
                if (in.peek() == JsonCursor::Kind::Object) {
                    c.provider = Provider::read(in, "provider");
                } else {
                    // The value must be consumed even when it is not used, or the cursor would not
                    // stand at the next key.
                    in.skipValue();
                }
            });
        } else if (isKey(key, "data")) {
            c.data = value(in);
        } else {
            in.skipValue();
        }
    }
    members.require(hasName, 0, "name", "um texto");
    members.finish();
    return c;
}

QJsonObject Customer::toJson() const
{
    return {
        {QStringLiteral("id"), nullable(id)},
        {QStringLiteral("provider_id"), nullable(providerId)},
        {QStringLiteral("name"), name},
        {QStringLiteral("phone"), nullable(phone)},
        {QStringLiteral("phone_localizer"), nullable(phoneLocalizer)},
        {QStringLiteral("document"), nullable(document)},
        {QStringLiteral("provider"),
         provider ? QJsonValue(provider->toJson()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("data"), opaque(data)},
    };
}
