#pragma once

#include "core/provider.h"
#include "team/permissao.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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
