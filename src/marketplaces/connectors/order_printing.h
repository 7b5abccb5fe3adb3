#pragma once

#include "orders/order.h"

#include <functional>

// An order confirmed at the desk prints on every configured printer. The
// printing subsystem binds the automatic print at start-up; until then
// nothing prints. The print runs on its own: a stage change does not wait
// for the printers.
namespace ConnectorPrinting {

using PrintOrder = std::function<void(const Order &)>;
void setPrintOrder(PrintOrder print);
void printOrder(const Order &order);

} // namespace ConnectorPrinting
