#pragma once

class Router;
struct ServerContext;

// Roles and the shop's team: only the shop's owner manages them; a member
// with "team.manage" may look at the team. A member's permissions are read
// from the role at every request, so a change reaches the member's next
// heartbeat.
namespace team_api {
void registerRoutes(Router &router, ServerContext &context);
} // namespace team_api
