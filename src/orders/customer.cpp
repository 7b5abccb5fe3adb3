#include "orders/customer.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace Qt::Literals::StringLiterals;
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
    c.id = optInt(json, "id"_L1);
    c.providerId = optInt(json, "provider_id"_L1);
    c.name = requireString(json, "name"_L1);
    c.phone = optString(json, "phone"_L1);
    c.phoneLocalizer = optString(json, "phone_localizer"_L1);
    c.document = optString(json, "document"_L1);
    const QJsonValue provider = json.value("provider"_L1);
    if (provider.isObject()) {
        c.provider = Provider::fromJson(provider.toObject());
    }
    c.data = json.value("data"_L1);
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
