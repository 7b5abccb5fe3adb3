/*
 * Turns JSON values into centavos, decimals and local times, and back into JSON where absent
 * values become null. Money in text form is first read digit by digit in integers; text which that
 * reading turns down, such as an exponent, goes through a double instead. Readers that may need a
 * second attempt mark the cursor first and rewind it, because a read consumes the value.
 */
#include "orders/order_json.h"

#include <charconv>
#include <cmath>

namespace OrderJson {

namespace {

// Fifteen digits of reais times 100 stay near 1e17, well inside 64 bits, so the sums in
// decimalCents cannot overflow.
constexpr qint64 kMaxReaisDigits = 15;

// Plain decimal text ("-19.92", digits on both sides of any point) through
// the standard library's exact conversion, as QString::toDouble would read
// it; none for any other text.
std::optional<double> plainDecimal(const QString &text)
{
    // Bounds the stack buffer below; longer text is left to the caller's general conversion.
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
    // Copies a run of digits and tells whether there was at least one, which is how "-", ".5" and
    // "5." are turned down.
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
    // Both tests demand that the whole text was used: "12a" stops the scan at 2 of 3 characters
    // and gives none.
    if (i != size || std::from_chars(ascii, ascii + size, number).ptr != ascii + size) {
        return std::nullopt;
    }
    return number;
}

// Plain decimal text, digit by digit, so that "0.29" is 29 centavos and not
// the 28.999... of a binary double. `digit(i)` is the digit at i (-1 for
// none), `symbol(i)` the character at i.
template<class Digit, class Symbol>
std::optional<qint64> decimalCents(qsizetype size, Digit digit, Symbol symbol)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < size && (symbol(i) == u'-' || symbol(i) == u'+')) {
        negative = symbol(i) == u'-';
        ++i;
    }
    qint64 reais = 0;
    qsizetype whole = 0;
    while (i < size && digit(i) >= 0) {
        // Leading zeros count towards the limit too, so a long zero-padded text is refused here
        // and left to the double conversion in centsFromText.
        if (++whole > kMaxReaisDigits) {
            return std::nullopt;
        }
        reais = reais * 10 + digit(i);
        ++i;
    }
    qint64 fraction = 0; // in thousandths, for rounding
    qsizetype fractionDigits = 0;
    if (i < size && symbol(i) == u'.') {
        ++i;
        while (i < size && digit(i) >= 0) {
            // Digits past the third are checked but not kept, as the third alone decides the
            // rounding.
            if (fractionDigits < 3) {
                fraction = fraction * 10 + digit(i);
            }
            ++fractionDigits;
            ++i;
        }
    }
    // Rejects leftover characters and text with no digit at all, such as "" or "-"; unlike
    // plainDecimal, "5." and ".5" pass.
    if (i != size || whole + fractionDigits == 0) {
        return std::nullopt;
    }
    // Pads to thousandths: "12.5" has fraction 5, which becomes 500.
    for (qsizetype d = std::min<qsizetype>(fractionDigits, 3); d < 3; ++d) {
        fraction *= 10;
    }
    // Adding 5 thousandths rounds to the nearest centavo: "12.345" gives 1200 + 350 / 10 = 1235.
    // The sign is applied afterwards, so "-0.005" becomes -1, away from zero.
    const qint64 cents = reais * 100 + (fraction + 5) / 10;
    return negative ? -cents : cents;
}

// Accepts any Unicode decimal digit, where asciiDecimalCents takes only 0 to 9.
std::optional<qint64> plainDecimalCents(const QString &text)
{
    return decimalCents(
        text.size(), [&](qsizetype i) { return text.at(i).isDigit() ? text.at(i).digitValue() : -1; },
        [&](qsizetype i) { return text.at(i).unicode(); });
}

// The same reading of plain ASCII text (digits 0 to 9 only); none for any
// other text, which the full rules then read.
std::optional<qint64> asciiDecimalCents(QByteArrayView text)
{
    return decimalCents(
        text.size(), [&](qsizetype i) { return text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1; },
        [&](qsizetype i) { return char16_t(static_cast<unsigned char>(text[i])); });
}

// A text value as centavos, by the ASCII reading when the text is plain.
std::optional<qint64> textCents(JsonCursor &in)
{
    bool plain = false;
    const QByteArrayView raw = in.readPlainString(plain);
    if (plain) {
        if (const auto cents = asciiDecimalCents(raw)) {
            return cents;
        }
        // Plain text can still have outer spaces or an exponent, which the full rules handle.
        return centsFromText(QString::fromLatin1(raw));
    }
    // The string was not plain, so its content is still unread; both callers rewind to their mark
    // and read it in full.
    return std::nullopt;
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

std::optional<qint64> optCents(JsonCursor &in)
{
    constexpr qint64 kLargestPlainReais = 999999999999999; // kMaxReaisDigits digits
    const JsonCursor::Mark start = in.mark();
    switch (in.peek()) {
    case JsonCursor::Kind::String:
        if (const auto cents = textCents(in)) {
            return cents;
        }
        break;
    case JsonCursor::Kind::Number: {
        // A whole number's text form is its digits.
        const JsonCursor::Number number = in.readNumber();
        if (number.whole) {
            // Whole reais need no text: 12 becomes 1200. The bound is tested before multiplying so
            // that the product cannot overflow.
            return std::abs(*number.whole) <= kLargestPlainReais ? std::optional<qint64>(*number.whole * 100)
                                                                 : std::nullopt;
        }
        return centsFromText(QString::number(number.value));
    }
    default:
        break;
    }
    // textCents has already moved the cursor past the string, so the general reading must start
    // again from the mark.
    in.rewind(start);
    return centsFromText(JsonRecord::textForm(in));
}

qint64 cents(JsonCursor &in)
{
    return optCents(in).value_or(0);
}

qint64 requireTextCents(JsonCursor &in, QByteArrayView key)
{
    // Another kind of value is refused as an error, whereas a text that is no number merely counts
    // as 0.
    if (in.peek() != JsonCursor::Kind::String) {
        JsonRecord::fail(key, "um texto");
    }
    const JsonCursor::Mark start = in.mark();
    if (const auto cents = textCents(in)) {
        return *cents;
    }
    in.rewind(start);
    return centsFromText(in.readString()).value_or(0);
}

QJsonValue centsToNumber(qint64 cents)
{
    return QJsonValue(double(cents) / 100.0);
}

std::optional<double> optDecimal(JsonCursor &in)
{
    const bool text = in.peek() == JsonCursor::Kind::String;
    const QString form = JsonRecord::textForm(in);
    if (text) {
        if (const auto plain = plainDecimal(form)) {
            return plain;
        }
    }
    bool ok = false;
    const double number = form.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<QDateTime> optLocalDateTime(JsonCursor &in)
{
    const auto parsed = JsonRecord::optDateTime(in);
    return parsed ? std::optional<QDateTime>(parsed->toLocalTime()) : std::nullopt;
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
    // Undefined is what a lookup of an absent key yields, and it cannot stand as a value in JSON.
    return data.isUndefined() ? QJsonValue(QJsonValue::Null) : data;
}

} // namespace OrderJson
