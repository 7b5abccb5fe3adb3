#pragma once

#include "orders/order_alerting.h"
#include "orders/order_status_enum.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The stages of an order to QML: the values the stage buttons carry and
// OrdersUi.changeStatus takes. QML reaches lower-case enum values only
// through the enum's name: OrderStatus.OrderStatusEnum.readyPickup.
namespace OrderStatusQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(OrderStatusNs)
QML_NAMED_ELEMENT(OrderStatus)
} // namespace OrderStatusQml

// The alert button's states: AlertState.EstadoDoAviso.mudo and the others,
// the values of OrdersUi.alertState.
namespace AlertStateQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(AlertStateNs)
QML_NAMED_ELEMENT(AlertState)
} // namespace AlertStateQml
