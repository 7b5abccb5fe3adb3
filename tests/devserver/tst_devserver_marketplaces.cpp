/*
 * Exercises a local development server over HTTP: its imitation iFood and Delivery Much endpoints,
 * the backend's order and connection endpoints, and the switches that make requests fail on
 * purpose. One server, started in initTestCase(), serves the whole run, so orders, events,
 * connections and failure rules made by one test are still there for the next. The usual path is
 * to create something through a /dev call, act on it through the marketplace or backend address
 * with the matching token, and compare status codes and JSON. The iFood tests rely on the
 * connection found at start-up for their token, and the lifecycle test drains the event queue
 * before it counts anything.
 */
#include "devserver_fixture.h"

#include <QSet>

// Qt Test runs the private slots in the order they are declared, on this one object. A new test
// should therefore clear or account for earlier state instead of expecting a fresh server.
class TestDevserverMarketplaces : public QObject
{
    Q_OBJECT
    DevServerFixture m_server;
    // Bearer token for the backend's /api calls. The /ifood and /deliverymuch addresses take the
    // token of a marketplace connection instead.
    QString m_owner;
    QJsonObject m_ifood; // the demo shop's iFood connection

    // Polling does not consume events: until ack() is called, the next poll returns the same ones.
    // Tests use this to look at the queue repeatedly.
    HttpResult poll()
    {
        return m_server.call("GET", QStringLiteral("/ifood/events/v1.0/events:polling"), QJsonValue(),
                             ifoodToken());
    }
    // Gives an empty string when no iFood connection was found, which initTestCase() uses as its
    // check.
    QString ifoodToken() const { return m_ifood.value(QStringLiteral("token")).toString(); }
    void ack(const QJsonArray &events)
    {
        // The acknowledgment body is an array of objects holding only the id, so events a and b
        // become [{"id":"a"},{"id":"b"}].
        QJsonArray ids;
        for (const QJsonValue &event : events)
            ids.append(QJsonObject{{QStringLiteral("id"), event[QStringLiteral("id")]}});
        // A failed comparison returns from this helper only; the test is marked as failed, but the
        // calling function carries on with its next statement.
        QCOMPARE(
            m_server
                .call("POST", QStringLiteral("/ifood/events/v1.0/events/acknowledgment"), ids, ifoodToken())
                .status,
            202);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip the test functions, so they can count on
        // a running server and a usable token.
        QVERIFY(m_server.start());
        m_owner = m_server.ownerToken();
        // toArray() returns its array by value, so the loop keeps it alive even though the
        // response it came from is already gone.
        for (const QJsonValue &provider :
             m_server.call("GET", QStringLiteral("/api/providers"), QJsonValue(), m_owner).json().toArray()) {
            if (provider[QStringLiteral("provider")].toString() == QLatin1String("ifood"))
                m_ifood = provider.toObject();
        }
        // Catches both a missing iFood connection and one without a token, since m_ifood stays an
        // empty object when nothing matched.
        QVERIFY(!ifoodToken().isEmpty());
    }

    void pollAckAndConfirmLifecycle()
    {
        // No token is passed here, so the 401 shows that polling requires one.
        QCOMPARE(m_server.call("GET", QStringLiteral("/ifood/events/v1.0/events:polling")).status, 401);
        HttpResult first = poll();
        QCOMPARE(first.status, 200);
        // Clears the events already waiting at start-up. The 204 that follows proves the queue is
        // empty, which is what makes the exact count of one below meaningful.
        ack(first.json().toArray());
        QCOMPARE(poll().status, 204);

        // The new order's id is kept because the event, the order detail and the stored order must
        // all refer to it.
        const QString orderId = m_server
                                    .call("POST", QStringLiteral("/dev/orders"),
                                          QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")}})
                                    .object()
                                    .value(QStringLiteral("id"))
                                    .toString();
        QJsonArray events = poll().json().toArray();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first()[QStringLiteral("code")].toString(), QStringLiteral("PLC"));
        QCOMPARE(events.first()[QStringLiteral("orderId")].toString(), orderId);
        QCOMPARE(poll().json().toArray().size(), 1); // not acknowledged: served again
        ack(events);

        // The desk stores the detail with the backend, which answers the normalised order.
        const HttpResult detail = m_server.call("GET", QStringLiteral("/ifood/order/v1.0/orders/") + orderId,
                                                QJsonValue(), ifoodToken());
        QCOMPARE(detail.status, 200);
        // The same payload is sent twice: now, and again after the confirmation as the late, older
        // event. The confirmed version further down is made from a copy so this one keeps the
        // status "created".
        const QJsonObject payload{{QStringLiteral("data"), detail.object()},
                                  {QStringLiteral("status"), QStringLiteral("created")},
                                  {QStringLiteral("event"), events.first()},
                                  {QStringLiteral("provider_id"), m_ifood[QStringLiteral("id")]}};
        HttpResult stored = m_server.call("POST", QStringLiteral("/api/orders"), payload, m_owner);
        QCOMPARE(stored.status, 200);
        QJsonObject order = stored.object();
        QCOMPARE(order.value(QStringLiteral("provider_order_id")).toString(), orderId);
        QCOMPARE(order.value(QStringLiteral("status")).toString(), QStringLiteral("created"));
        QCOMPARE(order[QStringLiteral("provider")][QStringLiteral("provider")].toString(),
                 QStringLiteral("ifood"));
        // The backend's normalised order carries prices as strings, unlike the iFood dispute
        // amounts checked in the next test, which are JSON numbers.
        QVERIFY(order[QStringLiteral("products")][0][QStringLiteral("unit_price")].isString());

        const QString confirm = QStringLiteral("/ifood/order/v1.0/orders/%1/confirm").arg(orderId);
        QCOMPARE(m_server.call("POST", confirm, QJsonValue(), ifoodToken()).status, 202);
        // The 202 only says the confirmation was accepted, and its event may show up later, so
        // this polls until one event is there. Repeating is harmless because unacknowledged events
        // stay queued, and the next line can fetch the same event once more.
        QTRY_COMPARE(poll().json().toArray().size(), 1);
        events = poll().json().toArray();
        QCOMPARE(events.first()[QStringLiteral("code")].toString(), QStringLiteral("CFM"));
        ack(events);
        QCOMPARE(m_server.call("POST", confirm, QJsonValue(), ifoodToken()).status, 409); // already confirmed

        // Only the status differs from the first payload; the order data and the event inside are
        // unchanged.
        QJsonObject confirmed = payload;
        confirmed[QStringLiteral("status")] = QStringLiteral("confirmed");
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/orders"), confirmed, m_owner)
                     .object()
                     .value(QStringLiteral("status"))
                     .toString(),
                 QStringLiteral("confirmed"));
        // An older event handled later does not move the order back; it stays one order.
        stored = m_server.call("POST", QStringLiteral("/api/orders"), payload, m_owner);
        QCOMPARE(stored.object().value(QStringLiteral("status")).toString(), QStringLiteral("confirmed"));
        // Equal ids show that the repeated post updated the existing order and did not create a
        // second one.
        QCOMPARE(stored.object().value(QStringLiteral("id")), order.value(QStringLiteral("id")));
    }

    void disputeEventCarriesDetailsAndEvidenceNeedsTheToken()
    {
        // Sets up an order already on its way, because the event request below names no order
        // itself.
        m_server.call("POST", QStringLiteral("/dev/orders"),
                      QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")},
                                  {QStringLiteral("status"), QStringLiteral("dispatched")}});
        const HttpResult pushed = m_server.call("POST", QStringLiteral("/dev/ifood/events"),
                                                QJsonObject{{QStringLiteral("code"), QStringLiteral("HSD")}});
        QCOMPARE(pushed.status, 201);
        // The dispute sits in two nested objects with the same name: the outer metadata has the id
        // and the alternatives, the inner one the items and the evidences.
        const QJsonObject metadata = pushed.object().value(QStringLiteral("metadata")).toObject();
        QVERIFY(!metadata.value(QStringLiteral("disputeId")).toString().isEmpty());
        QCOMPARE(metadata.value(QStringLiteral("alternatives")).toArray().size(), 2);
        const QJsonObject inner = metadata.value(QStringLiteral("metadata")).toObject();
        QVERIFY(!inner.value(QStringLiteral("items")).toArray().isEmpty());
        // isDouble() accepts JSON numbers only, so an amount sent as text, such as "10.00", would
        // fail here.
        QVERIFY(
            inner[QStringLiteral("items")][0][QStringLiteral("amount")][QStringLiteral("value")].isDouble());
        const QString evidence = inner[QStringLiteral("evidences")][0][QStringLiteral("url")].toString();
        // The same address is fetched twice, first without and then with the token, so the token
        // alone accounts for the change from 401 to 200.
        QCOMPARE(m_server.call("GET", evidence).status, 401);
        const HttpResult picture = m_server.call("GET", evidence, QJsonValue(), ifoodToken());
        QCOMPARE(picture.status, 200);
        // Compares the body with the start of the PNG signature. The hex escape ends after 89
        // because P is not a hex digit; a following letter from A to F would have been read as
        // part of it.
        QVERIFY(picture.body.startsWith("\x89PNG"));

        const QString dispute = QStringLiteral("/ifood/order/v1.0/disputes/%1/")
                                    .arg(metadata.value(QStringLiteral("disputeId")).toString());
        QCOMPARE(m_server
                     .call("POST", dispute + QStringLiteral("reject"),
                           QJsonObject{{QStringLiteral("reason"), QStringLiteral("Pedido entregue")}},
                           ifoodToken())
                     .status,
                 201);
        // The dispute was settled by the rejection above, so a second, opposite answer conflicts
        // and gets 409.
        QCOMPARE(
            m_server.call("POST", dispute + QStringLiteral("accept"), QJsonObject(), ifoodToken()).status,
            409);
    }

    // A dispute asked with several pictures carries that many, each its own; a count out of
    // range is held to 1..10.
    void disputeEvidencesComeInTheCountAsked()
    {
        m_server.call("POST", QStringLiteral("/dev/orders"),
                      QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")},
                                  {QStringLiteral("status"), QStringLiteral("dispatched")}});
        // Each pair is the count asked for and the count expected: 3 stays 3, 0 is raised to 1,
        // and 40 is cut to 10.
        const QList<std::pair<int, int>> cases{{3, 3}, {0, 1}, {40, 10}};
        for (const auto &[asked, carried] : cases) {
            const HttpResult pushed =
                m_server.call("POST", QStringLiteral("/dev/ifood/events"),
                              QJsonObject{{QStringLiteral("code"), QStringLiteral("HSD")},
                                          {QStringLiteral("evidences"), asked}});
            QCOMPARE(pushed.status, 201);
            const QJsonArray evidences = pushed
                                             .object()[QStringLiteral("metadata")][QStringLiteral("metadata")]
                                                      [QStringLiteral("evidences")]
                                             .toArray();
            QCOMPARE(evidences.size(), carried);
            // A set keeps one copy of equal bodies, so its size matches the count only if the
            // pictures all differ. With 3 evidences of which two were identical it would hold 2
            // and the last comparison would fail.
            QSet<QByteArray> pictures;
            for (const QJsonValue &evidence : evidences) {
                const HttpResult picture = m_server.call("GET", evidence[QStringLiteral("url")].toString(),
                                                         QJsonValue(), ifoodToken());
                QCOMPARE(picture.status, 200);
                pictures.insert(picture.body);
            }
            QCOMPARE(pictures.size(), carried);
        }
    }

    void tokenRefreshChecksTheClient()
    {
        // The refresh token is the connection's real one and only the client details are wrong, so
        // the refusal comes from the client check and not from an unknown token.
        const QByteArray form = "grantType=refresh_token&clientId=errado&clientSecret=x&refreshToken=" +
                                m_ifood.value(QStringLiteral("refresh_token")).toString().toUtf8();
        // The arguments after the path leave the JSON body and the bearer token empty, because
        // this endpoint is given a form-encoded body.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/ifood/authentication/v1.0/oauth/token"), QJsonValue(), {},
                           form, "application/x-www-form-urlencoded")
                     .status,
                 401);
    }

    void newConnectionsAuthenticatePerMarketplace()
    {
        // A second account is needed because the demo shop already has an iFood connection, and an
        // account that has one is refused another, as the duplicate below shows.
        const QString other =
            m_server.login(QStringLiteral("outra@quintova.dev"), QStringLiteral("outra1234"));
        HttpResult created = m_server.call("POST", QStringLiteral("/api/providers"),
                                           QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")},
                                                       {QStringLiteral("add_to_teams"), true}},
                                           other);
        QCOMPARE(created.status, 201);
        const HttpResult duplicate =
            m_server.call("POST", QStringLiteral("/api/providers"),
                          QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")}}, other);
        QCOMPARE(duplicate.status, 422);
        QCOMPARE(duplicate.object().value(QStringLiteral("error_code")).toString(),
                 QStringLiteral("provider_already_exists"));

        // The id is a JSON number and has to become text to be placed in the addresses that
        // follow.
        const QString id = QString::number(created.object().value(QStringLiteral("id")).toInteger());
        const QJsonObject activation =
            m_server
                .call("POST", QStringLiteral("/api/providers/%1/reauthenticate").arg(id),
                      QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")}}, other)
                .object()
                .value(QStringLiteral("auth_data"))
                .toObject();
        QVERIFY(!activation.value(QStringLiteral("code")).toString().isEmpty());
        QCOMPARE(m_server.call("GET", activation.value(QStringLiteral("url")).toString()).status, 200);
        // A wrong code is refused without spoiling the connection: the right code is accepted for
        // the same id afterwards.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/providers/%1/authenticate").arg(id),
                           QJsonObject{{QStringLiteral("code"), QStringLiteral("ERRADO")}}, other)
                     .status,
                 422);
        // The code that completes the connection is not the one from the activation reply. It is
        // fetched from a /dev address by connection id.
        const QString code =
            m_server.call("GET", QStringLiteral("/dev/ifood/authorization-code?provider_id=") + id)
                .object()
                .value(QStringLiteral("code"))
                .toString();
        const HttpResult active =
            m_server.call("POST", QStringLiteral("/api/providers/%1/authenticate").arg(id),
                          QJsonObject{{QStringLiteral("code"), code}}, other);
        QCOMPARE(active.status, 200);
        QCOMPARE(active.object().value(QStringLiteral("status")).toString(), QStringLiteral("active"));
        QVERIFY(!active.object().value(QStringLiteral("token")).toString().isEmpty());

        // Delivery Much connects with a user name and password sent straight to authenticate, with
        // no activation step. The two attempts differ only in the password, so that is what
        // decides between 422 and active.
        created =
            m_server.call("POST", QStringLiteral("/api/providers"),
                          QJsonObject{{QStringLiteral("provider"), QStringLiteral("deliverymuch")}}, other);
        const QString dm = QString::number(created.object().value(QStringLiteral("id")).toInteger());
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/providers/%1/authenticate").arg(dm),
                           QJsonObject{{QStringLiteral("username"), QStringLiteral("loja")},
                                       {QStringLiteral("password"), QStringLiteral("123")}},
                           other)
                     .status,
                 422);
        const QJsonObject dmActive =
            m_server
                .call("POST", QStringLiteral("/api/providers/%1/authenticate").arg(dm),
                      QJsonObject{{QStringLiteral("username"), QStringLiteral("loja")},
                                  {QStringLiteral("password"), QStringLiteral("123456")}},
                      other)
                .object();
        QCOMPARE(dmActive.value(QStringLiteral("status")).toString(), QStringLiteral("active"));
        // The reply to a successful login lists the companies of the account; the first one is
        // used to build the addresses below.
        const QString company =
            dmActive[QStringLiteral("auth_data")][QStringLiteral("companies")][0].toString();
        const QString dmToken = dmActive.value(QStringLiteral("token")).toString();
        QCOMPARE(m_server
                     .call("PATCH", QStringLiteral("/deliverymuch/companies/%1/offline").arg(company),
                           QJsonValue(), dmToken)
                     .status,
                 204);
        // Reads the company back to confirm that the offline call changed stored state and did not
        // merely answer 204.
        QCOMPARE(
            m_server.call("GET", QStringLiteral("/deliverymuch/companies/") + company, QJsonValue(), dmToken)
                .object()
                .value(QStringLiteral("is_online"))
                .toBool(),
            false);
        // The iFood token is valid on its own addresses, so the 401 shows that a token of one
        // marketplace does not open the other.
        QCOMPARE(
            m_server
                .call("GET", QStringLiteral("/deliverymuch/companies/") + company, QJsonValue(), ifoodToken())
                .status,
            401);
    }

    void deliveryMuchOrderActionsAndCourierToken()
    {
        const QJsonObject order =
            m_server
                .call("POST", QStringLiteral("/dev/orders"),
                      QJsonObject{{QStringLiteral("provider"), QStringLiteral("deliverymuch")}})
                .object();
        // The created order includes its connection, so the token is taken from there and no
        // separate login is needed.
        const QString token = order[QStringLiteral("provider")][QStringLiteral("token")].toString();
        const QString base = QStringLiteral("/deliverymuch/orders/%1/")
                                 .arg(order.value(QStringLiteral("provider_order_id")).toString());
        // Order of calls matters: an order cannot be marked ready before it is accepted. The
        // refused call leaves the order as it was, so accepting it next still works.
        QCOMPARE(m_server.call("PATCH", base + QStringLiteral("ready"), QJsonValue(), token).status, 409);
        QCOMPARE(m_server.call("PATCH", base + QStringLiteral("accept"), QJsonValue(), token).status, 204);
        // Sent with a valid token, so the unknown order id is what produces the 404.
        QCOMPARE(
            m_server.call("PATCH", QStringLiteral("/deliverymuch/orders/nope/accept"), QJsonValue(), token)
                .status,
            404);

        // The courier extension logs in with its token as the bearer and no body. The second call
        // changes only the token and is refused.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/entregas/extension/login"), QJsonValue(),
                           QStringLiteral("entregas-demo-4f7d2c9a"))
                     .status,
                 200);
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/entregas/extension/login"), QJsonValue(),
                           QStringLiteral("outro"))
                     .status,
                 401);
    }

    void injectedFailuresHitTheNextRequests()
    {
        // Empties the request log so that the exact count at the end covers this test alone.
        QCOMPARE(m_server.call("DELETE", QStringLiteral("/dev/requests")).status, 204);
        // The rule applies to the next two matching requests and is then used up: two calls answer
        // 503 and the third 200.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/dev/failures"),
                           QJsonObject{{QStringLiteral("path"), QStringLiteral("/api/orders")},
                                       {QStringLiteral("method"), QStringLiteral("GET")},
                                       {QStringLiteral("count"), 2},
                                       {QStringLiteral("status"), 503}})
                     .status,
                 201);
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner).status, 503);
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner).status, 503);
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner).status, 200);

        // This rule names no method, so it also catches the POST, and the trailing star lets
        // /api/heart* match /api/heartbeat. Closing the connection leaves no HTTP status, which
        // the fixture reports as 0.
        m_server.call(
            "POST", QStringLiteral("/dev/failures"),
            QJsonObject{{QStringLiteral("path"), QStringLiteral("/api/heart*")},
                        {QStringLiteral("count"), 2}, // the HTTP client resends once on a dropped connection
                        {QStringLiteral("close"), true}});
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/heartbeat"), QJsonValue(), m_owner).status, 0);
        // The previous call used up both failures, one for the first try and one for the client's
        // resend, so this one gets through.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/heartbeat"), QJsonValue(), m_owner).status, 200);

        const QJsonArray log = m_server.call("GET", QStringLiteral("/dev/requests")).json().toArray();
        // Three order requests, two dropped heartbeat attempts and one answered heartbeat make 6.
        // The /dev calls are not logged, which is also why the first entry is the order request
        // and not the rule's creation.
        QCOMPARE(log.size(), 6);
        QCOMPARE(log.first()[QStringLiteral("status")].toInt(), 503);
        QCOMPARE(log.first()[QStringLiteral("method")].toString(), QStringLiteral("GET"));
        QCOMPARE(log.first()[QStringLiteral("path")].toString(), QStringLiteral("/api/orders"));
        QCOMPARE(log.first()[QStringLiteral("bearer")].toBool(), true);
        QCOMPARE(log.last()[QStringLiteral("status")].toInt(), 200);
    }

    void timedFailuresLastTheirTimeOrTheirCount()
    {
        // A lambda rather than a stored value, so every comparison sends a new request, including
        // the repeated ones while waiting for recovery.
        const auto ordersStatus = [this] {
            return m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner).status;
        };
        // With seconds and no count, the rule is limited by time alone. The three requests below
        // have to finish within those 0.8 seconds.
        const QJsonObject timed{{QStringLiteral("path"), QStringLiteral("/api/orders")},
                                {QStringLiteral("method"), QStringLiteral("GET")},
                                {QStringLiteral("seconds"), 0.8},
                                {QStringLiteral("status"), 502}};
        QCOMPARE(m_server.call("POST", QStringLiteral("/dev/failures"), timed).status, 201);
        // Every request fails while the time runs, however many there are.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(ordersStatus(), 502);
        // Exactly one rule is listed, so the used-up rules of the previous test are gone from the
        // list.
        QCOMPARE(m_server.call("GET", QStringLiteral("/dev/failures")).json().toArray().size(), 1);
        // Keeps asking until the rule runs out. The 5000 ms limit leaves ample room over the 0.8
        // seconds on a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(ordersStatus(), 200, 5000);
        QCOMPARE(m_server.call("GET", QStringLiteral("/dev/failures")).json().toArray().size(), 0);

        // With a count as well, the rule ends at whichever comes first.
        QJsonObject counted = timed;
        // The time is set far beyond the length of the test, so only the count of 1 can end the
        // rule: one 502, then 200 at once.
        counted.insert(QStringLiteral("seconds"), 60);
        counted.insert(QStringLiteral("count"), 1);
        QCOMPARE(m_server.call("POST", QStringLiteral("/dev/failures"), counted).status, 201);
        QCOMPARE(ordersStatus(), 502);
        QCOMPARE(ordersStatus(), 200);

        QJsonObject endless = timed;
        // Zero seconds is refused with 422, and the 200 afterwards shows that the refused rule was
        // not put in force.
        endless.insert(QStringLiteral("seconds"), 0);
        QCOMPARE(m_server.call("POST", QStringLiteral("/dev/failures"), endless).status, 422);
        QCOMPARE(ordersStatus(), 200);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed while the event loop is still
// available. The .moc include below is required because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestDevserverMarketplaces)
#include "tst_devserver_marketplaces.moc"
