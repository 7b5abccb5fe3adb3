/*
 * Lists the ways an order can reach the customer and converts them between enum, JSON name and
 * Portuguese label.
 */
#include "orders/order_type_enum.h"

#include "core/enum_names.h"

namespace OrderTypes {

QList<OrderTypeEnum> all()
{
    // Written out by hand: fromName() searches this list, so a type left out here would not be
    // recognised.
    return {OrderTypeEnum::delivery, OrderTypeEnum::indoor, OrderTypeEnum::takeout, OrderTypeEnum::dine_in};
}

std::optional<OrderTypeEnum> fromName(const QString &name)
{
    for (const OrderTypeEnum type : all()) {
        if (enumName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

QString name(OrderTypeEnum type)
{
    return enumName(type);
}

QString label(OrderTypeEnum type)
{
    switch (type) {
    case OrderTypeEnum::delivery:
        return QStringLiteral("Delivery");
    case OrderTypeEnum::indoor:
        return QStringLiteral("Área interna");
    case OrderTypeEnum::takeout:
        return QStringLiteral("Retirada");
    case OrderTypeEnum::dine_in:
        return QStringLiteral("Consumo no local");
    }
    // Reached only by a value outside the four enumerators, which gets an empty label.
    return {};
}

} // namespace OrderTypes
