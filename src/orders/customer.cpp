/*
 * Carries a customer between its JSON form and the struct, using the same keys in both directions.
 * Only the name is read as a required field; the others may be absent.
 */
#include "orders/customer.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace OrderJson;

Customer Customer::consumidor()
{
    Customer c;
    c.name = QStringLiteral("Consumidor");
    return c;
}

Customer Customer::fromJson(const QJsonObject &json)
{
    Customer c;
    c.id = optInt(json, QStringLiteral("id"));
    c.providerId = optInt(json, QStringLiteral("provider_id"));
    c.name = requireString(json, QStringLiteral("name"));
    c.phone = optString(json, QStringLiteral("phone"));
    c.phoneLocalizer = optString(json, QStringLiteral("phone_localizer"));
    c.document = optString(json, QStringLiteral("document"));
    // Parsed only when the value is an object: an absent key or a null leaves the provider unset,
    // and toJson() writes that as null.
    const QJsonValue provider = json.value(QStringLiteral("provider"));
    if (provider.isObject()) {
        c.provider = Provider::fromJson(provider.toObject());
    }
    // Held as raw JSON and not interpreted here; when the key is missing this is an Undefined
    // value, not a null.
    c.data = json.value(QStringLiteral("data"));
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
