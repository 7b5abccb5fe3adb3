#pragma once

#include "orders/option_order.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class JsonCursor;

struct Product
{
    std::optional<qint64> id;
    std::optional<qint64> providerId;
    std::optional<QString> providerProductId;
    QString name;
    qint64 priceCents = 0;
    std::optional<QString> imageUrl;

    static Product fromJson(const QJsonObject &json);
    static Product read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    bool operator==(const Product &) const = default;
};

// One line of an order.
struct ProductOrder
{
    std::optional<qint64> id;
    Product product;
    qint64 quantity = 0;
    qint64 unitPriceCents = 0;
    std::optional<QString> observation;
    std::optional<QString> size; // shown in parentheses after the name
    QList<OptionOrder> options;
    QJsonValue data;

    static ProductOrder fromJson(const QJsonObject &json);
    static ProductOrder read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    // The line's value: every option and sub-option counts once per unit of
    // the product, whatever its own quantity.
    qint64 totalPriceCents() const;

    bool operator==(const ProductOrder &) const = default;
};
