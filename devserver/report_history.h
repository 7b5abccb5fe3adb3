#pragma once

#include "http_types.h"

struct ServerContext;

// A shop's past orders for trying the reports: spread over the days before now with the lunch and
// dinner peaks of a Brazilian restaurant, across its marketplaces, stages, order types and payment
// methods, with regular customers who come back. Repeatable for the same seed.
namespace report_history {
// POST /dev/reports/history {"orders": 20000, "days": 90, "seed": 18, "shop_id": (the demo shop)}.
ApiReply fill(ServerContext &context, const ApiRequest &request);
} // namespace report_history
