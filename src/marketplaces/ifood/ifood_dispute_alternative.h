#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Something the shop may offer instead of accepting a cancellation.
struct IfoodDisputeAlternative
{
    QString id;
    QString type; // "REFUND", "ADDITIONAL_TIME", "BENEFIT", ...
    std::optional<qint64> maxAmountCents;
    QList<qint64> allowedsAdditionalTimeInMinutes;
    QStringList allowedsAdditionalTimeReasons;

    static IfoodDisputeAlternative fromIfood(const QJsonObject &json);

    // A refund takes the theme's information colour, which the caller gives.
    QColor color(bool darkTheme, const QColor &information) const;

    bool operator==(const IfoodDisputeAlternative &) const = default;
};
