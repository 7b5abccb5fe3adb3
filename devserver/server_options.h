#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct ServerOptions
{
    quint16 port = 0;
    QString databasePath; // ":memory:" or a file
    QString seed;         // "demo" or empty
    bool simulate = false;
    bool devApi = false;

    // Parses the command line; prints usage and gives nothing on a mistake.
    static std::optional<ServerOptions> parse(const QStringList &arguments);
    static QString defaultDatabasePath();
};
