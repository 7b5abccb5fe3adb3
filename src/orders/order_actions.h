#pragma once

#include "orders/order.h"
#include "orders/order_status_enum.h"

#include <QCoroTask>
#include <QList>

#include <chrono>

// What staff may do with an order from its cards.
class OrderJournal;

namespace OrderActions {

// The stages offered for the order: none without the permission (or the
// order's own "can_change_status"), else the marketplace's stages with
// cancelled last.
QList<OrderStatusEnum> statusesAvailable(const Order &order);
// The same without cancelled: what the compact card offers.
QList<OrderStatusEnum> statusesNoCard(const Order &order);

// Sends the change under the waiting overlay, polls the order's connection
// once afterwards (iFood 2 s later) and shows the outcome as a toast.
QCoro::Task<bool> changeStatus(OrderJournal *journal, Order order, OrderStatusEnum status);

// The wait before polling an iFood connection after a change (tests
// shorten it).
void setIfoodPollDelay(std::chrono::milliseconds delay);

} // namespace OrderActions
