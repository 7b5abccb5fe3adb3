#pragma once

#include "core/errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// A one-pass reader over the UTF-8 text of a JSON document, for the large
// bodies that records read straight from the bytes, with no document tree in
// between. The caller walks the values in order: it asks what comes next,
// reads what it wants and skips the rest. The syntax is held to the JSON
// grammar throughout, skipped values included; any fault throws
// JsonParseError.
//
//     JsonCursor in(body);
//     QByteArrayView key;
//     for (JsonCursor::Members members(in); members.next(key);) {
//         if (key == "name") name = in.readString(); else in.skipValue();
//     }
//     in.finish();
class JsonCursor
{
public:
    enum class Kind
    {
        Object,
        Array,
        String,
        Number,
        True,
        False,
        Null
    };

    explicit JsonCursor(QByteArrayView text) : m_text(text) {}

    // The kind of the next value; blanks before it are passed over.
    Kind peek();
    // Where the next value starts (after peek) and the rest of the text from there.
    qsizetype offset() const { return m_pos; }
    QByteArrayView rest() const { return m_text.sliced(m_pos); }
    QByteArrayView slice(qsizetype from, qsizetype to) const { return m_text.sliced(from, to - from); }
    // Passes over `length` bytes that the caller knows to hold one whole value.
    void advance(qsizetype length) { m_pos += length; }

    QString readString();
    struct Number
    {
        double value = 0;
        // Set for a whole number no larger than 9e15 either way (2.0 counts).
        std::optional<qint64> whole;
    };
    Number readNumber();
    // true, false or null.
    void readLiteral();
    void skipValue();
    // After the top-level value only blanks may follow.
    void finish();

    [[noreturn]] void fail(const char *what) const;

    // An object's members: each next() gives a key and leaves the cursor at
    // its value, which the caller reads or skips before the next call.
    class Members
    {
    public:
        explicit Members(JsonCursor &cursor);
        bool next(QByteArrayView &key);

    private:
        JsonCursor &m_in;
        bool m_first = true;
    };

    // An array's elements: each next() leaves the cursor at one element.
    class Elements
    {
    public:
        explicit Elements(JsonCursor &cursor);
        bool next();

    private:
        JsonCursor &m_in;
        bool m_first = true;
    };

private:
    void skipBlanks();
    void expect(char c);
    void enter();
    // Past the comma before an object's or array's next entry; false (and
    // past the closing sign) at its end.
    bool nextEntry(char close, bool &first);
    // Scans a string from its opening quote; gives its raw contents and
    // whether they hold escapes.
    QByteArrayView scanString(bool &escaped);
    static QString unescape(QByteArrayView raw);
    void skipNumber();

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QByteArray m_keyScratch;
};
