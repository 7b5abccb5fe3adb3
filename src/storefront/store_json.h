/*
 * Inline helpers that turn JSON members into typed C++ values and optionals back into JSON. The
 * versions returning an optional do the checking, and the overloads taking a fallback only unwrap
 * that result, so both fail on the same input. Failures raised here go through fail, which throws
 * JsonParseError with the key's name. For arrays of records, list gives the array and element then
 * checks each entry.
 */
#pragma once

#include "core/errors.h"
#include "core/json_reader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <optional>

// Readers shared by the store records: absent or null gives the default or
// none, a value of the wrong type fails the whole document.
namespace StoreJson {

// The two-argument arg fills both places in one pass, so a key that itself contains "%2" is not
// expanded again.
[[noreturn]] inline void fail(const QString &key, const char *expected)
{
    throw JsonParseError(
        QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)").arg(key, QLatin1String(expected)));
}

inline bool missing(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

inline std::optional<QString> text(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (missing(value))
        return std::nullopt;
    if (!value.isString())
        fail(key, "um texto");
    return value.toString();
}

inline QString text(const QJsonObject &json, const QString &key, const QString &fallback)
{
    return text(json, key).value_or(fallback);
}

// Absent and null fail here too, since neither is a string; an empty text passes.
inline QString requireText(const QJsonObject &json, const QString &key)
{
    if (!json.value(key).isString())
        fail(key, "um texto");
    return json.value(key).toString();
}

inline std::optional<qint64> integer(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (missing(value))
        return std::nullopt;
    const double number = value.toDouble();
    if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
        fail(key, "um número inteiro");
    return qint64(number);
}

inline qint64 integer(const QJsonObject &json, const QString &key, qint64 fallback)
{
    return integer(json, key).value_or(fallback);
}

// A JSON number or a text holding a decimal number.
inline std::optional<double> number(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (missing(value))
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    // A boolean, list or object leaves ok false and so fails. " 12.5 " reads as 12.5, but "12,5"
    // and an empty text fail. The isFinite test below is still needed because "inf" and "nan"
    // parse successfully.
    const double parsed = value.isString() ? value.toString().trimmed().toDouble(&ok) : 0;
    if (!ok || !std::isfinite(parsed))
        fail(key, "um número");
    return parsed;
}

// A boolean or null.
inline bool boolean(const QJsonObject &json, const QString &key, bool fallback)
{
    const QJsonValue value = json.value(key);
    if (missing(value))
        return fallback;
    if (!value.isBool())
        fail(key, "verdadeiro ou falso");
    return value.toBool();
}

// True only for a JSON true.
inline bool strictTrue(const QJsonObject &json, const QString &key)
{
    // Unlike the other readers this one does not fail on a wrong type: absent, null, 1 and "true"
    // all read as false.
    const QJsonValue value = json.value(key);
    return value.isBool() && value.toBool();
}

inline QJsonObject requireObject(const QJsonObject &json, const QString &key)
{
    if (!json.value(key).isObject())
        fail(key, "um objeto");
    return json.value(key).toObject();
}

inline QJsonArray list(const QJsonObject &json, const QString &key, bool required)
{
    const QJsonValue value = json.value(key);
    // Absent and null give an empty list only when the list is optional; a present value that is
    // not an array fails either way.
    if (!required && missing(value))
        return {};
    if (!value.isArray())
        fail(key, "uma lista");
    return value.toArray();
}

// An entry of a list has no key of its own, so key is the list's name and serves only the error
// message.
inline QJsonObject element(const QJsonValue &value, const QString &key)
{
    if (!value.isObject())
        fail(key, "um objeto");
    return value.toObject();
}

inline std::optional<QDateTime> dateTime(const QJsonObject &json, const QString &key)
{
    return JsonRead::optDateTime(json, key);
}

// None becomes an explicit null, so the key stays in the object that is sent.
inline QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue orNull(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue orNull(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace StoreJson
