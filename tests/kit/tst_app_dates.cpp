/*
 * Checks how dates are turned into text, how a period with an optional start and end is worded,
 * and which colour it gets. A slot ending in _data fills a table, and Qt Test then runs the slot
 * of the same base name once per row, which fetches the columns by name. The expected texts hold
 * only for a zone three hours behind UTC, so initTestCase sets the zone for the whole process
 * first. The tables pass their own "now"; a single test relies on the real clock.
 */
#include "kit/app_dates.h"

#include <QTest>

#include <ctime>

using OptionalDateTime = std::optional<QDateTime>;
// QTest::addColumn and QFETCH carry values through QVariant, which needs these types declared as
// metatypes.
Q_DECLARE_METATYPE(OptionalDateTime)
Q_DECLARE_METATYPE(PeriodColor)

namespace {

// This QDateTime constructor uses the system's local zone, so the moment it yields depends on TZ
// at the time of the call.
QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The fixed "now" of the tables: Sunday 10/03/2024, noon, local time. A function, not a
// constant, so that it is built after the time zone is set.
QDateTime fixedNow()
{
    return local(2024, 3, 10, 12, 0);
}

} // namespace

// Qt Test finds the tests through the meta-object, so a new test has to be a private slot to be
// run.
class TestAppDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before the others, and if it fails the test functions are not run.
    void initTestCase()
    {
        // A zone without daylight saving (UTC-3 all year) makes the local-time conversions checkable.
        qputenv("TZ", "America/Sao_Paulo");
        // tzset makes the C library read TZ again; without it a zone already loaded could stay in
        // use.
        tzset();
        // Fails here, with a clear cause, if the zone could not be loaded, instead of in many
        // table rows later.
        QCOMPARE(local(2024, 3, 10, 12, 0).offsetFromUtc(), -3 * 3600);
    }

    void toStringsUseLocalTime()
    {
        // 02:07 UTC less three hours is 23:07 of the day before, so a missing conversion would
        // show in the date as well as in the time.
        const QDateTime utc(QDate(2024, 3, 5), QTime(2, 7), Qt::UTC);
        QCOMPARE(AppDates::dateTimeToString(utc), QStringLiteral("04/03/2024 23:07"));
        QCOMPARE(AppDates::dateToString(utc), QStringLiteral("04/03/2024"));
        QCOMPARE(AppDates::timeToString(utc), QStringLiteral("23:07"));
    }

    void toStringsPadAndUse24Hours()
    {
        // One-digit day, month, hour and minute show the zero padding, and 2 January also tells
        // day-first order from month-first. The afternoon value then rules out a 12-hour clock.
        const QDateTime morning = local(2024, 1, 2, 9, 5);
        const QDateTime afternoon = local(2024, 11, 12, 15, 30);
        QCOMPARE(AppDates::dateTimeToString(morning), QStringLiteral("02/01/2024 09:05"));
        QCOMPARE(AppDates::dateTimeToString(afternoon), QStringLiteral("12/11/2024 15:30"));
        QCOMPARE(AppDates::dateToString(QDate(2024, 1, 2)), QStringLiteral("02/01/2024"));
    }

    void formatPeriod_data()
    {
        QTest::addColumn<OptionalDateTime>("start");
        QTest::addColumn<OptionalDateTime>("end");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected"); // null: none

        const OptionalDateTime none;
        // The null QString means that no text at all is expected; formatPeriod() tests it with
        // isNull().
        QTest::newRow("neither") << none << none << fixedNow() << QString();
        // With a single bound the day and the time are separated by a space only; the comma
        // appears when both bounds are given.
        QTest::newRow("start only, today") << OptionalDateTime(local(2024, 3, 10, 18, 0)) << none
                                           << fixedNow() << QStringLiteral("Hoje 18:00");
        // Only 14 hours after "now", yet already tomorrow: the calendar date decides, not the
        // elapsed time.
        QTest::newRow("end only, tomorrow") << none << OptionalDateTime(local(2024, 3, 11, 2, 0))
                                            << fixedNow() << QStringLiteral("Amanhã 02:00");
        QTest::newRow("start only, later") << OptionalDateTime(local(2024, 3, 13, 9, 0)) << none << fixedNow()
                                           << QStringLiteral("13/03 09:00");
        // The day before has no word of its own and falls back to day and month.
        QTest::newRow("start only, yesterday") << OptionalDateTime(local(2024, 3, 9, 23, 59)) << none
                                               << fixedNow() << QStringLiteral("09/03 23:59");
        // When both bounds share a day, it is written once, in front, and the end shows its time
        // alone.
        QTest::newRow("same day") << OptionalDateTime(local(2024, 3, 10, 18, 0))
                                  << OptionalDateTime(local(2024, 3, 10, 20, 30)) << fixedNow()
                                  << QStringLiteral("Hoje, 18:00 - 20:30");
        QTest::newRow("same later day")
            << OptionalDateTime(local(2024, 3, 15, 8, 0)) << OptionalDateTime(local(2024, 3, 15, 9, 0))
            << fixedNow() << QStringLiteral("15/03, 08:00 - 09:00");
        QTest::newRow("today into tomorrow")
            << OptionalDateTime(local(2024, 3, 10, 18, 0)) << OptionalDateTime(local(2024, 3, 11, 2, 0))
            << fixedNow() << QStringLiteral("Hoje, 18:00 - Amanhã 02:00");
        QTest::newRow("two other days")
            << OptionalDateTime(local(2024, 3, 15, 10, 0)) << OptionalDateTime(local(2024, 3, 16, 11, 0))
            << fixedNow() << QStringLiteral("15/03, 10:00 - 16/03 11:00");
        // The end must name its day although day and month equal those of the start: comparing
        // them without the year would give "Hoje, 12:00 - 12:00". The year itself is not printed.
        QTest::newRow("same day and month, next year")
            << OptionalDateTime(local(2024, 3, 10, 12, 0)) << OptionalDateTime(local(2025, 3, 10, 12, 0))
            << fixedNow() << QStringLiteral("Hoje, 12:00 - 10/03 12:00");
        // One hour separates these moments, but the date changes from 31/03 to 01/04, so adding
        // one to the day number would not find tomorrow.
        QTest::newRow("tomorrow across a month")
            << none << OptionalDateTime(local(2024, 4, 1, 0, 0)) << local(2024, 3, 31, 23, 0)
            << QStringLiteral("Amanhã 00:00");
        // 01:00 UTC on the 11th is 22:00 of the 10th here.
        QTest::newRow("UTC moment is today here")
            << OptionalDateTime(QDateTime(QDate(2024, 3, 11), QTime(1, 0), Qt::UTC)) << none << fixedNow()
            << QStringLiteral("Hoje 22:00");
        // 01:00 UTC on the 15th is 22:00 on the 14th here, so the printed day must come from the
        // converted value.
        QTest::newRow("UTC moment on another day here")
            << OptionalDateTime(QDateTime(QDate(2024, 3, 15), QTime(1, 0), Qt::UTC)) << none << fixedNow()
            << QStringLiteral("14/03 22:00");
        // Here "now" is 21:30 on the 10th. Taking its UTC date, the 11th, would make the start
        // look like yesterday and print 10/03.
        QTest::newRow("UTC now is judged here")
            << OptionalDateTime(local(2024, 3, 10, 22, 0)) << none
            << QDateTime(QDate(2024, 3, 11), QTime(0, 30), Qt::UTC) << QStringLiteral("Hoje 22:00");
    }
    void formatPeriod()
    {
        QFETCH(OptionalDateTime, start);
        QFETCH(OptionalDateTime, end);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        const std::optional<QString> text = AppDates::formatPeriod(start, end, now);
        // Presence is compared first. QCOMPARE leaves the function on a mismatch, so the text
        // below is compared only when one was expected.
        QCOMPARE(text.has_value(), !expected.isNull());
        if (text)
            QCOMPARE(*text, expected);
    }

    // Leaves out the third argument, so the expected text has to be worked out from the clock as
    // well.
    void formatPeriodDefaultsToTheClock()
    {
        // A minute ahead may already be past midnight, hence the choice between the two day words
        // below.
        const QDateTime soon = QDateTime::currentDateTime().addSecs(60);
        const QString expected =
            (soon.date() == QDate::currentDate() ? QStringLiteral("Hoje ") : QStringLiteral("Amanhã ")) +
            soon.toString(QStringLiteral("HH:mm"));
        QCOMPARE(AppDates::formatPeriod(soon, std::nullopt), std::optional<QString>(expected));
    }

    // The rows sit one minute before, exactly at and one minute after "now", to pin down which
    // side of each bound the equal moment belongs to.
    void getPeriodColor_data()
    {
        QTest::addColumn<OptionalDateTime>("start");
        QTest::addColumn<OptionalDateTime>("end");
        QTest::addColumn<PeriodColor>("expected");

        const OptionalDateTime none;
        const OptionalDateTime before = fixedNow().addSecs(-60);
        const OptionalDateTime at = fixedNow();
        const OptionalDateTime after = fixedNow().addSecs(60);
        QTest::newRow("neither") << none << none << PeriodColor::Muted;
        QTest::newRow("end ahead") << none << after << PeriodColor::Amber;
        // An end equal to "now" has not passed yet; Danger begins after it.
        QTest::newRow("end now") << none << at << PeriodColor::Amber;
        QTest::newRow("end passed") << none << before << PeriodColor::Danger;
        QTest::newRow("start ahead") << after << none << PeriodColor::Success;
        // A start without an end turns from Success to Danger at the very moment it is reached,
        // unlike the lone end above.
        QTest::newRow("start now") << at << none << PeriodColor::Danger;
        QTest::newRow("start passed") << before << none << PeriodColor::Danger;
        QTest::newRow("before both") << after << OptionalDateTime(fixedNow().addSecs(120))
                                     << PeriodColor::Success;
        // With both bounds the period includes its two ends: this row and "at end" are Amber just
        // like the middle.
        QTest::newRow("at start") << at << after << PeriodColor::Amber;
        QTest::newRow("in between") << before << after << PeriodColor::Amber;
        QTest::newRow("at end") << before << at << PeriodColor::Amber;
        QTest::newRow("after both") << OptionalDateTime(fixedNow().addSecs(-120)) << before
                                    << PeriodColor::Danger;
    }
    void getPeriodColor()
    {
        QFETCH(OptionalDateTime, start);
        QFETCH(OptionalDateTime, end);
        QFETCH(PeriodColor, expected);
        QCOMPARE(AppDates::getPeriodColor(start, end, fixedNow()), expected);
    }

    void periodColorValue_data()
    {
        QTest::addColumn<PeriodColor>("color");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        QTest::newRow("muted") << PeriodColor::Muted << QStringLiteral("#6b6869")
                               << QStringLiteral("#9a9899");
        // Amber is the one colour with the same value in both themes.
        QTest::newRow("amber") << PeriodColor::Amber << QStringLiteral("#b26a00")
                               << QStringLiteral("#b26a00");
        QTest::newRow("success") << PeriodColor::Success << QStringLiteral("#1b873f")
                                 << QStringLiteral("#4ade80");
        QTest::newRow("danger") << PeriodColor::Danger << QStringLiteral("#c62828")
                                << QStringLiteral("#ff6b6b");
    }
    void periodColorValue()
    {
        QFETCH(PeriodColor, color);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        // The flag selects the dark variant. Colours are compared as the text name() gives, so the
        // table has to use its lower-case form.
        QCOMPARE(AppDates::periodColorValue(color, false).name(), light);
        QCOMPARE(AppDates::periodColorValue(color, true).name(), dark);
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestAppDates)
#include "tst_app_dates.moc"
