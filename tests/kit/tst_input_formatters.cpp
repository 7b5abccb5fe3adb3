/*
 * Checks the formatters that reshape a phone number or a time while it is being typed. Both pick
 * the digits out of whatever the field holds and rebuild the punctuation from them, so their own
 * output can be fed back in. The tables therefore cover half-typed, pasted and partly erased texts
 * as well as complete ones.
 */
#include "kit/phone_input_formatter.h"
#include "kit/time_input_formatter.h"

#include <QTest>

class TestInputFormatters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One or two digits stay bare. From the third on, the first two go in brackets, and the hyphen
    // follows the fourth remaining digit, or the fifth once there are eleven digits in all.
    void phone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << QString() << QString();
        QTest::newRow("no digits") << QStringLiteral("abc-()") << QString();
        QTest::newRow("one digit") << QStringLiteral("1") << QStringLiteral("1");
        QTest::newRow("two digits") << QStringLiteral("11") << QStringLiteral("11");
        QTest::newRow("three digits") << QStringLiteral("119") << QStringLiteral("(11) 9");
        QTest::newRow("six digits") << QStringLiteral("119876") << QStringLiteral("(11) 9876");
        QTest::newRow("seven digits") << QStringLiteral("1198765") << QStringLiteral("(11) 9876-5");
        QTest::newRow("ten digits, landline")
            << QStringLiteral("1132345678") << QStringLiteral("(11) 3234-5678");
        QTest::newRow("eleven digits, mobile")
            << QStringLiteral("11987654321") << QStringLiteral("(11) 98765-4321");
        // Of the 13 digits 5511987654321 the first eleven are kept, so the country code is taken
        // for the area code and the last two digits are lost.
        QTest::newRow("pasted with country code")
            << QStringLiteral("+55 (11) 98765-4321") << QStringLiteral("(55) 11987-6543");
        // The field feeds its own output back in on every keystroke.
        QTest::newRow("own output unchanged")
            << QStringLiteral("(11) 98765-4321") << QStringLiteral("(11) 98765-4321");
        // The eleventh digit moves the hyphen one place on: 3234-5678 plus 9 becomes 32345-6789.
        QTest::newRow("digit typed after a landline")
            << QStringLiteral("(11) 3234-56789") << QStringLiteral("(11) 32345-6789");
        // Punctuation appears only when a digit follows it. Otherwise erasing would put back the
        // characters just removed and the user could get no further.
        QTest::newRow("erased back to the area code") << QStringLiteral("(11) ") << QStringLiteral("11");
        QTest::newRow("erased the last digit") << QStringLiteral("(11) 9876-") << QStringLiteral("(11) 9876");
    }
    void phone()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(PhoneInputFormatter::format(typed), expected);
    }

    // Hours are capped at 23 and minutes at 59, but only once a third digit shows that the hours
    // are complete: "99" alone stays as typed.
    void time_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << QString() << QString();
        QTest::newRow("no digits") << QStringLiteral("h:") << QString();
        QTest::newRow("9") << QStringLiteral("9") << QStringLiteral("9");
        QTest::newRow("99") << QStringLiteral("99") << QStringLiteral("99");
        // 99 becomes 23, and the lone 9 becomes 5, the highest digit that can begin the minutes.
        QTest::newRow("999 capped, first minute digit") << QStringLiteral("999") << QStringLiteral("23:5");
        QTest::newRow("123") << QStringLiteral("123") << QStringLiteral("12:3");
        // The two pairs are capped separately: 29 gives 23 and 75 gives 59, with no carry from
        // minutes to hours.
        QTest::newRow("2975 capped") << QStringLiteral("2975") << QStringLiteral("23:59");
        QTest::newRow("minutes over 59") << QStringLiteral("1260") << QStringLiteral("12:59");
        QTest::newRow("leading zeros kept") << QStringLiteral("0905") << QStringLiteral("09:05");
        QTest::newRow("midnight") << QStringLiteral("0000") << QStringLiteral("00:00");
        QTest::newRow("digit typed after own output")
            << QStringLiteral("12:3") + QLatin1Char('0') << QStringLiteral("12:30");
        // Digits past the fourth are cut from the end, so the time already entered stays as it
        // was.
        QTest::newRow("fifth digit dropped") << QStringLiteral("12:345") << QStringLiteral("12:34");
        QTest::newRow("erased back to the hours") << QStringLiteral("12:") << QStringLiteral("12");
    }
    void time()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(TimeInputFormatter::format(typed), expected);
    }
};

QTEST_GUILESS_MAIN(TestInputFormatters)
#include "tst_input_formatters.moc"
