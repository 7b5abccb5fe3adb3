#pragma once

#include "orders/order.h"
#include "orders/order_status_enum.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the order cards show, worked out from an order and the moment: texts
// in their final form and colours resolved for the theme, so that the QML
// only lays them out.
namespace OrderView {

// "{m}min" under an hour, else "{h}h{m}min".
QString shortDuration(qint64 seconds);

// The preparation pill of a scheduled order; empty without "prepare_at".
// Keys: text, color, icon.
QVariantMap prepareCountdown(const Order &order, const QDateTime &now);

// The confirmation countdown: "MM:SS", or "HH:MM:SS" while more than an
// hour remains.
QString remainingText(qint64 milliseconds);

// Milliseconds left to confirm a created order; none when no deadline runs.
std::optional<qint64> confirmationRemaining(const Order &order, const QDateTime &now);

// One entry per stage: status (the OrderStatusEnum value), name (its enum
// name), label, color, icon.
QVariantList stageButtons(const QList<OrderStatusEnum> &statuses);

// The compact card. Keys: orderId, title, sending, logo, customerName, total,
// express (empty or {logo, text, color}), timeText, timeColor, countdown,
// buttons (what the compact card offers).
QVariantMap card(const Order &order, const QDateTime &now, bool dark);

// The full card: the same header facts plus every section.
QVariantMap detail(const Order &order, const QDateTime &now, bool dark);

// Option lines of a product line in display order, with a group heading
// before each change of group. Keys: heading (may be empty), text, price,
// subOptions [{text, price}].
QVariantList optionLines(const ProductOrder &line);

// The digits of the customer's phone, and the addresses of its buttons;
// empty when the phone has 9 digits or fewer (no buttons) or, for
// WhatsApp, when the order may not offer it.
QString callAddress(const Order &order);
QString whatsappAddress(const Order &order, const QString &clickToChatBase);

} // namespace OrderView
