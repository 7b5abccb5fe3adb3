/*
 * Reads and writes delivery addresses as JSON under one set of keys, and joins the main fields
 * into a single line of text for people. The id, customer id and street name are read as required;
 * the rest may be missing and then stay unset rather than turning into an empty text or a zero.
 */
#include "orders/delivery_address.h"

#include "orders/order_json.h"

using namespace JsonRead;
using namespace OrderJson;

DeliveryAddress DeliveryAddress::fromJson(const QJsonObject &json)
{
    DeliveryAddress a;
    a.id = requireInt(json, QStringLiteral("id"));
    a.providerId = optInt(json, QStringLiteral("provider_id"));
    a.customerId = requireInt(json, QStringLiteral("customer_id"));
    a.streetName = requireString(json, QStringLiteral("street_name"));
    a.streetNumber = optString(json, QStringLiteral("street_number"));
    a.neighborhood = optString(json, QStringLiteral("neighborhood"));
    a.formattedAddress = optString(json, QStringLiteral("formatted_address"));
    a.complement = optString(json, QStringLiteral("complement"));
    a.postalCode = optString(json, QStringLiteral("postal_code"));
    a.city = optString(json, QStringLiteral("city"));
    a.state = optString(json, QStringLiteral("state"));
    a.country = optString(json, QStringLiteral("country"));
    a.reference = optString(json, QStringLiteral("reference"));
    // The coordinates pass the JSON value itself to the reader, not the object and a key as the
    // other fields do.
    a.latitude = optDecimal(json.value(QStringLiteral("latitude")));
    a.longitude = optDecimal(json.value(QStringLiteral("longitude")));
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
    // Street, number and neighborhood have fixed places, so their separators are written even when
    // a value is unset: "Rua A" alone gives "Rua A,  - ".
    QString out = streetName + QStringLiteral(", ") + streetNumber.value_or(QString()) +
                  QStringLiteral(" - ") + neighborhood.value_or(QString());
    // Tests whether the value is set, not whether it has text; an unset complement adds no
    // separator.
    if (complement) {
        out += QStringLiteral(" - ") + *complement;
    }
    if (reference) {
        out += QStringLiteral(" - ") + *reference;
    }
    return out;
}
