/*
 * Checks how amounts in reais are written and read. Money works on whole centavos in a qint64 and
 * writes them without thousands separators, while AppPrices writes the grouped form from either a
 * double or centavos. The tables concentrate on signs, rounding and the limits of qint64, where a
 * simple division or multiplication by 100 goes wrong.
 */
#include "kit/app_prices.h"
#include "kit/money.h"

#include <QTest>

#include <limits>

class TestMoney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("R$ 0,00");
        QTest::newRow("centavos only") << qint64(5) << QStringLiteral("R$ 0,05");
        QTest::newRow("no thousands separator") << qint64(123456) << QStringLiteral("R$ 1234,56");
        QTest::newRow("negative") << qint64(-150) << QStringLiteral("R$ -1,50");
        // Integer division of -5 by 100 gives 0, which has no sign, so the minus must be taken
        // from the amount itself.
        QTest::newRow("negative below one real") << qint64(-5) << QStringLiteral("R$ -0,05");
        // The magnitude is one more than the largest qint64, so negating the amount in that type
        // would overflow.
        QTest::newRow("most negative")
            << std::numeric_limits<qint64>::min() << QStringLiteral("R$ -92233720368547758,08");
    }
    void format()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, expected);
        QCOMPARE(Money::format(cents), expected);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("cents");
        // A single decimal means tens of centavos: 5 is read as 50, giving 1250.
        QTest::newRow("currency and one decimal") << QStringLiteral("R$ 12,5") << true << qint64(1250);
        // The third decimal is dropped, not rounded: 1234, where rounding half up would give 1235.
        QTest::newRow("extra decimals cut") << QStringLiteral("12,345") << true << qint64(1234);
        QTest::newRow("letters only") << QStringLiteral("abc") << false << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0);
        // A missing whole part counts as zero as long as there are decimals.
        QTest::newRow("no integer part") << QStringLiteral(",5") << true << qint64(50);
        // With a comma present the stop only groups thousands; in the next row, without a comma,
        // it marks the decimals.
        QTest::newRow("thousands and decimals") << QStringLiteral("R$ 1.234,56") << true << qint64(123456);
        QTest::newRow("full stop as decimal point") << QStringLiteral("12.5") << true << qint64(1250);
        // The pieces are 1 and 2, with 3 ignored: one real and 20 centavos.
        QTest::newRow("pieces after the second ignored") << QStringLiteral("1,2,3") << true << qint64(120);
        QTest::newRow("whole reais") << QStringLiteral("42") << true << qint64(4200);
        QTest::newRow("trailing comma") << QStringLiteral("7,") << true << qint64(700);
        QTest::newRow("largest amount")
            << QStringLiteral("92233720368547758,07") << true << std::numeric_limits<qint64>::max();
        // Here the reais still fit after multiplying by 100, and only adding the 8 centavos goes
        // past the limit. In the next row the multiplication itself overflows, and in the last one
        // the digits alone exceed a qint64.
        QTest::newRow("one centavo too many") << QStringLiteral("92233720368547758,08") << false << qint64(0);
        QTest::newRow("reais too many") << QStringLiteral("92233720368547759") << false << qint64(0);
        QTest::newRow("more digits than fit") << QStringLiteral("99999999999999999999") << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, cents);
        // For refused texts the cents column is only a filler and is not compared.
        const std::optional<qint64> parsed = Money::parse(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, cents);
    }

    // What format() writes, parse() must read back to the same centavo, currency sign included; 99
    // and 100 lie on either side of a whole real.
    void parseReadsFormat()
    {
        for (const qint64 cents : {qint64(0), qint64(5), qint64(99), qint64(100), qint64(123456)})
            QCOMPARE(Money::parse(Money::format(cents)), std::optional<qint64>(cents));
    }

    void doubleToString_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thousands") << 1234.5 << false << QStringLiteral("R$ 1.234,50");
        // Compact drops the space after the currency sign and nothing else; the grouping stays.
        QTest::newRow("thousands compact") << 1234.5 << true << QStringLiteral("R$1.234,50");
        QTest::newRow("zero") << 0.0 << false << QStringLiteral("R$ 0,00");
        QTest::newRow("three integer digits") << 100.0 << false << QStringLiteral("R$ 100,00");
        QTest::newRow("six integer digits") << 123456.0 << false << QStringLiteral("R$ 123.456,00");
        QTest::newRow("millions, rounded") << 1234567.891 << false << QStringLiteral("R$ 1.234.567,89");
        // Rounding has to come before grouping: 999.999 becomes 1000.00, which needs a separator
        // that the original three digits did not.
        QTest::newRow("rounding adds a group") << 999.999 << false << QStringLiteral("R$ 1.000,00");
        QTest::newRow("negative") << -1234.5 << false << QStringLiteral("R$ -1.234,50");
        QTest::newRow("negative compact") << -12.0 << true << QStringLiteral("R$-12,00");
        QTest::newRow("negative below one real") << -0.5 << false << QStringLiteral("R$ -0,50");
        // The sign has to be judged after rounding, or this would print as minus zero; -0.5 above
        // keeps its minus because 50 centavos remain.
        QTest::newRow("negative rounding to zero") << -0.001 << false << QStringLiteral("R$ 0,00");
    }
    void doubleToString()
    {
        QFETCH(double, value);
        QFETCH(bool, compact);
        QFETCH(QString, expected);
        QCOMPARE(AppPrices::doubleToString(value, compact), expected);
    }

    void doubleToStringIsNotCompactByDefault()
    {
        QCOMPARE(AppPrices::doubleToString(2.0), QStringLiteral("R$ 2,00"));
    }

    // Order amounts are held in centavos and shown in the grouped form.
    void centsToString_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thousands") << qint64(123456) << false << QStringLiteral("R$ 1.234,56");
        QTest::newRow("thousands compact") << qint64(123456) << true << QStringLiteral("R$1.234,56");
        QTest::newRow("centavos only") << qint64(5) << false << QStringLiteral("R$ 0,05");
        // 99999 has three digits of reais and no separator; one centavo more brings the first one.
        QTest::newRow("just below a thousand") << qint64(99999) << false << QStringLiteral("R$ 999,99");
        QTest::newRow("exactly a thousand") << qint64(100000) << false << QStringLiteral("R$ 1.000,00");
        QTest::newRow("millions") << qint64(123456789) << false << QStringLiteral("R$ 1.234.567,89");
        QTest::newRow("negative") << qint64(-123450) << false << QStringLiteral("R$ -1.234,50");
        // Beyond what a double holds to the centavo.
        QTest::newRow("most negative")
            << std::numeric_limits<qint64>::min() << false << QStringLiteral("R$ -92.233.720.368.547.758,08");
    }
    // Takes the same compact flag as doubleToString, but starts from an exact integer, so nothing
    // is rounded.
    void centsToString()
    {
        QFETCH(qint64, cents);
        QFETCH(bool, compact);
        QFETCH(QString, expected);
        QCOMPARE(AppPrices::centsToString(cents, compact), expected);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
