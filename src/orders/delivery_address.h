/*
 * Holds a delivery address as a plain value that converts to and from JSON and compares field by
 * field.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class JsonCursor;

struct DeliveryAddress
{
    // id, customerId and streetName are plain members because read requires them; the optional
    // ones may be missing from the JSON.
    qint64 id = 0;
    std::optional<qint64> providerId;
    qint64 customerId = 0;
    QString streetName;
    std::optional<QString> streetNumber;
    std::optional<QString> neighborhood;
    std::optional<QString> formattedAddress;
    std::optional<QString> complement;
    std::optional<QString> postalCode;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> country;
    std::optional<QString> reference;
    std::optional<double> latitude;
    std::optional<double> longitude;

    static DeliveryAddress fromJson(const QJsonObject &json);
    static DeliveryAddress read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    // "Rua A, 12 - Centro - Apto 3 - Perto da praça"
    QString description() const;

    // Coordinates take part as exact doubles, so the slightest difference makes two addresses
    // unequal.
    bool operator==(const DeliveryAddress &) const = default;
};
