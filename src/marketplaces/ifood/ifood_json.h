#pragma once

#include "core/errors.h"
#include "core/json_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Reading rules shared by the iFood records.
namespace IfoodJson {

// A member that may be absent or null but, when given, must be a text; it
// is checked and not kept.
void checkOptionalString(const QJsonObject &json, const QString &key);
// An ISO-8601 text member in local time; a parse error naming the key when
// it is missing or not a date.
QDateTime requireDateTime(const QJsonObject &json, const QString &key);
// "amount": {"value": cents} with cents a number or a numeric text; 0 when
// absent or not numeric.
qint64 amountCents(const QJsonObject &json, const QString &key);
// The text form of {"value": ...} parsed as a whole number of cents.
std::optional<qint64> optWholeCents(const QJsonObject &json, const QString &key);
// A list of whole numbers (numbers or numeric texts); empty when absent.
QList<qint64> intList(const QJsonObject &json, const QString &key);
// A list of texts; empty when absent.
QStringList textList(const QJsonObject &json, const QString &key);

// The member as a list; empty when absent or null, a parse error naming the
// key when it is something else.
QJsonArray optArray(const QJsonObject &json, const QString &key);

// Objects of a list member read one by one.
template<class T, class Read> QList<T> list(const QJsonObject &json, const QString &key, Read read)
{
    QList<T> out;
    for (const QJsonValue &element : optArray(json, key)) {
        out.append(read(JsonRead::object(element, key)));
    }
    return out;
}

} // namespace IfoodJson
