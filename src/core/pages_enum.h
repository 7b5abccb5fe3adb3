#pragma once

#include <QObject>

namespace PagesNs {
Q_NAMESPACE
// The pages of the home screen; the order is the fallback landing order.
enum class PagesEnum
{
    orders,
    catalog,
    storeSettings,
    providers,
    teams,
    reportOrders,
    reportAnalytic,
    printers
};
Q_ENUM_NS(PagesEnum)
} // namespace PagesNs

using PagesNs::PagesEnum;
