#pragma once

#include <QtGlobal>

class Database;
class Router;
struct ServerContext;

// The storefront catalog: categories in a tree, products ("items"), shared
// option groups, uploaded images served back at their address, reordering.
namespace catalog_api {
void createSchema(Database &db);
// Empties the catalog tables, keeping the schema.
void wipe(Database &db);
void registerRoutes(Router &router, ServerContext &context);
// The demo shop's menu, with photos drawn for it.
void seedDemo(ServerContext &context, qint64 shopId);
} // namespace catalog_api
