#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// A reason iFood accepts for a cancellation requested by the shop.
struct IfoodCancelReason
{
    QString code;
    QString description;

    static IfoodCancelReason fromIfood(const QJsonObject &json);
    static QList<IfoodCancelReason> listFromIfood(const QJsonArray &array);
    // The body of a cancellation request.
    QJsonObject toIfoodJson() const;

    bool operator==(const IfoodCancelReason &) const = default;
};
