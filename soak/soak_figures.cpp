/*
 * Compares the orders that were placed with the desk's journal and the printer's jobs, and turns
 * the result into a table and a verdict. Journal entries are matched by the backend's order id,
 * printer jobs by display id. Each order is sorted into the figures of its marketplace, and the
 * total is summed from those rows. The verdict rests on the total and on whether all input could
 * be read.
 */
#include "soak_figures.h"

#include <QSet>
#include <QTextStream>

namespace soak {

// A new counter has to be added here as well, or it stays 0 in the total and cannot affect the
// verdict.
void Figures::add(const Figures &other)
{
    sent += other.sent;
    alerted += other.alerted;
    missingAlerts += other.missingAlerts;
    doubledAlerts += other.doubledAlerts;
    confirmed += other.confirmed;
    confirmedLater += other.confirmedLater;
    printed += other.printed;
    missingPrints += other.missingPrints;
    doubledPrints += other.doubledPrints;
    unconfirmedPrinted += other.unconfirmedPrinted;
    sinkMissing += other.sinkMissing;
    sinkDoubled += other.sinkDoubled;
    notStored += other.notStored;
}

// notStored is not tested. Such an order is looked up under id 0, and with nothing journaled there
// it already counts as a missing alert.
bool Figures::clean() const
{
    return missingAlerts == 0 && doubledAlerts == 0 && missingPrints == 0 && doubledPrints == 0 &&
           unconfirmedPrinted == 0 && sinkMissing == 0 && sinkDoubled == 0;
}

// Requiring at least one order keeps an empty run from passing with all its faults at zero. Jobs
// and journal entries of other orders do not count against the run.
bool Report::passed() const
{
    return total.sent > 0 && total.clean() && sinkUnreadable == 0 && journalUnreadable == 0;
}

// Display ids must be distinct within a run, since orders sharing one would each be credited with
// all of its jobs.
Report makeReport(const QList<SentOrder> &orders, const JournalTally &journal, const SinkTally &sink,
                  int printsPerOrder)
{
    Report report;
    QSet<qint64> placedIds;
    QSet<QString> placedDisplayIds;
    for (const SentOrder &order : orders) {
        Figures &figures = report.byProvider[order.provider];
        ++figures.sent;
        // An order absent from the journal yields an entry of zeros, which lands in the missing
        // counts below.
        const OrderJournal entry = journal.orders.value(order.orderId);
        if (order.orderId > 0)
            placedIds.insert(order.orderId);
        else
            ++figures.notStored;
        placedDisplayIds.insert(order.displayId);

        if (entry.alerted == 1)
            ++figures.alerted;
        else if (entry.alerted == 0)
            ++figures.missingAlerts;
        else
            ++figures.doubledAlerts;

        const int jobs = sink.jobsByDisplayId.value(order.displayId);
        if (!order.confirmed) {
            // Counted once per order, even when both the journal and the printer show a ticket.
            if (entry.printed > 0 || jobs > 0)
                ++figures.unconfirmedPrinted;
            continue;
        }
        ++figures.confirmed;
        if (order.confirmedLater)
            ++figures.confirmedLater;
        // With two printers and one copy each, printsPerOrder is 2: one printed line counts as
        // missing, three as doubled.
        if (entry.printed == printsPerOrder)
            ++figures.printed;
        else if (entry.printed < printsPerOrder)
            ++figures.missingPrints;
        else
            ++figures.doubledPrints;
        // Judged apart from the journal, so a ticket journaled as printed but absent at the
        // printer still shows. An exact match adds to neither figure.
        if (jobs < printsPerOrder)
            ++figures.sinkMissing;
        else if (jobs > printsPerOrder)
            ++figures.sinkDoubled;
    }
    // Runs after the loop because the rows are complete only then.
    for (const Figures &figures : std::as_const(report.byProvider))
        report.total.add(figures);

    for (auto it = journal.orders.cbegin(); it != journal.orders.cend(); ++it) {
        if (!placedIds.contains(it.key()))
            ++report.otherJournaled;
    }
    for (auto it = sink.jobsByDisplayId.cbegin(); it != sink.jobsByDisplayId.cend(); ++it) {
        // Adds jobs, not orders: one foreign order printed three times adds 3 here, but only 1 to
        // otherJournaled if it was journaled.
        if (!placedDisplayIds.contains(it.key()))
            report.sinkOtherJobs += it.value();
    }
    report.sinkJobs = sink.jobs;
    report.sinkUnreadable = static_cast<int>(sink.unreadable.size());
    report.journalFiles = journal.files;
    report.journalUnreadable = journal.unreadable;
    return report;
}

QString formatReport(const Report &report)
{
    QString text;
    QTextStream out(&text);
    // The field width stays in force until changed, so it returns to 0 before the line break;
    // otherwise the break itself would be padded to eight characters.
    const auto row = [&out](const QString &name, const Figures &f) {
        out << qSetFieldWidth(13) << Qt::left << name << Qt::right << qSetFieldWidth(8) << f.sent << f.alerted
            << f.missingAlerts << f.doubledAlerts << f.confirmed << f.confirmedLater << f.printed
            << f.missingPrints << f.doubledPrints << f.unconfirmedPrinted << f.sinkMissing << f.sinkDoubled
            << f.notStored << qSetFieldWidth(0) << '\n';
    };
    // Column names: see the README's soak section.
    out << qSetFieldWidth(13) << Qt::left << "marketplace" << Qt::right << qSetFieldWidth(8);
    // These names must stay in the order in which row() writes its values, as nothing else ties a
    // heading to its column.
    for (const char *name : {"sent", "alerted", "a.miss", "a.dbl", "confirm", "later", "printed", "p.miss",
                             "p.dbl", "p.uncnf", "job.mis", "job.dbl", "unstord"})
        out << name;
    out << qSetFieldWidth(0) << '\n';
    // The map iterates by key, so marketplaces appear in alphabetical order, and one without
    // orders has no row.
    for (auto it = report.byProvider.cbegin(); it != report.byProvider.cend(); ++it)
        row(it.key(), it.value());
    row(QStringLiteral("total"), report.total);
    const Figures &t = report.total;
    out << '\n'
        << "orders sent:        " << t.sent << '\n'
        << "alerted once:       " << t.alerted << '\n'
        << "missing alerts:     " << t.missingAlerts << '\n'
        << "doubled alerts:     " << t.doubledAlerts << '\n'
        << "confirmed:          " << t.confirmed << " (" << t.confirmedLater << " by the marketplace later)\n"
        << "printed once:       " << t.printed << '\n'
        << "missing prints:     " << t.missingPrints << '\n'
        << "doubled prints:     " << t.doubledPrints << '\n'
        << "unconfirmed printed: " << t.unconfirmedPrinted << '\n'
        << "printer jobs:       " << report.sinkJobs << " (missing " << t.sinkMissing << ", doubled "
        << t.sinkDoubled << ", unreadable " << report.sinkUnreadable << ", other orders "
        << report.sinkOtherJobs << ")\n"
        << "journal:            " << report.journalFiles << " file(s), " << report.journalUnreadable
        << " unreadable line(s), " << report.otherJournaled << " other order(s)\n"
        << "iFood orders never stored: " << t.notStored << '\n'
        << (report.passed() ? "PASSED" : "FAILED") << '\n';
    return text;
}

} // namespace soak
