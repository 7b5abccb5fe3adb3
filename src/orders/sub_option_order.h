#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonCursor;

// An item of the catalogue's third level (a topping of an option).
struct SubOption
{
    std::optional<qint64> id;
    std::optional<qint64> providerId;
    std::optional<QString> providerSubOptionId;
    QString name;
    qint64 priceCents = 0;
    QJsonValue data; // opaque, written back as received

    static SubOption fromJson(const QJsonObject &json);
    static SubOption read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    bool operator==(const SubOption &) const = default;
};

// A sub-option chosen on an option line.
struct SubOptionOrder
{
    std::optional<qint64> id;
    SubOption subOption;
    qint64 quantity = 0;
    qint64 unitPriceCents = 0;
    QJsonValue data;

    static SubOptionOrder fromJson(const QJsonObject &json);
    static SubOptionOrder read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    bool operator==(const SubOptionOrder &) const = default;
};
