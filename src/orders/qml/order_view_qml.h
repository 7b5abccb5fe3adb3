#pragma once

#include "orders/order_view_types.h"

#include <QList>
#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

// The order cards' values (OrderView, in quintova_orders, which is no QML
// module) to QML: an orderCard on the board, an orderDetail from
// OrdersUi.detail(), and the parts inside them (their lists are QML sequences
// of these values without further registration).
namespace OrderViewQml {

struct InfoLineQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::InfoLine)
    QML_VALUE_TYPE(infoLine)
};

struct ExpressViewQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::ExpressView)
    QML_VALUE_TYPE(expressView)
};

struct PrepareCountdownQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::PrepareCountdown)
    QML_VALUE_TYPE(prepareCountdown)
};

struct StageButtonQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::StageButton)
    QML_VALUE_TYPE(stageButton)
};

struct SubOptionLineQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::SubOptionLine)
    QML_VALUE_TYPE(subOptionLine)
};

struct OptionLineQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::OptionLine)
    QML_VALUE_TYPE(optionLine)
};

struct ItemLineQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::ItemLine)
    QML_VALUE_TYPE(itemLine)
};

struct CardQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::Card)
    QML_VALUE_TYPE(orderCard)
};

struct DetailQml
{
    Q_GADGET
    QML_FOREIGN(OrderView::Detail)
    QML_VALUE_TYPE(orderDetail)
};

} // namespace OrderViewQml
