#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One address suggestion of the places search.
struct PlaceSuggestion
{
    QString placeId;
    QString description;

    static PlaceSuggestion fromJson(const QJsonObject &json);
};

// A resolved address; the complement is never read, the address picker fills it.
struct PlaceDetails
{
    std::optional<QString> formattedAddress;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> street;
    std::optional<QString> number;
    std::optional<QString> neighborhood;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> postalCode;
    std::optional<QString> complement;
    bool hasNumber = false;
    std::optional<QString> precision;

    static PlaceDetails fromJson(const QJsonObject &json);
    // "ROOFTOP" or "RANGE_INTERPOLATED".
    bool isPrecise() const;
    // The address part of the location save, null where there is none.
    QJsonObject toAddressFields() const;
    // Street, number ("s/n" without one), neighbourhood, city and state, the
    // empty parts left out: what the picker geocodes to refine a choice.
    static QString refineQuery(const PlaceDetails &chosen, const QString &number, bool noNumber);
};
