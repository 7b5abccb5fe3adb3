#include "backend_fixture.h"
#include "core/app_config.h"
#include "platform/realtime_client.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace std::chrono_literals;

namespace {
// Keeps the failure paths well inside the five seconds a QTRY macro waits by default. The
// heartbeat stays long enough to keep out of the short tests; those about heartbeats lower it to
// 100 ms.
RealtimeTimings fastTimings()
{
    RealtimeTimings timings;
    timings.heartbeatInterval = 5s;
    timings.joinTimeout = 2s;
    timings.connectTimeout = 2s;
    timings.retryDelays = {50ms, 100ms, 150ms};
    return timings;
}

// Text that is not a JSON object gives an empty object, whose fields then read as empty strings.
QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The ref is a QJsonValue rather than a string so that a push from the server, which answers no
// request, can carry null by passing QJsonValue().
QJsonObject frame(const QString &topic, const QString &event, const QJsonObject &payload,
                  const QJsonValue &ref)
{
    QJsonObject object;
    object.insert("topic", topic);
    object.insert("event", event);
    object.insert("payload", payload);
    object.insert("ref", ref);
    return object;
}
} // namespace

// A Phoenix server played by the test: it records what the client sends and
// answers heartbeats and joins only while told to, so that the client's
// timeouts and its handling of stale and failing channels can be driven.
class ScriptedPhoenix : public QObject
{
    Q_OBJECT
public:
    bool answerHeartbeats = true;
    bool answerJoins = true;
    // When set, a join is admitted only as a private one carrying this token.
    QString grantedToken;
    QList<QJsonObject> received;
    // One entry for each accepted connection, so the size tells how often the client has
    // connected.
    QList<QUrl> requests;

    ScriptedPhoenix()
    {
        // Port 0 lets the system pick a free port, which url() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                // Reparenting keeps a socket alive until this object goes, even after the client
                // has left it, so m_current never points at a deleted socket.
                socket->setParent(this);
                requests.append(socket->requestUrl());
                // The newest connection takes over: replies and pushes go there from now on.
                m_current = socket;
                connect(socket, &QWebSocket::textMessageReceived, this,
                        [this, socket](const QString &text) { onText(socket, text); });
            }
        });
    }

    QUrl url() const
    {
        return QUrl(QString("ws://127.0.0.1:%1/socket/websocket").arg(m_server.serverPort()));
    }

    // Frames come in order of arrival and across all connections, so index 0 is the first one
    // since the server was made and a rejoin after a reconnect is index 1.
    QList<QJsonObject> sent(const QString &event) const
    {
        QList<QJsonObject> frames;
        for (const QJsonObject &f : received) {
            if (f["event"].toString() == event) {
                frames.append(f);
            }
        }
        return frames;
    }

    // Needs a client that has already connected, since m_current is null until then. The tests
    // wait for a first frame or a join before calling it.
    void send(const QJsonObject &f)
    {
        m_current->sendTextMessage(QString::fromUtf8(QJsonDocument(f).toJson(QJsonDocument::Compact)));
    }

    void drop() { m_current->abort(); }

    // The ref of the request is echoed back, which is how the client matches a reply to its join
    // or heartbeat.
    void reply(const QString &topic, const QString &ref, const QString &status)
    {
        send(frame(topic, "phx_reply", QJsonObject{{"status", status}, {"response", QJsonObject()}}, ref));
    }

private:
    void onText(QWebSocket *socket, const QString &text)
    {
        const QJsonObject f = parse(text);
        received.append(f);
        if (socket != m_current) {
            return;
        }
        const QString event = f["event"].toString();
        if (event == "heartbeat" && answerHeartbeats) {
            reply("phoenix", f["ref"].toString(), "ok");
        } else if (event == "phx_join" && answerJoins) {
            const QJsonObject payload = f["payload"].toObject();
            const bool admitted =
                grantedToken.isEmpty() || (payload["config"].toObject()["private"].toBool() &&
                                           payload["access_token"].toString() == grantedToken);
            if (admitted) {
                reply(f["topic"].toString(), f["ref"].toString(), "ok");
            } else {
                send(frame(f["topic"].toString(), "phx_reply",
                           QJsonObject{{"status", "error"},
                                       {"response", QJsonObject{{"reason", "Unauthorized: no access"}}}},
                           f["ref"].toString()));
            }
        }
    }

    QWebSocketServer m_server{"scripted", QWebSocketServer::NonSecureMode};
    QWebSocket *m_current = nullptr;
};

class TestRealtimeClient : public QObject
{
    Q_OBJECT

private:
    BackendFixture m_backend;
    QString m_base; // empty when the reference backend is not built

    // The answer's status, and its body in created.
    int post(const QString &path, const QJsonObject &body = {}, QJsonObject *created = nullptr)
    {
        int status = 0;
        const QJsonObject answer = m_backend.post(path, body, &status);
        if (created) {
            *created = answer;
        }
        return status;
    }

    // Counts how often a state was entered, not whether it is the present one: a client that
    // opened, closed and opened again gives 2 for Open.
    static int count(const QSignalSpy &spy, RealtimeClient::State state)
    {
        int n = 0;
        for (const QList<QVariant> &args : spy) {
            n += args.at(0).value<RealtimeClient::State>() == state ? 1 : 0;
        }
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A backend that does not start is no failure here. m_base stays empty, the tests that
        // need it skip themselves, and the scripted ones still run.
        if (m_backend.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN))) {
            m_base = m_backend.baseUrl();
        }
    }

    void cleanupTestCase() { m_backend.stop(); }

    // The expected address is written without the key and version parameters, which socketUrl()
    // checks apart. An empty one means the address must be refused with an empty URL.
    void socketUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https project") << "https://abc.supabase.co"
                                       << "wss://abc.supabase.co/realtime/v1/websocket";
        QTest::newRow("trailing slash") << "https://abc.supabase.co/"
                                        << "wss://abc.supabase.co/realtime/v1/websocket";
        QTest::newRow("http with port and path") << "http://127.0.0.1:8080/base/"
                                                 << "ws://127.0.0.1:8080/base/realtime/v1/websocket";
        QTest::newRow("socket address kept") << "wss://rt.example.com/socket/websocket"
                                             << "wss://rt.example.com/socket/websocket";
        QTest::newRow("socket address over https") << "https://rt.example.com/realtime/v1/websocket"
                                                   << "wss://rt.example.com/realtime/v1/websocket";
        QTest::newRow("ws project") << "ws://localhost:4000"
                                    << "ws://localhost:4000/realtime/v1/websocket";
        // apikey=old and vsn=2.0.0 have to give way to the test's key and 1.0.0, while x=1 passes
        // through.
        QTest::newRow("own query kept, key and version replaced")
            << "wss://h/socket/websocket?x=1&apikey=old&vsn=2.0.0"
            << "wss://h/socket/websocket?x=1";
        QTest::newRow("other scheme") << "ftp://h"
                                      << "";
        QTest::newRow("no host") << "https://"
                                 << "";
    }

    void socketUrl()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        // The key holds characters with a meaning of their own in a query. Left unescaped, the "&"
        // would end the value early and "d" would become a parameter.
        const QString key = "eyJ.a+b/c=&d";
        const QUrl url = RealtimeClient::socketUrl(QUrl(address), key);
        if (expected.isEmpty()) {
            QVERIFY(url.isEmpty());
            return;
        }
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue("apikey", QUrl::FullyDecoded), key);
        QCOMPARE(query.queryItemValue("vsn"), QString("1.0.0"));
        // A value appended next to the old one instead of replacing it would make this 2.
        QCOMPARE(query.allQueryItemValues("apikey").size(), 1);
        QCOMPARE(query.allQueryItemValues("vsn").size(), 1);
        // Taking out the two parameters leaves what the address brought along. When nothing is
        // left the "?" goes too, so the rows without a query of their own compare as plain
        // addresses.
        QUrlQuery rest = query;
        rest.removeAllQueryItems("apikey");
        rest.removeAllQueryItems("vsn");
        QUrl withoutKey = url;
        withoutKey.setQuery(rest);
        QCOMPARE(withoutKey.toString(), expected);
    }

    // A client set up from the deployment settings: a broadcast
    // arrives once; after the server closes the socket the client reconnects,
    // joins again and the next broadcast arrives once too; after the channel
    // is left nothing more arrives and the socket closes.
    void broadcastOnceAcrossReconnect()
    {
        if (m_base.isEmpty()) {
            QSKIP("the reference backend is not built");
        }
        m_backend.pointAppConfig();
        RealtimeClient client;
        client.init();
        const auto cleanup = qScopeGuard([&] { client.disconnect(); });

        QSignalSpy joined(&client, &RealtimeClient::joined);
        QSignalSpy broadcasts(&client, &RealtimeClient::broadcast);
        QSignalSpy states(&client, &RealtimeClient::stateChanged);
        client.subscribe("orders-1");
        client.subscribe("orders-1");
        QTRY_COMPARE(joined.size(), 1);
        QCOMPARE(joined.at(0).at(0).toString(), QString("orders-1"));

        QJsonObject created;
        QCOMPARE(post("/dev/orders", {}, &created), 201);
        QTRY_COMPARE(broadcasts.size(), 1);
        QTest::qWait(200);
        QCOMPARE(broadcasts.size(), 1);
        QCOMPARE(broadcasts.at(0).at(0).toString(), QString("orders-1"));
        QCOMPARE(broadcasts.at(0).at(1).toString(), QString("order_update"));
        const QJsonObject message = broadcasts.at(0).at(2).toJsonObject();
        QCOMPARE(message["event"].toString(), QString("order_update"));
        QCOMPARE(message["payload"].toObject()["id"], created["id"]);

        QCOMPARE(post("/dev/realtime/close"), 200);
        QTRY_COMPARE(count(states, RealtimeClient::State::Closed), 1);
        QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 2, 5000);
        QCOMPARE(count(states, RealtimeClient::State::Open), 2);

        QCOMPARE(post("/dev/orders", {{"provider", "aipede"}}, &created), 201);
        QTRY_COMPARE(broadcasts.size(), 2);
        QTest::qWait(200);
        QCOMPARE(broadcasts.size(), 2);
        QCOMPARE(broadcasts.at(1).at(2).toJsonObject()["payload"].toObject()["id"], created["id"]);

        client.unsubscribe("orders-1");
        QCOMPARE(client.state(), RealtimeClient::State::Closed);
        QCOMPARE(post("/dev/orders"), 201);
        QTest::qWait(200);
        QCOMPARE(broadcasts.size(), 2);
    }

    // A channel the server fails is joined again on the same socket; the
    // real server answers heartbeats, so a short interval never drops it.
    void channelFailureAndHeartbeats()
    {
        if (m_base.isEmpty()) {
            QSKIP("the reference backend is not built");
        }
        RealtimeTimings timings = fastTimings();
        timings.heartbeatInterval = 100ms;
        RealtimeClient client;
        client.init(QUrl(m_base), BackendFixture::kRealtimeKey, timings);
        QSignalSpy joined(&client, &RealtimeClient::joined);
        QSignalSpy errors(&client, &RealtimeClient::channelError);
        QSignalSpy states(&client, &RealtimeClient::stateChanged);
        QSignalSpy broadcasts(&client, &RealtimeClient::broadcast);
        client.subscribe("orders-1");
        QTRY_COMPARE(joined.size(), 1);

        QCOMPARE(post("/dev/realtime/error"), 200);
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(1).toString(), QString("phx_error"));
        QTRY_COMPARE(joined.size(), 2);

        QTest::qWait(600); // six heartbeats
        QCOMPARE(count(states, RealtimeClient::State::Open), 1);
        QCOMPARE(client.state(), RealtimeClient::State::Open);
        QCOMPARE(post("/dev/orders"), 201);
        QTRY_COMPARE(broadcasts.size(), 1);
    }

    // A topic the server refuses gets its reason and is tried again after the
    // retry delay; a socket without a key never joins and keeps reconnecting.
    void refusals()
    {
        if (m_base.isEmpty()) {
            QSKIP("the reference backend is not built");
        }
        RealtimeClient client;
        client.init(QUrl(m_base), BackendFixture::kRealtimeKey, fastTimings());
        QSignalSpy errors(&client, &RealtimeClient::channelError);
        QSignalSpy joined(&client, &RealtimeClient::joined);
        client.subscribe("");
        client.subscribe("orders-1");
        QTRY_COMPARE(errors.size(), 2);
        QVERIFY2(errors.at(0).at(1).toString().startsWith("InvalidTopic:"),
                 qPrintable(errors.at(0).at(1).toString()));
        QCOMPARE(joined.size(), 1);
        QCOMPARE(joined.at(0).at(0).toString(), QString("orders-1"));

        RealtimeClient keyless;
        keyless.init(QUrl(m_base), "", fastTimings());
        QSignalSpy keylessStates(&keyless, &RealtimeClient::stateChanged);
        QSignalSpy keylessJoined(&keyless, &RealtimeClient::joined);
        keyless.subscribe("orders-1");
        QTRY_VERIFY(count(keylessStates, RealtimeClient::State::Connecting) >= 3);
        QCOMPARE(keylessJoined.size(), 0);
    }

    // Nothing listens: the waits between tries grow 50, 200, 400 and stay at 400.
    void reconnectDelays()
    {
        // Listening and closing again yields a port that was free a moment ago, so connections to
        // it are refused quickly instead of running into the connect timeout.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();

        RealtimeClient client;
        RealtimeTimings timings = fastTimings();
        // Three delays for four measured gaps: the fourth has to repeat the last entry.
        timings.retryDelays = {50ms, 200ms, 400ms};
        client.init(QUrl(QString("http://127.0.0.1:%1").arg(port)), "k", timings);
        QList<qint64> tries;
        QElapsedTimer clock;
        clock.start();
        connect(&client, &RealtimeClient::stateChanged, this, [&](RealtimeClient::State state) {
            if (state == RealtimeClient::State::Connecting) {
                tries.append(clock.elapsed());
            }
        });
        client.subscribe("orders-1");
        // Five tries are needed for four gaps, as the loop below reads up to index 4.
        QTRY_VERIFY(tries.size() >= 5);
        client.disconnect();
        // Coarse timers may fire up to 5 % early.
        const QList<qint64> delays{50, 200, 400, 400};
        for (int i = 0; i < delays.size(); ++i) {
            const qint64 gap = tries.at(i + 1) - tries.at(i);
            // The 100 ms on top leave room for the failed connection itself. The accepted ranges
            // are 47 to 149, 190 to 299 and 380 to 499 ms, which do not overlap, so a delay used
            // at the wrong step is noticed.
            QVERIFY2(gap >= delays.at(i) * 95 / 100 && gap < delays.at(i) + 100,
                     qPrintable(QString::number(gap)));
        }
        QCOMPARE(client.state(), RealtimeClient::State::Closed);
    }

    // Heartbeats on topic "phoenix" with fresh refs; when one is still
    // unanswered as the next falls due, the socket is replaced and the
    // channel joined on the new one.
    void unansweredHeartbeatReconnects()
    {
        // Declared before the client and therefore destroyed after it, so the client never
        // outlives its server within a test.
        ScriptedPhoenix server;
        RealtimeTimings timings = fastTimings();
        timings.heartbeatInterval = 100ms;
        RealtimeClient client;
        client.init(server.url(), "k", timings);
        QSignalSpy joined(&client, &RealtimeClient::joined);
        client.subscribe("orders-9");
        QTRY_COMPARE(joined.size(), 1);
        QCOMPARE(server.requests.at(0).path(), QString("/socket/websocket"));
        QCOMPARE(QUrlQuery(server.requests.at(0)).queryItemValue("apikey"), QString("k"));

        QTRY_VERIFY(server.sent("heartbeat").size() >= 3);
        // Three beats on one connection show that answered heartbeats leave the socket alone.
        QCOMPARE(server.requests.size(), 1);
        QSet<QString> refs;
        for (const QJsonObject &beat : server.sent("heartbeat")) {
            QCOMPARE(beat["topic"].toString(), QString("phoenix"));
            QCOMPARE(beat["payload"].toObject(), QJsonObject());
            // A set drops duplicates, so its size matches the number of beats only if no ref was
            // used twice.
            refs.insert(beat["ref"].toString());
        }
        // The event loop does not run between the loop above and this line, so both calls to
        // sent() see the same frames.
        QCOMPARE(refs.size(), server.sent("heartbeat").size());

        // The next beat stays unanswered and the one due 100 ms later finds it so, which replaces
        // the socket after roughly 200 ms at most. Joins are still answered, so the channel can
        // come back on the new socket.
        server.answerHeartbeats = false;
        QTRY_COMPARE(server.requests.size(), 2);
        QTRY_COMPARE(joined.size(), 2);
        QCOMPARE(server.sent("phx_join").size(), 2);
    }

    // The join frame as the service expects it; a join left unanswered times
    // out, is left and tried again with a new ref; replies, failures and
    // closes carrying an older join's ref change nothing.
    void joinTimeoutAndStaleRefs()
    {
        ScriptedPhoenix server;
        server.answerJoins = false;
        RealtimeTimings timings = fastTimings();
        timings.joinTimeout = 300ms;
        RealtimeClient client;
        client.init(server.url(), "k", timings);
        QSignalSpy joined(&client, &RealtimeClient::joined);
        QSignalSpy errors(&client, &RealtimeClient::channelError);
        QSignalSpy closed(&client, &RealtimeClient::channelClosed);
        client.subscribe("orders-42");

        QTRY_COMPARE(server.sent("phx_join").size(), 1);
        const QJsonObject first = server.sent("phx_join").at(0);
        // Both sides are compared as parsed objects, so the order of the keys on the wire does not
        // matter.
        const QJsonObject expectedPayload = parse(
            R"({"config":{"broadcast":{"ack":false,"self":false},"presence":{"key":"","enabled":false},)"
            R"("postgres_changes":[],"private":false}})");
        QCOMPARE(first["topic"].toString(), QString("realtime:orders-42"));
        QCOMPARE(first["payload"].toObject(), expectedPayload);
        // A join is its own reference: later frames of the channel name it through join_ref, as
        // the leave below does.
        QCOMPARE(first["join_ref"].toString(), first["ref"].toString());
        const QString staleRef = first["ref"].toString();

        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(1).toString(), QString("timeout"));
        QCOMPARE(server.sent("phx_leave").size(), 1);
        QCOMPARE(server.sent("phx_leave").at(0)["join_ref"].toString(), staleRef);
        // The second join follows the timeout after the first retry delay, 50 ms in fastTimings().
        QTRY_COMPARE(server.sent("phx_join").size(), 2);
        const QString currentRef = server.sent("phx_join").at(1)["ref"].toString();
        QVERIFY(currentRef != staleRef);

        // The three stale frames go out ahead of the valid reply on the same socket, which keeps
        // their order. Once joined reaches 1 through the last reply, the client has dealt with all
        // of them, so the counts below need no further wait.
        server.reply("realtime:orders-42", staleRef, "ok");
        server.send(frame("realtime:orders-42", "phx_close", {}, staleRef));
        server.send(frame("realtime:orders-42", "phx_error", {}, staleRef));
        server.reply("realtime:orders-42", currentRef, "ok");
        QTRY_COMPARE(joined.size(), 1);
        QCOMPARE(closed.size(), 0);
        QCOMPARE(errors.size(), 1);
        // The client reports the bare name; the "realtime:" prefix belongs to the topic on the
        // wire.
        QCOMPARE(client.channels(), QStringList{"orders-42"});
        QVERIFY(client.isJoined("orders-42"));
    }

    // Handlers may drop the channel from inside a signal: frames already on
    // the way are not delivered and no timer of the channel fires later.
    void handlersMayUnsubscribe()
    {
        ScriptedPhoenix server;
        server.answerJoins = false;
        RealtimeTimings timings = fastTimings();
        timings.joinTimeout = 100ms;
        RealtimeClient client;
        client.init(server.url(), "k", timings);
        // Runs while the client is still handling the timeout, the moment at which it would
        // otherwise plan the next join.
        connect(&client, &RealtimeClient::channelError, &client,
                [&](const QString &channel) { client.unsubscribe(channel); });
        client.subscribe("orders-3");
        QTRY_COMPARE(server.sent("phx_leave").size(), 1);
        QCOMPARE(client.state(), RealtimeClient::State::Closed);
        // Longer than the 100 ms join timeout and the 50 ms retry delay together, so a timer left
        // running would have sent a second join by now.
        QTest::qWait(200);
        QCOMPARE(server.sent("phx_join").size(), 1);

        server.answerJoins = true;
        QSignalSpy broadcasts(&client, &RealtimeClient::broadcast);
        // Disconnects during the first delivery. The two frames below are sent back to back, so
        // the second is already under way and has to be dropped.
        connect(&client, &RealtimeClient::broadcast, &client, [&] { client.disconnect(); });
        // The earlier unsubscribe closed the socket, so this also shows that the same client can
        // connect and join again.
        client.subscribe("orders-3");
        QTRY_VERIFY(client.isJoined("orders-3"));
        const QJsonObject inner{{"type", "broadcast"}, {"event", "order_update"}, {"payload", QJsonObject()}};
        server.send(frame("realtime:orders-3", "broadcast", inner, QJsonValue()));
        server.send(frame("realtime:orders-3", "broadcast", inner, QJsonValue()));
        QTRY_COMPARE(broadcasts.size(), 1);
        QTest::qWait(100);
        QCOMPARE(broadcasts.size(), 1);
        // disconnect() forgets the subscriptions as well as closing the socket, so nothing is left
        // to rejoin.
        QVERIFY(client.channels().isEmpty());
    }

    // A "system" error names its reason and the close that follows ends the
    // subscription: no rejoin, and with no channel left the socket closes.
    void systemErrorThenClose()
    {
        ScriptedPhoenix server;
        RealtimeClient client;
        client.init(server.url(), "k", fastTimings());
        QSignalSpy joined(&client, &RealtimeClient::joined);
        QSignalSpy errors(&client, &RealtimeClient::channelError);
        QSignalSpy closed(&client, &RealtimeClient::channelClosed);
        QSignalSpy broadcasts(&client, &RealtimeClient::broadcast);
        client.subscribe("orders-5");
        QTRY_COMPARE(joined.size(), 1);
        const QString joinRef = server.sent("phx_join").at(0)["ref"].toString();

        QJsonObject inner{
            {"type", "broadcast"}, {"event", "order_update"}, {"payload", QJsonObject{{"id", 7}}}};
        // An additional field beside the known ones must not keep the message from being
        // delivered.
        inner.insert("meta", QJsonObject{{"id", "m1"}});
        // Nobody subscribed to orders-6. Its frame goes first, so it has been handled by the time
        // the one for orders-5 arrives and must not add to the count.
        server.send(frame("realtime:orders-6", "broadcast", inner, QJsonValue()));
        server.send(frame("realtime:orders-5", "broadcast", inner, QJsonValue()));
        QTRY_COMPARE(broadcasts.size(), 1);
        QCOMPARE(broadcasts.at(0).at(2).toJsonObject()["payload"].toObject()["id"].toInt(), 7);

        // The text in "message" is what channelError has to hand on as the reason.
        const QJsonObject system{{"extension", "system"},
                                 {"status", "error"},
                                 {"message", "Token has expired"},
                                 {"channel", "orders-5"}};
        server.send(frame("realtime:orders-5", "system", system, QJsonValue()));
        // Carries the ref of the current join, so unlike the stale close in
        // joinTimeoutAndStaleRefs it has to be obeyed.
        server.send(frame("realtime:orders-5", "phx_close", {}, joinRef));
        QTRY_COMPARE(closed.size(), 1);
        // The close is reported through channelClosed alone and adds no second error.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(1).toString(), QString("Token has expired"));
        QVERIFY(client.channels().isEmpty());
        QCOMPARE(client.state(), RealtimeClient::State::Closed);
        // Outlasts the first retry delays of 50 and 100 ms, so a rejoin or reconnect planned by
        // mistake would show in the two counts below.
        QTest::qWait(200);
        QCOMPARE(server.sent("phx_join").size(), 1);
        QCOMPARE(server.requests.size(), 1);
    }

    void privateJoinWithRenewedToken()
    {
        ScriptedPhoenix server;
        server.grantedToken = "jwt-1";
        RealtimeClient client;
        client.init(server.url(), "k", fastTimings());
        QSignalSpy joined(&client, &RealtimeClient::joined);
        QSignalSpy due(&client, &RealtimeClient::accessTokenDue);
        QSignalSpy errors(&client, &RealtimeClient::channelError);

        // Runs out in a second: due for renewal half-way, long before the
        // one-minute margin.
        client.setAccessToken("jwt-1", QDateTime::currentDateTimeUtc().addMSecs(1000));
        client.subscribe("orders-42");
        QTRY_COMPARE(joined.size(), 1);
        const QJsonObject join = server.sent("phx_join").at(0);
        QCOMPARE(join["payload"].toObject()["config"].toObject()["private"].toBool(), true);
        QCOMPARE(join["payload"].toObject()["access_token"].toString(), QString("jwt-1"));
        QVERIFY(due.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(due.size(), 1, 900);

        // The new token goes to the joined channel under its join ref...
        server.grantedToken = "jwt-2";
        client.setAccessToken("jwt-2", QDateTime::currentDateTimeUtc().addSecs(3600));
        QTRY_COMPARE(server.sent("access_token").size(), 1);
        const QJsonObject renewal = server.sent("access_token").at(0);
        QCOMPARE(renewal["topic"].toString(), QString("realtime:orders-42"));
        QCOMPARE(renewal["payload"].toObject()["access_token"].toString(), QString("jwt-2"));
        QCOMPARE(renewal["join_ref"].toString(), join["ref"].toString());
        QCOMPARE(server.sent("phx_join").size(), 1);

        // ... and the rejoin after a lost socket carries it.
        server.drop();
        QTRY_COMPARE(joined.size(), 2);
        QCOMPARE(server.sent("phx_join").constLast()["payload"].toObject()["access_token"].toString(),
                 QString("jwt-2"));
        QVERIFY(errors.isEmpty());

        // A refused private join asks for a new token and is tried again.
        server.grantedToken = "jwt-3";
        server.drop();
        QTRY_VERIFY(!errors.isEmpty());
        QCOMPARE(errors.constFirst().at(1).toString(), QString("Unauthorized: no access"));
        QTRY_COMPARE(due.size(), 2);
        client.setAccessToken("jwt-3", QDateTime::currentDateTimeUtc().addSecs(3600));
        QTRY_COMPARE(joined.size(), 3);
        QCOMPARE(server.sent("phx_join").constLast()["payload"].toObject()["access_token"].toString(),
                 QString("jwt-3"));
        client.disconnect();
    }

    void withoutTokenThePublicChannelIsNotedOnce()
    {
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { logged.append(message); });
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });

        ScriptedPhoenix server;
        RealtimeClient client;
        client.init(server.url(), "k", fastTimings());
        QSignalSpy joined(&client, &RealtimeClient::joined);
        client.subscribe("orders-1");
        client.subscribe("orders-2");
        QTRY_COMPARE(joined.size(), 2);
        server.drop();
        QTRY_COMPARE(joined.size(), 4);
        for (const QJsonObject &join : server.sent("phx_join")) {
            QCOMPARE(join["payload"].toObject()["config"].toObject()["private"].toBool(), false);
            QVERIFY(!join["payload"].toObject().contains("access_token"));
        }
        QCOMPARE(logged.filter("usando o canal público").size(), 1);

        // A token arriving later moves the joined channels to private joins.
        client.setAccessToken("jwt-late");
        QTRY_COMPARE(joined.size(), 6);
        QCOMPARE(server.sent("phx_leave").size(), 2);
        QCOMPARE(server.sent("phx_join").constLast()["payload"].toObject()["access_token"].toString(),
                 QString("jwt-late"));
        client.disconnect();
    }
};

// Runs the tests under a QCoreApplication, which gives the sockets and timers their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestRealtimeClient)
#include "tst_realtime_client.moc"
