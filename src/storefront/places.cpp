/*
 * Reads address suggestions and resolved addresses from JSON, and turns a resolved address into
 * the fields of a save or into a line of text for another search. Field access goes through the
 * StoreJson helpers, with a local one for optional numbers. The details are held as optionals, so
 * an absent part stays distinct from an empty one.
 */
#include "storefront/places.h"

#include "storefront/store_json.h"

using namespace StoreJson;

PlaceSuggestion PlaceSuggestion::fromJson(const QJsonObject &json)
{
    return {requireText(json, QStringLiteral("place_id")), requireText(json, QStringLiteral("description"))};
}

namespace {

// Gives none for a missing value, so a coordinate that was not sent is not mistaken for 0. A value
// of another type goes to fail() with the key and the expected kind.
std::optional<double> jsonNumber(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (missing(value))
        return std::nullopt;
    if (!value.isDouble())
        fail(key, "um número");
    return value.toDouble();
}

} // namespace

PlaceDetails PlaceDetails::fromJson(const QJsonObject &json)
{
    PlaceDetails p;
    p.formattedAddress = text(json, QStringLiteral("formatted_address"));
    p.latitude = jsonNumber(json, QStringLiteral("latitude"));
    p.longitude = jsonNumber(json, QStringLiteral("longitude"));
    p.street = text(json, QStringLiteral("street"));
    p.number = text(json, QStringLiteral("number"));
    p.neighborhood = text(json, QStringLiteral("neighborhood"));
    p.city = text(json, QStringLiteral("city"));
    p.state = text(json, QStringLiteral("state"));
    p.postalCode = text(json, QStringLiteral("postal_code"));
    p.hasNumber = boolean(json, QStringLiteral("has_number"), false);
    p.precision = text(json, QStringLiteral("precision"));
    return p;
}

bool PlaceDetails::isPrecise() const
{
    // An absent precision equals neither text, so it counts as not precise.
    return precision == QLatin1String("ROOFTOP") || precision == QLatin1String("RANGE_INTERPOLATED");
}

// Each key is present even when its value is not known. hasNumber and precision are not part of
// the result.
QJsonObject PlaceDetails::toAddressFields() const
{
    return {{QStringLiteral("street"), orNull(street)},
            {QStringLiteral("number"), orNull(number)},
            {QStringLiteral("complement"), orNull(complement)},
            {QStringLiteral("neighborhood"), orNull(neighborhood)},
            {QStringLiteral("city"), orNull(city)},
            {QStringLiteral("state"), orNull(state)},
            {QStringLiteral("postal_code"), orNull(postalCode)},
            {QStringLiteral("latitude"), orNull(latitude)},
            {QStringLiteral("longitude"), orNull(longitude)},
            {QStringLiteral("formatted_address"), orNull(formattedAddress)}};
}

QString PlaceDetails::refineQuery(const PlaceDetails &chosen, const QString &number, bool noNumber)
{
    // The number comes from the argument, not from chosen.number, and noNumber overrides it.
    // Street "Rua A", number " 12 ", no neighbourhood, city "Recife" and state "PE" give "Rua A,
    // 12, Recife, PE".
    const QStringList parts{chosen.street.value_or(QString()),
                            noNumber ? QStringLiteral("s/n") : number.trimmed(),
                            chosen.neighborhood.value_or(QString()), chosen.city.value_or(QString()),
                            chosen.state.value_or(QString())};
    QStringList kept;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            kept.append(part.trimmed());
    return kept.join(QStringLiteral(", "));
}
