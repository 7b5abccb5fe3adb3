#pragma once

#include <QJsonArray>
#include <QString>

class Database;
class Router;
struct ServerContext;

// A small Delivery Much API: order accept, ready and cancel, and the shop's stores.
namespace deliverymuch {
QString issueToken();
// Creates `count` stores for the connection and returns their uuids.
QJsonArray createCompanies(Database &db, qint64 providerId, int count);
void registerRoutes(Router &router, ServerContext &context);
} // namespace deliverymuch

// The express-delivery courier service: only its token test.
namespace courier {
QString demoToken();
void registerRoutes(Router &router, ServerContext &context);
} // namespace courier
