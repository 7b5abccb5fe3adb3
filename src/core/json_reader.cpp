/*
 * Reads typed values out of an already parsed Qt JSON tree. Required readers throw JsonParseError
 * naming the key, while optional ones turn a missing or mistyped value into none or a fallback.
 * The QString and Latin-1 overloads share their logic through templates or the readers that take a
 * QJsonValue. Integers go through wholeNumber and dates through dateTimeFromText, so the same
 * rules hold wherever they are read.
 */
#include "core/json_reader.h"

#include <cmath>

namespace JsonRead {

namespace {

[[noreturn]] void fail(const QString &key, const char *expected)
{
    // Both arguments go into one arg call, so a key that itself contains "%2" is not taken for a
    // placeholder.
    throw JsonParseError(QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)")
                             .arg(key, QString::fromUtf8(expected)));
}

[[noreturn]] void fail(QLatin1StringView key, const char *expected)
{
    fail(QString(key), expected);
}

// Accepts 2.0 as 2; refuses 2.5, the text "2" and anything beyond 9.0e15 either way. That bound
// lies below 2^53, where doubles still hold each integer exactly, and it keeps the final cast in
// range.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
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

QJsonObject object(const QJsonValue &value, QLatin1StringView what)
{
    if (!value.isObject()) {
        fail(what, "um objeto");
    }
    return value.toObject();
}

// An absent member arrives as an undefined value, which is not a string either, so absent, null
// and mistyped end in the same error.
QString requireString(const QJsonValue &value, QLatin1StringView key)
{
    if (!value.isString()) {
        fail(key, "um texto");
    }
    return value.toString();
}

std::optional<QString> optString(const QJsonValue &value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<QDateTime> optDateTime(const QJsonValue &value)
{
    if (!value.isString()) {
        return std::nullopt;
    }
    return dateTimeFromText(value.toString());
}

// The plain ISO format is tried only when the one with milliseconds fails. Text that neither
// accepts, the empty text included, gives none rather than an invalid QDateTime.
std::optional<QDateTime> dateTimeFromText(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(text, Qt::ISODate);
    }
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

namespace {

// Key is QString or QLatin1StringView; it selects both the lookup and the fail overload, so a
// Latin-1 key becomes a QString only when an error is raised.
template<class Key> QString requireStringAt(const QJsonObject &json, Key key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        fail(key, "um texto");
    }
    return value.toString();
}

// Zero and negative numbers pass; only a missing, non-numeric, fractional or too large value
// fails.
template<class Key> qint64 requireIntAt(const QJsonObject &json, Key key)
{
    const auto number = wholeNumber(json.value(key));
    if (!number) {
        fail(key, "um número inteiro");
    }
    return *number;
}

// Nothing is converted: 0, 1 and "true" are not booleans and give the fallback, as does null.
template<class Key> bool optBoolAt(const QJsonObject &json, Key key, bool fallback)
{
    const QJsonValue value = json.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

} // namespace

QString requireString(const QJsonObject &json, const QString &key)
{
    return requireStringAt(json, key);
}

QString requireString(const QJsonObject &json, QLatin1StringView key)
{
    return requireStringAt(json, key);
}

qint64 requireInt(const QJsonObject &json, const QString &key)
{
    return requireIntAt(json, key);
}

qint64 requireInt(const QJsonObject &json, QLatin1StringView key)
{
    return requireIntAt(json, key);
}

std::optional<QString> optString(const QJsonObject &json, const QString &key)
{
    return optString(json.value(key));
}

std::optional<QString> optString(const QJsonObject &json, QLatin1StringView key)
{
    return optString(json.value(key));
}

std::optional<qint64> optInt(const QJsonObject &json, const QString &key)
{
    return wholeNumber(json.value(key));
}

std::optional<qint64> optInt(const QJsonObject &json, QLatin1StringView key)
{
    return wholeNumber(json.value(key));
}

bool optBool(const QJsonObject &json, const QString &key, bool fallback)
{
    return optBoolAt(json, key, fallback);
}

bool optBool(const QJsonObject &json, QLatin1StringView key, bool fallback)
{
    return optBoolAt(json, key, fallback);
}

std::optional<QDateTime> optDateTime(const QJsonObject &json, const QString &key)
{
    return optDateTime(json.value(key));
}

std::optional<QDateTime> optDateTime(const QJsonObject &json, QLatin1StringView key)
{
    return optDateTime(json.value(key));
}

// An object, an array or an undefined value has no text form and gives a null QString, while JSON
// null gives the word "null".
QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // 12.0 becomes "12" here. Fractions and numbers beyond the whole range use the default
        // double format with six significant digits, so 1234567.5 becomes "1.23457e+06".
        if (const auto whole = wholeNumber(value)) {
            return QString::number(*whole);
        }
        return QString::number(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    default:
        return QString();
    }
}

// Keeps one entry per element: a nested object or array leaves an empty text, so positions still
// match the array.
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
