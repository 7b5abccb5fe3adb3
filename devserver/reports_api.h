#pragma once

class Database;
class Router;
struct ServerContext;

// reports/orders and reports/analytic, computed with SQL over the shop's stored orders. The shop keeps
// Brasília time (UTC-3, no daylight saving): a report's dates are the shop's days.
namespace reports_api {
// The report table of every order, kept by triggers on orders.
void createSchema(Database &db);
void registerRoutes(Router &router, ServerContext &context);
// POST /dev/reports/history: fills a shop with a realistic history of past orders.
void registerControlRoutes(Router &router, ServerContext &context);
} // namespace reports_api
