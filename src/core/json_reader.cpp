/*
 * Reads typed values out of JSON objects. The require functions throw a JsonParseError through one
 * shared helper, while the opt functions turn a missing or mistyped value into none or the
 * fallback. Both integer readers and the text conversion share one test for whole numbers, so they
 * agree on what counts as an integer.
 */
#include "core/json_reader.h"

#include <cmath>

namespace JsonRead {

namespace {

// Marked noreturn because callers go on to use the value straight after the check, as requireInt
// does when it dereferences its optional.
[[noreturn]] void fail(const QString &key, const char *expected)
{
    throw JsonParseError(
        QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)").arg(key, QLatin1String(expected)));
}

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The limit lies just under 2^53 (about 9.007e15), where a double still holds every integer
    // exactly, so the cast neither overflows nor rounds. 3.0 passes as 3; 3.5 gives none.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15) {
        return std::nullopt;
    }
    return qint64(number);
}

} // namespace

QJsonObject object(const QJsonValue &value, const QString &what)
{
    if (!value.isObject()) {
        fail(what, "um objeto");
    }
    return value.toObject();
}

QString requireString(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        fail(key, "um texto");
    }
    return value.toString();
}

qint64 requireInt(const QJsonObject &json, const QString &key)
{
    const auto number = wholeNumber(json.value(key));
    if (!number) {
        fail(key, "um número inteiro");
    }
    return *number;
}

std::optional<QString> optString(const QJsonObject &json, const QString &key)
{
    // An absent key reads as undefined, which fails the type test just as null does.
    const QJsonValue value = json.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<qint64> optInt(const QJsonObject &json, const QString &key)
{
    return wholeNumber(json.value(key));
}

bool optBool(const QJsonObject &json, const QString &key, bool fallback)
{
    const QJsonValue value = json.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

std::optional<QDateTime> optDateTime(const QJsonObject &json, const QString &key)
{
    const auto text = optString(json, key);
    if (!text) {
        return std::nullopt;
    }
    QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(*text, Qt::ISODate);
    }
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        if (const auto whole = wholeNumber(value)) {
            return QString::number(*whole);
        }
        return QString::number(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    // Arrays, objects and undefined give an empty text; textList still appends it, so its result
    // keeps the array's length and positions.
    default:
        return QString();
    }
}

QStringList textList(const QJsonArray &array)
{
    QStringList out;
    out.reserve(array.size());
    for (const QJsonValue &value : array) {
        out.append(textForm(value));
    }
    return out;
}

} // namespace JsonRead
