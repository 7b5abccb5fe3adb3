/*
 * Pins down the text rules behind the entry fields: how a typed or edited amount is reshaped, how
 * digits become a date, and which label colour suits a background. The tables call the functions
 * directly, with no window or QML. Money editing depends on the previous text as well as the new
 * one, so typing is imitated by feeding each result into the next edit. Dates are formatted from
 * the current text alone, and reading one back is a separate, stricter step.
 */
#include "kit/date_entry.h"
#include "kit/label_color.h"
#include "kit/money.h"
#include "kit/money_entry.h"

#include <QTest>

#include <optional>

using OptionalColor = std::optional<QColor>;
// Lets the optional colour be a column type. Rows have to wrap their colours in
// OptionalColor(...), since a bare QColor would be stored as a different type than the column's.
Q_DECLARE_METATYPE(OptionalColor)

class TestEntry : public QObject
{
    Q_OBJECT

private:
    // Types the keys into the field as a user would, one edit per key, the cursor at
    // the end; "\b" is a backspace.
    static QString type(QString shown, const QString &keys)
    {
        for (const QChar key : keys) {
            // chopped() must not be asked for more characters than there are, so a backspace in an
            // empty text removes 0 and passes the empty text on.
            const QString edited =
                key == QLatin1Char('\b') ? shown.chopped(shown.isEmpty() ? 0 : 1) : shown + key;
            // The reformatted text is what the next key is added to. For "12", the first key gives
            // "R$ 0,01"; the second makes "R$ 0,012" of it, which comes back as "R$ 0,12".
            shown = MoneyEntry::edit(shown, edited);
        }
        return shown;
    }

private Q_SLOTS:
    void moneyTyping_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<std::optional<qint64>>("cents");
        // QTest checks a cell's type against its column, so the optional is spelled out: a plain
        // 1234 would be stored as an int and refused.
        QTest::newRow("1234") << ""
                              << "1234"
                              << "R$ 12,34" << std::optional<qint64>(1234);
        QTest::newRow("123456") << ""
                                << "123456"
                                << "R$ 1.234,56" << std::optional<qint64>(123456);
        QTest::newRow("one digit") << ""
                                   << "5"
                                   << "R$ 0,05" << std::optional<qint64>(5);
        QTest::newRow("millions") << ""
                                  << "123456789"
                                  << "R$ 1.234.567,89" << std::optional<qint64>(123456789);
        QTest::newRow("zero first") << ""
                                    << "0"
                                    << "R$ 0,00" << std::optional<qint64>(0);
        // The first zero shows "R$ 0,00" and the second adds nothing; then 1 gives "R$ 0,01" and 2
        // gives "R$ 0,12".
        QTest::newRow("leading zeros skipped") << ""
                                               << "0012"
                                               << "R$ 0,12" << std::optional<qint64>(12);
        QTest::newRow("letters ignored") << ""
                                         << "1a2"
                                         << "R$ 0,12" << std::optional<qint64>(12);
        // The edit arrives as "R$ 12,3". Its digits 123 are taken as cents again, so the comma
        // moves one place to the left.
        QTest::newRow("backspace drops the last digit") << "R$ 12,34"
                                                        << "\b"
                                                        << "R$ 1,23" << std::optional<qint64>(123);
        // The edit arrives as "R$ 0,0". With no amount left the field becomes empty, not "R$
        // 0,00", so that the user can get back to no value at all.
        QTest::newRow("deleting the last cent empties") << "R$ 0,01"
                                                        << "\b"
                                                        << "" << std::optional<qint64>();
        // A zero typed by the user is a value, as in "zero first", yet one backspace removes it.
        // The digits alone cannot tell the two cases apart; the previous text can.
        QTest::newRow("backspace on zero empties") << "R$ 0,00"
                                                   << "\b"
                                                   << "" << std::optional<qint64>();
        // An amount set by the program is continued like a typed one: 150 shows as "R$ 1,50", and
        // a 0 at the end makes it 1500 cents.
        QTest::newRow("from a start amount") << MoneyEntry::text(150) << "0"
                                             << "R$ 15,00" << std::optional<qint64>(1500);
        // Fourteen keys, thirteen digits kept: the final 4 is refused and the amount stays as it
        // was, rather than pushing out the leading 1.
        QTest::newRow("a full field refuses more")
            << ""
            << "12345678901234"
            << "R$ 12.345.678.901,23" << std::optional<qint64>(1234567890123);
    }
    void moneyTyping()
    {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(std::optional<qint64>, cents);
        const QString typed = type(start, keys);
        QCOMPARE(typed, shown);
        // The field's amount is what Money.parse reads from its text.
        QCOMPARE(Money::parse(typed), cents);
    }

    // Edits anywhere in the text, as a cursor in the middle or a selection makes them.
    void moneyEdits_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("shown");
        QTest::newRow("paste into empty") << ""
                                          << "R$ 1.234,56"
                                          << "R$ 1.234,56";
        // A pasted comma is not read as a decimal mark. The digits 125 count as cents, giving 1,25
        // and not 12,50.
        QTest::newRow("paste a decimal") << ""
                                         << "12,5"
                                         << "R$ 1,25";
        // Wherever the cursor is, a single added digit goes to the right end: 1234 and the new 9
        // make 12349, not 19234.
        QTest::newRow("digit typed in the middle joins at the right") << "R$ 12,34"
                                                                      << "R$ 192,34"
                                                                      << "R$ 123,49";
        QTest::newRow("digit typed at the start joins at the right") << "R$ 12,34"
                                                                     << "7R$ 12,34"
                                                                     << "R$ 123,47";
        // A deletion, unlike an insertion, works where it happens: taking the 2 out of 1234 leaves
        // 134.
        QTest::newRow("digit deleted in the middle") << "R$ 12,34"
                                                     << "R$ 1,34"
                                                     << "R$ 1,34";
        // The digits are still 1234, so formatting alone would put the comma back and the key
        // would seem dead. A removed separator therefore takes the last digit with it, leaving
        // 123.
        QTest::newRow("comma deleted drops the last digit") << "R$ 12,34"
                                                            << "R$ 1234"
                                                            << "R$ 1,23";
        QTest::newRow("thousands stop deleted") << "R$ 1.234,56"
                                                << "R$ 1234,56"
                                                << "R$ 123,45";
        // The selected "12" gives way to 5 and the digits read 534 in place. Moving the new digit
        // to the right, as for a plain insertion, would give 345.
        QTest::newRow("selection replaced by a digit") << "R$ 12,34"
                                                       << "R$ 5,34"
                                                       << "R$ 5,34";
        QTest::newRow("everything selected and deleted") << "R$ 12,34"
                                                         << ""
                                                         << "";
        QTest::newRow("letter typed changes nothing") << "R$ 12,34"
                                                      << "R$ 12,34x"
                                                      << "R$ 12,34";
    }
    void moneyEdits()
    {
        QFETCH(QString, previous);
        QFETCH(QString, edited);
        QFETCH(QString, shown);
        QCOMPARE(MoneyEntry::edit(previous, edited), shown);
    }

    void moneyText()
    {
        // Zero has a text of its own; the empty text is kept for no amount.
        QCOMPARE(MoneyEntry::text(0), QStringLiteral("R$ 0,00"));
        QCOMPARE(MoneyEntry::text(100000), QStringLiteral("R$ 1.000,00"));
        QCOMPARE(MoneyEntry::text(99999), QStringLiteral("R$ 999,99"));
        // The sign stands between the currency prefix and the digits, and does not count towards
        // the groups of three.
        QCOMPARE(MoneyEntry::text(-123456), QStringLiteral("R$ -1.234,56"));
    }

    void moneyRequired_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("zero") << "R$ 0,00" << false;
        QTest::newRow("empty") << "" << false;
        // A text without a readable amount gets the same message as an empty or zero one.
        QTest::newRow("unreadable") << "abc" << false;
        QTest::newRow("one cent") << "R$ 0,01" << true;
        QTest::newRow("thousands") << "R$ 1.234,56" << true;
    }
    void moneyRequired()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // The result is the error to show, so nullopt means that the text is accepted.
        const auto message = MoneyEntry::required(text);
        if (accepted)
            QCOMPARE(message, std::nullopt);
        else
            QCOMPARE(message, std::optional<QString>(QStringLiteral("Informe o preço")));
    }

    void dateTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("day") << "1"
                             << "1";
        QTest::newRow("day done") << "12"
                                  << "12";
        // The slash comes with the digit after it, not with the second digit of the day: "12"
        // stays bare and "123" becomes "12/3".
        QTest::newRow("month starts") << "123"
                                      << "12/3";
        QTest::newRow("month done") << "1203"
                                    << "12/03";
        QTest::newRow("year starts") << "12032"
                                     << "12/03/2";
        QTest::newRow("full") << "12032024"
                              << "12/03/2024";
        // Eight digits fill the date, and the ninth, the 5, is cut off.
        QTest::newRow("extra digits dropped") << "120320245"
                                              << "12/03/2024";
        // Slashes in the input are dropped and set anew: "12/034" is read as 12034, which puts the
        // 4 in the year.
        QTest::newRow("typed after a slash") << "12/034"
                                             << "12/03/4";
        QTest::newRow("letters dropped") << "1a2b"
                                         << "12";
        // Deleting the 3 of "12/3" leaves "12/". Were that slash kept or put back, the user could
        // not delete past it.
        QTest::newRow("backspace over a slash") << "12/"
                                                << "12";
    }
    void dateTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(DateEntry::format(typed), shown);
    }

    void dateParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("valid") << "12/03/2024" << QDate(2024, 3, 12);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        // An impossible day is refused, not carried over into March.
        QTest::newRow("no such day") << "31/02/2024" << QDate();
        QTest::newRow("not a leap year") << "29/02/2023" << QDate();
        QTest::newRow("unfinished") << "12/03/202" << QDate();
        QTest::newRow("month 13") << "01/13/2024" << QDate();
        // Day and month need two digits each, the form that DateEntry::format() gives a full date.
        QTest::newRow("single digits") << "1/3/2024" << QDate();
    }
    void dateParse()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        // No result is compared as an invalid QDate, which lets the table keep a plain QDate
        // column.
        QCOMPARE(DateEntry::parse(text).value_or(QDate()), day);
    }

    void labelColor_data()
    {
        QTest::addColumn<OptionalColor>("background");
        QTest::addColumn<QColor>("label");
        // labelColor() below passes the same two colours again. The first two rows expect them
        // back, so both places have to change together.
        const LabelColor::Defaults defaults{QColor(Qt::white), QColor(0x2E, 0x2C, 0x2D)};
        QTest::newRow("no colour: on primary") << OptionalColor() << defaults.onPrimary;
        // Transparent is not the same as no colour: it takes the ordinary text colour, while a
        // missing background takes the on-primary one.
        QTest::newRow("transparent: text") << OptionalColor(QColor(Qt::transparent)) << defaults.text;
        QTest::newRow("white: dark text") << OptionalColor(QColor(Qt::white)) << QColor(0x2E, 0x2C, 0x2D);
        QTest::newRow("yellow: dark text")
            << OptionalColor(QColor(0xFF, 0xEB, 0x3B)) << QColor(0x2E, 0x2C, 0x2D);
        QTest::newRow("brand orange: white") << OptionalColor(QColor(0xC4, 0x44, 0x1F)) << QColor(Qt::white);
        QTest::newRow("danger red: white") << OptionalColor(QColor(0xC6, 0x28, 0x28)) << QColor(Qt::white);
        // Mid grey #BBBBBB has a luminance just under 0.5, #BCBCBC just over.
        QTest::newRow("grey under half: white")
            << OptionalColor(QColor(0xBB, 0xBB, 0xBB)) << QColor(Qt::white);
        QTest::newRow("grey over half: dark")
            << OptionalColor(QColor(0xBC, 0xBC, 0xBC)) << QColor(0x2E, 0x2C, 0x2D);
    }
    void labelColor()
    {
        QFETCH(OptionalColor, background);
        QFETCH(QColor, label);
        QCOMPARE(LabelColor::forBackground(background, {QColor(Qt::white), QColor(0x2E, 0x2C, 0x2D)}), label);
    }

    void luminance()
    {
        // Qt compares doubles with a relative tolerance, which shrinks to nothing at 0.0, so black
        // has to give exactly zero.
        QCOMPARE(LabelColor::luminance(Qt::black), 0.0);
        QCOMPARE(LabelColor::luminance(Qt::white), 1.0);
        // The channel is linearised before weighing: 0xBB is 187/255, about 0.733, and comes out
        // near 0.497. Using 0.733 as it is would put this grey on the light side of one half.
        QVERIFY(qAbs(LabelColor::luminance(QColor(0xBB, 0xBB, 0xBB)) - 0.4969) < 0.001);
    }
};

QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
