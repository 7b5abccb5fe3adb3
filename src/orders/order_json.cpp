#include "orders/order_json.h"

#include <charconv>
#include <cmath>

namespace OrderJson {

namespace {

constexpr qint64 kMaxReaisDigits = 15;

[[noreturn]] void fail(const QString &key, const char *expected)
{
    throw JsonParseError(
        QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)").arg(key, QLatin1String(expected)));
}

template<class Key> bool requireBoolAt(const QJsonObject &json, Key key)
{
    const QJsonValue value = json.value(key);
    if (!value.isBool()) {
        fail(QString(key), "um booleano");
    }
    return value.toBool();
}

// Plain decimal text ("-19.92", digits on both sides of any point) through
// the standard library's exact conversion, as QString::toDouble would read
// it; none for any other text.
std::optional<double> plainDecimal(const QString &text)
{
    constexpr qsizetype kLongest = 40;
    const qsizetype size = text.size();
    if (size == 0 || size > kLongest) {
        return std::nullopt;
    }
    char ascii[kLongest];
    qsizetype i = 0;
    if (text.at(0) == QLatin1Char('-')) {
        ascii[i++] = '-';
    }
    const auto digitsFrom = [&](qsizetype from) {
        while (i < size && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') {
            ascii[i] = char(text.at(i).unicode());
            ++i;
        }
        return i > from;
    };
    if (!digitsFrom(i)) {
        return std::nullopt;
    }
    if (i < size && text.at(i) == QLatin1Char('.')) {
        ascii[i++] = '.';
        if (!digitsFrom(i)) {
            return std::nullopt;
        }
    }
    double number = 0;
    if (i != size || std::from_chars(ascii, ascii + size, number).ptr != ascii + size) {
        return std::nullopt;
    }
    return number;
}

// Plain decimal text, digit by digit, so that "0.29" is 29 centavos and not
// the 28.999... of a binary double.
std::optional<qint64> plainDecimalCents(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 reais = 0;
    qsizetype whole = 0;
    while (i < text.size() && text.at(i).isDigit()) {
        if (++whole > kMaxReaisDigits) {
            return std::nullopt;
        }
        reais = reais * 10 + text.at(i).digitValue();
        ++i;
    }
    qint64 fraction = 0; // in thousandths, for rounding
    qsizetype fractionDigits = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text.at(i).isDigit()) {
            if (fractionDigits < 3) {
                fraction = fraction * 10 + text.at(i).digitValue();
            }
            ++fractionDigits;
            ++i;
        }
    }
    if (i != text.size() || whole + fractionDigits == 0) {
        return std::nullopt;
    }
    for (qsizetype d = std::min<qsizetype>(fractionDigits, 3); d < 3; ++d) {
        fraction *= 10;
    }
    const qint64 cents = reais * 100 + (fraction + 5) / 10;
    return negative ? -cents : cents;
}

} // namespace

std::optional<qint64> centsFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (const auto plain = plainDecimalCents(trimmed)) {
        return plain;
    }
    bool ok = false;
    const double reais = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(reais) || std::fabs(reais) >= 1e13) {
        return std::nullopt;
    }
    return qint64(std::llround(reais * 100));
}

std::optional<qint64> optCents(const QJsonValue &value)
{
    return centsFromText(JsonRead::textForm(value));
}

qint64 cents(const QJsonValue &value)
{
    return optCents(value).value_or(0);
}

qint64 requireTextCents(const QJsonObject &json, const QString &key)
{
    return centsFromText(JsonRead::requireString(json, key)).value_or(0);
}

qint64 requireTextCents(const QJsonObject &json, QLatin1StringView key)
{
    return centsFromText(JsonRead::requireString(json, key)).value_or(0);
}

QJsonValue centsToNumber(qint64 cents)
{
    return QJsonValue(double(cents) / 100.0);
}

std::optional<double> optDecimal(const QJsonValue &value)
{
    if (value.isString()) {
        if (const auto plain = plainDecimal(value.toString())) {
            return plain;
        }
    }
    bool ok = false;
    const double number = JsonRead::textForm(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<QDateTime> optLocalDateTime(const QJsonValue &value)
{
    const auto parsed = JsonRead::optDateTime(value);
    return parsed ? std::optional<QDateTime>(parsed->toLocalTime()) : std::nullopt;
}

std::optional<QDateTime> optLocalDateTime(const QJsonObject &json, const QString &key)
{
    return optLocalDateTime(json.value(key));
}

std::optional<QDateTime> optLocalDateTime(const QJsonObject &json, QLatin1StringView key)
{
    return optLocalDateTime(json.value(key));
}

bool requireBool(const QJsonObject &json, const QString &key)
{
    return requireBoolAt(json, key);
}

bool requireBool(const QJsonObject &json, QLatin1StringView key)
{
    return requireBoolAt(json, key);
}

QJsonValue nullable(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue nullable(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue nullable(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue opaque(const QJsonValue &data)
{
    return data.isUndefined() ? QJsonValue(QJsonValue::Null) : data;
}

} // namespace OrderJson
