#pragma once

class Router;
struct ServerContext;

// settings, login, register, user, user/verify, heartbeat and the password reset paths.
namespace accounts {
void registerRoutes(Router &router, ServerContext &context);
}
