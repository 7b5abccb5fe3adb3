#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "accounts/user_repository.h"
#include "accounts/user_service.h"
#include "core/app_config.h"
#include "dev_server_process.h"
#include "holding_ui_port.h"
#include "marketplaces/connectors/ifood_service.h"
#include "marketplaces/provider_registry.h"
#include "marketplaces/registry_port.h"
#include "orders/event_store.h"
#include "orders/intake_loop.h"
#include "orders/order_alerting.h"
#include "orders/order_journal.h"
#include "orders/order_ledger.h"
#include "orders/orders_state.h"
#include "orders_parts.h"
#include "platform/realtime_client.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "storage/local_storage.h"
#include "unavailable_keyring.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonObject orderJson(const char *id, const char *status, const char *provider = nullptr)
{
    QJsonObject order{{"id", QString(id).toLongLong()},
                      {"display_id", id},
                      {"status", status},
                      {"provider_created_at", "2026-12-14T11:58:00Z"},
                      {"order_type", "delivery"},
                      {"is_scheduled", false},
                      {"products", QJsonArray()}};
    if (provider) {
        order.insert("provider", QJsonObject{{"id", 5}, {"provider", provider}, {"status", "active"}});
    }
    return order;
}

QJsonObject notice(qint64 id, const char *status, const char *provider = nullptr)
{
    const QByteArray number = QByteArray::number(id);
    return QJsonObject{{"type", "broadcast"},
                       {"event", "order_update"},
                       {"payload", orderJson(number.constData(), status, provider)}};
}

QByteArray bytes(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson()
                           : QJsonDocument(value.toObject()).toJson();
}

Provider ifoodConnection()
{
    Provider connection;
    connection.id = 5;
    connection.provider = ProviderEnum::ifood;
    connection.token = "t";
    connection.tokenExpiration = QDateTime::currentDateTime().addSecs(3600);
    connection.shouldPoll = true;
    return connection;
}

QJsonObject ifoodEvent(const char *id, const char *code, const char *orderId)
{
    return QJsonObject{
        {"id", id}, {"code", code}, {"orderId", orderId}, {"createdAt", "2026-12-14T12:00:00Z"}};
}

QStringList journalEvents(const OrderJournal &journal, const QString &kind)
{
    QStringList ids;
    for (const QJsonObject &line : journal.readRecent(1)) {
        if (line.value("event").toString() == kind) {
            ids.append(line.contains("order_id") ? QString::number(line.value("order_id").toInteger())
                                                 : line.value("event_id").toString());
        }
    }
    return ids;
}

} // namespace

// The intake loop: realtime notices and their pop-ups, and the iFood road
// against the reference backend (poll → pass → queue → pop-up).
class TestIntake : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OrdersParts> m_orders;
    std::unique_ptr<RegistryPort> m_registry;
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

    // A backend and an iFood API on one scripted server, and the signed-in
    // user holding the iFood connection.
    void serveBackendAndIfood(ScriptedHttpServer &server)
    {
        QVERIFY(server.start());
        server.serveAsBackend();
        AppConfig config = AppConfig::current();
        config.ifoodUrl = server.baseUrl().resolved(QUrl("ifood/"));
        AppConfig::setCurrent(config);
        User user;
        user.id = 77;
        user.apiToken = "api";
        user.providers = {ifoodConnection()};
        currentUser().set(user);
    }

private Q_SLOTS:
    void initTestCase()
    {
        ProviderRegistry::setSaveRetryDelay(std::chrono::milliseconds(1));
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir.path() + "/storage.json");
        LocalStorage::setInstance(m_storage.get());
        installSessionBearer();
    }

    void cleanupTestCase()
    {
        setMarketplaces(nullptr);
        m_registry.reset();
        m_orders.reset();
        LocalStorage::setInstance(nullptr);
        m_server.stop();
    }

    void init()
    {
        // Every case starts on a day the desk has done nothing yet.
        m_registry.reset();
        m_orders = std::make_unique<OrdersParts>();
        m_registry = std::make_unique<RegistryPort>(m_orders->keeping());
        setMarketplaces(m_registry.get());
        IntakeLoop::Ports ports;
        ports.showOrder = [this](qint64 id) { m_shown.append(id); };
        m_orders->intake.setPorts(ports);
        m_orders->alerting.ports().printOrder = [this](const Order &order) {
            m_printed.append(order.id.value_or(0));
        };
        m_shown.clear();
        m_printed.clear();
        ordersQueue().set({});
        eventsQueue().set({});
        ordersToShow().set({});
        newOrderPopupOpen().set(false);
        m_orders->intake.setTimings({});
    }

    void cleanup()
    {
        currentUser().set(std::nullopt);
        AppConfig::setCurrent(AppConfig::defaults());
    }

    void noticePopUps()
    {
        IntakeLoop &loop = m_orders->intake;
        loop.handleNotice(notice(1, "created"));
        loop.handleNotice(notice(1, "created"));                   // already alerted: no second pop-up
        loop.handleNotice(notice(1, "confirmed"));                 // a stage change: the card, and its print
        loop.handleNotice(notice(1, "confirmed"));                 // a repeated confirmation never reprints
        loop.handleNotice(notice(2, "confirmed", "aipede"));       // arrives confirmed: pops up and prints
        loop.handleNotice(notice(3, "created", "ifood"));          // iFood pops up from its events only
        loop.handleNotice(QJsonObject{{"event", "order_update"}}); // no payload: nothing
        QCOMPARE(m_shown, (QList<qint64>{1, 2}));
        QCOMPARE(m_printed, (QList<qint64>{1, 2}));
        QCOMPARE(ordersQueue().value().orders().size(), 3);
        QCOMPARE(ordersQueue().value().getOrderById(1)->status, OrderStatusEnum::confirmed);

        // While a pop-up is open, new orders wait in arrival order.
        newOrderPopupOpen().set(true);
        loop.handleNotice(notice(5, "created"));
        loop.handleNotice(notice(4, "created", "anotaai"));
        QCOMPARE(ordersToShow().value(), (QList<qint64>{5, 4}));
        QCOMPARE(m_shown.size(), 2);

        // A restarted desk reads what it did from the journal: nothing again.
        // The journal names orders, never customers or tokens.
        const QJsonObject alerted = m_orders->journal.readRecent(1).constFirst();
        const QStringList keys = alerted.keys();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                 (QSet<QString>{"at", "event", "order_id", "display_id", "provider", "source", "status"}));
        QCOMPARE(QFile(m_orders->journal.fileOf(QDate::currentDate())).permissions() & 0x0077, 0);
        m_orders->ledger.reload();
        ordersQueue().set({});
        newOrderPopupOpen().set(false);
        loop.handleNotice(notice(2, "confirmed", "aipede"));
        loop.handleNotice(notice(6, "confirmed", "aipede")); // never seen before the restart
        QCOMPARE(m_shown, (QList<qint64>{1, 2, 6}));
        QCOMPARE(m_printed, (QList<qint64>{1, 2, 6}));
    }

    // Day files are kept 30 days, today included.
    void journalKeepsThirtyDays()
    {
        OrderJournal &journal = m_orders->journal;
        QDir().mkpath(journal.folder());
        const QDate today = QDate::currentDate();
        for (int back : {29, 30}) {
            QFile file(journal.fileOf(today.addDays(-back)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        journal.prune(today);
        QVERIFY(QFile::exists(journal.fileOf(today.addDays(-29))));
        QVERIFY(!QFile::exists(journal.fileOf(today.addDays(-30))));
    }

    // The backend broadcasts an iFood order as it stores it, before the
    // store call answers: the notice queues the order first, and the pass
    // must still pop it up and print it, once.
    void ifoodNoticeBeforeTheStoreAnswer()
    {
        ScriptedHttpServer server;
        serveBackendAndIfood(server);
        eventsQueue().set({*Event::fromIfoodEvent(ifoodEvent("e1", "CFM", "o1"), ifoodConnection())});
        server.route("GET", "/ifood/order/v1.0/orders/o1", 200, "{}");
        server.route("POST", "/api/orders", 200, bytes(orderJson("21", "confirmed", "ifood")));

        IntakeLoop &loop = m_orders->intake;
        loop.handleNotice(
            QJsonObject{{"event", "order_update"}, {"payload", orderJson("21", "confirmed", "ifood")}});
        QVERIFY(m_shown.isEmpty());
        QVERIFY(!runTask(loop.runPass()));
        loop.handleNotice(
            QJsonObject{{"event", "order_update"}, {"payload", orderJson("21", "confirmed", "ifood")}});
        QCOMPARE(m_shown, (QList<qint64>{21}));
        QCOMPARE(m_printed, (QList<qint64>{21}));
        QCOMPARE(ordersQueue().value().orders().size(), 1);
        QVERIFY(eventsQueue().value().isEmpty()); // handled events leave the queue
    }

    // One unreadable element neither blocks the batch nor comes back: the
    // rest is queued and the whole batch acknowledged.
    void pollBatchWithAnUnreadableElement()
    {
        ScriptedHttpServer server;
        serveBackendAndIfood(server);
        const QJsonArray batch{ifoodEvent("p1", "PLC", "o1"), QJsonObject{{"id", "bad"}, {"orderId", "o9"}},
                               ifoodEvent("p2", "CFM", "o2")};
        server.route("GET", "/ifood/events/v1.0/events:polling", 200, bytes(batch));
        server.route("POST", "/ifood/events/v1.0/events/acknowledgment", 202, "");

        const QList<Event> fresh = runTask(ProviderRegistry::polling(ifoodConnection(), m_orders->keeping()));
        QCOMPARE(fresh.size(), 2);
        QCOMPARE(eventsQueue().value().size(), 2);
        const auto acks = server.requests();
        const auto ack =
            std::find_if(acks.begin(), acks.end(), [](const auto &r) { return r.method == "POST"; });
        QVERIFY(ack != acks.end());
        QCOMPARE(QJsonDocument::fromJson(ack->body).array().size(), 3);
        QCOMPARE(journalEvents(m_orders->journal, "event_dropped"), QStringList{"bad"});

        // Polled again (the acknowledgment got lost): nothing new.
        QVERIFY(runTask(ProviderRegistry::polling(ifoodConnection(), m_orders->keeping())).isEmpty());
        QCOMPARE(eventsQueue().value().size(), 2);
    }

    // Acknowledged means kept on disk: a desk killed right after the
    // acknowledgment still turns the event into an order after a restart.
    void keptEventsSurviveARestart()
    {
        ScriptedHttpServer server;
        serveBackendAndIfood(server);
        server.route("GET", "/ifood/events/v1.0/events:polling", 200,
                     bytes(QJsonArray{ifoodEvent("p1", "PLC", "o1")}));
        server.route("POST", "/ifood/events/v1.0/events/acknowledgment", 202, "");
        QCOMPARE(runTask(ProviderRegistry::polling(ifoodConnection(), m_orders->keeping())).size(), 1);
        const QString file = m_orders->events.folder() + "/77.jsonl";
        QCOMPARE(QFile(file).permissions() & 0x0077, 0);

        // The process dies: nothing in memory survives.
        m_orders->events.close();
        eventsQueue().set({});
        server.route("GET", "/ifood/events/v1.0/events:polling", 204, "");
        server.route("GET", "/ifood/order/v1.0/orders/o1", 200, "{}");
        server.route("POST", "/api/orders", 200, bytes(orderJson("31", "created", "ifood")));

        IntakeLoop &loop = m_orders->intake;
        loop.resumeKeptEvents();
        QCOMPARE(eventsQueue().value().size(), 1);
        QVERIFY(!runTask(loop.runPass()));
        QCOMPARE(m_shown, (QList<qint64>{31}));

        // Handled: a later restart finds nothing to resume.
        m_orders->events.close();
        eventsQueue().set({});
        loop.resumeKeptEvents();
        QVERIFY(eventsQueue().value().isEmpty());
    }

    // A reload never drops what arrived while it was out, never alerts
    // twice, and alerts what it sees for the first time.
    void reloadRacingNotices()
    {
        IntakeLoop &loop = m_orders->intake;
        loop.handleNotice(notice(40, "created"));
        const IntakeLoop::ReloadMark stale = loop.markReload();
        const IntakeLoop::ReloadMark mark = loop.markReload();
        loop.handleNotice(notice(41, "created"));   // arrives while the list is out
        loop.handleNotice(notice(40, "confirmed")); // so does a change of 40
        const QList<Order> listed{Order::fromJson(orderJson("40", "created")),
                                  Order::fromJson(orderJson("42", "confirmed"))}; // 42: its notice was lost
        loop.applyReload(listed, mark);
        QCOMPARE(ordersQueue().value().orders().size(), 3);
        QCOMPARE(ordersQueue().value().getOrderById(40)->status, OrderStatusEnum::confirmed);
        QVERIFY(ordersQueue().value().getOrderById(41));
        QCOMPARE(m_shown, (QList<qint64>{40, 41, 42}));
        QCOMPARE(m_printed, (QList<qint64>{40, 42}));

        // An answer older than the one merged is dropped; the next reload
        // drops what the backend no longer lists.
        loop.applyReload({}, stale);
        QCOMPARE(ordersQueue().value().orders().size(), 3);
        loop.applyReload({Order::fromJson(orderJson("42", "confirmed"))}, loop.markReload());
        QCOMPARE(ordersQueue().value().orders().size(), 1);
        QCOMPARE(m_shown.size(), 3);
        QCOMPARE(m_printed.size(), 2);
    }

    // An event that keeps failing is never dropped while the session lasts:
    // it waits longer each time and the desk warns about its marketplace.
    void retriesBeyondFive()
    {
        ScriptedHttpServer server;
        serveBackendAndIfood(server);
        IntakeLoop::Timings timings;
        timings.backoffStart = std::chrono::milliseconds(1);
        timings.backoffCap = std::chrono::milliseconds(2);
        IntakeLoop &loop = m_orders->intake;
        loop.setTimings(timings);
        eventsQueue().set({*Event::fromIfoodEvent(ifoodEvent("e1", "PLC", "o1"), ifoodConnection())});
        server.route("GET", "/ifood/order/v1.0/orders/o1", 503, "{}");

        for (int pass = 0; pass < 8; ++pass) {
            QVERIFY(runTask(loop.runPass()));
            QTest::qWait(5);
        }
        QCOMPARE(eventsQueue().value().size(), 1);
        QCOMPARE(eventsQueue().value().constFirst().tries, 8);
        QCOMPARE(loop.stuckMarketplaces(), QStringList{"IFood"});
        QCOMPARE(journalEvents(m_orders->journal, "retry_warning"), QStringList{"e1"});

        server.route("GET", "/ifood/order/v1.0/orders/o1", 200, "{}");
        server.route("POST", "/api/orders", 200, bytes(orderJson("51", "created", "ifood")));
        QVERIFY(!runTask(loop.runPass()));
        QVERIFY(eventsQueue().value().isEmpty());
        QVERIFY(loop.stuckMarketplaces().isEmpty());
        QCOMPARE(m_shown, (QList<qint64>{51}));
        QCOMPARE(journalEvents(m_orders->journal, "retry_cleared"), QStringList{"e1"});
    }

    // The dispute dialog waits for a person; other events go on meanwhile.
    void disputeDoesNotHoldBackOtherEvents()
    {
        ScriptedHttpServer server;
        serveBackendAndIfood(server);
        eventsQueue().set({*Event::fromIfoodEvent(ifoodEvent("d1", "HSD", "o1"), ifoodConnection()),
                           *Event::fromIfoodEvent(ifoodEvent("p2", "PLC", "o2"), ifoodConnection())});
        server.route("GET", "/ifood/order/v1.0/orders/o1", 200, "{}");
        server.route("GET", "/ifood/order/v1.0/orders/o2", 200, "{}");
        server.route("POST", "/api/orders", 200, bytes(orderJson("12", "created", "ifood")));

        HoldingUiPort ui;
        IntakeLoop &loop = m_orders->intake;
        QVERIFY(!runTask(loop.runPass()));
        QCOMPARE(ui.opened, QStringList{"ifoodDispute"});
        QCOMPARE(m_shown, (QList<qint64>{12})); // stored and shown while the dialog is open
        QCOMPARE(eventsQueue().value().size(), 1);

        // A pass while the dialog is open leaves the dispute alone.
        QVERIFY(!runTask(loop.runPass()));
        QCOMPARE(ui.opened.size(), 1);
        ui.release();
        QVERIFY(eventsQueue().value().isEmpty());
    }

    // Signing out ends the session's work: a pass still waiting on the
    // network writes nothing into the next session, and dialogs close.
    void signOutEndsTheSessionsWork()
    {
        ScriptedHttpServer server;
        serveBackendAndIfood(server);
        eventsQueue().set({*Event::fromIfoodEvent(ifoodEvent("p1", "PLC", "o1"), ifoodConnection())});
        server.route("GET", "/ifood/order/v1.0/orders/o1", 200, "{}");
        server.route("POST", "/api/orders", 200, bytes(orderJson("61", "created", "ifood")));

        HoldingUiPort ui;
        auto pass = m_orders->intake.runPass();
        auto popup = uiPort().openDialog("orderPopup", {});
        SessionEvents::instance().endSession();
        QTRY_COMPARE(ui.open, 0);
        runTask(std::move(pass));
        QVERIFY(ordersQueue().value().orders().isEmpty());
        QVERIFY(eventsQueue().value().isEmpty());
        QVERIFY(m_shown.isEmpty());
    }

    // A loop dropped while its next pass and a poll's clean-up of sent
    // marks are due is never resumed afterwards (under ASan a resume is a
    // use after free), and nothing of it stays waiting.
    void droppedLoopIsNeverResumed()
    {
        ScriptedHttpServer server;
        serveBackendAndIfood(server);
        IntakeLoop::Timings timings;
        timings.nextPass = std::chrono::milliseconds(20);
        timings.sentMarkLife = std::chrono::milliseconds(20);
        IntakeLoop &loop = m_orders->intake;
        loop.setTimings(timings);
        loop.start();
        QTRY_VERIFY(loop.passesRun() >= 2);
        runTask(loop.pollTick());
        setMarketplaces(nullptr);
        m_registry.reset();
        m_orders.reset();
        QTest::qWait(100);
        currentUser().set(std::nullopt);
        init();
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

        IntakeLoop &loop = m_orders->intake;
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

        // "Preparar" moves it on when iFood's event comes back, so that
        // "Pronto" can follow.
        mine = ordersQueue().value().getOrderById(*mine->id);
        QVERIFY(
            runTask(ProviderIfoodService().handleChangeStatus(*mine, OrderStatusEnum::finishingPreparation)));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                runTask(loop.pollTick());
                runTask(loop.runPass());
                return ordersQueue().value().getOrderById(*mine->id)->status ==
                       OrderStatusEnum::finishingPreparation;
            }(),
            10000);
        QCOMPARE(m_printed.size(), 1);

        // A storefront order reaches the queue at once through the realtime
        // channel the home screen opens.
        // The backend's socket admits only its configured key.
        m_orders->realtime.init(QUrl(m_base), "quintova-dev-anon-key");
        IntakeLoop::Timings timings;
        timings.nextPass = std::chrono::milliseconds(20);
        loop.setTimings(timings);
        loop.start();
        QTRY_VERIFY_WITH_TIMEOUT(m_orders->realtime.isJoined("orders-1"), 10000);
        const QJsonObject storefront = postDev("/dev/orders", QJsonObject{});
        const qint64 storefrontId = storefront.value("id").toVariant().toLongLong();
        QTRY_VERIFY_WITH_TIMEOUT(ordersQueue().value().getOrderById(storefrontId), 10000);
        QCOMPARE(ordersQueue().value().getOrderById(storefrontId)->displayId,
                 storefront.value("display_id").toString());
        QTRY_COMPARE(m_shown.count(storefrontId), 1);

        // A notice sent while the socket is down is caught up after the
        // rejoin, and alerted once.
        postDev("/dev/realtime/close", QJsonObject{});
        const QJsonObject missed = postDev("/dev/orders", QJsonObject{});
        const qint64 missedId = missed.value("id").toVariant().toLongLong();
        QTRY_VERIFY_WITH_TIMEOUT(m_shown.contains(missedId), 15000);
        QTest::qWait(200);
        QCOMPARE(m_shown.count(missedId), 1);
        QVERIFY(journalEvents(m_orders->journal, "received").contains(QString::number(missedId)));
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
