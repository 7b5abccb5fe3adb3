/*
 * Feeds the orders page with a list of columns, each owning a list model of its orders, and
 * changes both in small steps so that views keep the rows that stay. A single write to the queue
 * comes in through follow, which tries the cheap applyChange and falls back to a whole layout. The
 * whole layout removes and inserts columns first and then lets each column model bring its rows in
 * line. The time and the dark flag are pushed into the column models because the cards are built
 * from them on demand.
 */
#include "orders/order_board_model.h"

#include "orders/order_view.h"

#include <QSet>

#include <utility>

int OrderColumnModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant OrderColumnModel::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Order &order = *m_orders.at(index.row());
    switch (role) {
    case OrderIdRole:
        return order.id.value_or(0);
    case DisplayIdRole:
    case Qt::DisplayRole:
        return order.displayId;
    case StatusRole:
        return OrderStatuses::name(order.status);
    // The card is built at each request from the stored time and theme, so a change in either
    // needs a signal even when the order is the same.
    case CardRole:
        return QVariant::fromValue(OrderView::card(order, m_now, m_dark));
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderColumnModel::roleNames() const
{
    return {
        {OrderIdRole, "orderId"}, {DisplayIdRole, "displayId"}, {StatusRole, "status"}, {CardRole, "card"}};
}

void OrderColumnModel::setView(const QDateTime &now, bool dark, bool announce)
{
    m_now = now;
    m_dark = dark;
    // Without announce the values are only stored, for callers that signal by other means. The
    // empty case is left out because it has no first or last row to name.
    if (announce && !m_orders.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_orders.size()) - 1), {CardRole});
    }
}

QList<qint64> OrderColumnModel::ids() const
{
    QList<qint64> ids;
    for (const Row &order : m_orders) {
        ids.append(order->id.value_or(0));
    }
    return ids;
}

// Brings the rows in line with the given list, matching by id; an order without an id counts as 0.
// From [1, 2, 3] to [3, 1, 4], row 2 is removed, 3 moves up to the front, 1 is already in place
// and 4 is inserted at the end.
void OrderColumnModel::apply(const QList<Order> &orders)
{
    QSet<qint64> wanted;
    for (const Order &order : orders) {
        wanted.insert(order.id.value_or(0));
    }
    // Rows that leave the column, from the end so indices stay valid.
    for (int row = int(m_orders.size()) - 1; row >= 0; --row) {
        if (!wanted.contains(m_orders[row]->id.value_or(0))) {
            beginRemoveRows({}, row, row);
            m_orders.removeAt(row);
            endRemoveRows();
        }
    }
    for (int row = 0; row < orders.size(); ++row) {
        const Order &next = orders[row];
        const qint64 id = next.id.value_or(0);
        int current = -1;
        // Rows before this one are already settled, so the search starts here and a found row can
        // only move up.
        for (int i = row; i < m_orders.size(); ++i) {
            if (m_orders[i]->id.value_or(0) == id) {
                current = i;
                break;
            }
        }
        if (current < 0) {
            beginInsertRows({}, row, row);
            m_orders.insert(row, std::make_shared<const Order>(next));
            endInsertRows();
            continue;
        }
        if (current != row) {
            beginMoveRows({}, current, current, {}, row);
            m_orders.move(current, row);
            endMoveRows();
        }
        // Rows are immutable shared orders: a changed one is replaced, and an equal one is left
        // alone and sends no signal.
        if (!(*m_orders[row] == next)) {
            m_orders[row] = std::make_shared<const Order>(next);
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}

int OrderColumnModel::rowOf(qint64 id) const
{
    for (int row = 0; row < m_orders.size(); ++row) {
        if (m_orders.at(row)->id.value_or(0) == id) {
            return row;
        }
    }
    return -1;
}

void OrderColumnModel::insertOrder(int row, const Order &order)
{
    beginInsertRows({}, row, row);
    m_orders.insert(row, std::make_shared<const Order>(order));
    endInsertRows();
}

void OrderColumnModel::removeOrder(int row)
{
    beginRemoveRows({}, row, row);
    m_orders.removeAt(row);
    endRemoveRows();
}

// The row given as to is where the order ends up. Moving row 0 of [A, B, C] to 2 gives [B, C, A],
// announced to Qt as a move before row 3.
void OrderColumnModel::updateOrder(int from, int to, const Order &order)
{
    if (from != to) {
        // A move down names the row the moved one goes before.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        m_orders.move(from, to);
        endMoveRows();
    }
    if (!(*m_orders.at(to) == order)) {
        m_orders[to] = std::make_shared<const Order>(order);
        Q_EMIT dataChanged(index(to), index(to));
    }
}

OrderBoardModel::OrderBoardModel(QObject *parent) : QAbstractListModel(parent) {}

int OrderBoardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant OrderBoardModel::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Entry &entry = m_columns.at(size_t(index.row()));
    switch (role) {
    case KeyRole:
        return entry.column.key();
    case TitleRole:
    case Qt::DisplayRole:
        return entry.column.title;
    case ColorRole:
        return entry.column.color;
    case CountRole:
        return entry.model->rowCount();
    case OrdersRole:
        // The column entry keeps ownership, so the pointer is valid only as long as the column
        // stays on the board.
        return QVariant::fromValue(static_cast<QObject *>(entry.model.get()));
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderBoardModel::roleNames() const
{
    return {{KeyRole, "key"},
            {TitleRole, "title"},
            {ColorRole, "color"},
            {CountRole, "count"},
            {OrdersRole, "orders"}};
}

OrderColumnModel *OrderBoardModel::column(int row) const
{
    return row >= 0 && size_t(row) < m_columns.size() ? m_columns[size_t(row)].model.get() : nullptr;
}

void OrderBoardModel::apply(const QList<Order> &queue, const QDateTime &now)
{
    layOut(queue, now, false);
}

// Moves one order's card without a whole layout. Every return of false comes before the first
// change to the models, so the caller can go on to lay out the board from an untouched state.
bool OrderBoardModel::applyChange(const QList<Order> &queue, qint64 orderId, const QDateTime &now)
{
    qsizetype at = -1;
    // Searched from the end so that the last order wins if an id occurs twice, as in layOut, where
    // a later insert replaces the earlier one.
    for (qsizetype i = queue.size() - 1; i >= 0; --i) {
        if (queue.at(i).id == orderId) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        return false;
    }
    const Order &order = queue.at(at);
    // The scheduled column is sorted by preparation time, and a column that
    // comes or goes reshapes the board: those are laid out whole.
    if (order.aguardandoPreparo(now)) {
        return false;
    }
    int target = -1;
    int source = -1;
    int sourceRow = -1;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const Entry &entry = m_columns[size_t(c)];
        // The scheduled column has no status, so it never matches here.
        if (entry.column.status == order.status) {
            target = c;
        }
        if (sourceRow < 0) {
            sourceRow = entry.model->rowOf(orderId);
            source = sourceRow < 0 ? -1 : c;
        }
    }
    // Three cases need the whole layout: the order's stage has no column yet, the order is leaving
    // the scheduled column, or it is the last card of a column that would then have to disappear.
    if (target < 0 || (source >= 0 && !m_columns[size_t(source)].column.status) ||
        (source >= 0 && source != target && m_columns[size_t(source)].model->rowCount() == 1)) {
        return false;
    }

    for (Entry &entry : m_columns) {
        entry.model->setView(now, m_dark, false);
    }
    // A stage column holds its orders in queue order: the card goes right
    // after the nearest order before it in the queue that the column holds.
    OrderColumnModel *column = m_columns[size_t(target)].model.get();
    int row = 0;
    for (qsizetype i = at - 1; i >= 0; --i) {
        const Order &before = queue.at(i);
        // An order with the same status may sit in the scheduled column instead; rowOf then gives
        // -1 and the search goes further back.
        if (before.id && before.status == order.status && *before.id != orderId) {
            const int found = column->rowOf(*before.id);
            if (found >= 0) {
                row = found + 1;
                break;
            }
        }
    }
    if (source == target) {
        // The row was counted with the card still in its old place, so moving down takes one off.
        // In [A, B, C], putting A after C finds C at 2, gives row 3 and ends at 2.
        column->updateOrder(sourceRow, sourceRow < row ? row - 1 : row, order);
        return true;
    }
    if (source >= 0) {
        m_columns[size_t(source)].model->removeOrder(sourceRow);
        Q_EMIT dataChanged(index(source), index(source), {CountRole});
    }
    column->insertOrder(row, order);
    Q_EMIT dataChanged(index(target), index(target), {CountRole});
    return true;
}

void OrderBoardModel::follow(const QList<Order> &queue, quint64 writeSerial, qint64 writtenOrder)
{
    // The serial is stored whichever way is taken. Only a step of exactly one proves that
    // writtenOrder is the sole difference: after 7, serial 8 may be applied in place, while 10
    // means writes were missed and forces a whole layout.
    const quint64 previous = std::exchange(m_writeSerial, writeSerial);
    if (writeSerial != previous + 1 || !applyChange(queue, writtenOrder)) {
        apply(queue);
    }
}

void OrderBoardModel::refresh(const QList<Order> &queue, const QDateTime &now)
{
    // Announces the cards even where no order changed, because their content depends on the time.
    layOut(queue, now, true);
}

void OrderBoardModel::setDark(bool dark)
{
    if (m_dark == dark) {
        return;
    }
    m_dark = dark;
    for (Entry &entry : m_columns) {
        entry.model->setView(QDateTime::currentDateTime(), m_dark, true);
    }
}

void OrderBoardModel::layOut(const QList<Order> &queue, const QDateTime &now, bool announce)
{
    const QList<OrderBoard::Column> next = OrderBoard::layout(queue, now);
    // The pointers lead into queue and are used only during this call; orders are copied just for
    // the column being filled.
    QHash<qint64, const Order *> byId;
    for (const Order &order : queue) {
        if (order.id) {
            byId.insert(*order.id, &order);
        }
    }
    QSet<QString> nextKeys;
    for (const auto &column : next) {
        nextKeys.insert(column.key());
    }

    // Columns whose stage left the board.
    for (int row = int(m_columns.size()) - 1; row >= 0; --row) {
        if (!nextKeys.contains(m_columns[size_t(row)].column.key())) {
            beginRemoveRows({}, row, row);
            // Erasing the entry also destroys its column model, and with it the object handed out
            // through OrdersRole.
            m_columns.erase(m_columns.begin() + row);
            endRemoveRows();
        }
    }
    // Columns keep one fixed order (scheduled, then stage order), so the
    // ones that stay never move; new ones are inserted in place.
    for (int row = 0; row < next.size(); ++row) {
        const OrderBoard::Column &column = next[row];
        // With departed columns gone and the order fixed, a different key here can only be a new
        // column. From [created, concluded] to [created, confirmed, concluded], row 1 differs,
        // confirmed goes in there, and concluded then matches at row 2.
        if (size_t(row) >= m_columns.size() || m_columns[size_t(row)].column.key() != column.key()) {
            beginInsertRows({}, row, row);
            m_columns.insert(m_columns.begin() + row, Entry{column, std::make_unique<OrderColumnModel>()});
            endInsertRows();
        }
        Entry &entry = m_columns[size_t(row)];
        QList<Order> orders;
        orders.reserve(column.orderIds.size());
        for (qint64 id : column.orderIds) {
            // The lookup is dereferenced directly, so layout must name only orders of this queue
            // that have an id.
            orders.append(*byId.value(id));
        }
        const int before = entry.model->rowCount();
        // Set silently before apply, so that rows it inserts or changes are already drawn with the
        // new time.
        entry.model->setView(now, m_dark, false);
        entry.model->apply(orders);
        if (announce) {
            // Comes after apply, when the row range is final, and covers the cards that apply
            // found unchanged.
            entry.model->setView(now, m_dark, true);
        }
        entry.column = column;
        // A new column starts with an empty model, so its first orders also count as a change
        // here.
        if (entry.model->rowCount() != before) {
            Q_EMIT dataChanged(index(row), index(row), {CountRole});
        }
    }
}
