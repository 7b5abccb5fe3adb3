/*
 * Finds the desk's journal folder from the environment and condenses its JSON lines into counts
 * per order and per event kind. Damaged input is counted and skipped, so reading goes on to the
 * end.
 */
#include "journal_tally.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace soak {

// Pass the environment the desk is started with, or the path will point at another journal. With
// HOME=/home/ana and nothing else set, it is /home/ana/.local/state/br.com.quintova.desk/journal.
QString journalDir(const QProcessEnvironment &env)
{
    QString stateHome = env.value(QStringLiteral("XDG_STATE_HOME"));
    if (stateHome.isEmpty())
        stateHome = env.value(QStringLiteral("HOME")) + QStringLiteral("/.local/state");
    QString appId = env.value(QStringLiteral("QUINTOVA_APP_ID"));
    if (appId.isEmpty())
        appId = QStringLiteral("br.com.quintova.desk");
    return stateHome + QLatin1Char('/') + appId + QStringLiteral("/journal");
}

JournalTally readJournal(const QString &dir)
{
    JournalTally tally;
    const QDir folder(dir);
    for (const QString &name : folder.entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            // A file that cannot be opened adds one here, just as a bad line does.
            ++tally.unreadable;
            continue;
        }
        ++tally.files;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty())
                continue;
            const QJsonDocument document = QJsonDocument::fromJson(line);
            const QJsonObject entry = document.object();
            const QString kind = entry.value(QStringLiteral("event")).toString();
            if (!document.isObject() || kind.isEmpty()) {
                ++tally.unreadable;
                continue;
            }
            // Counted before the order id is looked at, so events without an order still show up
            // in lines.
            ++tally.lines[kind];
            const QJsonValue idValue = entry.value(QStringLiteral("order_id"));
            // The id may be a JSON number or a string of digits; anything else leaves the line out
            // of the per-order counts.
            bool known = idValue.isDouble();
            const qint64 id = known ? idValue.toInteger() : idValue.toString().toLongLong(&known);
            if (!known)
                continue;
            OrderJournal &order = tally.orders[id];
            // The first non-empty value wins, so a later line that lacks the field cannot erase
            // it.
            if (order.displayId.isEmpty())
                order.displayId = entry.value(QStringLiteral("display_id")).toString();
            if (order.provider.isEmpty())
                order.provider = entry.value(QStringLiteral("provider")).toString();
            if (kind == QLatin1String("received"))
                ++order.received;
            else if (kind == QLatin1String("alerted"))
                ++order.alerted;
            else if (kind == QLatin1String("printed"))
                ++order.printed;
        }
    }
    return tally;
}

} // namespace soak
