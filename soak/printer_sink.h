#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace soak {

// The tickets that reached the printer, counted by the order's display id read from each job's PDF.
struct SinkTally
{
    QHash<QString, int> jobsByDisplayId;
    int jobs = 0;
    QStringList unreadable; // job files without a readable ticket
};

// The display id written in the ticket's heading ("**** PEDIDO #4567 ****").
std::optional<QString> ticketDisplayId(const QString &ticketText);

// Whether pdftotext (poppler-utils) can be run.
bool canReadPdf();

// Reads each file with pdftotext, each within a few seconds.
SinkTally countSinkJobs(const QStringList &files);

} // namespace soak
