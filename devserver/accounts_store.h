#pragma once

#include "http_types.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

namespace accounts {
// Every permission key of the desk, in its own order.
QStringList allPermissions();
// A cashier without a role of its own gets these.
QStringList cashierDefaultPermissions();

qint64 createUser(Database &db, const QString &name, const QString &email, const QString &password,
                  const QString &role, qint64 shopId, qint64 roleId = 0);
qint64 createRole(Database &db, qint64 shopId, const QString &name, const QStringList &permissions);

// Issues a new token of the given kind ("api" or "login"), valid for that many seconds, and returns its text.
QString issueToken(Database &db, qint64 userId, const QString &kind, int validSeconds);
// The user of a still valid token of that kind; a "login" token is spent by this call. With slideSeconds,
// the token's end moves to that many seconds from now (a session ends when left unused).
std::optional<qint64> userForToken(Database &db, const QString &token, const QString &kind,
                                   int slideSeconds = 0);
void revokeTokens(Database &db, qint64 userId);
void revokeToken(Database &db, const QString &token);

std::optional<Session> sessionForToken(Database &db, const QString &token, int slideSeconds);
QStringList permissionsOf(Database &db, qint64 userId);
std::optional<qint64> userByEmail(Database &db, const QString &email);

// The account as the desk reads it, with the shop's connections; apiToken only when given.
QJsonObject userJson(Database &db, qint64 userId, const QString &apiToken = {});
} // namespace accounts
