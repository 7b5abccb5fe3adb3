/*
 * Counts the tickets that reached the printer by running pdftotext on each job file and reading
 * the order number from the heading. Jobs without a usable number are listed apart, so jobs equals
 * the counted tickets plus the unreadable files.
 */
#include "printer_sink.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace soak {

namespace {
constexpr int kReadTimeoutMs = 15000;
}

std::optional<QString> ticketDisplayId(const QString &ticketText)
{
    static const QRegularExpression heading(QStringLiteral("PEDIDO\\s*#\\s*(\\S+)"));
    const QRegularExpressionMatch match = heading.match(ticketText);
    if (!match.hasMatch())
        return std::nullopt;
    QString id = match.captured(1);
    // The captured run of non-spaces can include the closing asterisks when no space precedes
    // them: "4567****" becomes "4567". If only asterisks were captured, nothing remains and the
    // ticket has no id.
    while (id.endsWith(QLatin1Char('*')))
        id.chop(1);
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

bool canReadPdf()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

SinkTally countSinkJobs(const QStringList &files)
{
    SinkTally tally;
    for (const QString &file : files) {
        ++tally.jobs;
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-q"), file, QStringLiteral("-")});
        const bool done = reader.waitForFinished(kReadTimeoutMs) &&
                          reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
        // Applies to a reader still running at the timeout; one that failed to start is already
        // NotRunning.
        if (!done && reader.state() != QProcess::NotRunning) {
            reader.kill();
            reader.waitForFinished(1000);
        }
        const auto id =
            done ? ticketDisplayId(QString::fromUtf8(reader.readAllStandardOutput())) : std::nullopt;
        if (id)
            ++tally.jobsByDisplayId[*id];
        else
            tally.unreadable.append(file);
    }
    return tally;
}

} // namespace soak
