/*
 * Reads record fields straight from a JsonCursor, following the rules JsonRead applies to a parsed
 * tree. Optional readers consume the value even when its type is wrong, so the caller's member
 * loop can go on; required ones throw JsonParseError. Members can also hold faults back under a
 * rank, and its finish then throws the one with the lowest rank, whatever order the document's
 * keys came in. Dates take a fast path for two common UTC forms, and value hands a slice of the
 * text to QJsonDocument when a tree is wanted.
 */
#include "core/json_record.h"

#include "core/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace JsonRecord {

using Kind = JsonCursor::Kind;

void fail(QByteArrayView key, const char *expected)
{
    throw JsonParseError(QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)")
                             .arg(QString::fromUtf8(key), QString::fromUtf8(expected)));
}

namespace {

// Runs inside the constructor's initializer list, before the member iterator opens the object. A
// value of another type thus gives a JsonParseError naming the field, not a syntax error about a
// missing brace.
JsonCursor &objectAt(JsonCursor &in, QByteArrayView what)
{
    if (in.peek() != Kind::Object) {
        fail(what, "um objeto");
    }
    return in;
}

} // namespace

Members::Members(JsonCursor &cursor, QByteArrayView what) : m_in(cursor), m_members(objectAt(cursor, what)) {}

// Meant for after the member loop, when it is known whether the key was seen. The fault is stored,
// not thrown, so other missing keys can still be recorded.
void Members::require(bool seen, int rank, QByteArrayView key, const char *expected)
{
    if (!seen) {
        // Throwing and catching at once lets fail compose the text, so a stored fault reads the
        // same as one thrown directly.
        try {
            fail(key, expected);
        } catch (const JsonParseError &fault) {
            keep(rank, fault.text());
        }
    }
}

void Members::finish() const
{
    if (m_faults.isEmpty()) {
        return;
    }
    // The lowest rank wins: with faults stored under 2 and then 0, the one under 0 is thrown.
    const auto first = std::min_element(m_faults.cbegin(), m_faults.cend(),
                                        [](const auto &a, const auto &b) { return a.first < b.first; });
    throw JsonParseError(first->second);
}

// Does nothing when the rank holds no fault.
void Members::forget(int rank)
{
    m_faults.removeIf([rank](const auto &fault) { return fault.first == rank; });
}

// Clearing the rank first leaves at most one fault per rank, the latest, so finish never has to
// choose between equals.
void Members::keep(int rank, const QString &text)
{
    forget(rank);
    m_faults.append({rank, text});
}

std::optional<QString> optString(JsonCursor &in)
{
    if (in.peek() != Kind::String) {
        in.skipValue();
        return std::nullopt;
    }
    return in.readString();
}

// On a wrong type the cursor still stands at the value, which a caller that catches the error can
// skip.
QString requireString(JsonCursor &in, QByteArrayView key)
{
    if (in.peek() != Kind::String) {
        fail(key, "um texto");
    }
    return in.readString();
}

// A number that is not whole, such as 2.5, is consumed and gives none.
std::optional<qint64> optInt(JsonCursor &in)
{
    if (in.peek() != Kind::Number) {
        in.skipValue();
        return std::nullopt;
    }
    return in.readNumber().whole;
}

qint64 requireInt(JsonCursor &in, QByteArrayView key)
{
    if (in.peek() != Kind::Number) {
        fail(key, "um número inteiro");
    }
    const auto whole = in.readNumber().whole;
    // Here the number is already consumed, unlike the failure above, which leaves the cursor
    // before the value. A caller that recovers from both needs a mark to return to.
    if (!whole) {
        fail(key, "um número inteiro");
    }
    return *whole;
}

std::optional<bool> optBool(JsonCursor &in)
{
    const Kind kind = in.peek();
    // Consumes the value whatever its kind; for true and false the kind from peek already holds
    // the answer.
    in.skipValue();
    if (kind == Kind::True || kind == Kind::False) {
        return kind == Kind::True;
    }
    return std::nullopt;
}

bool requireBool(JsonCursor &in, QByteArrayView key)
{
    const Kind kind = in.peek();
    if (kind != Kind::True && kind != Kind::False) {
        fail(key, "um booleano");
    }
    in.readLiteral();
    return kind == Kind::True;
}

namespace {

// "2026-03-05T12:00:00Z" and "2026-03-05T12:00:00.000Z", as QDateTime reads
// them; none for any other text, which QDateTime then reads itself.
std::optional<QDateTime> commonUtcForm(QByteArrayView text)
{
    // The two lengths fix where each field lies and keep the fixed indexes below within the text.
    if ((text.size() != 20 && text.size() != 24) || text.back() != 'Z') {
        return std::nullopt;
    }
    bool ok = true;
    // Clears ok on a non-digit and carries on; the resulting number is meaningless but is
    // discarded once ok is tested. For "03" the value goes 0, then 3.
    const auto number = [&](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype i = from; i < from + digits; ++i) {
            ok = ok && text[i] >= '0' && text[i] <= '9';
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const int ms = text.size() == 24 ? number(20, 3) : 0;
    const QTime time(number(11, 2), number(14, 2), number(17, 2), ms);
    ok = ok && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' && text[16] == ':' &&
         (text.size() == 20 || text[19] == '.');
    // Well-placed digits can still be no real moment, such as month 13 or hour 24; those also go
    // to QDateTime's own parser.
    if (!ok || !date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

// The next value must be a string, otherwise the cursor throws a syntax error. Text that is no
// date gives none, with the string consumed.
std::optional<QDateTime> dateTime(JsonCursor &in)
{
    const JsonCursor::Mark start = in.mark();
    bool plain = false;
    const QByteArrayView raw = in.readPlainString(plain);
    if (plain) {
        if (auto common = commonUtcForm(raw)) {
            return common;
        }
        return JsonRead::dateTimeFromText(QString::fromLatin1(raw));
    }
    // The raw bytes hold escapes or non-ASCII characters, so the string is read a second time,
    // decoded.
    in.rewind(start);
    return JsonRead::dateTimeFromText(in.readString());
}

std::optional<QDateTime> optDateTime(JsonCursor &in)
{
    if (in.peek() != Kind::String) {
        in.skipValue();
        return std::nullopt;
    }
    return dateTime(in);
}

// Gives the same texts as JsonRead::textForm: whole numbers without a fraction, and a null QString
// for an object or array, which is skipped.
QString textForm(JsonCursor &in)
{
    switch (in.peek()) {
    case Kind::String:
        return in.readString();
    case Kind::Number: {
        const JsonCursor::Number number = in.readNumber();
        return number.whole ? QString::number(*number.whole) : QString::number(number.value);
    }
    case Kind::True:
        in.readLiteral();
        return QStringLiteral("true");
    case Kind::False:
        in.readLiteral();
        return QStringLiteral("false");
    case Kind::Null:
        in.readLiteral();
        return QStringLiteral("null");
    default:
        in.skipValue();
        return QString();
    }
}

QJsonValue value(JsonCursor &in)
{
    const Kind kind = in.peek();
    // Taken after peek has passed the blanks, so the slice runs from the value's first byte to its
    // last. skipValue finds the end and checks the syntax on the way.
    const qsizetype start = in.offset();
    in.skipValue();
    const QByteArray text = in.slice(start, in.offset()).toByteArray();
    if (kind == Kind::Object) {
        return QJsonDocument::fromJson(text).object();
    }
    if (kind == Kind::Array) {
        return QJsonDocument::fromJson(text).array();
    }
    // A document is an object or a list: a lone value is read as a list's element.
    return QJsonDocument::fromJson('[' + text + ']').array().at(0);
}

// Parses the object into a tree of its own, so the result does not depend on the document's bytes.
std::optional<QJsonObject> optObject(JsonCursor &in)
{
    if (in.peek() != Kind::Object) {
        in.skipValue();
        return std::nullopt;
    }
    return value(in).toObject();
}

// Without blanks or line breaks. Members come out in QJsonObject's key order, not in that of the
// text they were read from.
QByteArray textOf(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

} // namespace JsonRecord
