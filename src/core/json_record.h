#pragma once

#include "core/errors.h"
#include "core/json_cursor.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstring>
#include <optional>
#include <utility>

// The rules of JsonRead (strict about required keys and their types, lenient
// about optional values) for records read in one pass straight from a
// document's bytes with a JsonCursor. A record's reader takes its members in
// the order they come, and still fails the way one that looks its keys up
// in a fixed order would: on a broken key it passes over the value, goes on
// and, once the object is read, throws the failure of the first key in its
// own order. Duplicate keys count once, the last one, as in QJsonDocument.
namespace JsonRecord {

// Whether a member's key is `name`; unlike QByteArrayView's comparison, which
// calls out, this one the compiler writes in place.
template<qsizetype N> bool isKey(QByteArrayView key, const char (&name)[N])
{
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

[[noreturn]] void fail(QByteArrayView key, const char *expected);

class Members
{
public:
    // Fails for `what` when the value is not an object.
    Members(JsonCursor &cursor, QByteArrayView what);

    bool next(QByteArrayView &key) { return m_members.next(key); }

    // Reads the current member with `read`. A failure of the record's rules
    // in it (JsonParseError) is kept under `rank`, the place of its key in
    // the record's order, and the value is passed over; a later member of the
    // same key replaces it. A syntax error ends the reading at once.
    template<class Read> void check(int rank, Read read)
    {
        const JsonCursor::Mark start = m_in.mark();
        try {
            read();
            if (!m_faults.isEmpty()) {
                forget(rank);
            }
        } catch (const JsonSyntaxError &) {
            throw;
        } catch (const JsonParseError &fault) {
            m_in.rewind(start);
            m_in.skipValue();
            keep(rank, fault.text());
        }
    }
    // A required key that never came.
    void require(bool seen, int rank, QByteArrayView key, const char *expected);
    // Throws the kept failure of the lowest rank, if any.
    void finish() const;

private:
    void forget(int rank);
    void keep(int rank, const QString &text);

    JsonCursor &m_in;
    JsonCursor::Members m_members;
    QList<std::pair<int, QString>> m_faults;
};

// A text; none for any other value.
std::optional<QString> optString(JsonCursor &in);
QString requireString(JsonCursor &in, QByteArrayView key);
// A whole number no larger than 9e15 either way; none for any other value.
std::optional<qint64> optInt(JsonCursor &in);
qint64 requireInt(JsonCursor &in, QByteArrayView key);
// true or false; none for any other value.
std::optional<bool> optBool(JsonCursor &in);
bool requireBool(JsonCursor &in, QByteArrayView key);
// ISO-8601 text; none for any other value or text.
std::optional<QDateTime> optDateTime(JsonCursor &in);
// The same for a value known to be a text.
std::optional<QDateTime> dateTime(JsonCursor &in);
// The value's text form, as JsonRead::textForm gives it; an empty text for
// an object or a list.
QString textForm(JsonCursor &in);
// The value as QJsonDocument reads it, for values kept whole.
QJsonValue value(JsonCursor &in);
// An object as QJsonDocument reads it; none for any other value.
std::optional<QJsonObject> optObject(JsonCursor &in);

// A list of records, each read by `read` from the cursor; empty for null, a
// failure for key when not a list or when an element is not an object.
template<class T, class Read> QList<T> list(JsonCursor &in, QByteArrayView key, Read read)
{
    QList<T> out;
    switch (in.peek()) {
    case JsonCursor::Kind::Null:
        in.readLiteral();
        return out;
    case JsonCursor::Kind::Array:
        break;
    default:
        fail(key, "uma lista");
    }
    for (JsonCursor::Elements elements(in); elements.next();) {
        if (in.peek() != JsonCursor::Kind::Object) {
            fail(key, "um objeto");
        }
        out.append(read(in));
    }
    return out;
}

// A record from a whole document holding just that object, as QJsonDocument
// would take it.
template<class Read> auto readWhole(QByteArrayView text, Read read)
{
    JsonCursor in(text, JsonCursor::kQtLimits);
    auto record = read(in);
    in.finish();
    return record;
}

QByteArray textOf(const QJsonObject &json);

} // namespace JsonRecord
