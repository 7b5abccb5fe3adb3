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

template<class T, class Write> QJsonArray writeList(const QList<T> &items, Write write)
{
    QJsonArray out;
    for (const T &item : items) {
        out.append(write(item));
    }
    return out;
}

} // namespace OrderJson
