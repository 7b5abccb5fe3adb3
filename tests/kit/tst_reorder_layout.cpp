/*
 * Checks two functions: one moves a list item to another index, the other turns a window width
 * into a layout size. Their tables are read by the test of the same name, one run per row. The
 * move is also tried on a std::vector, and the input list is compared again afterwards, because
 * the caller's copy must stay as it was.
 */
#include "kit/app_layout_size.h"
#include "kit/reorder.h"

#include <QStringList>
#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(AppLayoutSize)

class TestReorderLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moveItem_data()
    {
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("forward") << qsizetype(0) << qsizetype(2) << QStringList{"b", "c", "a", "d"};
        // The target is the item's index once the move is done, not a gap counted before removal:
        // with 3, the last valid index, "a" ends up behind "d".
        QTest::newRow("to the end") << qsizetype(0) << qsizetype(3) << QStringList{"b", "c", "d", "a"};
        QTest::newRow("backward") << qsizetype(3) << qsizetype(1) << QStringList{"a", "d", "b", "c"};
        QTest::newRow("to the front") << qsizetype(2) << qsizetype(0) << QStringList{"c", "a", "b", "d"};
        QTest::newRow("neighbours") << qsizetype(1) << qsizetype(2) << QStringList{"a", "c", "b", "d"};
        QTest::newRow("same place") << qsizetype(1) << qsizetype(1) << QStringList{"a", "b", "c", "d"};
        // Four items have indexes 0 to 3, so 4 is just out of range. A bad index on either side
        // gives the list back unchanged.
        QTest::newRow("from outside") << qsizetype(4) << qsizetype(0) << QStringList{"a", "b", "c", "d"};
        QTest::newRow("to outside") << qsizetype(0) << qsizetype(4) << QStringList{"a", "b", "c", "d"};
        QTest::newRow("negative") << qsizetype(-1) << qsizetype(0) << QStringList{"a", "b", "c", "d"};
    }
    void moveItem()
    {
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(QStringList, expected);
        const QStringList list{"a", "b", "c", "d"};
        QCOMPARE(reorder::moveItem(list, from, to), expected);
        QCOMPARE(list, (QStringList{"a", "b", "c", "d"}));
    }

    void moveItemOnStdVectorLeavesInput()
    {
        // std::vector has no implicit sharing to hide an in-place edit.
        const std::vector<int> list{1, 2, 3};
        QCOMPARE(reorder::moveItem(list, 2, 0), (std::vector<int>{3, 1, 2}));
        QCOMPARE(list, (std::vector<int>{1, 2, 3}));
        // In an empty list even index 0 is out of range.
        QCOMPARE(reorder::moveItem(std::vector<int>{}, 0, 0), std::vector<int>{});
    }

    void layoutSize_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<AppLayoutSize>("expected");
        QTest::newRow("0") << qreal(0) << AppLayoutSize::compact;
        // Half a pixel under the limit: a width rounded to 600 first would land in medium. The
        // limits 600 and 1200 themselves belong to the larger size.
        QTest::newRow("599.5") << qreal(599.5) << AppLayoutSize::compact;
        QTest::newRow("600") << qreal(600) << AppLayoutSize::medium;
        QTest::newRow("1199.5") << qreal(1199.5) << AppLayoutSize::medium;
        QTest::newRow("1200") << qreal(1200) << AppLayoutSize::expanded;
        QTest::newRow("2560") << qreal(2560) << AppLayoutSize::expanded;
    }
    void layoutSize()
    {
        QFETCH(qreal, width);
        QFETCH(AppLayoutSize, expected);
        QCOMPARE(appLayoutSizeForWidth(width), expected);
    }
};

QTEST_GUILESS_MAIN(TestReorderLayout)
#include "tst_reorder_layout.moc"
