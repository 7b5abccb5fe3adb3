#pragma once

#include "orders/order.h"
#include "orders/order_status_enum.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The orders page's columns: "Agendados" first for orders waiting for their
// preparation time (earliest first), then one column per stage present, in
// stage order, holding that stage's other orders in queue order.
namespace OrderBoard {

struct Column
{
    // None for the scheduled column.
    std::optional<OrderStatusEnum> status;
    QString title;
    QColor color;
    QList<qint64> orderIds;

    // Identifies the column across layouts.
    QString key() const;

    bool operator==(const Column &) const = default;
};

inline const QString kScheduledTitle = QStringLiteral("Agendados");

QList<Column> layout(const QList<Order> &queue, const QDateTime &now = QDateTime::currentDateTime());

} // namespace OrderBoard
