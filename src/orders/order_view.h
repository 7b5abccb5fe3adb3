#pragma once

#include "orders/order.h"
#include "orders/order_status_enum.h"
#include "orders/order_view_types.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the order cards show, worked out from an order and the moment: texts
// in their final form and colours resolved for the theme, so that the QML
// only lays them out.
namespace OrderView {

// "{m}min" under an hour, else "{h}h{m}min".
QString shortDuration(qint64 seconds);

// The preparation pill of a scheduled order; not shown without "prepare_at".
PrepareCountdown prepareCountdown(const Order &order, const QDateTime &now);

// The confirmation countdown: "MM:SS", or "HH:MM:SS" while more than an
// hour remains.
QString remainingText(qint64 milliseconds);

// Milliseconds left to confirm a created order; none when no deadline runs.
std::optional<qint64> confirmationRemaining(const Order &order, const QDateTime &now);

// One button per stage, in the given order.
QList<StageButton> stageButtons(const QList<OrderStatusEnum> &statuses);

// The compact card.
Card card(const Order &order, const QDateTime &now, bool dark);

// The full card: the same header facts plus every section.
Detail detail(const Order &order, const QDateTime &now, bool dark);

// Option lines of a product line in display order, with a group heading
// before each change of group.
QList<OptionLine> optionLines(const ProductOrder &line);

// The digits of the customer's phone, and the addresses of its buttons;
// empty when the phone has 9 digits or fewer (no buttons) or, for
// WhatsApp, when the order may not offer it.
QString callAddress(const Order &order);
QString whatsappAddress(const Order &order, const QString &clickToChatBase);

} // namespace OrderView
