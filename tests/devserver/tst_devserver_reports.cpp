/*
 * Starts a development server once, fills it with 450 generated orders and questions its report
 * paths as the owner, as a cashier, with no token and as another shop. The set-up leaves an owner
 * token and a date that the later tests share, so it has to succeed before they run. Bad queries
 * are table-driven, while the paging test walks from page to page until the server offers no next
 * one and compares the distinct ids with the pages read.
 */
#include "devserver_fixture.h"

#include <QTimeZone>

// The report paths' contract: their checks, who may read them, pages
// counted from 0 that end with a null "next_page_url", and a shop's history
// that stays in its own shop.
class TestDevserverReports : public QObject
{
    Q_OBJECT
    DevServerFixture m_server;
    QString m_owner;
    QString m_today;

    HttpResult orders(const QString &query, const QString &token)
    {
        return m_server.call("GET", QStringLiteral("/api/reports/orders?") + query, QJsonValue(), token);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_owner = m_server.ownerToken();
        QVERIFY(!m_owner.isEmpty());
        // At 100 rows a page, 450 orders force pagesFromZero() through several pages, and three
        // days fit inside the date ranges asked for below.
        const HttpResult filled = m_server.call("POST", QStringLiteral("/dev/reports/history"),
                                                QJsonObject{{"orders", 450}, {"days", 3}, {"seed", 5}});
        QCOMPARE(filled.status, 201);
        // The day is taken at UTC-3, not UTC: at 01:30 UTC on 10 March it is still 22:30 on 9
        // March, so m_today is the 9th.
        m_today =
            QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(-3 * 3600)).date().toString(Qt::ISODate);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        // The page is valid here, so the missing dates alone must cause the 422.
        QTest::newRow("no dates") << "page=0" << 422;
        QTest::newRow("not a date") << "start_date=ontem&end_date=2026-01-01" << 422;
        QTest::newRow("end before start") << "start_date=2026-02-01&end_date=2026-01-01" << 422;
        QTest::newRow("unknown marketplace") << "start_date=2026-01-01&end_date=2026-01-02&provider=x" << 422;
        QTest::newRow("unknown stage") << "start_date=2026-01-01&end_date=2026-01-02&status=lost" << 422;
        QTest::newRow("unknown type") << "start_date=2026-01-01&end_date=2026-01-02&order_type=drone" << 422;
        QTest::newRow("negative page") << "start_date=2026-01-01&end_date=2026-01-02&page=-1" << 422;
        // The counterpart of "lost": a known stage passes under its enum spelling, and a valid
        // range without orders would still be a 200.
        QTest::newRow("enum name of a stage")
            << "start_date=2026-01-01&end_date=2026-01-02&status=readyPickup" << 200;
    }

    void checks()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QCOMPARE(orders(query, m_owner).status, status);
    }

    void onlyWhoMaySeeReports()
    {
        const QString cashier = m_server.login("caixa@quintova.dev", "caixa1234");
        const QString query = QStringLiteral("start_date=%1&end_date=%1").arg(m_today);
        // No token gives 401, while a known user without the right gives 403.
        QCOMPARE(orders(query, QString()).status, 401);
        QCOMPARE(orders(query, cashier).status, 403);
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/reports/analytic?") + query, QJsonValue(), cashier)
                     .status,
                 403);
    }

    void pagesFromZero()
    {
        const QString base =
            QStringLiteral("start_date=%1&end_date=%2&per_page=100")
                .arg(QDateTime::currentDateTimeUtc().addDays(-5).date().toString(Qt::ISODate), m_today);
        // A set, so a row repeated on two pages counts once and cannot hide a missing one.
        QSet<qint64> seen;
        int page = 0;
        QJsonObject answer;
        do {
            answer = orders(base + QStringLiteral("&page=%1").arg(page), m_owner).object();
            QCOMPARE(answer.value("current_page").toInt(), page);
            for (const QJsonValue &row : answer.value("data").toArray())
                seen.insert(row.toObject().value("id").toInteger());
            // Raised before the loop condition is tested, so after the last page it holds the
            // number of pages read, not the last index.
            ++page;
        } while (answer.value("next_page_url").isString());
        // A missing key would also end the loop, since an undefined value is not a string; the key
        // must be there and hold null.
        QVERIFY(answer.contains("next_page_url"));
        QVERIFY(answer.value("next_page_url").isNull());
        // Every order once: 450 of the history and the demo's own.
        QVERIFY2(seen.size() >= 450, qPrintable(QString::number(seen.size())));
        // Rounds up: 450 ids give 549 / 100 = 5 pages, and exactly 500 also give 5, so a full last
        // page must not lead to an empty one.
        QCOMPARE(page, (seen.size() + 99) / 100);
    }

    void otherShopsSeeNone()
    {
        const QString other = m_server.login("outra@quintova.dev", "outra1234");
        const QString query =
            QStringLiteral("start_date=%1&end_date=%2")
                .arg(QDateTime::currentDateTimeUtc().addDays(-5).date().toString(Qt::ISODate), m_today);
        const QJsonObject summary =
            m_server.call("GET", QStringLiteral("/api/reports/analytic?") + query, QJsonValue(), other)
                .object()
                .value("summary")
                .toObject();
        QVERIFY(summary.value("total_orders").toInt() < 10); // only its two demo orders
    }
};

QTEST_GUILESS_MAIN(TestDevserverReports)
#include "tst_devserver_reports.moc"
