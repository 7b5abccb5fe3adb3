/*
 * Reads one alternative of an iFood dispute and picks the colour that stands for its type.
 */
#include "marketplaces/ifood/ifood_dispute_alternative.h"

#include "marketplaces/ifood/ifood_json.h"

IfoodDisputeAlternative IfoodDisputeAlternative::fromIfood(const QJsonObject &json)
{
    IfoodDisputeAlternative a;
    a.id = JsonRead::requireString(json, QStringLiteral("id"));
    a.type = JsonRead::requireString(json, QStringLiteral("type"));
    a.maxAmountCents = IfoodJson::optWholeCents(json, QStringLiteral("maxAmount"));
    // Metadata that is missing or not an object becomes an empty object, which leaves both lists
    // below empty instead of failing the alternative.
    const QJsonObject metadata = json.value(QStringLiteral("metadata")).toObject();
    a.allowedsAdditionalTimeInMinutes =
        IfoodJson::intList(metadata, QStringLiteral("allowedsAdditionalTimeInMinutes"));
    a.allowedsAdditionalTimeReasons =
        IfoodJson::textList(metadata, QStringLiteral("allowedsAdditionalTimeReasons"));
    return a;
}

QColor IfoodDisputeAlternative::color(bool darkTheme, const QColor &information) const
{
    if (type == QLatin1String("REFUND")) {
        return information;
    }
    if (type == QLatin1String("ADDITIONAL_TIME")) {
        return QColor::fromRgba(darkTheme ? 0xFF4ADE80 : 0xFF1B873F);
    }
    // Types other than the two above, including ones not known here, take this colour. The values
    // are ARGB, with FF as full opacity.
    return QColor::fromRgba(darkTheme ? 0xFFFF8A5C : 0xFFC4441F);
}
