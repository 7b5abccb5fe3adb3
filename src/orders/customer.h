#pragma once

#include "core/provider.h"
#include "core/shared_optional.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonCursor;

struct Customer
{
    std::optional<qint64> id;
    std::optional<qint64> providerId;
    QString name;
    std::optional<QString> phone;
    // The extension a marketplace gives with a masked phone number.
    std::optional<QString> phoneLocalizer;
    std::optional<QString> document; // tax number for the invoice
    SharedOptional<Provider> provider;
    QJsonValue data;

    // Who an order without customer belongs to.
    static Customer consumidor();
    static Customer fromJson(const QJsonObject &json);
    static Customer read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    bool operator==(const Customer &) const = default;
};
