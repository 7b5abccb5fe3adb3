#pragma once

#include <QDateTime>
#include <QString>

class Database;
class RealtimeHub;
class IfoodSimulator;
class OrderStore;
class RealtimeTokens;
class Throttle;

// What the "settings" path tells the desk; the control API may change it.
struct ReleaseInfo
{
    QString latestVersion = QStringLiteral("0.1.0");
    QString updateUrl;
    QString supportUrl = QStringLiteral("https://wa.me/5531999990000");
    QString downloadsUrl;
    QString installerUrl;
    // What the desk checks the installer against (size, SHA-256 hex, base64 signature).
    qint64 installerSize = 0;
    QString installerSha256;
    QString installerSignature;
};

// What every group of routes shares. Owned by DevServer; lives as long as the server.
struct ServerContext
{
    Database *db = nullptr;
    RealtimeHub *realtime = nullptr;
    IfoodSimulator *ifood = nullptr;
    OrderStore *orders = nullptr;
    QString baseUrl; // http://127.0.0.1:N, no trailing slash
    QString ifoodClientId;
    QString ifoodClientSecret;
    ReleaseInfo release;
    const RealtimeTokens *realtimeTokens = nullptr;
    Throttle *throttle = nullptr;
    int apiTokenSeconds = 30 * 24 * 3600; // a sign-in ends after this long unused
};

// ISO-8601 texts in UTC, the one date form on the wire and in the database.
inline QString isoNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}
inline QString iso(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}
