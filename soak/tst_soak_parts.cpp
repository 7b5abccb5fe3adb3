/*
 * Checks the soak tool's counting and planning code on its own, with neither backend nor desk
 * running. It covers where the journal lies, how journal lines and printed PDFs become tallies,
 * how those tallies and the list of sent orders become a report, and what a plan holds. The tests
 * share no state: each builds its input by hand, from the journal folder under SOAK_TESTDATA or in
 * a temporary folder. Orders are matched by numeric id in the journal but by display id at the
 * printer, so the inputs carry both.
 */
#include "journal_tally.h"
#include "printer_sink.h"
#include "soak_figures.h"
#include "soak_plan.h"

#include "printing/order_ticket.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// True only when the whole text was accepted, so a short write fails the calling test. The file
// closes on return, which flushes it before anything reads it back.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One line of 1 x 2550 cents, so subtotal and total are 2550 too. Only the display id varies
// between calls, and it is what the sink test looks for in the PDF.
Order ticketOrder(const QString &displayId)
{
    ProductOrder line;
    line.product.name = QStringLiteral("X-Burguer");
    line.quantity = 1;
    line.unitPriceCents = 2550;
    Order order;
    order.displayId = displayId;
    order.orderType = OrderTypeEnum::takeout;
    order.providerCreatedAt = QDateTime(QDate(2026, 12, 14), QTime(18, 20));
    order.customer.name = QStringLiteral("Ana Souza");
    order.ordersCount = 1;
    order.products = {line};
    order.subTotalCents = 2550;
    order.totalCents = 2550;
    return order;
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TestSoakParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty cell means the variable is left unset for that row.
    void journalFolderFollowsTheDesksEnvironment_data()
    {
        QTest::addColumn<QString>("stateHome");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("state home set") << "/s"
                                        << ""
                                        << "/s/br.com.quintova.desk/journal";
        QTest::newRow("home only") << ""
                                   << ""
                                   << "/h/.local/state/br.com.quintova.desk/journal";
        QTest::newRow("other app id") << "/s"
                                      << "br.com.loja.desk"
                                      << "/s/br.com.loja.desk/journal";
    }
    void journalFolderFollowsTheDesksEnvironment()
    {
        QFETCH(QString, stateHome);
        QFETCH(QString, appId);
        QFETCH(QString, expected);
        // Starts out empty, so HOME and XDG_STATE_HOME of the machine running the test cannot
        // change the result.
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), QStringLiteral("/h"));
        // Inserted only when the row gives a value: the case wanted is a variable that is absent,
        // not one that is set to empty text.
        if (!stateHome.isEmpty())
            env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
        if (!appId.isEmpty())
            env.insert(QStringLiteral("QUINTOVA_APP_ID"), appId);
        QCOMPARE(soak::journalDir(env), expected);
    }

    void journalIsCountedAcrossFilesAndRestarts()
    {
        // Two days of a desk that was killed once: order 11 alerted before and again after the restart
        // (its id written as text the second time), the last line of the first day cut short by the kill.
        const QString dir = QStringLiteral(SOAK_TESTDATA "/journal");
        // Stops here when the test data is not found; otherwise the counts below would fail with
        // zeros that say nothing of the cause.
        QVERIFY(QFile::exists(dir + QStringLiteral("/2026-12-14.jsonl")));

        const soak::JournalTally tally = soak::readJournal(dir);
        QCOMPARE(tally.files, 2);
        QCOMPARE(tally.unreadable, 1); // the line the kill cut short
        QCOMPARE(tally.orders.size(), 3);
        QCOMPARE(tally.orders.value(10).alerted, 1);
        QCOMPARE(tally.orders.value(10).printed, 1);
        QCOMPARE(tally.orders.value(10).received, 1);
        // Both alerts must land under the key 11, although one line has the id as a number and the
        // other as text. Kept apart, they would hide the double.
        QCOMPARE(tally.orders.value(11).alerted, 2);
        QCOMPARE(tally.orders.value(11).provider, QStringLiteral("aipede"));
        QCOMPARE(tally.orders.value(13).displayId, QStringLiteral("4321"));
        QCOMPARE(tally.lines.value(QStringLiteral("event_dropped")), 1);
        // Counted by line kind over both files: the 4 take in the one alert of order 10 and the
        // two of order 11.
        QCOMPARE(tally.lines.value(QStringLiteral("alerted")), 4);

        // A folder that does not exist reads as an empty tally, not as an error.
        QCOMPARE(soak::readJournal(dir + QStringLiteral("/missing")).files, 0);
    }

    // Each row describes the second order of the test below: alerts and prints are what the
    // journal says, jobs is what reached the printer. A row names one figure that must be 1, and
    // others may rise with it.
    void figuresFindEveryMissAndDouble_data()
    {
        QTest::addColumn<int>("alerts");
        QTest::addColumn<int>("prints");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("figure"); // the one figure that must count the order
        QTest::addColumn<bool>("passed");
        QTest::newRow("confirmed, all once") << 1 << 1 << 1 << true << "printed" << true;
        QTest::newRow("created, alerted once") << 1 << 0 << 0 << false << "alerted" << true;
        QTest::newRow("never alerted") << 0 << 1 << 1 << true << "missingAlerts" << false;
        QTest::newRow("alerted twice") << 2 << 1 << 1 << true << "doubledAlerts" << false;
        QTest::newRow("never printed") << 1 << 0 << 0 << true << "missingPrints" << false;
        QTest::newRow("printed twice") << 1 << 2 << 2 << true << "doubledPrints" << false;
        // The journal and the printer are judged apart: here the journal has its one print, yet 0
        // jobs at the printer must still fail the run.
        QTest::newRow("journal says printed, printer got nothing")
            << 1 << 1 << 0 << true << "sinkMissing" << false;
        QTest::newRow("printer got two") << 1 << 1 << 2 << true << "sinkDoubled" << false;
        // With confirmed false and no journaled print, only the job at the printer can give this
        // order away.
        QTest::newRow("created yet printed") << 1 << 0 << 1 << false << "unconfirmedPrinted" << false;
    }
    void figuresFindEveryMissAndDouble()
    {
        QFETCH(int, alerts);
        QFETCH(int, prints);
        QFETCH(int, jobs);
        QFETCH(bool, confirmed);
        QFETCH(QString, figure);
        QFETCH(bool, passed);

        // One good order beside the one under test, and an order of the demo shop the soak did not place.
        const QList<soak::SentOrder> sent{
            {QStringLiteral("ifood"), QStringLiteral("700001"), 21, true, true},
            {QStringLiteral("anotaai"), QStringLiteral("700002"), 22, confirmed, false}};
        soak::JournalTally journal;
        journal.orders[21].alerted = 1;
        journal.orders[21].printed = 1;
        journal.orders[22].alerted = alerts;
        journal.orders[22].printed = prints;
        // Id 5 is not among the sent orders, so it must show up in otherJournaled and nowhere
        // else.
        journal.orders[5].alerted = 1;
        soak::SinkTally sink;
        sink.jobsByDisplayId[QStringLiteral("700001")] = 1;
        // With 0 jobs the display id is left out altogether, as for an order whose ticket never
        // came, instead of being entered with a count of 0.
        if (jobs > 0)
            sink.jobsByDisplayId[QStringLiteral("700002")] = jobs;
        sink.jobsByDisplayId[QStringLiteral("1003")] = 1;
        // The two fixed jobs are 700001 and the foreign 1003; "printer got two" therefore makes 4
        // in all.
        sink.jobs = 2 + jobs;

        const soak::Report report = soak::makeReport(sent, journal, sink, 1);
        QCOMPARE(report.passed(), passed);
        // The foreign order and the foreign job are present in every row, including those that
        // must pass, so they are reported without failing the run.
        QCOMPARE(report.otherJournaled, 1);
        QCOMPARE(report.sinkOtherJobs, 1);
        QCOMPARE(report.total.sent, 2);
        QCOMPARE(report.byProvider.value(QStringLiteral("ifood")).printed, 1);
        QCOMPARE(report.byProvider.value(QStringLiteral("ifood")).confirmedLater, 1);
        const soak::Figures f = report.byProvider.value(QStringLiteral("anotaai"));
        // Lets a row name its figure as text. A name missing from this map would read as 0 and
        // fail the comparison below.
        const QMap<QString, int> counted{{QStringLiteral("alerted"), f.alerted},
                                         {QStringLiteral("missingAlerts"), f.missingAlerts},
                                         {QStringLiteral("doubledAlerts"), f.doubledAlerts},
                                         {QStringLiteral("printed"), f.printed},
                                         {QStringLiteral("missingPrints"), f.missingPrints},
                                         {QStringLiteral("doubledPrints"), f.doubledPrints},
                                         {QStringLiteral("sinkMissing"), f.sinkMissing},
                                         {QStringLiteral("sinkDoubled"), f.sinkDoubled},
                                         {QStringLiteral("unconfirmedPrinted"), f.unconfirmedPrinted}};
        QCOMPARE(counted.value(figure), 1);
        // Alerts are judged for every order; prints only for confirmed ones.
        QCOMPARE(f.alerted + f.missingAlerts + f.doubledAlerts, 1);
        // The three figures exclude one another: "printed twice" adds 1 to doubledPrints and
        // nothing to printed. An unconfirmed order adds to none of them.
        QCOMPARE(f.printed + f.missingPrints + f.doubledPrints, confirmed ? 1 : 0);
        QVERIFY(soak::formatReport(report).endsWith(passed ? QStringLiteral("PASSED\n")
                                                           : QStringLiteral("FAILED\n")));
    }

    // The id 0 marks an order without a stored counterpart. It counts as notStored and, being
    // confirmed, also as a missing alert and a missing print, so one lost order raises three
    // figures.
    void anOrderTheDeskNeverStoredIsMissing()
    {
        const QList<soak::SentOrder> sent{
            {QStringLiteral("ifood"), QStringLiteral("700003"), 0, true, false}};
        const soak::Report report = soak::makeReport(sent, {}, {}, 1);
        QCOMPARE(report.total.notStored, 1);
        QCOMPARE(report.total.missingAlerts, 1);
        QCOMPARE(report.total.missingPrints, 1);
        QVERIFY(!report.passed());
    }

    void sinkCountsTicketsByTheirDisplayId()
    {
        // QSKIP leaves the test function at once. Finding the id in plain text has its own test
        // below, which needs no pdftotext.
        if (!soak::canReadPdf())
            QSKIP("pdftotext not installed (poppler-utils)");
        QTemporaryDir dir;
        // The first and third tickets share an id but lie in separate files, so 700001 must come
        // to 2 jobs.
        const QStringList ids{QStringLiteral("700001"), QStringLiteral("700002"), QStringLiteral("700001")};
        QStringList files;
        for (int i = 0; i < ids.size(); ++i) {
            files << dir.filePath(QStringLiteral("%1-Receipt_1_0.pdf").arg(i + 1));
            // The second ticket is A4 and the others 80 mm, so the id has to be found in both page
            // layouts.
            const PageFormatEnum format = i == 1 ? PageFormatEnum::a4 : PageFormatEnum::mm80;
            QVERIFY(writeFile(files.last(), OrderTicket::generatePdf(ticketOrder(ids.at(i)), format)));
        }
        // A file with a PDF header and no usable body still counts as a job, which makes 4, and is
        // listed as unreadable so that it does not vanish from the tally.
        files << dir.filePath(QStringLiteral("4-broken.pdf"));
        QVERIFY(writeFile(files.last(), "%PDF-1.4 cut short"));

        const soak::SinkTally sink = soak::countSinkJobs(files);
        QCOMPARE(sink.jobs, 4);
        QCOMPARE(sink.jobsByDisplayId.value(QStringLiteral("700001")), 2);
        QCOMPARE(sink.jobsByDisplayId.value(QStringLiteral("700002")), 1);
        QCOMPARE(sink.unreadable, QStringList{files.last()});
    }

    void ticketHeadingGivesTheDisplayId_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("heading") << "Sabor da Vila\n**** PEDIDO #700123 ****\n"
                                 << "700123";
        // The id stands in the text twice, but one ticket gives one id.
        QTest::newRow("delivery line too") << "**** PEDIDO #4821 ****\nENTREGA PEDIDO #4821"
                                           << "4821";
        QTest::newRow("no heading") << "Pedido 12"
                                    << "";
    }
    void ticketHeadingGivesTheDisplayId()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // No heading gives no value; value_or turns that into empty text, to match the empty cell
        // of the row.
        QCOMPARE(soak::ticketDisplayId(text).value_or(QString()), expected);
    }

    void planMixesEveryMarketplaceStageAndFault()
    {
        soak::PlanOptions options;
        options.orders = 1000;
        options.rate = 4;
        options.lateConfirm = {QStringLiteral("ifood"), QStringLiteral("uairango")};
        const soak::Plan plan = soak::makePlan(options);
        QCOMPARE(plan.orders.size(), 1000);
        // At 4 orders a second the gap is 250 ms, and 1000 orders have 999 gaps: 249750 ms from
        // the first to the last.
        QCOMPARE(plan.sendingMs, 999 * 250);

        QSet<QString> providers;
        QSet<QString> displayIds;
        int confirmed = 0;
        for (const soak::PlannedOrder &order : plan.orders) {
            providers.insert(order.provider);
            displayIds.insert(order.displayId);
            confirmed += order.arrivesConfirmed ? 1 : 0;
            // A negative delay means that no later confirmation is planned. Otherwise the order
            // must arrive unconfirmed, from a listed provider, and wait from 10 s to just under 60
            // s.
            if (order.confirmAfterMs >= 0) {
                QVERIFY(!order.arrivesConfirmed);
                QVERIFY(options.lateConfirm.contains(order.provider));
                QVERIFY(order.confirmAfterMs >= 10000 && order.confirmAfterMs < 60000);
            }
        }
        QCOMPARE(providers.size(), soak::sources().size());
        // Display ids must not repeat within a run: the printer's jobs are counted by them, and
        // two orders sharing one would look like a double print.
        QCOMPARE(displayIds.size(), 1000);
        // About half should arrive confirmed; the band leaves room for the spread of the mix.
        QVERIFY(confirmed > 400 && confirmed < 600);

        QMap<soak::FaultKind, int> kinds;
        for (const soak::PlannedFault &fault : plan.faults) {
            ++kinds[fault.kind];
            // Faults may fall up to downSeconds after the last order, which leaves room for a desk
            // killed near the end to be started again.
            QVERIFY(fault.dueMs >= 0 && fault.dueMs <= plan.sendingMs + options.downSeconds * 1000);
        }
        QCOMPARE(kinds.value(soak::FaultKind::RealtimeDrop), 6);
        QCOMPARE(kinds.value(soak::FaultKind::StoreBurst), 2);
        QCOMPARE(kinds.value(soak::FaultKind::IfoodPollBurst), 2);
        QCOMPARE(kinds.value(soak::FaultKind::OrdersListBurst), 3); // one meets the desk's start again
        // Kill and start come in equal number, so the plan does not leave the desk down.
        QCOMPARE(kinds.value(soak::FaultKind::DeskKill), 1);
        QCOMPARE(kinds.value(soak::FaultKind::DeskStart), 1);

        // The same seed gives the same run; the default has no late confirmation for others.
        QCOMPARE(soak::makePlan(options).orders.last().provider, plan.orders.last().provider);
        options.faults = false;
        QVERIFY(soak::makePlan(options).faults.isEmpty());
    }
};

// QTEST_MAIN builds the application object before the tests run. The moc include after it is
// needed because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestSoakParts)
#include "tst_soak_parts.moc"
