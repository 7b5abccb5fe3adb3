/*
 * Walks JSON text from front to back with one position, m_pos, that moves past each token as it is
 * read or skipped. A caller peeks at the kind of the next value, then reads or skips it; Members
 * and Elements drive objects and arrays, and nextEntry handles the commas and closing signs for
 * both. Strings are checked by scanString first and decoded afterwards, so unescape can index
 * without bounds checks. Nesting is counted in m_depth, raised on opening and lowered on closing.
 * A fault leaves through fail, which throws with the current byte position.
 */
#include "core/json_cursor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Below 2^53 (about 9.007e15), so a whole number up to this size is held exactly by a double and
// converts to qint64 without loss.
constexpr double kLargestWhole = 9.0e15;
// Numbers of up to this many characters and no exponent are within a
// double's range.
constexpr qsizetype kLongestInRange = 300;

// The bytes that stand for themselves in a text: printable ASCII but the
// quote and the backslash.
constexpr auto kPlainInText = [] {
    // Indexed by the byte as unsigned. Control characters, the quote, the backslash and bytes from
    // 0x80 stay false, which stops the fast run in scanString so they get their own handling.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[c] = c != '"' && c != '\\';
    }
    return plain;
}();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for anything but a hex digit; scanString refuses an escape on that sign, so unescape
// can add the result unchecked.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

// The position is a byte offset from zero, not a character count, so m_pos must stand at the fault
// before this is called.
void JsonCursor::fail(const char *what) const
{
    throw JsonSyntaxError(
        QStringLiteral("JSON inválido na posição %1: %2").arg(m_pos).arg(QString::fromUtf8(what)));
}

// Only the four blanks of the JSON grammar are passed over. Another control character stops the
// loop and is refused by whatever reads next.
void JsonCursor::skipBlanksSlow()
{
    const char *data = m_text.data();
    const qsizetype size = m_text.size();
    while (m_pos < size) {
        const char c = data[m_pos];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            return;
        }
        ++m_pos;
    }
}

void JsonCursor::expect(char c)
{
    skipBlanks();
    if (m_pos >= m_text.size() || m_text[m_pos] != c) {
        fail(c == ':' ? "esperado \":\"" : "sinal inesperado");
    }
    ++m_pos;
}

// Pairs with the decrement in nextEntry. With maxDepth 512 the 512th open level is accepted and
// the 513th fails, which also bounds the recursion of skipValue.
void JsonCursor::enter()
{
    if (++m_depth > m_limits.maxDepth) {
        fail("aninhamento profundo demais");
    }
}

// Judges by the first byte alone and consumes nothing but blanks: "tru" counts as True here and is
// refused later by readLiteral.
JsonCursor::Kind JsonCursor::peek()
{
    skipBlanks();
    if (m_pos >= m_text.size()) {
        fail("fim inesperado");
    }
    switch (m_text[m_pos]) {
    case '{':
        return Kind::Object;
    case '[':
        return Kind::Array;
    case '"':
        return Kind::String;
    case 't':
        return Kind::True;
    case 'f':
        return Kind::False;
    case 'n':
        return Kind::Null;
    default:
        if (m_text[m_pos] == '-' || isDigit(m_text[m_pos])) {
            return Kind::Number;
        }
        fail("valor inesperado");
    }
}

// Checks the string completely but decodes nothing. The returned view excludes the quotes and
// points into the document, so it lives only as long as that text; m_pos ends after the closing
// quote.
QByteArrayView JsonCursor::scanString(bool &escaped, bool *nonAscii)
{
    skipBlanks();
    if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
        fail("esperado um texto");
    }
    const char *data = m_text.data();
    const qsizetype size = m_text.size();
    const qsizetype start = ++m_pos;
    // A local index: the compiler must otherwise store m_pos at every byte,
    // as the bytes read might alias it. It goes back to m_pos before a fault,
    // whose text names the position.
    qsizetype pos = m_pos;
    const auto failAt = [&](const char *what) {
        m_pos = pos;
        fail(what);
    };
    bool wide = false;
    escaped = false;
    for (;;) {
        while (pos < size && kPlainInText[static_cast<unsigned char>(data[pos])]) {
            ++pos;
        }
        if (pos >= size) {
            failAt("texto sem fim");
        }
        const auto c = static_cast<unsigned char>(data[pos]);
        if (c == '"') {
            break;
        }
        if (c < 0x20) {
            failAt("caractere de controle num texto");
        }
        // Steps over a multi-byte character one byte at a time; its validity is checked once for
        // the whole string after the loop.
        if (c >= 0x80) {
            wide = true;
        } else { // a backslash
            escaped = true;
            // The byte after the backslash is consumed here, so an escaped quote does not end the
            // string.
            if (++pos >= size) {
                failAt("texto sem fim");
            }
            switch (data[pos]) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                break;
            case 'u':
                for (int i = 1; i <= 4; ++i) {
                    if (pos + i >= size || hexValue(data[pos + i]) < 0) {
                        failAt("escape \\u inválido");
                    }
                }
                pos += 4;
                break;
            default:
                failAt("escape inválido");
            }
        }
        ++pos;
    }
    m_pos = pos;
    const QByteArrayView raw = m_text.sliced(start, m_pos - start);
    ++m_pos;
    // Pure ASCII needs no check. A fault found here is reported at the position after the closing
    // quote.
    if (wide && !raw.isValidUtf8()) {
        fail("UTF-8 inválido");
    }
    if (nonAscii) {
        *nonAscii = wide;
    }
    return raw;
}

QString JsonCursor::unescape(QByteArrayView raw)
{
    QString out;
    // Enough for the whole result: neither UTF-8 text nor an escape decodes to more UTF-16 units
    // than it has bytes.
    out.reserve(raw.size());
    qsizetype from = 0;
    qsizetype i = 0;
    while (i < raw.size()) {
        if (raw[i] != '\\') {
            ++i;
            continue;
        }
        out.append(QString::fromUtf8(raw.sliced(from, i - from)));
        const char kind = raw[i + 1];
        switch (kind) {
        case 'b':
            out.append(QLatin1Char('\b'));
            break;
        case 'f':
            out.append(QLatin1Char('\f'));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'u': {
            char16_t unit = 0;
            for (int d = 2; d < 6; ++d) {
                unit = char16_t(unit * 16 + hexValue(raw[i + d]));
            }
            out.append(QChar(unit)); // surrogate pairs come as two escapes
            i += 4;
            break;
        }
        default: // '"', '\\' and '/' stand for themselves
            out.append(QLatin1Char(kind));
        }
        i += 2;
        from = i;
    }
    out.append(QString::fromUtf8(raw.sliced(from)));
    return out;
}

QString JsonCursor::readString()
{
    bool escaped = false;
    bool wide = false;
    const QByteArrayView raw = scanString(escaped, &wide);
    if (escaped) {
        return unescape(raw);
    }
    return wide ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

// When plain comes back false the view still holds escapes or raw UTF-8. The cursor is already
// past the string, so a caller wanting the decoded text takes a mark first and rewinds to it.
QByteArrayView JsonCursor::readPlainString(bool &plain)
{
    bool escaped = false;
    bool wide = false;
    const QByteArrayView raw = scanString(escaped, &wide);
    plain = !escaped && !wide;
    return raw;
}

// Must start on a minus or a digit, as peek guarantees, since the first byte is read without a
// bounds check.
void JsonCursor::skipNumber()
{
    const char *data = m_text.data();
    const qsizetype size = m_text.size();
    const qsizetype start = m_pos;
    // At least one digit is required, which refuses "-", "1." and "1e".
    auto digits = [&] {
        const qsizetype from = m_pos;
        while (m_pos < size && isDigit(data[m_pos])) {
            ++m_pos;
        }
        if (m_pos == from) {
            fail("número inválido");
        }
    };
    if (data[m_pos] == '-') {
        ++m_pos;
    }
    // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is refused by
    // whatever expects a comma or an end.
    if (m_pos < size && data[m_pos] == '0') {
        ++m_pos;
    } else {
        digits();
    }
    if (m_pos < size && data[m_pos] == '.') {
        ++m_pos;
        digits();
    }
    bool exponent = false;
    if (m_pos < size && (data[m_pos] == 'e' || data[m_pos] == 'E')) {
        exponent = true;
        ++m_pos;
        if (m_pos < size && (data[m_pos] == '+' || data[m_pos] == '-')) {
            ++m_pos;
        }
        digits();
    }
    // Only an exponent or some 300 digits reach past a double's range.
    if (m_limits.refuseOutOfRange && (exponent || m_pos - start > kLongestInRange)) {
        // Parsed only to learn whether it fits; the value is dropped. Both 1e400 and 1e-400 report
        // out of range.
        double value = 0;
        if (std::from_chars(data + start, data + m_pos, value).ec == std::errc::result_out_of_range) {
            fail("número fora do intervalo");
        }
    }
}

JsonCursor::Number JsonCursor::readNumber()
{
    if (peek() != Kind::Number) {
        fail("esperado um número");
    }
    // Taken after peek, so it is the number's first byte; skipNumber then checks the grammar and
    // finds the end before anything is converted.
    const qsizetype start = m_pos;
    skipNumber();
    const char *first = m_text.data() + start;
    const char *last = m_text.data() + m_pos;
    Number number;
    // Plain integers of up to 16 digits are the common case: no conversion
    // through double.
    const bool negative = *first == '-';
    const char *digits = negative ? first + 1 : first;
    // Sixteen digits cannot overflow a qint64, but they can exceed kLargestWhole: 9999999999999999
    // gets a value and no whole.
    if (last - digits <= 16 && std::all_of(digits, last, isDigit)) {
        qint64 value = 0;
        for (const char *p = digits; p != last; ++p) {
            value = value * 10 + (*p - '0');
        }
        if (negative) {
            value = -value;
        }
        number.value = double(value);
        if (std::fabs(number.value) <= kLargestWhole) {
            number.whole = value;
        }
        return number;
    }
    const auto parsed = std::from_chars(first, last, number.value);
    // from_chars leaves the value untouched in this case, so strtod supplies infinity for 1e400
    // and zero for 1e-400. It needs a terminated string, hence the copy.
    if (parsed.ec == std::errc::result_out_of_range) {
        number.value = std::strtod(QByteArray(first, last - first).constData(), nullptr);
    }
    // Lets 2.0 and 1e3 count as whole 2 and 1000, while 1.5 has none. The range test comes before
    // the cast, which would be undefined for a larger double.
    if (std::isfinite(number.value) && std::trunc(number.value) == number.value &&
        std::fabs(number.value) <= kLargestWhole) {
        number.whole = qint64(number.value);
    }
    return number;
}

void JsonCursor::readLiteral()
{
    static constexpr QByteArrayView kTrue("true");
    static constexpr QByteArrayView kFalse("false");
    static constexpr QByteArrayView kNull("null");
    const Kind kind = peek();
    // kNull is also the fallback for other kinds; the test below refuses those before the word is
    // used.
    const QByteArrayView word = kind == Kind::True ? kTrue : kind == Kind::False ? kFalse : kNull;
    if (kind != Kind::True && kind != Kind::False && kind != Kind::Null) {
        fail("esperado true, false ou null");
    }
    if (!rest().startsWith(word)) {
        fail("valor inesperado");
    }
    m_pos += word.size();
}

// Goes through the same iterators and scanners as a real read, so skipped content is held to the
// same grammar and limits. Each nesting level costs one recursive call.
void JsonCursor::skipValue()
{
    switch (peek()) {
    case Kind::Object: {
        QByteArrayView key;
        for (Members members(*this); members.next(key);) {
            skipValue();
        }
        break;
    }
    case Kind::Array:
        for (Elements elements(*this); elements.next();) {
            skipValue();
        }
        break;
    case Kind::String: {
        bool escaped = false;
        scanString(escaped);
        break;
    }
    case Kind::Number:
        skipNumber();
        break;
    default:
        readLiteral();
    }
}

void JsonCursor::finish()
{
    skipBlanks();
    if (m_pos != m_text.size()) {
        fail("conteúdo depois do fim do documento");
    }
}

// On true the cursor stands before an entry that may not exist: in "[1,]" the comma is accepted
// here and the read that follows fails on the bracket. With first still true no comma is consumed,
// so "[,1]" fails in the same way.
bool JsonCursor::nextEntry(char close, bool &first)
{
    skipBlanks();
    if (m_pos < m_text.size() && m_text[m_pos] == close) {
        ++m_pos;
        // Gives back the level taken by enter, so siblings do not add up and only real nesting
        // counts.
        --m_depth;
        return false;
    }
    if (!first) {
        expect(',');
    }
    first = false;
    return true;
}

JsonCursor::Members::Members(JsonCursor &cursor) : m_in(cursor)
{
    m_in.expect('{');
    m_in.enter();
}

// The key is a view, either into the document or into the cursor's one scratch buffer. Another
// escaped key, even inside this member's value, overwrites that buffer, so compare or copy the key
// before reading the value.
bool JsonCursor::Members::next(QByteArrayView &key)
{
    if (!m_in.nextEntry('}', m_first)) {
        return false;
    }
    bool escaped = false;
    key = m_in.scanString(escaped);
    if (escaped) {
        m_in.m_keyScratch = unescape(key).toUtf8();
        key = m_in.m_keyScratch;
    }
    m_in.expect(':');
    return true;
}

JsonCursor::Elements::Elements(JsonCursor &cursor) : m_in(cursor)
{
    m_in.expect('[');
    m_in.enter();
}

bool JsonCursor::Elements::next()
{
    return m_in.nextEntry(']', m_first);
}
