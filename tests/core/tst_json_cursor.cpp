/*
 * Takes JSON texts through JsonCursor and compares the verdict, the strings and the numbers with
 * fixed tables and with Qt's parser. Two helpers do the work, one reading value by value through
 * walk(), the other skipping the whole value, and both must agree on every text in the grammar
 * table. Both end with finish(), and both turn a JsonParseError into false. The last tests cover
 * number range and nesting depth.
 */
#include "core/json_cursor.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Walks a whole document, reading every string and number on the way.
void walk(JsonCursor &in, QStringList &strings)
{
    // peek() tells the kind of the next value and leaves it in place. Each branch then has to
    // consume that one value completely, or the loop in the calling walk() would go on in the
    // middle of it.
    switch (in.peek()) {
    case JsonCursor::Kind::Object: {
        QByteArrayView key;
        for (JsonCursor::Members members(in); members.next(key);) {
            // A QByteArrayView owns no bytes, so the key is copied into a QString before walk()
            // moves the cursor on.
            strings.append(QString::fromUtf8(key));
            walk(in, strings);
        }
        break;
    }
    case JsonCursor::Kind::Array:
        for (JsonCursor::Elements elements(in); elements.next();) {
            walk(in, strings);
        }
        break;
    case JsonCursor::Kind::String:
        strings.append(in.readString());
        break;
    case JsonCursor::Kind::Number:
        in.readNumber();
        break;
    default:
        // What is left for this branch is true, false and null.
        in.readLiteral();
    }
}

bool cursorAccepts(const QByteArray &text, QStringList *strings = nullptr)
{
    // Collected in a local list and handed out only after finish(), so a refused text leaves the
    // caller's list as it was.
    QStringList seen;
    try {
        JsonCursor in(text);
        walk(in, seen);
        // Texts such as "{} {}" and "{}x" begin with a complete value, so it takes this check for
        // the end of the text to refuse them.
        in.finish();
    } catch (const JsonParseError &) {
        return false;
    }
    if (strings) {
        *strings = seen;
    }
    return true;
}

// The same check done the other way: skipping instead of reading.
bool cursorSkips(const QByteArray &text)
{
    try {
        JsonCursor in(text);
        // Skipping must be as strict as reading: the invalid texts have to fail here too, although
        // no value is ever handed out.
        in.skipValue();
        in.finish();
    } catch (const JsonParseError &) {
        return false;
    }
    return true;
}

} // namespace

// The one-pass reader holds documents to the JSON grammar and reads the same
// texts and numbers out of them as Qt's parser.
class TestJsonCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The grammar of RFC 8259. Qt's parser lets a few more texts through
    // (1., .5, unknown escapes, raw control characters in texts); what the
    // cursor takes, Qt takes too, so no body that reads here would be
    // refused by the desk's other readers.
    void holdsToTheGrammar_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        const QList<QByteArray> valid{
            "{}",
            " {\"a\" : [ 1 , -2.5e3 , 0 , true , false , null , \"x\" ] }\r\n\t",
            "{\"a\":{\"b\":{\"c\":[[],{}]}}}",
            "{\"t\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e7\\ud83c\\udf55\"}",
            "{\"t\":\"Açaí 🍕\"}",
            "[0.5,1E+2,1e-2,-0]",
        };
        // Two entries are broken UTF-8. The byte C3 needs a continuation byte from 80 to BF and
        // gets 28, and FF never occurs in UTF-8 at all. The entry with \t holds a raw tab, since
        // C++ resolves that escape before the cursor sees the text.
        const QList<QByteArray> invalid{
            "",
            "{",
            "{\"a\":1,}",
            "{\"a\" 1}",
            "{\"a\":1 \"b\":2}",
            "{,}",
            "[1,]",
            "[1 2]",
            "{\"a\":01}",
            "{\"a\":1.}",
            "{\"a\":.5}",
            "{\"a\":-}",
            "{\"a\":1e}",
            "{\"a\":+1}",
            "{\"a\":tru}",
            "{\"a\":nul}",
            "{\"a\":True}",
            "{\"a\":\"x}",
            "{\"a\":\"\\x\"}",
            "{\"a\":\"\\u12\"}",
            "{\"a\":\"tab\there\"}",
            "{\"a\":\"\xc3\x28\"}",
            "{\"a\":\"\xff\"}",
            "{'a':1}",
            "{a:1}",
            "{} {}",
            "{}x",
            "{\"a\":1}]",
        };
        for (const QByteArray &text : valid) {
            // Row names are only the first 40 bytes of the text. newRow() copies the name, so the
            // temporary may go away afterwards.
            QTest::newRow(text.left(40).constData()) << text << true;
        }
        for (const QByteArray &text : invalid) {
            QTest::newRow(text.left(40).constData()) << text << false;
        }
    }
    void holdsToTheGrammar()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QCOMPARE(cursorAccepts(text), valid);
        QCOMPARE(cursorSkips(text), valid);
        if (valid) {
            QJsonParseError error;
            QJsonDocument::fromJson(text, &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
        }
    }

    void readsTextsAsQtDoes()
    {
        const QByteArray text =
            "{\"t\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e7\\ud83c\\udf55 Açaí\",\"\\u0069d\":1}";
        QStringList strings;
        QVERIFY(cursorAccepts(text, &strings));
        const QJsonObject qt = QJsonDocument::fromJson(text).object();
        // walk() appends keys and string values in document order: "t", its value, then the second
        // key. The number 1 adds nothing.
        QCOMPARE(strings, QStringList({"t", qt.value("t").toString(), "id"}));
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("whole");
        QTest::newRow("integer") << QByteArray("2990") << 2990.0 << true;
        QTest::newRow("negative") << QByteArray("-15") << -15.0 << true;
        QTest::newRow("two point zero") << QByteArray("2.0") << 2.0 << true;
        QTest::newRow("exponent") << QByteArray("1e3") << 1000.0 << true;
        QTest::newRow("fraction") << QByteArray("12.5") << 12.5 << false;
        // Whether a number counts as whole depends on its value, not its spelling: 2.0 and 1e3 do.
        // The rows put the limit at 9e15, which is still whole, while 9000000000000001 is not,
        // although a double can hold it exactly.
        QTest::newRow("largest whole") << QByteArray("9000000000000000") << 9e15 << true;
        QTest::newRow("beyond") << QByteArray("9000000000000001") << 9000000000000001.0 << false;
        QTest::newRow("long digits") << QByteArray("123456789012345678901") << 123456789012345678901.0
                                     << false;
        // Without the Qt limits a number beyond a double's range is no error; it reads as infinity
        // and has no whole value.
        QTest::newRow("huge") << QByteArray("1e400") << qInf() << false;
    }
    void numbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, value);
        QFETCH(bool, whole);
        JsonCursor in(text);
        const JsonCursor::Number number = in.readNumber();
        in.finish();
        // QCOMPARE on doubles allows a small relative difference, too coarse to tell 9e15 from its
        // neighbour. The check on "whole" is what separates those two rows.
        QCOMPARE(number.value, value);
        QCOMPARE(number.whole.has_value(), whole);
        if (whole) {
            QCOMPARE(double(*number.whole), value);
        }
    }

    // Readers that must take exactly the documents QJsonDocument takes hold
    // numbers to a double's range and nesting to Qt's depth.
    void qtLimitsTakeWhatQtTakes_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The numbers sit on both sides of a double's edges. 1.7976931348623157e308 is the largest
        // finite value, and the one ending in 159 overflows. The smallest positive double is about
        // 4.9e-324, so 3e-324 rounds up to it and 2e-324 rounds to zero. 0e999 is zero whatever
        // its exponent.
        for (const char *number : {"1e400", "-1e-400", "2e-324", "3e-324", "1e-310", "1.7976931348623157e308",
                                   "1.7976931348623159e308", "0e999", "-0.0e-999", "1E5"}) {
            QTest::newRow(number) << "[" + QByteArray(number) + "]";
        }
        QTest::newRow("400 digits") << "[" + QByteArray(400, '9') + "]";
        // One 1 after 399 zeros is 1e-400 written without an exponent, so a check that looks only
        // at exponents would miss it.
        QTest::newRow("400 decimals") << "[0." + QByteArray(399, '0') + "1]";
        QTest::newRow("1024 deep") << QByteArray(1024, '[') + QByteArray(1024, ']');
        QTest::newRow("1025 deep") << QByteArray(1025, '[') + QByteArray(1025, ']');
    }
    void qtLimitsTakeWhatQtTakes()
    {
        QFETCH(QByteArray, text);
        QJsonParseError error;
        QJsonDocument::fromJson(text, &error);
        bool accepted = true;
        try {
            JsonCursor in(text, JsonCursor::kQtLimits);
            in.skipValue();
            in.finish();
        } catch (const JsonSyntaxError &) {
            accepted = false;
        }
        // The expected verdict comes from Qt at run time and not from the table, so a change in
        // Qt's own limits shows up here.
        QCOMPARE(accepted, error.error == QJsonParseError::NoError);
    }

    // Nesting is bounded: a hostile body fails instead of using up the stack.
    void deepNestingFails()
    {
        // An ordinary depth of 100 must still pass. At 100000 the cursor has to throw early,
        // because walk() calls itself once for each level and relies on that to stop.
        QVERIFY(cursorAccepts(QByteArray(100, '[') + QByteArray(100, ']')));
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
        QVERIFY(!cursorAccepts(deep));
        QVERIFY(!cursorSkips(deep));
    }
};

QTEST_GUILESS_MAIN(TestJsonCursor)
#include "tst_json_cursor.moc"
