#pragma once

#include <QHash>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>

namespace soak {

// What the desk's order journal says about one order, over every file of the run.
struct OrderJournal
{
    QString displayId;
    QString provider;
    int received = 0;
    int alerted = 0;
    int printed = 0;
};

struct JournalTally
{
    QHash<qint64, OrderJournal> orders; // by the backend's order id
    QMap<QString, int> lines;           // lines per event kind
    int files = 0;
    // Lines that are not a JSON object with an "event" (a line cut short by a killed desk, say).
    int unreadable = 0;
};

// "{state home}/{application id}/journal", the state home being XDG_STATE_HOME or
// "$HOME/.local/state" and the application id QUINTOVA_APP_ID or the desk's default.
QString journalDir(const QProcessEnvironment &env);

// Reads every "*.jsonl" file of the folder; a missing folder reads as an empty journal.
JournalTally readJournal(const QString &dir);

} // namespace soak
