#pragma once

class Router;

// The desk's crash reports: POST /crash-reports receives one (public: a desk
// may crash before anyone signs in); GET /dev/crash-reports lists those
// received since the server started, oldest first. Kept in memory only.
namespace crash_reports {
void registerRoutes(Router &router, bool devApi);
}
