/*
 * Converts cancellation reasons between the list iFood offers and the body of a cancellation
 * request.
 */
#include "marketplaces/ifood/ifood_cancel_reason.h"

#include "core/json_reader.h"

IfoodCancelReason IfoodCancelReason::fromIfood(const QJsonObject &json)
{
    return {JsonRead::requireString(json, QStringLiteral("cancelCodeId")),
            JsonRead::requireString(json, QStringLiteral("description"))};
}

QList<IfoodCancelReason> IfoodCancelReason::listFromIfood(const QJsonArray &array)
{
    QList<IfoodCancelReason> out;
    for (const QJsonValue &element : array) {
        out.append(fromIfood(JsonRead::object(element, QStringLiteral("cancellationReasons"))));
    }
    return out;
}

QJsonObject IfoodCancelReason::toIfoodJson() const
{
    // The keys differ by direction: the code is read from cancelCodeId but sent as
    // cancellationCode, and the description is sent as reason.
    return {{QStringLiteral("cancellationCode"), code}, {QStringLiteral("reason"), description}};
}
