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

    // Realtime channels. The anonymous key is what a client sends as "apikey"; the service key may also
    // broadcast. The secret signs the realtime tokens (HS256); a random one is made when none is given.
    QString realtimeKey;
    QString serviceKey;
    QByteArray realtimeSecret;
    int realtimeTokenSeconds = 15 * 60;
    bool publicChannels = false; // also admit joins without a realtime token

    int apiTokenSeconds = 30 * 24 * 3600; // a session ends after this long unused

    // Updates on offer: the development key that signs them (a file; empty
    // with an in-memory database: a key for this run only), a required
    // update with the demo installer, and the demo patch's version (0: none).
    QString signingKeyPath;
    bool announceUpdate = false;
    int announcePatch = 0;

    // Parses the command line; prints usage and gives nothing on a mistake.
    static std::optional<ServerOptions> parse(const QStringList &arguments);
    static QString defaultDatabasePath();
};
