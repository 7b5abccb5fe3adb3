/*
 * Plain value records for the choices made on a product line, read from and written to JSON. An
 * OptionOrder holds its Option, an optional OptionGroup and its sub-options by value, so copying a
 * line copies the whole tree. Reading starts from fromJson or from a JsonCursor.
 */
#pragma once

#include "orders/sub_option_order.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class JsonCursor;

// An item of the catalogue's second level (a choice within a product).
struct Option
{
    std::optional<qint64> id;
    std::optional<qint64> providerId;
    std::optional<QString> providerOptionId;
    QString name;
    qint64 priceCents = 0;
    QJsonValue data;

    static Option fromJson(const QJsonObject &json);
    static Option read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    bool operator==(const Option &) const = default;
};

struct OptionGroup
{
    std::optional<qint64> id;
    QString name;

    static OptionGroup fromJson(const QJsonObject &json);
    static OptionGroup read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    bool operator==(const OptionGroup &) const = default;
};

// An option chosen on a product line.
struct OptionOrder
{
    std::optional<qint64> id;
    Option option;
    std::optional<OptionGroup> group;
    qint64 quantity = 0;
    qint64 unitPriceCents = 0;
    QJsonValue data;
    QList<SubOptionOrder> subOptions;

    static OptionOrder fromJson(const QJsonObject &json);
    static OptionOrder read(JsonCursor &in, QByteArrayView what);
    QJsonObject toJson() const;

    // Compares the nested option, group and sub-options too, so a difference at any depth makes
    // two lines unequal.
    bool operator==(const OptionOrder &) const = default;
};
