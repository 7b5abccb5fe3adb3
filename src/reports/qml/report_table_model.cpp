/*
 * Keeps two parallel lists, the orders themselves and the display texts made from them, and serves
 * the texts to the view by role. append() and clear() change both lists together between the begin
 * and end calls, so that attached views stay in step.
 */
#include "report_table_model.h"

#include "reports/report_table.h"

ReportTableModel::ReportTableModel(QObject *parent) : QAbstractListModel(parent) {}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case CellsRole:
        return row.cells;
    case MerchantRole:
        return row.merchant;
    case StatusColorRole:
        return row.statusColor;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReportTableModel::roleNames() const
{
    return {{CellsRole, "cells"}, {MerchantRole, "merchant"}, {StatusColorRole, "statusColor"}};
}

void ReportTableModel::append(const QList<OrderReport> &orders)
{
    if (orders.isEmpty())
        return;
    QList<Row> rows;
    rows.reserve(orders.size());
    for (const OrderReport &order : orders) {
        Row row;
        row.cells.reserve(ReportTable::columns().size());
        // Covers hidden columns too, because the page picks cells by column number.
        for (const auto &spec : ReportTable::columns())
            row.cells.append(ReportTable::screenText(order, spec.column));
        row.merchant = ReportTable::merchantLine(order);
        row.statusColor = OrderStatuses::color(order.status);
        rows.append(std::move(row));
    }
    // The last row is inclusive: 50 orders after 100 rows give 100 to 149. An empty batch would
    // give a last row before the first, hence the early return.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_orders.append(orders);
    m_rows.append(std::move(rows));
    endInsertRows();
}

void ReportTableModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_rows.size() - 1));
    m_orders.clear();
    m_rows.clear();
    endRemoveRows();
}
