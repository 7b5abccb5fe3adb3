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
// JsonSyntaxError.
//
//     JsonCursor in(body);
//     QByteArrayView key;
//     for (JsonCursor::Members members(in); members.next(key);) {
//         if (key == "name") name = in.readString(); else in.skipValue();
//     }
//     in.finish();
struct JsonCursorLimits
{
    // Deeper documents fail rather than use up the stack.
    int maxDepth = 512;
    // Numbers beyond a double's range (1e400, 1e-400) fail rather than read
    // as infinity or zero.
    bool refuseOutOfRange = false;
};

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

    using Limits = JsonCursorLimits;
    // What QJsonDocument refuses besides the grammar, for readers that must
    // take exactly the documents it takes.
    static constexpr Limits kQtLimits{1024, true};

    explicit JsonCursor(QByteArrayView text, Limits limits = Limits()) : m_text(text), m_limits(limits) {}

    // The kind of the next value; blanks before it are passed over.
    Kind peek();
    // Where the next value starts (after peek) and the rest of the text from there.
    qsizetype offset() const { return m_pos; }
    QByteArrayView rest() const { return m_text.sliced(m_pos); }
    QByteArrayView slice(qsizetype from, qsizetype to) const { return m_text.sliced(from, to - from); }
    // Passes over `length` bytes that the caller knows to hold one whole value.
    void advance(qsizetype length) { m_pos += length; }
    // A place to come back to, e.g. to skip a value whose reading was given up
    // half-way.
    struct Mark
    {
        qsizetype pos = 0;
        int depth = 0;
    };
    Mark mark() const { return {m_pos, m_depth}; }
    void rewind(Mark mark)
    {
        m_pos = mark.pos;
        m_depth = mark.depth;
    }

    QString readString();
    // A text's bytes as they stand in the document, not decoded; `plain`
    // tells whether they are the text itself (ASCII without escapes).
    QByteArrayView readPlainString(bool &plain);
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
    void skipBlanks()
    {
        if (m_pos < m_text.size() && static_cast<unsigned char>(m_text[m_pos]) > ' ') {
            return;
        }
        skipBlanksSlow();
    }
    void skipBlanksSlow();
    void expect(char c);
    void enter();
    // Past the comma before an object's or array's next entry; false (and
    // past the closing sign) at its end.
    bool nextEntry(char close, bool &first);
    // Scans a string from its opening quote; gives its raw contents, whether
    // they hold escapes and, when asked, whether they hold bytes beyond ASCII.
    QByteArrayView scanString(bool &escaped, bool *nonAscii = nullptr);
    static QString unescape(QByteArrayView raw);
    void skipNumber();

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    Limits m_limits;
    QByteArray m_keyScratch;
};
