/*
 * Tests the customer lookup at two levels: the service, which turns a page, provider and text into
 * one request and reads the answer, and the search object, which gathers pages into a growing
 * list. The scripted server gives prepared answers and records the requests, so cases check both
 * what is shown and what was asked. The search works in the background, so its cases wait for the
 * list or the loading flag before they go on.
 */
#include "customer_search.h"
#include "orders/customer_service.h"
#include "run_task.h"
#include "scripted_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

// Builds one page of answers with ids running from first: block(21, 20, true) holds 21 to 40.
// Without more, next_page_url is present but null. The address given otherwise only has to be
// there; the cases expect the next page to be asked by number.
QByteArray block(int first, int count, bool more)
{
    QJsonArray data;
    for (int i = first; i < first + count; ++i) {
        data.append(QJsonObject{{QStringLiteral("id"), i},
                                {QStringLiteral("name"), QStringLiteral("Cliente %1").arg(i)}});
    }
    QJsonObject body{
        {QStringLiteral("data"), data},
        {QStringLiteral("next_page_url"), more ? QJsonValue(QStringLiteral("http://x/next")) : QJsonValue()}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QUrlQuery queryOf(const ScriptedHttpServer::Request &request)
{
    return QUrlQuery(QString::fromUtf8(request.query));
}

} // namespace

class TestCustomerSearch : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;

    // Keeps the order of arrival and leaves out other paths, so positions and counts refer to
    // customer requests alone.
    QList<QUrlQuery> customerQueries() const
    {
        QList<QUrlQuery> queries;
        for (const auto &request : m_server.requests()) {
            if (request.path == "/api/customers") {
                queries.append(queryOf(request));
            }
        }
        return queries;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
    }

    // Cases count requests from zero, so those of the case before must go, along with its routes.
    void init()
    {
        m_server.clearRequests();
        m_server.clearRoutes();
    }

    // What is asked: page from 1, always 20 a page, search and provider only
    // when given (the search text travels intact, "&" and "+" included).
    void requestCarriesItsParameters()
    {
        m_server.route("GET", "/api/customers", 200, "[]");
        CustomerService service;
        runTask(service.getCustomers(1, std::nullopt, QString()));
        runTask(service.getCustomers(3, ProviderEnum::deliverymuch, QStringLiteral("Zé & filhos+1")));

        const QList<QUrlQuery> queries = customerQueries();
        QCOMPARE(queries.size(), 2);
        QCOMPARE(queries[0].queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(queries[0].queryItemValue(QStringLiteral("per_page")), QStringLiteral("20"));
        QVERIFY(!queries[0].hasQueryItem(QStringLiteral("search")));
        QVERIFY(!queries[0].hasQueryItem(QStringLiteral("provider")));
        QCOMPARE(queries[1].queryItemValue(QStringLiteral("page")), QStringLiteral("3"));
        // Full decoding is asked for because the default form may leave some characters
        // percent-encoded. Had "&" been sent bare, the value would end at "Zé ".
        QCOMPARE(queries[1].queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded),
                 QStringLiteral("Zé & filhos+1"));
        QCOMPARE(queries[1].queryItemValue(QStringLiteral("provider")), QStringLiteral("deliverymuch"));
    }

    void bodyShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("more");
        QTest::newRow("paged, another page") << block(1, 2, true) << 2 << true;
        QTest::newRow("paged, next null") << block(1, 2, false) << 2 << false;
        // A missing list counts as an empty one, not as an error.
        QTest::newRow("paged, no data") << QByteArray(R"({"next_page_url":null})") << 0 << false;
        // A bare list has nowhere to name a next page, so it is taken as the last one.
        QTest::newRow("plain list") << QByteArray(R"([{"id":1,"name":"Ana"}])") << 1 << false;
        QTest::newRow("anything else") << QByteArray(R"("ok")") << 0 << false;
    }
    void bodyShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(bool, more);
        m_server.route("GET", "/api/customers", 200, body);
        CustomerService service;
        const CustomerPage page = runTask(service.getCustomers(1, std::nullopt, QString()));
        QCOMPARE(page.customers.size(), count);
        QCOMPARE(page.hasNextPage, more);
    }

    void refusalRaises()
    {
        m_server.route("GET", "/api/customers", 500, R"({"message":"fora do ar"})");
        CustomerService service;
        QVERIFY_THROWS_EXCEPTION(CustomException, runTask(service.getCustomers(1, std::nullopt, QString())));
    }

    // Blocks of 20: scrolling to the third block asks page 3; a new text
    // starts again from page 1, trimmed, after the pause; a last answer
    // without a next page stops the loading.
    void pagesFollowTheBlocks()
    {
        // One answer for each expected request, in order: three blocks that bring the list to 20,
        // 40 and 45, then the first block of the new search.
        m_server.routeSequence("GET", "/api/customers",
                               {{200, block(1, 20, true)},
                                {200, block(21, 20, true)},
                                {200, block(41, 5, false)},
                                {200, block(1, 20, true)}});
        CustomerSearch search;
        search.setDebounce(50);
        search.reload();
        QTRY_COMPARE(search.items().size(), 20);
        search.loadMore();
        QTRY_COMPARE(search.items().size(), 40);
        search.loadMore();
        QTRY_COMPARE(search.items().size(), 45);
        QVERIFY(!search.hasMore());
        search.loadMore(); // nothing further to ask
        // Gives a wrongly sent request time to arrive; it would show as an extra entry in the page
        // list below.
        QTest::qWait(50);

        // Two texts within the 50 ms pause must lead to a single request, carrying the second text
        // without its outer spaces.
        search.setSearchText(QStringLiteral(" Cli"));
        search.setSearchText(QStringLiteral(" Clie "));
        // Falling from 45 to 20 shows that a new text replaces the list; appending would give 65.
        QTRY_COMPARE(search.items().size(), 20);
        QTest::qWait(100);

        const QList<QUrlQuery> queries = customerQueries();
        QStringList pages;
        for (const QUrlQuery &query : queries) {
            pages << query.queryItemValue(QStringLiteral("page"));
        }
        QCOMPARE(pages, (QStringList{"1", "2", "3", "1"}));
        QCOMPARE(queries.last().queryItemValue(QStringLiteral("search")), QStringLiteral("Clie"));
        // 40 customers fill two blocks of 20, so the next is page 3; 39 still fall within the
        // second.
        QCOMPARE(CustomerService::pageFor(40), 3);
        QCOMPARE(CustomerService::pageFor(39), 2);
    }

    void failedSearchShowsNothing()
    {
        m_server.routeSequence("GET", "/api/customers", {{200, block(1, 20, true)}, {500, "{}"}});
        CustomerSearch search;
        search.reload();
        QTRY_COMPARE(search.items().size(), 20);
        search.reload();
        // Relies on loading being set by the time reload returns; otherwise the wait would end at
        // once and the count below would still see the old 20.
        QTRY_VERIFY(!search.loading());
        QCOMPARE(search.items().size(), 0);
    }

    void shortName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // The limit itself is not cut. One character more keeps the first 20 and adds three dots,
        // so the shown text is 23 long.
        QTest::newRow("20 characters stay")
            << QStringLiteral("Maria Aparecida Dias") << QStringLiteral("Maria Aparecida Dias");
        QTest::newRow("21 are cut") << QStringLiteral("Maria Aparecida Dias!")
                                    << QStringLiteral("Maria Aparecida Dias...");
    }
    void shortName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(CustomerSearch::shortName(name), shown);
    }
};

// No case needs a window, so the test runs on a plain core application without a display.
QTEST_GUILESS_MAIN(TestCustomerSearch)
#include "tst_customer_search.moc"
