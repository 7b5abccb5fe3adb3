/*
 * Reads a delivery address from JSON, writes it back and formats it as one line of text. fromJson
 * passes through the same cursor-based read as a nested address. That loop takes the keys in
 * whatever order they come and notes which of the three required ones appeared; the check for
 * missing keys can only follow once the loop has ended.
 */
#include "orders/delivery_address.h"

#include "orders/order_json.h"

using namespace JsonRecord;
using namespace OrderJson;

DeliveryAddress DeliveryAddress::fromJson(const QJsonObject &json)
{
    return readWhole(textOf(json), [](JsonCursor &in) { return read(in, "delivery_address"); });
}

DeliveryAddress DeliveryAddress::read(JsonCursor &in, QByteArrayView what)
{
    DeliveryAddress a;
    // The defaults, 0 and an empty string, could also be values that were sent, so whether a
    // required key appeared is tracked apart from the value.
    bool hasId = false;
    bool hasCustomerId = false;
    bool hasStreetName = false;
    Members members(in, what);
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            // Set outside the check, so it records that the key was there even when its value is
            // not a whole number.
            hasId = true;
            members.check(0, [&] { a.id = requireInt(in, "id"); });
        } else if (isKey(key, "provider_id")) {
            a.providerId = optInt(in);
        } else if (isKey(key, "customer_id")) {
            hasCustomerId = true;
            members.check(1, [&] { a.customerId = requireInt(in, "customer_id"); });
        } else if (isKey(key, "street_name")) {
            hasStreetName = true;
            members.check(2, [&] { a.streetName = requireString(in, "street_name"); });
        } else if (isKey(key, "street_number")) {
            a.streetNumber = optString(in);
        } else if (isKey(key, "neighborhood")) {
            a.neighborhood = optString(in);
        } else if (isKey(key, "formatted_address")) {
            a.formattedAddress = optString(in);
        } else if (isKey(key, "complement")) {
            a.complement = optString(in);
        } else if (isKey(key, "postal_code")) {
            a.postalCode = optString(in);
        } else if (isKey(key, "city")) {
            a.city = optString(in);
        } else if (isKey(key, "state")) {
            a.state = optString(in);
        } else if (isKey(key, "country")) {
            a.country = optString(in);
        } else if (isKey(key, "reference")) {
            a.reference = optString(in);
        } else if (isKey(key, "latitude")) {
            a.latitude = optDecimal(in);
        } else if (isKey(key, "longitude")) {
            a.longitude = optDecimal(in);
        } else {
            // Unknown keys are tolerated, but their value must still be consumed before the next
            // key can be read.
            in.skipValue();
        }
    }
    // The numbers 0, 1 and 2 repeat those given to check above for the same keys; another required
    // key needs its own number in both places.
    members.require(hasId, 0, "id", "um número inteiro");
    members.require(hasCustomerId, 1, "customer_id", "um número inteiro");
    members.require(hasStreetName, 2, "street_name", "um texto");
    members.finish();
    return a;
}

QJsonObject DeliveryAddress::toJson() const
{
    // These are the keys that read recognises, so a field added or renamed here must change there
    // too.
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
    // Number and neighborhood keep their separators even when absent, while complement and
    // reference below bring their own only when set: "Rua A", "12" and "Centro" alone give "Rua A,
    // 12 - Centro".
    QString out = streetName + QStringLiteral(", ") + streetNumber.value_or(QString()) +
                  QStringLiteral(" - ") + neighborhood.value_or(QString());
    // Tests for presence, not for text: an empty complement still adds its separator.
    if (complement) {
        out += QStringLiteral(" - ") + *complement;
    }
    if (reference) {
        out += QStringLiteral(" - ") + *reference;
    }
    return out;
}
