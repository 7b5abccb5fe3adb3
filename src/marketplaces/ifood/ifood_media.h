#pragma once

#include <QJsonObject>
#include <QString>

// A picture or video the customer sent as evidence in a dispute.
struct IfoodMedia
{
    QString url;

    static IfoodMedia fromIfood(const QJsonObject &json);

    bool operator==(const IfoodMedia &) const = default;
};
