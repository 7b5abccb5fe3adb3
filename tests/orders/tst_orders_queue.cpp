/*
 * Checks the two lists the desk works from: the orders in their queue and the events polled from
 * marketplaces. The publish functions take the list to change as an Observable, so the tests pass
 * local ones and leave the process-wide lists untouched; the last test relies on this when it
 * expects those to be empty. Results are flattened to short strings such as "1:A 2:B", so one
 * comparison covers content, order and duplicates together.
 */
#include "orders/events_queue.h"
#include "orders/orders_state.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Orders get a provider only when a test is about connections; the others count as belonging to
// none.
Order order(qint64 id, const QString &displayId, std::optional<qint64> providerId = std::nullopt)
{
    Order o;
    o.id = id;
    o.displayId = displayId;
    if (providerId) {
        Provider p;
        p.id = *providerId;
        o.provider = p;
    }
    return o;
}

Order withoutId(const QString &displayId)
{
    Order o;
    o.displayId = displayId;
    return o;
}

// "1:a 2:b" for the ids and display ids in queue order.
QString cards(const OrdersQueue &queue)
{
    QStringList out;
    for (const Order &o : queue.orders()) {
        // An order without an id is written with a dash, which keeps it apart from an order whose
        // id is 0.
        out.append((o.id ? QString::number(*o.id) : QStringLiteral("-")) + QLatin1Char(':') + o.displayId);
    }
    return out.join(QLatin1Char(' '));
}

// The minute sets the event's age and thereby its expected place in the queue. The provider id
// defaults to 1, so events with equal ids count as the same one unless a test gives another
// connection.
Event polledEvent(const QString &id, int minute, qint64 providerId = 1)
{
    Event e;
    e.id = id;
    e.orderId = QStringLiteral("order-") + id;
    e.provider.id = providerId;
    e.createdAt = QDateTime(QDate(2026, 3, 5), QTime(12, minute));
    return e;
}

QString ids(const QList<Event> &events)
{
    QStringList out;
    for (const Event &e : events) {
        out.append(e.id);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestOrdersQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writerPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<Order>("incoming");
        QTest::addColumn<QString>("after");
        QTest::newRow("replace keeps the place") << "replace" << order(2, "B2") << "1:A 2:B2 3:C";
        QTest::newRow("replace appends a new id") << "replace" << order(4, "D") << "1:A 2:B 3:C 4:D";
        QTest::newRow("move goes to the end") << "move" << order(2, "B2") << "1:A 3:C 2:B2";
        QTest::newRow("move appends a new id") << "move" << order(4, "D") << "1:A 2:B 3:C 4:D";
        QTest::newRow("an order without id replaces nothing")
            << "replace" << withoutId("balcão") << "1:A 2:B 3:C -:balcão";
        QTest::newRow("an order without id removes nothing")
            << "move" << withoutId("balcão") << "1:A 2:B 3:C -:balcão";
    }

    void writerPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(Order, incoming);
        QFETCH(QString, after);
        Observable<OrdersQueue> queue(OrdersQueue({order(1, "A"), order(2, "B"), order(3, "C")}));
        // Taken before publishing, to play the part of an observer that still holds the old list.
        const OrdersQueue before = queue.value();
        QSignalSpy changed(&queue, &ObservableNotifier::changed);

        if (pattern == QLatin1String("replace")) {
            publishReplaceOrAppend(incoming, queue);
        } else {
            publishRemoveAndAppend(incoming, queue);
        }
        QCOMPARE(cards(queue.value()), after);
        // A single notification is expected even where the order is both removed and appended, so
        // observers do not see the list halfway.
        QCOMPARE(changed.count(), 1);
        // The published list is a new value; what an observer held is unchanged.
        QCOMPARE(cards(before), QStringLiteral("1:A 2:B 3:C"));
    }

    void repeatedPublishingNeverDuplicatesAnId()
    {
        Observable<OrdersQueue> queue;
        for (int round = 0; round < 3; ++round) {
            publishReplaceOrAppend(order(1, "A"), queue);
            publishRemoveAndAppend(order(2, "B"), queue);
            publishReplaceOrAppend(order(2, "B"), queue);
            publishRemoveAndAppend(order(1, "A"), queue);
        }
        // Every round ends the same way: replacing keeps a place, moving 2 gives 1, 2, and moving
        // 1 last gives 2, 1.
        QCOMPARE(cards(queue.value()), QStringLiteral("2:B 1:A"));
    }

    void moveRemovesEveryCopyOfTheId()
    {
        // A backend list is published as it comes, duplicates included.
        Observable<OrdersQueue> queue;
        publishReplaceAll({order(1, "A"), order(2, "B"), order(1, "A'")}, queue);
        publishRemoveAndAppend(order(1, "A2"), queue);
        // Both copies of order 1, first and last in the list, give way to the single new one at
        // the end.
        QCOMPARE(cards(queue.value()), QStringLiteral("2:B 1:A2"));
    }

    void getOrderById()
    {
        const OrdersQueue queue({withoutId("balcão"), order(2, "B"), order(3, "C")});
        QCOMPARE(queue.getOrderById(3)->displayId, QStringLiteral("C"));
        QVERIFY(!queue.getOrderById(4));
        // The queue holds an order without an id, so this also shows that a missing id is not
        // matched as 0.
        QVERIFY(!queue.getOrderById(0));
    }

    void removingAConnectionKeepsOtherOrders()
    {
        Observable<OrdersQueue> queue(
            OrdersQueue({order(1, "A", 7), order(2, "B"), order(3, "C", 8), order(4, "D", 7)}));
        publishWithoutProvider(7, queue);
        // Orders 1 and 4 belong to connection 7 and go. Order 2 has no connection and must not be
        // swept out with them.
        QCOMPARE(cards(queue.value()), QStringLiteral("2:B 3:C"));
    }

    void polledEventsAreAddedOnceNewestFirst()
    {
        Observable<QList<Event>> queue;
        publishPolledEvents({polledEvent("a", 1), polledEvent("b", 3)}, queue);
        QCOMPARE(ids(queue.value()), QStringLiteral("b a"));

        // Event a is the older one and so comes last. It is marked handled to find out whether a
        // later poll overwrites the mark.
        Event handled = queue.value().last();
        handled.handled = true;
        publishEventUpdate(handled, queue);

        // Polled again, with one new event and a repeat inside the batch.
        publishPolledEvents({polledEvent("a", 1), polledEvent("c", 2), polledEvent("c", 2)}, queue);
        // Event c, of minute 2, falls between b of minute 3 and a of minute 1, and its repeat
        // inside the batch is dropped.
        QCOMPARE(ids(queue.value()), QStringLiteral("b c a"));
        // The stored record wins over the polled copy; otherwise an event already dealt with would
        // come up for handling again.
        QVERIFY(queue.value().last().handled);
    }

    void updatingAnEventReplacesItsRecord()
    {
        // Two events share the id "a" but come from connections 1 and 9, so the id alone does not
        // identify an event.
        const QList<Event> queue{polledEvent("a", 3), polledEvent("b", 2), polledEvent("a", 1, 9)};
        Event failed = queue.first();
        failed.tries = 1;
        const QList<Event> updated = EventsQueue::withUpdated(queue, failed);
        // The updated event moves to the end although it is the newest of the three: an update
        // appends and does not sort by time.
        QCOMPARE(ids(updated), QStringLiteral("b a a"));
        QCOMPARE(updated.last().tries, 1);
        QCOMPARE(updated.at(1).provider.id, 9); // the other connection's event stays
    }

    void sharedValuesStartEmpty()
    {
        QVERIFY(ordersQueue().value().orders().isEmpty());
        QVERIFY(eventsQueue().value().isEmpty());
        QVERIFY(ordersToShow().value().isEmpty());
        QVERIFY(!newOrderPopupOpen().value());
        // Each call must hand out the same object, or a publisher and an observer would work on
        // different queues.
        QCOMPARE(&ordersQueue(), &ordersQueue());
    }
};

QTEST_GUILESS_MAIN(TestOrdersQueue)
#include "tst_orders_queue.moc"
