#include "accounts/current_user.h"
#include "accounts/user_repository.h"
#include "accounts/user_service.h"
#include "core/app_config.h"
#include "dev_server_process.h"
#include "holding_ui_port.h"
#include "marketplaces/connectors/ifood_service.h"
#include "marketplaces/provider_registry.h"
#include "orders/intake_loop.h"
#include "orders/orders_state.h"
#include "platform/realtime_client.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "shell/local_storage.h"
#include "unavailable_keyring.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonObject notice(qint64 id, const char *status, const char *provider = nullptr)
{
    QJsonObject order{{"id", id},
                      {"display_id", QString::number(id)},
                      {"status", status},
                      {"provider_created_at", "2026-12-14T11:58:00Z"},
                      {"order_type", "delivery"},
                      {"is_scheduled", false},
                      {"products", QJsonArray()}};
    if (provider) {
        order.insert("provider", QJsonObject{{"id", 3}, {"provider", provider}, {"status", "active"}});
    }
    return QJsonObject{{"type", "broadcast"}, {"event", "order_update"}, {"payload", order}};
}

QJsonObject orderJson(const char *id, const char *status)
{
    return QJsonObject{{"id", QString(id).toLongLong()},
                       {"display_id", id},
                       {"status", status},
                       {"provider_created_at", "2026-12-14T11:58:00Z"},
                       {"order_type", "delivery"},
                       {"is_scheduled", false},
                       {"products", QJsonArray()}};
}

} // namespace

// The intake loop: realtime notices and their pop-ups, and the iFood road
// against the reference backend (poll → pass → queue → pop-up).
class TestIntake : public QObject
{
    Q_OBJECT

private:
    QList<qint64> m_shown;
    QList<qint64> m_printed;
    DevServerProcess m_server;
    QString m_base;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStorage> m_storage;

    QJsonObject postDev(const QString &path, const QJsonObject &body)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_base + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson());
        QElapsedTimer waited;
        waited.start();
        while (!reply->isFinished() && waited.elapsed() < 10000) {
            QTest::qWait(10);
        }
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

private Q_SLOTS:
    void initTestCase()
    {
        IntakeLoop::Ports ports;
        ports.showOrder = [this](qint64 id) { m_shown.append(id); };
        ports.printOrder = [this](const Order &order) { m_printed.append(order.id.value_or(0)); };
        IntakeLoop::instance().setPorts(ports);
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir.path() + "/storage.json");
        LocalStorage::setInstance(m_storage.get());
        installSessionBearer();
    }

    void cleanupTestCase()
    {
        LocalStorage::setInstance(nullptr);
        m_server.stop();
    }

    void init()
    {
        m_shown.clear();
        m_printed.clear();
        ordersQueue().set({});
        ordersToShow().set({});
        newOrderPopupOpen().set(false);
    }

    void noticePopUps()
    {
        IntakeLoop &loop = IntakeLoop::instance();
        loop.handleNotice(notice(1, "created"));
        loop.handleNotice(notice(1, "created"));             // already queued as created: no second pop-up
        loop.handleNotice(notice(1, "confirmed"));           // a stage change: the card only
        loop.handleNotice(notice(2, "confirmed", "aipede")); // arrives confirmed: pops up
        loop.handleNotice(notice(3, "created", "ifood"));    // iFood pops up from its events only
        loop.handleNotice(QJsonObject{{"event", "order_update"}}); // no payload: nothing
        QCOMPARE(m_shown, (QList<qint64>{1, 2}));
        QCOMPARE(ordersQueue().value().orders().size(), 3);
        QCOMPARE(ordersQueue().value().getOrderById(1)->status, OrderStatusEnum::confirmed);

        // While a pop-up is open, new orders wait in arrival order.
        newOrderPopupOpen().set(true);
        loop.handleNotice(notice(5, "created"));
        loop.handleNotice(notice(4, "created", "anotaai"));
        QCOMPARE(ordersToShow().value(), (QList<qint64>{5, 4}));
        QCOMPARE(m_shown.size(), 2);
    }

    void disputeHoldsBackOtherEvents()
    {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.serveAsBackend();
        AppConfig config = AppConfig::current();
        config.ifoodUrl = server.baseUrl().resolved(QUrl("ifood/"));
        AppConfig::setCurrent(config);

        Provider connection;
        connection.id = 5;
        connection.provider = ProviderEnum::ifood;
        connection.token = "t";
        connection.tokenExpiration = QDateTime::currentDateTime().addSecs(3600);
        const QJsonObject dispute{{"id", "d1"},
                                  {"code", "HSD"},
                                  {"orderId", "o1"},
                                  {"createdAt", "2026-12-14T12:00:00Z"},
                                  {"metadata", QJsonObject()}};
        const QJsonObject placed{
            {"id", "p2"}, {"code", "PLC"}, {"orderId", "o2"}, {"createdAt", "2026-12-14T11:00:00Z"}};
        eventsQueue().set(
            {*Event::fromIfoodEvent(dispute, connection), *Event::fromIfoodEvent(placed, connection)});

        // Every iFood detail answers; the backend answers the order it is asked for.
        server.setDefaultReply({200, "{}", "application/json", false});
        server.enqueue(200, "{}");                                                 // detail of o1
        server.enqueue(200, QJsonDocument(orderJson("11", "cancelled")).toJson()); // stored o1
        server.enqueue(200, "{}");                                                 // detail of o2
        server.enqueue(200, QJsonDocument(orderJson("12", "created")).toJson());   // stored o2

        HoldingUiPort ui;
        auto pass = IntakeLoop::instance().runPass();
        QTRY_COMPARE(ui.opened, QStringList{"ifoodDispute"});
        QTest::qWait(100);
        QCOMPARE(server.countTo("/ifood/order/v1.0/orders/o2"), 0); // held back
        QVERIFY(ordersQueue().value().orders().isEmpty());

        ui.release();
        QVERIFY(!runTask(std::move(pass)));
        QCOMPARE(server.countTo("/ifood/order/v1.0/orders/o2"), 1);
        QCOMPARE(m_shown, (QList<qint64>{12}));
        QVERIFY(std::all_of(eventsQueue().value().begin(), eventsQueue().value().end(),
                            [](const Event &e) { return e.handled; }));
        AppConfig::setCurrent(AppConfig::defaults());
    }

    void ifoodOrderReachesTheQueueOnce()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUINTOVA_IFOOD_CLIENT_ID", "test-client");
        env.insert("QUINTOVA_IFOOD_CLIENT_SECRET", "test-secret");
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN), env)) {
            QSKIP("the reference backend is not built");
        }
        m_base = m_server.baseUrl();
        AppConfig config = AppConfig::defaults();
        config.apiUrl = QUrl(m_base + "/api/");
        config.ifoodUrl = QUrl(m_base + "/ifood/");
        config.ifoodClientId = "test-client";
        config.ifoodClientSecret = "test-secret";
        AppConfig::setCurrent(config);

        User user = runTask(UserService().login("demo@quintova.dev", "quintova123"));
        runTask(UserRepository().setUserData(user));
        runTask(userHeartbeat()); // marks the iFood connection to poll
        const auto &providers = currentUser().value()->providers;
        QVERIFY(
            std::any_of(providers.begin(), providers.end(), [](const Provider &p) { return p.shouldPoll; }));

        const QJsonObject created = postDev("/dev/orders", QJsonObject{{"provider", "ifood"}});
        QVERIFY2(created.contains("display_id"), QJsonDocument(created).toJson());

        IntakeLoop &loop = IntakeLoop::instance();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                runTask(loop.pollTick());
                runTask(loop.runPass());
                return !ordersQueue().value().orders().isEmpty();
            }(),
            10000);
        // The simulator may hold other pending orders of the demo shop too;
        // each new one pops up exactly once.
        const auto &orders = ordersQueue().value().orders();
        const qsizetype count = orders.size();
        QSet<QString> displayIds;
        for (const Order &order : orders) {
            displayIds.insert(order.displayId);
        }
        QCOMPARE(displayIds.size(), count);
        QVERIFY(displayIds.contains(created.value("display_id").toString()));
        QCOMPARE(m_shown.size(), count);

        // Polling and passing again changes nothing.
        runTask(loop.pollTick());
        runTask(loop.runPass());
        QCOMPARE(ordersQueue().value().orders().size(), count);
        QCOMPARE(m_shown.size(), count);
        QVERIFY(m_printed.isEmpty());

        // Confirmed at the desk: printed once, when iFood's confirmation
        // event comes back, not when the change is sent.
        std::optional<Order> mine;
        for (const Order &order : ordersQueue().value().orders()) {
            if (order.displayId == created.value("display_id").toString()) {
                mine = order;
            }
        }
        QVERIFY(mine && mine->id);
        QVERIFY(runTask(ProviderIfoodService().handleChangeStatus(*mine, OrderStatusEnum::confirmed)));
        QVERIFY(m_printed.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                runTask(loop.pollTick());
                runTask(loop.runPass());
                return ordersQueue().value().getOrderById(*mine->id)->status == OrderStatusEnum::confirmed;
            }(),
            10000);
        QCOMPARE(m_printed, (QList<qint64>{*mine->id}));
        runTask(loop.pollTick());
        runTask(loop.runPass());
        QCOMPARE(m_printed.size(), 1);

        // A storefront order reaches the queue at once through the realtime
        // channel the home screen opens.
        RealtimeClient::instance().init(QUrl(m_base), "anon-key");
        IntakeLoop::Timings timings;
        timings.nextPass = std::chrono::milliseconds(20);
        loop.setTimings(timings);
        loop.start();
        QTRY_VERIFY_WITH_TIMEOUT(RealtimeClient::instance().isJoined("orders-1"), 10000);
        const qsizetype before = ordersQueue().value().orders().size();
        const QJsonObject storefront = postDev("/dev/orders", QJsonObject{});
        QTRY_COMPARE_WITH_TIMEOUT(ordersQueue().value().orders().size(), before + 1, 10000);
        QCOMPARE(
            ordersQueue().value().getOrderById(storefront.value("id").toVariant().toLongLong())->displayId,
            storefront.value("display_id").toString());
        QCOMPARE(m_shown.constLast(), storefront.value("id").toVariant().toLongLong());
        loop.stop();
        QVERIFY(ordersQueue().value().orders().isEmpty());

        // Signed in again within the run: still exactly one pass chain.
        loop.start();
        const int passesBefore = loop.passesRun();
        QTest::qWait(300);
        const int passes = loop.passesRun() - passesBefore;
        QVERIFY(loop.chainRunning());
        // One chain makes at most 300 / 20 passes; two would make twice that.
        QVERIFY2(passes > 0 && passes <= 16, qPrintable(QString::number(passes)));
        loop.stop();
    }
};

QTEST_GUILESS_MAIN(TestIntake)
#include "tst_intake.moc"
