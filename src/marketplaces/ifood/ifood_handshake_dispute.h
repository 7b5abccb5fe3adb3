#pragma once

#include "marketplaces/ifood/ifood_dispute_alternative.h"
#include "marketplaces/ifood/ifood_item.h"
#include "marketplaces/ifood/ifood_media.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A cancellation negotiation that iFood opened on an order, as carried by
// the raw JSON of its dispute event.
struct IfoodHandshakeDispute
{
    QString disputeId;
    QString action; // the kind of request
    std::optional<QString> message;
    QList<IfoodDisputeAlternative> alternatives;
    QDateTime expiresAt;
    QDateTime createdAt;
    QList<IfoodItem> items;
    QList<IfoodGarnishItem> garnishItems;
    QList<IfoodMedia> evidences;
    QStringList acceptCancellationReasons;

    // Throws JsonParseError naming the key when a required member is missing
    // or mistyped.
    static IfoodHandshakeDispute fromIfood(const QJsonObject &event);

    bool operator==(const IfoodHandshakeDispute &) const = default;
};
