#pragma once

class DevServer;
class Router;

// The /dev/ control paths: orders, their marketplace-side stage changes and iFood events on demand, the
// list of orders, failure injection (by count or for a time), the request log, password-reset codes,
// sign-in tokens, the realtime connections and their disconnection, and a data reset.
namespace control_api {
void registerRoutes(Router &router, DevServer &server);
}
