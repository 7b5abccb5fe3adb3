#pragma once

#include "core/provider.h"
#include "team/permissao.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The short-lived token that admits the user to the private realtime
// channels the backend grants (a signed JWT), and when it runs out.
struct RealtimeToken
{
    QString token;
    std::optional<QDateTime> expiresAt; // none: the backend did not say

    // "realtime_token" and "realtime_token_expires_at" (ISO-8601, or seconds
    // since the epoch as a number or a text) of a user or a renewal answer;
    // none when there is no token. Read leniently: a token the desk cannot
    // read must not keep the user from signing in (the public channel is
    // used), and an unreadable expiry is none.
    static std::optional<RealtimeToken> fromJson(const QJsonObject &json);
    bool operator==(const RealtimeToken &) const = default;
};

// The signed-in account user.
struct User
{
    qint64 id = 0;
    QString name;
    QString email;
    std::optional<QString> password; // never read; sent at sign-up only
    std::optional<QString> deviceToken;
    std::optional<QString> apiToken;
    bool authenticated = false; // confirmed session; never stored
    QList<Provider> providers;
    bool entregasExpressasActive = false;
    std::optional<QString> entregasExpressasToken;
    RoleEnum role = RoleEnum::user;
    std::optional<qint64> funcaoId;
    QStringList permissions;
    // Sent with the user data; never stored nor sent back.
    std::optional<RealtimeToken> realtime;

    // Throws JsonParseError naming the key when a required member is missing
    // or mistyped, or a connection cannot be read.
    static User fromJson(const QJsonObject &json);
    // The stored and sent form, keys in a fixed order.
    QByteArray toJson() const;
    QJsonObject toJsonObject() const;

    // Owners and admins pass every check; a cashier needs the key.
    bool pode(Permissao permission) const;
    // The name up to its first blank.
    QString getFirstName() const;
    bool hasExpiredProviders() const;

    bool operator==(const User &) const = default;
};
