/*
 * Builds a dispute record from the raw event, whose data sits in two nested objects that are both
 * called metadata. The outer one is required and gives the id, action, dates and alternatives. The
 * inner one is optional and gives the items, garnishes, evidences and reasons.
 */
#include "marketplaces/ifood/ifood_handshake_dispute.h"

#include "marketplaces/ifood/ifood_json.h"

IfoodHandshakeDispute IfoodHandshakeDispute::fromIfood(const QJsonObject &event)
{
    using namespace JsonRead;
    // Checked but not kept: an event without its order id is refused before anything else is read.
    requireString(event, QStringLiteral("orderId"));
    const QJsonObject metadata = object(event.value(QStringLiteral("metadata")), QStringLiteral("metadata"));

    IfoodHandshakeDispute d;
    d.disputeId = requireString(metadata, QStringLiteral("disputeId"));
    d.action = requireString(metadata, QStringLiteral("action"));
    d.message = optString(metadata, QStringLiteral("message"));
    d.alternatives = IfoodJson::list<IfoodDisputeAlternative>(metadata, QStringLiteral("alternatives"),
                                                              &IfoodDisputeAlternative::fromIfood);
    d.expiresAt = IfoodJson::requireDateTime(metadata, QStringLiteral("expiresAt"));
    d.createdAt = IfoodJson::requireDateTime(metadata, QStringLiteral("createdAt"));

    // When the inner object is missing, the lists below come out empty. A list that is present
    // with the wrong type still throws.
    const QJsonObject inner = metadata.value(QStringLiteral("metadata")).toObject();
    d.items = IfoodJson::list<IfoodItem>(inner, QStringLiteral("items"), &IfoodItem::fromIfood);
    d.garnishItems = IfoodJson::list<IfoodGarnishItem>(inner, QStringLiteral("garnishItems"),
                                                       &IfoodGarnishItem::fromIfood);
    d.evidences = IfoodJson::list<IfoodMedia>(inner, QStringLiteral("evidences"), &IfoodMedia::fromIfood);
    d.acceptCancellationReasons = IfoodJson::textList(inner, QStringLiteral("acceptCancellationReasons"));
    return d;
}
