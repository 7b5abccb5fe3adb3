#pragma once

#include "core/provider.h"
#include "orders/order_status_enum.h"
#include "orders/order_type_enum.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What the orders report is narrowed by. The customer's name goes with its
// id so that the exported file can name the customer.
struct ReportFilters
{
    QDateTime start;
    QDateTime end;
    std::optional<ProviderEnum> provider;
    std::optional<qint64> customerId;
    QString customerName;
    std::optional<OrderStatusEnum> status;
    std::optional<OrderTypeEnum> orderType;
};
