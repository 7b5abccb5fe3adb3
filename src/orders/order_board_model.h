#pragma once

#include "orders/order.h"
#include "orders/order_board.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <memory>
#include <vector>

// The orders of one column, as compact cards.
class OrderColumnModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        OrderIdRole = Qt::UserRole + 1,
        DisplayIdRole,
        StatusRole,
        // What the compact card shows (see OrderView::card).
        CardRole
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows to the given orders with the fewest changes: rows
    // that stay are moved, not rebuilt, and only changed orders announce it.
    void apply(const QList<Order> &orders);
    QList<qint64> ids() const;

    // One row at a time, for a change of one order.
    int rowOf(qint64 id) const;
    void insertOrder(int row, const Order &order);
    void removeOrder(int row);
    // Moves the row to `to` (counted before the move) and gives it the
    // order's new version.
    void updateOrder(int from, int to, const Order &order);

    // The moment and theme the cards are drawn for; with `announce` every
    // card is told to redraw (times and countdowns move on, colours change).
    void setView(const QDateTime &now, bool dark, bool announce);

private:
    // Rows hold their order through a pointer, so that moving a card along
    // a long column shifts pointers rather than whole orders.
    using Row = std::shared_ptr<const Order>;
    QList<Row> m_orders;
    QDateTime m_now = QDateTime::currentDateTime();
    bool m_dark = false;
};

// The orders page's columns; each column owns the model of its cards.
// Publishing the queue updates only what changed, so one order's change
// does not rebuild every card.
class OrderBoardModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        TitleRole,
        ColorRole,
        CountRole,
        OrdersRole
    };
    Q_ENUM(Role)

    explicit OrderBoardModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(const QList<Order> &queue, const QDateTime &now = QDateTime::currentDateTime());
    // The queue after a change of this one order and nothing else: its card
    // alone is placed, moved or redrawn, at a cost that does not grow with
    // the queue. False, with nothing done, when the change reshapes the
    // columns (apply() then lays them out).
    bool applyChange(const QList<Order> &queue, qint64 orderId,
                     const QDateTime &now = QDateTime::currentDateTime());
    // Follows the published queue: a publish that wrote one order (the
    // queue's write serial moved on by one) moves that card alone; any other
    // (a reload, a sign-out) lays the board out again.
    void follow(const QList<Order> &queue, quint64 writeSerial, qint64 writtenOrder);
    // The periodic refresh: lays the queue out again for the new moment and
    // redraws every card.
    void refresh(const QList<Order> &queue, const QDateTime &now = QDateTime::currentDateTime());
    void setDark(bool dark);
    OrderColumnModel *column(int row) const;

private:
    void layOut(const QList<Order> &queue, const QDateTime &now, bool announce);

    bool m_dark = false;
    quint64 m_writeSerial = 0;
    struct Entry
    {
        OrderBoard::Column column;
        std::unique_ptr<OrderColumnModel> model;
    };
    std::vector<Entry> m_columns;
};
