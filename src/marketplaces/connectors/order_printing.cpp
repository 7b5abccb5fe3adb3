/*
 * Keeps one print callback for the whole process and hands orders to it, doing nothing while none
 * is bound.
 */
#include "marketplaces/connectors/order_printing.h"

namespace {

ConnectorPrinting::PrintOrder &bound()
{
    static ConnectorPrinting::PrintOrder print;
    return print;
}

} // namespace

namespace ConnectorPrinting {

void setPrintOrder(PrintOrder print)
{
    bound() = std::move(print);
}

void printOrder(const Order &order)
{
    if (bound()) {
        bound()(order);
    }
}

} // namespace ConnectorPrinting
