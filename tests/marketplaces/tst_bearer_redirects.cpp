/*
 * Runs the service clients against two loopback servers and checks where a redirect may take a
 * request that carries a token. The shared AppConfig and the bearer source are set once for the
 * whole run, and the routes and recorded requests are cleared before each test. A table checks the
 * origin rule by itself. The other tests route a redirect on the home server, run a real client
 * call, then look at which server was asked and with which headers.
 */
#include "accounts/user_service.h"
#include "core/app_config.h"
#include "core/base_service.h"
#include "marketplaces/connectors/deliverymuch_service.h"
#include "marketplaces/connectors/ifood_service.h"
#include "orders/event_store.h"
#include "orders/order_journal.h"
#include "run_task.h"
#include "scripted_http_server.h"

#include <QTemporaryDir>
#include <QTest>

// Requests that carry a bearer follow a redirect only within their origin:
// the backend, iFood and Delivery Much clients, each against real loopback
// servers, one of them the stranger a redirect points to.
class TestBearerRedirects : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_home;
    ScriptedHttpServer m_stranger;
    // The bearer source set in initTestCase() reads this field through the captured this, so it
    // gives the value at the time of the request.
    std::optional<QString> m_token = QStringLiteral("api-token");

    static ScriptedHttpServer::Reply redirect(int status, const QByteArray &location)
    {
        ScriptedHttpServer::Reply reply;
        reply.status = status;
        reply.headers.append({"Location", location});
        return reply;
    }

    // Expects a path with a leading slash and drops it, so "/steal" is appended as "steal". This
    // relies on the base address ending in a slash.
    QByteArray strangerAddress(const QByteArray &path) const
    {
        return m_stranger.baseUrl().toString().toUtf8() + path.mid(1);
    }

    // The expiry is an hour ahead of the real clock, so an expired connection plays no part in
    // these tests.
    static Provider connection(ProviderEnum marketplace)
    {
        Provider provider;
        provider.id = 5;
        provider.provider = marketplace;
        provider.status = ProviderStatusEnum::active;
        provider.token = QStringLiteral("market-token");
        provider.tokenExpiration = QDateTime::currentDateTime().addSecs(3600);
        return provider;
    }

    // Runs the call, which must fail with the refusal naming the stranger.
    template<class T> void expectRefused(QCoro::Task<T> call)
    {
        // The QtTest macros return from this helper and not from the calling test, so the checks a
        // test makes after the call still run. An exception other than NetworkError passes through
        // to the test.
        try {
            runTask(std::move(call));
            QFAIL("the redirect was followed");
        } catch (const NetworkError &error) {
            QVERIFY2(error.text().startsWith("Redirecionamento recusado: "), qPrintable(error.text()));
            // Both servers are on the loopback host, so the port is what tells the stranger from
            // the home server in the message.
            QVERIFY2(error.text().contains(QString::number(m_stranger.baseUrl().port())),
                     qPrintable(error.text()));
        }
        // The refusal has to come before anything is sent: an error raised after the stranger was
        // asked would still fail here.
        QCOMPARE(m_stranger.requests().size(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both servers start first because the addresses below are built from their base
        // addresses.
        QVERIFY(m_home.start());
        QVERIFY(m_stranger.start());
        m_home.serveAsBackend();
        AppConfig config = AppConfig::current();
        // The trailing slash makes "ifood/" a folder, so paths resolved against it stay below it,
        // as in "/ifood/events/v1.0/events:polling".
        config.ifoodUrl = m_home.baseUrl().resolved(QUrl("ifood/"));
        config.deliveryMuchUrl = m_home.baseUrl().resolved(QUrl("dm/"));
        AppConfig::setCurrent(config);
        BaseService::setBearerSource([this] { return m_token; });
        // A request that did reach the stranger would get a plain 200, so a followed redirect ends
        // in the QFAIL of expectRefused() and not in some unrelated network error.
        m_stranger.setDefaultReply({200, "{}", "application/json", false, {}});
    }

    // QtTest calls this before each test function and again before each data row, so the request
    // counts start from zero for each redirect status.
    void init()
    {
        m_home.clearRoutes();
        m_home.clearRequests();
        m_stranger.clearRequests();
    }

    void originRule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("same origin") << "https://api.x.com/api/a"
                                     << "https://api.x.com/api/b" << true;
        // Port 443 is the default of https and host names ignore case, so both addresses have the
        // same origin.
        QTest::newRow("default port spelled") << "https://api.x.com/a"
                                              << "https://API.x.com:443/b" << true;
        QTest::newRow("https to http") << "https://api.x.com/a"
                                       << "http://api.x.com/a" << false;
        QTest::newRow("http to https") << "http://api.x.com/a"
                                       << "https://api.x.com/a" << false;
        QTest::newRow("other host") << "https://api.x.com/a"
                                    << "https://evil.com/a" << false;
        QTest::newRow("subdomain") << "https://x.com/a"
                                   << "https://api.x.com/a" << false;
        QTest::newRow("other port") << "https://api.x.com/a"
                                    << "https://api.x.com:8443/a" << false;
        // The scheme, host and port all match here; the user name and password in the target are
        // enough for a no.
        QTest::newRow("user info") << "https://api.x.com/a"
                                   << "https://u:p@api.x.com/a" << false;
        // A bare "/b" has no scheme or host to compare and gets false, while the relative Location
        // in backendSameOriginIsFollowed() is still followed.
        QTest::newRow("relative") << "https://api.x.com/a"
                                  << "/b" << false;
    }

    void originRule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QCOMPARE(BaseService::redirectAllowed(QUrl(from), QUrl(to)), allowed);
    }

    void backendSameOriginIsFollowed()
    {
        // 307 keeps the method, the body and the bearer on the same server.
        m_home.route("POST", "/api/realtime/token", redirect(307, "/api/v2/realtime/token"));
        m_home.route("POST", "/api/v2/realtime/token", 200, R"({"ok":true})");
        BaseService service;
        const HttpResponse response = runTask(service.post("realtime/token", QJsonObject{{"a", 1}}));
        QCOMPARE(response.status, 200);
        const auto &followed = m_home.requests().constLast();
        QCOMPARE(followed.path, QByteArray("/api/v2/realtime/token"));
        QCOMPARE(followed.method, QByteArray("POST"));
        QCOMPARE(followed.headers.value("authorization"), QByteArray("Bearer api-token"));
    }

    void backendElsewhereFails_data()
    {
        QTest::addColumn<int>("status");
        for (int status : {301, 302, 303, 307, 308}) {
            QTest::addRow("%d", status) << status;
        }
    }

    void backendElsewhereFails()
    {
        QFETCH(int, status);
        // A GET suits all five statuses: 303 turns other methods into GET, while 307 and 308 keep
        // the method.
        m_home.route("GET", "/api/user", redirect(status, strangerAddress("/steal")));
        UserService service;
        expectRefused(service.get("user"));
        // One request shows that the refusal ends the call and is not tried again.
        QCOMPARE(m_home.countTo("/api/user"), 1);
    }

    void ifoodElsewhereFails()
    {
        m_home.route("GET", "/ifood/events/v1.0/events:polling", redirect(302, strangerAddress("/events")));
        ProviderIfoodService ifood;
        // Declared before the journal and the store, so the folder is removed after both are gone.
        QTemporaryDir state;
        OrderJournal journal(state.path() + "/journal");
        EventStore events(state.path() + "/events");
        expectRefused(ifood.poll(connection(ProviderEnum::ifood), EventKeeping{events, journal}));
        // Shows that the redirected request did carry the connection's token; without it the
        // refusal would prove little.
        QCOMPARE(m_home.requests().constLast().headers.value("authorization"),
                 QByteArray("Bearer market-token"));
    }

    void deliveryMuchElsewhereFails()
    {
        // The path uses the marketplace's own id, "dm-9", and not the order's id 9.
        m_home.route("PATCH", "/dm/orders/dm-9/accept",
                     redirect(308, strangerAddress("/dm/orders/dm-9/accept")));
        Order order;
        order.id = 9;
        order.providerOrderId = QStringLiteral("dm-9");
        order.provider = connection(ProviderEnum::deliverymuch);
        ProviderDeliveryMuchService deliveryMuch;
        expectRefused(deliveryMuch.confirmOrder(order));
    }
};

QTEST_GUILESS_MAIN(TestBearerRedirects)
#include "tst_bearer_redirects.moc"
