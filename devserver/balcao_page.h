#pragma once

class Router;
struct ServerContext;

// The counter order-entry page served at /balcao/{token}: a small HTML form that creates a storefront order.
namespace balcao {
void registerRoutes(Router &router, ServerContext &context);
}
