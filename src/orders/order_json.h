#pragma once

#include "core/json_cursor.h"
#include "core/json_record.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The lenient rules of the order records: money is read from the text form of
// a value (numbers and decimal texts alike) and held as centavos; dates are
// kept in local time.
namespace OrderJson {

// "12.50", "12.5", "-3", "1e2" (and their number forms) in centavos, rounded
// half away from zero; none when the text is not a number.
std::optional<qint64> centsFromText(const QString &text);
// The value's text form as centavos; none when it does not parse.
std::optional<qint64> optCents(JsonCursor &in);
// The value's text form as centavos; 0 when it does not parse.
qint64 cents(JsonCursor &in);
// A required text member read as centavos, 0 when the text does not parse.
qint64 requireTextCents(JsonCursor &in, QByteArrayView key);
// Centavos written as a JSON number of reais (1250 -> 12.5).
QJsonValue centsToNumber(qint64 cents);

// The value's text form as a decimal; none when it does not parse.
std::optional<double> optDecimal(JsonCursor &in);

// ISO-8601 text in local time; none for any other value or text.
std::optional<QDateTime> optLocalDateTime(JsonCursor &in);

// Null for none.
QJsonValue nullable(const std::optional<QString> &value);
QJsonValue nullable(const std::optional<qint64> &value);
QJsonValue nullable(const std::optional<double> &value);
// An opaque "data" value as received; null when it was absent.
QJsonValue opaque(const QJsonValue &data);

// The record a product, an option and a sub-option share: the desk's and
// the marketplace's ids, the marketplace's own id of the item under
// `itemIdKey`, a required name and a required price (name first), and one
// key of the item's own (`extraKey`, read by `readExtra`). `item` holds
// what an absent key leaves.
template<class Item, qsizetype N, qsizetype M, class ReadExtra>
Item readPricedItem(JsonCursor &in, QByteArrayView what, Item item, const char (&itemIdKey)[N],
                    std::optional<QString> Item::*itemId, const char (&extraKey)[M], ReadExtra readExtra)
{
    using namespace JsonRecord;
    bool hasName = false;
    bool hasPrice = false;
    Members members(in, what);
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            item.id = optInt(in);
        } else if (isKey(key, "provider_id")) {
            item.providerId = optInt(in);
        } else if (isKey(key, itemIdKey)) {
            item.*itemId = optString(in);
        } else if (isKey(key, "name")) {
            hasName = true;
            members.check(0, [&] { item.name = requireString(in, "name"); });
        } else if (isKey(key, "price")) {
            hasPrice = true;
            members.check(1, [&] { item.priceCents = requireTextCents(in, "price"); });
        } else if (isKey(key, extraKey)) {
            readExtra(item);
        } else {
            in.skipValue();
        }
    }
    members.require(hasName, 0, "name", "um texto");
    members.require(hasPrice, 1, "price", "um texto");
    members.finish();
    return item;
}

template<class T, class Write> QJsonArray writeList(const QList<T> &items, Write write)
{
    QJsonArray out;
    for (const T &item : items) {
        out.append(write(item));
    }
    return out;
}

} // namespace OrderJson
