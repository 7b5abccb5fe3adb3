/*
 * Checks how the order queue becomes board columns, and that the board models change no more than
 * they must. OrderBoard::layout is tested alone first; then apply is given successive versions of
 * one queue while signal spies count the changes. The last test drives follow, which is told which
 * order was written, and compares the result with a fresh board built by apply from the same
 * queue. Model testers fail a test when a model breaks Qt's rules for item models, such as a wrong
 * row count during an insertion.
 */
#include "orders/order_board.h"
#include "orders/order_board_model.h"
#include "orders/orders_queue.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// A fixed noon in local time, passed in as the current time so that the results do not depend on
// the clock.
const QDateTime kNow = QDateTime::fromString("2026-12-14T12:00:00", Qt::ISODate);

Order order(qint64 id, OrderStatusEnum status, std::optional<QDateTime> prepareAt = std::nullopt)
{
    Order o;
    o.id = id;
    o.displayId = QString::number(id);
    o.status = status;
    // Giving a preparation time is what makes the order scheduled; the two fields never disagree
    // in these tests.
    o.isScheduled = prepareAt.has_value();
    o.prepareAt = prepareAt;
    return o;
}

QStringList keys(const QList<OrderBoard::Column> &columns)
{
    QStringList out;
    for (const auto &c : columns) {
        out.append(c.key() + ":" + QString::number(c.orderIds.size()));
    }
    return out;
}

// The board as its columns' keys and their cards' ids and counts.
QStringList shown(const OrderBoardModel &board)
{
    QStringList out;
    for (int row = 0; row < board.rowCount(); ++row) {
        const QModelIndex index = board.index(row);
        QStringList ids;
        for (qint64 id : board.column(row)->ids()) {
            ids.append(QString::number(id));
        }
        // A confirmed column holding orders 3 and 1 reads "confirmed(2):3,1". The count comes from
        // the board's role and the ids from the column model, so a count that lags behind its
        // cards shows up as a difference.
        out.append(QStringLiteral("%1(%2):%3")
                       .arg(board.data(index, OrderBoardModel::KeyRole).toString())
                       .arg(board.data(index, OrderBoardModel::CountRole).toInt())
                       .arg(ids.join(',')));
    }
    return out;
}

} // namespace

class TestOrderBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout()
    {
        QVERIFY(OrderBoard::layout({}, kNow).isEmpty()); // the empty state

        // Orders 3 and 4 are due at 14:00 and 13:00, so they go to the scheduled column whatever
        // their status, created or confirmed. That leaves 2 as created, 1 and 6 as confirmed and 5
        // as cancelled.
        const QList<Order> queue{order(1, OrderStatusEnum::confirmed),
                                 order(2, OrderStatusEnum::created),
                                 order(3, OrderStatusEnum::created, kNow.addSecs(7200)),
                                 order(4, OrderStatusEnum::confirmed, kNow.addSecs(3600)),
                                 order(5, OrderStatusEnum::cancelled),
                                 order(6, OrderStatusEnum::confirmed)};
        const auto columns = OrderBoard::layout(queue, kNow);
        // The scheduled column comes first, and a stage without orders gets no column.
        QCOMPARE(keys(columns), (QStringList{"scheduled:2", "created:1", "confirmed:2", "cancelled:1"}));
        QCOMPARE(columns[0].title, QString("Agendados"));
        QCOMPARE(columns[0].orderIds, (QList<qint64>{4, 3})); // earliest preparation first
        QCOMPARE(columns[2].orderIds, (QList<qint64>{1, 6})); // queue order
    }

    void preciseUpdates()
    {
        OrderBoardModel board;
        QAbstractItemModelTester boardTester(&board, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<Order> queue{order(1, OrderStatusEnum::created), order(2, OrderStatusEnum::created),
                           order(3, OrderStatusEnum::confirmed)};
        board.apply(queue, kNow);
        QCOMPARE(board.rowCount(), 2);
        // Kept to check later that the board goes on using the same column objects; a rebuilt
        // column would lose the state of a view attached to it.
        OrderColumnModel *created = board.column(0);
        OrderColumnModel *confirmed = board.column(1);
        QAbstractItemModelTester createdTester(created,
                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester confirmedTester(confirmed,
                                                 QAbstractItemModelTester::FailureReportingMode::QtTest);

        // One order's change touches its own row only.
        QSignalSpy boardResets(&board, &QAbstractItemModel::modelReset);
        QSignalSpy createdChanged(created, &QAbstractItemModel::dataChanged);
        QSignalSpy confirmedChanged(confirmed, &QAbstractItemModel::dataChanged);
        queue[1].displayId = "2-b";
        board.apply(queue, kNow);
        QCOMPARE(createdChanged.count(), 1);
        // The first argument of dataChanged is the top left index: row 1, where order 2 sits in
        // the created column.
        QCOMPARE(createdChanged[0][0].toModelIndex().row(), 1);
        QCOMPARE(confirmedChanged.count(), 0);

        // A stage change moves the card between columns; the columns stay.
        QSignalSpy createdRemoved(created, &QAbstractItemModel::rowsRemoved);
        QSignalSpy confirmedInserted(confirmed, &QAbstractItemModel::rowsInserted);
        // The queue becomes 2, 3, 1. Order 2 stays behind in the created column, which is why that
        // column survives, and order 1 lands after 3 in the confirmed one.
        queue[0].status = OrderStatusEnum::confirmed;
        queue.move(0, 2); // moved to the end, as a marketplace change does
        board.apply(queue, kNow);
        QCOMPARE(createdRemoved.count(), 1);
        QCOMPARE(confirmedInserted.count(), 1);
        QCOMPARE(board.column(0), created);
        QCOMPARE(confirmed->ids(), (QList<qint64>{3, 1}));

        // A new stage brings its column; an emptied one goes.
        queue[0].status = OrderStatusEnum::dispatched; // order 2
        board.apply(queue, kNow);
        QCOMPARE(board.rowCount(), 2);
        QCOMPARE(board.data(board.index(0), OrderBoardModel::KeyRole).toString(), QString("confirmed"));
        QCOMPARE(board.data(board.index(1), OrderBoardModel::KeyRole).toString(), QString("dispatched"));
        QCOMPARE(board.column(0), confirmed); // the same model object, not rebuilt
        // Covers the three applies since the spy was made: columns came and went through row
        // changes, without a reset that would make a view start again.
        QCOMPARE(boardResets.count(), 0);

        // Reordering within a column moves rows.
        queue.move(1, 2); // 3 after 1
        board.apply(queue, kNow);
        QCOMPARE(confirmed->ids(), (QList<qint64>{1, 3}));
    }

    // Following the queue one written order at a time (a notice keeps the
    // card's place, an event moves it to the end, stages change, columns
    // come and go, orders get scheduled) shows what laying the whole queue
    // out shows, with every card's data current.
    void followingOneChangeAtATime()
    {
        const OrderStatusEnum stages[] = {OrderStatusEnum::created, OrderStatusEnum::confirmed,
                                          OrderStatusEnum::readyPickup, OrderStatusEnum::dispatched};
        // The fixed seed gives the same run again with the same build, so a failing step can be
        // reproduced.
        QRandomGenerator random(14);
        OrdersQueue queue;
        OrderBoardModel board;
        QAbstractItemModelTester boardTester(&board, QAbstractItemModelTester::FailureReportingMode::QtTest);
        quint64 serial = 0;
        for (int step = 0; step < 400; ++step) {
            // Only twelve ids over 400 steps, so most writes hit an order already on the board.
            // About one in ten is scheduled, 1 to 8 hours ahead (the upper bound of 9 is
            // excluded), far enough that none falls due while the test runs. The real clock is
            // used because follow and apply get no time below.
            Order next =
                order(1 + random.bounded(12), stages[random.bounded(4)],
                      random.bounded(10) == 0
                          ? std::optional(QDateTime::currentDateTime().addSecs(3600 * random.bounded(1, 9)))
                          : std::nullopt);
            // Differs at each step, so a card that was not refreshed shows an old text.
            next.displayId = QStringLiteral("v%1").arg(step);
            if (random.bounded(2) == 0) {
                queue.replaceOrAppend(next);
            } else {
                queue.removeAndAppend(next);
            }
            // Now and then a publish that is not a single write.
            if (random.bounded(25) != 0) {
                ++serial;
            }
            board.follow(queue.orders(), serial, *next.id);

            // Built from nothing at each step, so it carries no history and serves as the expected
            // result.
            OrderBoardModel fresh;
            fresh.apply(queue.orders());
            QCOMPARE(shown(board), shown(fresh));
            for (int c = 0; c < board.rowCount(); ++c) {
                OrderColumnModel *column = board.column(c);
                for (int row = 0; row < column->rowCount(); ++row) {
                    // The comparison above sees only keys, counts and ids; this one catches a card
                    // in the right place with stale data.
                    const qint64 id = column->ids().at(row);
                    QCOMPARE(column->data(column->index(row), OrderColumnModel::DisplayIdRole),
                             QVariant(queue.getOrderById(id)->displayId));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestOrderBoard)
#include "tst_order_board.moc"
