#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class Database;
class Router;
struct ServerContext;

// The shop's marketplace connections ("providers" and its sub-paths).
namespace providers {
QStringList marketplaces(); // every name a connection may have, storefront excluded

// The connection as the desk reads it, with its tokens.
QJsonObject json(Database &db, qint64 providerId);
// The connection without tokens or sign-in data, for records that only name it.
QJsonObject publicJson(Database &db, qint64 providerId);
QJsonArray listJson(Database &db, qint64 shopId);

qint64 create(Database &db, qint64 shopId, const QString &provider,
              const QString &status = QStringLiteral("pending"));
std::optional<qint64> findInShop(Database &db, qint64 shopId, qint64 providerId);
std::optional<qint64> activeOf(Database &db, qint64 shopId, const QString &provider);
QString nameOf(Database &db, qint64 providerId);
qint64 shopOf(Database &db, qint64 providerId);
void setAuthData(Database &db, qint64 providerId, const QJsonObject &authData);
QJsonObject authDataOf(Database &db, qint64 providerId);
void activate(Database &db, qint64 providerId, const QString &token, const QDateTime &expiresAt,
              const QString &refreshToken = {});

void registerRoutes(Router &router, ServerContext &context);
} // namespace providers
