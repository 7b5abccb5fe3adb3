#pragma once

class Router;
struct ServerContext;

// orders, orders/{id}/status, customers and the counter order-entry link.
namespace orders_api {
void registerRoutes(Router &router, ServerContext &context);
}
