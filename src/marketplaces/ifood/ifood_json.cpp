/*
 * Holds the readers from which the iFood records are built. Malformed texts, dates and lists throw
 * a JsonParseError that names the key, while unreadable amounts become 0 or no value.
 */
#include "marketplaces/ifood/ifood_json.h"

#include <cmath>

namespace IfoodJson {

namespace {

// Being noreturn, it lets the callers use a checked value straight after the check.
[[noreturn]] void fail(const QString &key, const char *expected)
{
    throw JsonParseError(
        QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)").arg(key, QLatin1String(expected)));
}

// Spaces around the number are ignored: " 1500 " gives 1500, while "12.5" and an empty text give
// no value.
std::optional<qint64> wholeFromText(const QJsonValue &value)
{
    bool ok = false;
    const qint64 number = JsonRead::textForm(value).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

void checkOptionalString(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isUndefined() && !value.isNull() && !value.isString()) {
        fail(key, "um texto");
    }
}

QDateTime requireDateTime(const QJsonObject &json, const QString &key)
{
    JsonRead::requireString(json, key);
    const auto parsed = JsonRead::optDateTime(json, key);
    if (!parsed) {
        fail(key, "uma data ISO-8601");
    }
    return parsed->toLocalTime();
}

qint64 amountCents(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key).toObject().value(QStringLiteral("value"));
    // The value is already in cents, so rounding only removes a stray fraction: 1990.4 becomes
    // 1990.
    if (value.isDouble()) {
        return std::llround(value.toDouble());
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    // The limit keeps the number within the range where a double holds whole numbers exactly, and
    // well inside what llround can return. Texts such as "nan" or "inf" parse as doubles, hence
    // the finite check.
    return ok && std::isfinite(number) && std::fabs(number) < 9e15 ? std::llround(number) : 0;
}

std::optional<qint64> optWholeCents(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key).toObject().value(QStringLiteral("value"));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    // Stricter than amountCents: "15.5" gives no value here, where amountCents would round it to
    // 16.
    return wholeFromText(value);
}

QJsonArray optArray(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) {
        return {};
    }
    if (!value.isArray()) {
        fail(key, "uma lista");
    }
    return value.toArray();
}

QList<qint64> intList(const QJsonObject &json, const QString &key)
{
    QList<qint64> out;
    for (const QJsonValue &element : optArray(json, key)) {
        const auto number = wholeFromText(element);
        // One bad element fails the whole list, so a caller does not get a shortened one.
        if (!number) {
            fail(key, "uma lista de números inteiros");
        }
        out.append(*number);
    }
    return out;
}

QStringList textList(const QJsonObject &json, const QString &key)
{
    QStringList out;
    for (const QJsonValue &element : optArray(json, key)) {
        if (!element.isString()) {
            fail(key, "uma lista de textos");
        }
        out.append(element.toString());
    }
    return out;
}

} // namespace IfoodJson
