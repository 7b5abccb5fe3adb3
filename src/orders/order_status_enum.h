#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace OrderStatusNs {
Q_NAMESPACE

// The stages of an order, in column and sorting order.
enum class OrderStatusEnum
{
    created,
    confirmed,
    finishingPreparation,
    findingDeliveryman,
    readyPickup,
    dispatched,
    concluded,
    cancelled
};
Q_ENUM_NS(OrderStatusEnum)

} // namespace OrderStatusNs

using OrderStatusNs::OrderStatusEnum;

namespace OrderStatuses {

// Every stage, in enum order.
QList<OrderStatusEnum> all();

// The stage whose wire name ("ready_pickup", ...) equals the text, or none.
std::optional<OrderStatusEnum> fromName(const QString &wireName);
// The wire name the backend sends in "status".
QString apiValue(OrderStatusEnum status);
// The enum name ("readyPickup"), which goes out in written orders.
QString name(OrderStatusEnum status);

QString label(OrderStatusEnum status);
QColor color(OrderStatusEnum status);
// The text of the button that moves an order to this stage.
QString actionLabel(OrderStatusEnum status);
// The button's icon: a name from the interface icon set (Lucide).
QString actionIcon(OrderStatusEnum status);

} // namespace OrderStatuses
