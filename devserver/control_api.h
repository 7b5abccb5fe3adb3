#pragma once

class DevServer;
class Router;

// The /dev/ control paths: orders and iFood events on demand, failure injection, the request log,
// password-reset codes, sign-in tokens, realtime disconnections and a data reset.
namespace control_api {
void registerRoutes(Router &router, DevServer &server);
}
