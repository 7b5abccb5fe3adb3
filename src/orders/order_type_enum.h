#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace OrderTypeNs {
Q_NAMESPACE

// How the customer receives the order. The enum names are the JSON names.
enum class OrderTypeEnum
{
    delivery,
    indoor,
    takeout,
    dine_in
};
Q_ENUM_NS(OrderTypeEnum)

} // namespace OrderTypeNs

using OrderTypeNs::OrderTypeEnum;

namespace OrderTypes {

QList<OrderTypeEnum> all();
// The type whose enum name equals the text exactly, or none.
std::optional<OrderTypeEnum> fromName(const QString &name);
QString name(OrderTypeEnum type);
// As shown on screen and on the ticket.
QString label(OrderTypeEnum type);

} // namespace OrderTypes
