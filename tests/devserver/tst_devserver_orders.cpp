/*
 * Drives a running development server over HTTP and checks the order side of its API: the order
 * list, the separation of shops, stage changes, marketplace records, customers and the counter
 * form. A case usually places its own order through the tokenless /dev/orders call in newOrder,
 * then acts on it with the owner's token or another shop's. The server and the two tokens are set
 * up once in initTestCase and shared, so orders and catalog changes left by one case are still
 * there for the next. Counts are therefore compared with one taken beforehand or with a lower
 * bound, not with a fixed total.
 */
#include "devserver_fixture.h"

// Qt Test runs initTestCase first and then the other slots in the order they are declared. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestDevserverOrders : public QObject
{
    Q_OBJECT
    DevServerFixture m_server;
    // Token of the demo shop's owner. Orders placed by newOrder belong to this shop, so changes
    // sent with it are expected to succeed.
    QString m_owner;
    // Token of a second shop's account, used to show that the owner's orders and connections are
    // out of its reach.
    QString m_other;

    // Places an order through the development route, without a token, and returns it as the server
    // describes it. Callers take the id, provider and product lines from the returned object
    // instead of assuming values.
    QJsonObject newOrder(const QString &provider, const QString &status, bool delivery)
    {
        const HttpResult result = m_server.call("POST", QStringLiteral("/dev/orders"),
                                                QJsonObject{{QStringLiteral("provider"), provider},
                                                            {QStringLiteral("status"), status},
                                                            {QStringLiteral("delivery"), delivery}});
        // QCOMPARE leaves its function with a bare return on failure, which a function returning a
        // QJsonObject cannot compile. The lambda gives it a void function to leave. A wrong status
        // is recorded as a test failure, but newOrder itself goes on and returns whatever object
        // came back.
        [&] { QCOMPARE(result.status, 201); }();
        return result.object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test skip the test slots, so they can rely on a
        // started server and two non-empty tokens.
        QVERIFY(m_server.start());
        m_owner = m_server.ownerToken();
        m_other = m_server.login(QStringLiteral("outra@quintova.dev"), QStringLiteral("outra1234"));
        QVERIFY(!m_owner.isEmpty() && !m_other.isEmpty());
    }

    void listHasTheNormalisedOrderForm()
    {
        const HttpResult result = m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner);
        QCOMPARE(result.status, 200);
        const QJsonArray orders = result.json().toArray();
        // No earlier case has placed orders at this point, so the five must already be in the
        // server's starting data.
        QVERIFY(orders.size() >= 5);
        for (const QJsonValue &value : orders) {
            const QJsonObject order = value.toObject();
            // The type checks matter as much as the values: QJsonValue conversions such as toInt()
            // quietly return a default for the wrong type, so an id sent as text would otherwise
            // be easy to overlook.
            QVERIFY(order.value(QStringLiteral("id")).isDouble());
            QVERIFY(order.value(QStringLiteral("display_id")).isString());
            QVERIFY(order.value(QStringLiteral("is_scheduled")).isBool());
            QVERIFY(order.value(QStringLiteral("orders_count")).toInt() >= 1);
            // A missing or non-text value becomes an empty string here, which parses to an invalid
            // date and fails as well.
            QVERIFY(QDateTime::fromString(order.value(QStringLiteral("provider_created_at")).toString(),
                                          Qt::ISODateWithMs)
                        .isValid());
            // On an empty array first() gives an undefined value, so an order without product
            // lines fails the next check instead of slipping through.
            const QJsonObject line = order.value(QStringLiteral("products")).toArray().first().toObject();
            QVERIFY(line.value(QStringLiteral("unit_price")).isString()); // money as decimal text
            QVERIFY(
                line.value(QStringLiteral("product")).toObject().value(QStringLiteral("price")).isString());
            // The address is optional, so its fields are checked only where the key is present.
            // Both ids must then be JSON numbers.
            if (order.contains(QStringLiteral("delivery_address"))) {
                QVERIFY(order[QStringLiteral("delivery_address")][QStringLiteral("id")].isDouble());
                QVERIFY(order[QStringLiteral("delivery_address")][QStringLiteral("customer_id")].isDouble());
            }
        }
    }

    void shopsSeeOnlyTheirOwnOrders()
    {
        // The order belongs to the owner's shop. The rest of the case tries to list it, change it
        // and store it again with the other shop's token.
        const QJsonObject mine = newOrder(QStringLiteral("storefront"), QStringLiteral("created"), false);
        const QString id = QString::number(mine.value(QStringLiteral("id")).toInteger());
        const QJsonArray theirs =
            m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_other).json().toArray();
        for (const QJsonValue &order : theirs)
            QVERIFY(order[QStringLiteral("id")] != mine.value(QStringLiteral("id")));
        // To the other shop the order does not exist: the answer is 404, not a status about
        // missing rights.
        QCOMPARE(m_server
                     .call("PUT", QStringLiteral("/api/orders/%1/status").arg(id),
                           QJsonObject{{QStringLiteral("status"), QStringLiteral("confirmed")}}, m_other)
                     .status,
                 404);
        // The demo data names the owner's marketplace connections. This id is real but belongs to
        // the wrong shop, so the refusals below come from ownership and not from an unknown
        // number.
        const QJsonObject demo = m_server.call("GET", QStringLiteral("/dev/demo")).object();
        const qint64 foreignConnection =
            demo[QStringLiteral("providers")][QStringLiteral("anotaai")].toInteger();
        // Storing an order names the connection in the body, and a connection of another shop
        // counts there as invalid input: 422. In the DELETE below the same id is part of the path,
        // and the answer is 404.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/orders"),
                           QJsonObject{{QStringLiteral("data"),
                                        QJsonObject{{QStringLiteral("id"), mine[QStringLiteral("id")]}}},
                                       {QStringLiteral("status"), QStringLiteral("confirmed")},
                                       {QStringLiteral("provider_id"), foreignConnection}},
                           m_other)
                     .status,
                 422);
        QCOMPARE(m_server
                     .call("DELETE", QStringLiteral("/api/providers/%1").arg(foreignConnection), QJsonValue(),
                           m_other)
                     .status,
                 404);
    }

    // Each row gives the stages an order passes through after "created", and the one stage that
    // belongs to the other kind of order. The two paths differ only in their third stage, index 2,
    // and the test slot depends on that position.
    void storefrontStagesFollowTheStageTable_data()
    {
        QTest::addColumn<bool>("delivery");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("refused");
        QTest::newRow("pick-up") << false
                                 << QStringList{QStringLiteral("confirmed"),
                                                QStringLiteral("finishing_preparation"),
                                                QStringLiteral("ready_pickup"), QStringLiteral("concluded")}
                                 << QStringLiteral("dispatched");
        QTest::newRow("delivery") << true
                                  << QStringList{QStringLiteral("confirmed"),
                                                 QStringLiteral("finishing_preparation"),
                                                 QStringLiteral("dispatched"), QStringLiteral("concluded")}
                                  << QStringLiteral("ready_pickup");
    }
    void storefrontStagesFollowTheStageTable()
    {
        QFETCH(bool, delivery);
        QFETCH(QStringList, path);
        QFETCH(QString, refused);
        const QString id =
            QString::number(newOrder(QStringLiteral("storefront"), QStringLiteral("created"), delivery)
                                .value(QStringLiteral("id"))
                                .toInteger());
        const QString url = QStringLiteral("/api/orders/%1/status").arg(id);
        // A new order cannot jump to the end: from "created" straight to "concluded" is refused,
        // and the order must still be able to take the first step of the path afterwards.
        QCOMPARE(m_server
                     .call("PUT", url, QJsonObject{{QStringLiteral("status"), QStringLiteral("concluded")}},
                           m_owner)
                     .status,
                 422);
        for (const QString &stage : path) {
            // Just before the third step the other kind's stage is tried. For pick-up the order
            // stands at "finishing_preparation", "dispatched" gives 422, and then "ready_pickup"
            // gives 200. That the next step still works shows that the refusal left the stage as
            // it was.
            if (stage == path.at(2))
                QCOMPARE(m_server.call("PUT", url, QJsonObject{{QStringLiteral("status"), refused}}, m_owner)
                             .status,
                         422);
            const HttpResult result =
                m_server.call("PUT", url, QJsonObject{{QStringLiteral("status"), stage}}, m_owner);
            QCOMPARE(result.status, 200);
            QCOMPARE(result.object().value(QStringLiteral("status")).toString(), stage);
        }
        // The loop ended at "concluded", which is final: not even a cancellation is accepted from
        // there.
        QCOMPARE(m_server
                     .call("PUT", url, QJsonObject{{QStringLiteral("status"), QStringLiteral("cancelled")}},
                           m_owner)
                     .status,
                 422);
    }

    void cancellationKeepsTheReason()
    {
        const QString id =
            QString::number(newOrder(QStringLiteral("storefront"), QStringLiteral("created"), false)
                                .value(QStringLiteral("id"))
                                .toInteger());
        // The reason travels in the same request as the cancelled status, and the reply must
        // already carry it.
        const HttpResult result = m_server.call(
            "PUT", QStringLiteral("/api/orders/%1/status").arg(id),
            QJsonObject{{QStringLiteral("status"), QStringLiteral("cancelled")},
                        {QStringLiteral("cancellation_reason"), QStringLiteral("Cliente desistiu")}},
            m_owner);
        QCOMPARE(result.status, 200);
        QCOMPARE(result.object().value(QStringLiteral("cancellation_reason")).toString(),
                 QStringLiteral("Cliente desistiu"));
    }

    void storeRecordsMarketplaceStageChanges()
    {
        // The order starts at "confirmed", and data below repeats that old status. The new stage
        // is given by the outer "status" field of the request, and that is the one the server has
        // to follow.
        const QJsonObject order = newOrder(QStringLiteral("anotaai"), QStringLiteral("confirmed"), false);
        // The desk's written form: enum status name and prices as numbers.
        QJsonObject data{{QStringLiteral("id"), order[QStringLiteral("id")]},
                         {QStringLiteral("provider_order_id"), order[QStringLiteral("provider_order_id")]},
                         {QStringLiteral("status"), QStringLiteral("confirmed")},
                         {QStringLiteral("cancellation_reason"), QStringLiteral("Sem entregador")},
                         {QStringLiteral("products"), QJsonArray()}};
        // The store route wants the id of the connection, which the created order carries in its
        // nested provider object, not the marketplace's name.
        const qint64 provider = order[QStringLiteral("provider")][QStringLiteral("id")].toInteger();
        HttpResult result =
            m_server.call("POST", QStringLiteral("/api/orders"),
                          QJsonObject{{QStringLiteral("data"), data},
                                      {QStringLiteral("status"), QStringLiteral("readyPickup")},
                                      {QStringLiteral("provider_id"), provider}},
                          m_owner);
        QCOMPARE(result.status, 200);
        // The desk's "readyPickup" has to come back in the API's own spelling, "ready_pickup".
        QCOMPARE(result.object().value(QStringLiteral("status")).toString(), QStringLiteral("ready_pickup"));
        QCOMPARE(
            result.object().value(QStringLiteral("products")).toArray().size(),
            order.value(QStringLiteral("products")).toArray().size()); // the reduced form does not wipe lines
        // The same data goes in again with only the outer status changed, so the reason it has
        // carried all along must now show on the cancelled order.
        result = m_server.call("POST", QStringLiteral("/api/orders"),
                               QJsonObject{{QStringLiteral("data"), data},
                                           {QStringLiteral("status"), QStringLiteral("cancelled")},
                                           {QStringLiteral("provider_id"), provider}},
                               m_owner);
        QCOMPARE(result.object().value(QStringLiteral("cancellation_reason")).toString(),
                 QStringLiteral("Sem entregador"));
        // A status name outside the known set is refused with 422 even though order and connection
        // are valid.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/orders"),
                           QJsonObject{{QStringLiteral("data"), data},
                                       {QStringLiteral("status"), QStringLiteral("bogus")},
                                       {QStringLiteral("provider_id"), provider}},
                           m_owner)
                     .status,
                 422);
    }

    void customersArePaginatedAndFiltered()
    {
        // Placed first because the filtered list further down must hold at least three customers
        // of this provider.
        for (int i = 0; i < 3; ++i)
            newOrder(QStringLiteral("deliverymuch"), QStringLiteral("created"), true);
        HttpResult result =
            m_server.call("GET", QStringLiteral("/api/customers?page=1&per_page=2"), QJsonValue(), m_owner);
        QCOMPARE(result.status, 200);
        QCOMPARE(result.object().value(QStringLiteral("data")).toArray().size(), 2);
        // With two customers a page and at least three on record, page 1 must name a following
        // page.
        QVERIFY(result.object().value(QStringLiteral("next_page_url")).isString());
        result =
            m_server.call("GET", QStringLiteral("/api/customers?page=1&per_page=100&provider=deliverymuch"),
                          QJsonValue(), m_owner);
        const QJsonArray customers = result.object().value(QStringLiteral("data")).toArray();
        QVERIFY(customers.size() >= 3);
        for (const QJsonValue &customer : customers)
            QCOMPARE(customer[QStringLiteral("provider")][QStringLiteral("provider")].toString(),
                     QStringLiteral("deliverymuch"));
        // The key has to be present with a JSON null, since a missing key would read as undefined
        // and fail isNull(). Null marks the last page, which holds as long as this provider has no
        // more than 100 customers.
        QVERIFY(result.object().value(QStringLiteral("next_page_url")).isNull());
        // The name is taken from a listed customer, so the search must find at least that one. It
        // is percent-encoded because spaces or accented letters would not survive in a raw query
        // string.
        const QString name = customers.first()[QStringLiteral("name")].toString();
        result =
            m_server.call("GET", QStringLiteral("/api/customers?search=") + QUrl::toPercentEncoding(name),
                          QJsonValue(), m_owner);
        QVERIFY(!result.object().value(QStringLiteral("data")).toArray().isEmpty());
        // %25 is an encoded percent sign, so the server receives the search text "%%zz" and has to
        // look for exactly those characters.
        result =
            m_server.call("GET", QStringLiteral("/api/customers?search=%25%25zz"), QJsonValue(), m_owner);
        QVERIFY(result.object().value(QStringLiteral("data")).toArray().isEmpty()); // % is not a wildcard
        // An unknown provider is refused as bad input and does not count as a filter that matches
        // nobody.
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/customers?provider=nada"), QJsonValue(), m_owner)
                     .status,
                 422);
    }

    void counterLinkServesAThemedFormThatCreatesAnOrder()
    {
        HttpResult link =
            m_server.call("POST", QStringLiteral("/api/balcao/link"),
                          QJsonObject{{QStringLiteral("tema"), QStringLiteral("escuro")}}, m_owner);
        // 201 tells that a link was made. Its address is absolute, which is why it can be passed
        // to call() as it is later on.
        QCOMPARE(link.status, 201);
        const QString url = link.object().value(QStringLiteral("url")).toString();
        QVERIFY(url.startsWith(m_server.base() + QStringLiteral("/balcao/")));
        // The form offers the shop's catalog products on sale, at their prices.
        const QJsonArray items =
            m_server.call("GET", QStringLiteral("/api/catalog"), QJsonValue(), m_owner)
                .object()[QStringLiteral("catalog")][QStringLiteral("categories")][0][QStringLiteral("items")]
                .toArray();
        // Two items are needed: the first stays on sale and is ordered, the second is taken off
        // sale before the page is fetched.
        QVERIFY(items.size() >= 2);
        const QJsonObject offered = items.at(0).toObject();
        const QJsonObject paused = items.at(1).toObject();
        QCOMPARE(
            m_server
                .call("PATCH",
                      QStringLiteral("/api/catalog/items/%1").arg(paused[QStringLiteral("id")].toInteger()),
                      QJsonObject{{QStringLiteral("status"), QStringLiteral("unavailable")}}, m_owner)
                .status,
            200);
        // Fetched without a token: the link alone opens the form.
        const HttpResult page = m_server.call("GET", url);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("data-theme=\"escuro\""));
        const QString form = QString::fromUtf8(page.body);
        // The form names an item's quantity field after its catalog id: item 12 would be
        // "item_12". The post below uses the same name.
        const QString offeredField = QStringLiteral("item_%1").arg(offered[QStringLiteral("id")].toInteger());
        // Names are compared in their escaped form, because a character such as & stands in the
        // page as &amp;.
        QVERIFY(form.contains(offered[QStringLiteral("name")].toString().toHtmlEscaped()));
        QVERIFY(form.contains(QStringLiteral("name=\"%1\"").arg(offeredField)));
        QVERIFY(!form.contains(paused[QStringLiteral("name")].toString().toHtmlEscaped()));
        // Earlier cases have left orders behind, so the counter order is recognised by the growth
        // from this count.
        const int before = m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner)
                               .json()
                               .toArray()
                               .size();
        // The post sends the browser on to the form with the order's number,
        // so that "Recarregar" shows the page again and places nothing.
        const HttpResult posted = m_server.call(
            "POST", url, QJsonValue(), {},
            ("name=Seu+Jorge&phone=31999990000&type=takeout&" + offeredField + "=2&payment=Pix").toUtf8(),
            "application/x-www-form-urlencoded");
        QCOMPARE(posted.status, 200);
        const QJsonArray after =
            m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner).json().toArray();
        QCOMPARE(after.size(), before + 1);
        // The list ends with the newest order, so the one just placed is the last entry.
        const QJsonObject placed = after.last().toObject();
        QCOMPARE(placed[QStringLiteral("customer")][QStringLiteral("name")].toString(),
                 QStringLiteral("Seu Jorge"));
        // A counter order comes from no marketplace, and the key must be absent altogether: a null
        // would not pass isUndefined().
        QVERIFY(placed[QStringLiteral("provider")].isUndefined());
        const QJsonObject line = placed[QStringLiteral("products")][0].toObject();
        QCOMPARE(line[QStringLiteral("product")][QStringLiteral("name")].toString(),
                 offered[QStringLiteral("name")].toString());
        QCOMPARE(line[QStringLiteral("quantity")].toInt(), 2);
        // The order holds decimal text and the catalog whole cents. Rounding is needed because the
        // product is not exact in binary: "19.99" times 100 comes out just below 1999, and cutting
        // it off would give 1998.
        QCOMPARE(qRound(line[QStringLiteral("unit_price")].toString().toDouble() * 100),
                 offered[QStringLiteral("price_cents")].toInt());
        // Named like the shop's other orders on its card.
        QCOMPARE(placed[QStringLiteral("merchant_name")].toString(), QStringLiteral("Sabor da Vila"));
        const QString notice =
            QStringLiteral("Pedido #%1 lançado.").arg(placed[QStringLiteral("display_id")].toString());
        QVERIFY(QString::fromUtf8(posted.body).contains(notice));
        // The same address a browser would load again after the post. It must repeat the notice,
        // and the count below must not have moved.
        const HttpResult reloaded = m_server.call("GET", url + QStringLiteral("?pedido=") +
                                                             placed[QStringLiteral("display_id")].toString());
        QCOMPARE(reloaded.status, 200);
        QVERIFY(QString::fromUtf8(reloaded.body).contains(notice));
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner)
                     .json()
                     .toArray()
                     .size(),
                 before + 1);
        // A number that is no counter order of the shop says nothing.
        QVERIFY(!QString::fromUtf8(m_server.call("GET", url + QStringLiteral("?pedido=999999")).body)
                     .contains(QStringLiteral("lançado")));
        // A made-up link is unknown to the server, and a theme outside its set is refused when the
        // link is requested, before any page exists.
        QCOMPARE(m_server.call("GET", m_server.base() + QStringLiteral("/balcao/abc")).status, 404);
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/balcao/link"),
                           QJsonObject{{QStringLiteral("tema"), QStringLiteral("roxo")}}, m_owner)
                     .status,
                 422);
    }
};

// Runs the class under a QCoreApplication, which gives the event loop but needs no display. The
// class has Q_OBJECT inside a .cpp file, so the moc output must be included after it.
QTEST_GUILESS_MAIN(TestDevserverOrders)
#include "tst_devserver_orders.moc"
