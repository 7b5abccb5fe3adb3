#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Realtime tokens: JWTs signed with HS256 that name a user and the channels it may join.
// Claims: iss "quintova-devserver", sub the user id as text, role "authenticated", iat, exp (seconds since
// the epoch) and "channels", the channel names without the "realtime:" prefix.
class RealtimeTokens
{
public:
    RealtimeTokens(QByteArray secret, int lifetimeSeconds);

    struct Issued
    {
        QString token;
        QDateTime expiresAt;
        QStringList channels;
    };
    struct Claims
    {
        qint64 userId = 0;
        QStringList channels;
        QDateTime expiresAt;
    };

    Issued issue(qint64 userId, const QStringList &channels) const;
    // The claims of a token this server signed and that has not expired; nothing otherwise.
    std::optional<Claims> verify(const QString &token) const;
    // The channel a user's desk listens on.
    static QString ordersChannel(qint64 userId);

private:
    QByteArray signature(const QByteArray &signedPart) const;

    QByteArray m_secret;
    int m_lifetimeSeconds;
};
