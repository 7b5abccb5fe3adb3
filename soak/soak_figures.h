#pragma once

#include "journal_tally.h"
#include "printer_sink.h"

#include <QList>
#include <QMap>
#include <QString>

namespace soak {

// One order the soak placed, as it stands at the end of the run.
struct SentOrder
{
    QString provider;
    QString displayId;
    qint64 orderId = 0;     // the backend's id; 0 when the order never reached the backend (iFood)
    bool confirmed = false; // arrived confirmed, or the marketplace confirmed it later
    bool confirmedLater = false;
};

struct Figures
{
    int sent = 0;
    int alerted = 0; // exactly once
    int missingAlerts = 0;
    int doubledAlerts = 0;
    int confirmed = 0;
    int confirmedLater = 0;
    int printed = 0; // exactly once per printer and copy
    int missingPrints = 0;
    int doubledPrints = 0;
    int unconfirmedPrinted = 0; // printed although never confirmed (journal or printer)
    int sinkMissing = 0;        // confirmed, no job at the printer
    int sinkDoubled = 0;        // confirmed, more jobs than printers × copies
    int notStored = 0;          // iFood orders the desk never stored with the backend

    void add(const Figures &other);
    bool clean() const;
};

struct Report
{
    QMap<QString, Figures> byProvider;
    Figures total;
    int sinkJobs = 0;
    int sinkUnreadable = 0;
    int sinkOtherJobs = 0;  // jobs of orders the soak did not place (the demo shop's own)
    int otherJournaled = 0; // orders in the journal that the soak did not place
    int journalFiles = 0;
    int journalUnreadable = 0;

    bool passed() const;
};

// `printsPerOrder` is the number of configured printers times their copies.
Report makeReport(const QList<SentOrder> &orders, const JournalTally &journal, const SinkTally &sink,
                  int printsPerOrder);

// The figures as the soak prints them: a table per marketplace, then the verdict.
QString formatReport(const Report &report);

} // namespace soak
