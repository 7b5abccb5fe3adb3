/*
 * Reads one media entry from iFood's JSON; `url` is mandatory there.
 */
#include "marketplaces/ifood/ifood_media.h"

#include "core/json_reader.h"

IfoodMedia IfoodMedia::fromIfood(const QJsonObject &json)
{
    return {JsonRead::requireString(json, QStringLiteral("url"))};
}
