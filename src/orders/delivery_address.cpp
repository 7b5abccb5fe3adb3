#include "orders/delivery_address.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace Qt::Literals::StringLiterals;
using namespace OrderJson;

DeliveryAddress DeliveryAddress::fromJson(const QJsonObject &json)
{
    DeliveryAddress a;
    a.id = requireInt(json, "id"_L1);
    a.providerId = optInt(json, "provider_id"_L1);
    a.customerId = requireInt(json, "customer_id"_L1);
    a.streetName = requireString(json, "street_name"_L1);
    a.streetNumber = optString(json, "street_number"_L1);
    a.neighborhood = optString(json, "neighborhood"_L1);
    a.formattedAddress = optString(json, "formatted_address"_L1);
    a.complement = optString(json, "complement"_L1);
    a.postalCode = optString(json, "postal_code"_L1);
    a.city = optString(json, "city"_L1);
    a.state = optString(json, "state"_L1);
    a.country = optString(json, "country"_L1);
    a.reference = optString(json, "reference"_L1);
    a.latitude = optDecimal(json.value("latitude"_L1));
    a.longitude = optDecimal(json.value("longitude"_L1));
    return a;
}

QJsonObject DeliveryAddress::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("provider_id"), nullable(providerId)},
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("street_name"), streetName},
        {QStringLiteral("street_number"), nullable(streetNumber)},
        {QStringLiteral("neighborhood"), nullable(neighborhood)},
        {QStringLiteral("formatted_address"), nullable(formattedAddress)},
        {QStringLiteral("complement"), nullable(complement)},
        {QStringLiteral("postal_code"), nullable(postalCode)},
        {QStringLiteral("city"), nullable(city)},
        {QStringLiteral("state"), nullable(state)},
        {QStringLiteral("country"), nullable(country)},
        {QStringLiteral("reference"), nullable(reference)},
        {QStringLiteral("latitude"), nullable(latitude)},
        {QStringLiteral("longitude"), nullable(longitude)},
    };
}

QString DeliveryAddress::description() const
{
    QString out = streetName + QStringLiteral(", ") + streetNumber.value_or(QString()) +
                  QStringLiteral(" - ") + neighborhood.value_or(QString());
    if (complement) {
        out += QStringLiteral(" - ") + *complement;
    }
    if (reference) {
        out += QStringLiteral(" - ") + *reference;
    }
    return out;
}
