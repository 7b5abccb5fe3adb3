/*
 * Reads the items and garnishes of a dispute through one template, as both records have the same
 * fields.
 */
#include "marketplaces/ifood/ifood_item.h"

#include "marketplaces/ifood/ifood_json.h"

namespace {

template<class T> T readCommon(const QJsonObject &json)
{
    T item;
    item.id = JsonRead::requireString(json, QStringLiteral("id"));
    item.quantity = JsonRead::requireInt(json, QStringLiteral("quantity"));
    // Unlike the id and the quantity, a missing amount is no error and reads as 0.
    item.amountCents = IfoodJson::amountCents(json, QStringLiteral("amount"));
    item.reason = JsonRead::optString(json, QStringLiteral("reason"));
    // The index and the external code are validated and discarded, so a record with a malformed
    // one is refused although neither is stored.
    JsonRead::requireInt(json, QStringLiteral("index"));
    IfoodJson::checkOptionalString(json, QStringLiteral("externalCode"));
    return item;
}

} // namespace

IfoodItem IfoodItem::fromIfood(const QJsonObject &json)
{
    IfoodJson::checkOptionalString(json, QStringLiteral("uniqueId"));
    return readCommon<IfoodItem>(json);
}

IfoodGarnishItem IfoodGarnishItem::fromIfood(const QJsonObject &json)
{
    JsonRead::requireString(json, QStringLiteral("parentUniqueId"));
    return readCommon<IfoodGarnishItem>(json);
}
