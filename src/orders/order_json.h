#pragma once

#include "core/errors.h"
#include "core/json_reader.h"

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
std::optional<qint64> optCents(const QJsonValue &value);
// The value's text form as centavos; 0 when it does not parse.
qint64 cents(const QJsonValue &value);
// A required text member read as centavos, 0 when the text does not parse.
qint64 requireTextCents(const QJsonObject &json, const QString &key);
qint64 requireTextCents(const QJsonObject &json, QLatin1StringView key);
// Centavos written as a JSON number of reais (1250 -> 12.5).
QJsonValue centsToNumber(qint64 cents);

// The value's text form as a decimal; none when it does not parse.
std::optional<double> optDecimal(const QJsonValue &value);

// An ISO-8601 text member in local time; none when absent or unparsable.
std::optional<QDateTime> optLocalDateTime(const QJsonObject &json, const QString &key);
std::optional<QDateTime> optLocalDateTime(const QJsonObject &json, QLatin1StringView key);
std::optional<QDateTime> optLocalDateTime(const QJsonValue &value);

bool requireBool(const QJsonObject &json, const QString &key);
bool requireBool(const QJsonObject &json, QLatin1StringView key);

// Null for none.
QJsonValue nullable(const std::optional<QString> &value);
QJsonValue nullable(const std::optional<qint64> &value);
QJsonValue nullable(const std::optional<double> &value);
// An opaque "data" value as received; null when it was absent.
QJsonValue opaque(const QJsonValue &data);

// The elements of a list member read one by one; empty when the member is
// absent or null, a parse error naming the key when it is not a list.
template<class T, class Key, class Read> QList<T> list(const QJsonObject &json, Key key, Read read)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) {
        return {};
    }
    if (!value.isArray()) {
        throw JsonParseError(
            QStringLiteral("Campo \"%1\" ausente ou inválido (esperado uma lista)").arg(QString(key)));
    }
    QList<T> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        out.append(read(JsonRead::object(element, key)));
    }
    return out;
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
