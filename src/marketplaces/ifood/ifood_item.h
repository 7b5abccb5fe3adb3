#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// An order item that a dispute is about. Amounts in centavos.
struct IfoodItem
{
    QString id;
    qint64 quantity = 0;
    qint64 amountCents = 0;
    std::optional<QString> reason;

    static IfoodItem fromIfood(const QJsonObject &json);

    bool operator==(const IfoodItem &) const = default;
};

// A garnish (an item's option) that a dispute is about.
struct IfoodGarnishItem
{
    QString id;
    qint64 quantity = 0;
    qint64 amountCents = 0;
    std::optional<QString> reason;

    static IfoodGarnishItem fromIfood(const QJsonObject &json);

    bool operator==(const IfoodGarnishItem &) const = default;
};
