#pragma once

#include <QJsonObject>
#include <QString>

class Database;
class Router;
struct ServerContext;

// The storefront's live state: opening hours per order mode, a manual pause and a manual early opening.
namespace storefront {
void createDefaultStore(Database &db, qint64 shopId, const QString &name);
// Hours as {"delivery": {"open": "HH:mm", "close": "HH:mm"}, "takeout": {...}}, in local time.
void setHours(Database &db, qint64 shopId, const QJsonObject &hours);
QJsonObject status(Database &db, qint64 shopId);
void registerRoutes(Router &router, ServerContext &context);
} // namespace storefront
