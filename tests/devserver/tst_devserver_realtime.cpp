/*
 * Tests the development server's realtime service with real WebSocket connections, from the
 * handshake through channel joins to broadcasts, limits and token expiry. Client opens a socket,
 * sends frames and stores what arrives, and the cases search that store while the event loop runs.
 * Orders created or changed over HTTP are the usual trigger, and a joined client is expected to
 * receive the matching notice. One server and the owner's topic and token, prepared in
 * initTestCase, serve the cases, while the expiry case starts a second server with its own
 * options. Sockets of an earlier case may linger briefly, so counts are polled.
 */
#include "devserver_fixture.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebSocket>

#include <memory>

namespace {
const QString anonKey = QStringLiteral("quintova-dev-anon-key");
// Handed to the server on its command line in initTestCase. The tests later present the same
// value, so the two uses must stay equal.
const QString serviceKey = QStringLiteral("test-service-key");

// A client that collects every frame it receives.
struct Client
{
    // A QWebSocket cannot be copied, so neither can Client. That keeps the pointer captured in the
    // constructor valid, and it is why a group of clients is held through unique_ptr.
    QWebSocket socket;
    QList<QJsonObject> frames;

    Client()
    {
        // Frames are stored in order of arrival and stay until a test clears them. Text that is
        // not a JSON object is stored as an empty object, which matches no event name searched for
        // here.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &text) {
            frames << QJsonDocument::fromJson(text.toUtf8()).object();
        });
    }
    bool open(quint16 port, const QString &key = anonKey)
    {
        // The spy is created before open() so that the signal cannot be missed. The result is
        // false if the connection is not up within five seconds, which includes a refused
        // handshake.
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/realtime/v1/websocket?apikey=%2&vsn=1.0.0")
                             .arg(port)
                             .arg(key)));
        return connected.wait(5000);
    }
    void send(const QJsonObject &frame)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }
    // A private join carries the token; without one the join is public.
    void join(const QString &topic, const QString &ref, const std::optional<QString> &token = std::nullopt)
    {
        // Whether the join is private follows from the presence of a token, not its content: an
        // empty token still makes a private join.
        QJsonObject payload{
            {QStringLiteral("config"), QJsonObject{{QStringLiteral("private"), token.has_value()}}}};
        if (token)
            payload.insert(QStringLiteral("access_token"), *token);
        // ref and join_ref carry the same value. The reply is found by ref, and later frames for
        // this channel, including the server's phx_close, refer back to it.
        send({{QStringLiteral("topic"), topic},
              {QStringLiteral("event"), QStringLiteral("phx_join")},
              {QStringLiteral("payload"), payload},
              {QStringLiteral("ref"), ref},
              {QStringLiteral("join_ref"), ref}});
    }
    // Returns a copy of the oldest stored frame that fits; an empty ref accepts any. As old frames
    // stay in the store, a test that waits for a second broadcast has to clear frames first or it
    // will find the earlier one.
    std::optional<QJsonObject> find(const QString &event, const QString &ref = {})
    {
        for (const QJsonObject &frame : frames) {
            if (frame.value(QStringLiteral("event")).toString() == event &&
                (ref.isEmpty() || frame.value(QStringLiteral("ref")).toString() == ref))
                return frame;
        }
        return std::nullopt;
    }
    // The status of the reply to ref, once it came.
    QString replyStatus(const QString &ref)
    {
        // qWaitFor keeps the event loop running, so frames can arrive while this waits. "none"
        // after five seconds keeps a missing reply apart from a reply that says "error".
        if (!QTest::qWaitFor([&] { return find(QStringLiteral("phx_reply"), ref).has_value(); }, 5000))
            return QStringLiteral("none");
        return find(QStringLiteral("phx_reply"), ref)
            ->value(QStringLiteral("payload"))[QStringLiteral("status")]
            .toString();
    }
    // Reads what is already stored and does not wait, so call replyStatus for the same ref first.
    // The text is empty when there is no reply or it gives no reason.
    QString replyReason(const QString &ref)
    {
        const auto frame = find(QStringLiteral("phx_reply"), ref);
        return frame ? frame
                           ->value(QStringLiteral(
                               "payload"))[QStringLiteral("response")][QStringLiteral("reason")]
                           .toString()
                     : QString();
    }
    // Sends an order notice from the client's side. Two levels are nested: the outer event is
    // "broadcast", and the payload names the real event and holds its own payload. join_ref is
    // fixed at "1", so the channel must have been joined with that ref.
    void broadcast(const QString &topic, const QString &ref)
    {
        send({{QStringLiteral("topic"), topic},
              {QStringLiteral("event"), QStringLiteral("broadcast")},
              {QStringLiteral("payload"),
               QJsonObject{{QStringLiteral("type"), QStringLiteral("broadcast")},
                           {QStringLiteral("event"), QStringLiteral("order_update")},
                           {QStringLiteral("payload"), QJsonObject{{QStringLiteral("id"), 99}}}}},
              {QStringLiteral("ref"), ref},
              {QStringLiteral("join_ref"), QStringLiteral("1")}});
    }
};

// Decodes one dot-separated part of a token: index 0 is the header, 1 the claims. A missing part,
// or one that is not a JSON object, gives an empty object. The signature is not checked.
QJsonObject jwtPart(const QString &token, int index)
{
    return QJsonDocument::fromJson(
               QByteArray::fromBase64(token.section(QLatin1Char('.'), index, index).toLatin1(),
                                      QByteArray::Base64UrlEncoding))
        .object();
}

// Counterpart of jwtPart: compact JSON in the URL variant of Base64 without trailing "=", the form
// a token's parts must have.
QString jwtEncode(const QJsonObject &object)
{
    return QString::fromLatin1(QJsonDocument(object)
                                   .toJson(QJsonDocument::Compact)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The status line's code of a WebSocket upgrade request with that apikey (101: switched).
int upgradeStatus(quint16 port, const QString &key)
{
    // Writes the upgrade request by hand over plain TCP, because the tests need the HTTP code of a
    // refused handshake. 0 stands for no connection or no usable answer.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return 0;
    // A null key leaves the parameter out altogether, which is a different request from one with
    // an empty key.
    const QByteArray query = key.isNull() ? QByteArray() : "apikey=" + QUrl::toPercentEncoding(key) + "&";
    socket.write("GET /realtime/v1/websocket?" + query +
                 "vsn=1.0.0 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray answer;
    // Only the status line is needed, so reading stops at the first line end or when nothing comes
    // for five seconds. "HTTP/1.1 401 Unauthorized" split at blanks has "401" at index 1.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer.split(' ').value(1).toInt();
}
} // namespace

// The cases share one server and its channels. Each case that uses a socket opens it itself, and
// the socket closes when its Client goes out of scope.
class TestDevserverRealtime : public QObject
{
    Q_OBJECT
    DevServerFixture m_server;
    QString m_topic;       // the demo owner's channel
    QString m_ownerToken;  // its realtime token
    QJsonObject m_cashier; // the demo cashier's user data

    QJsonObject ownerData()
    {
        return m_server.signIn(QStringLiteral("demo@quintova.dev"), QStringLiteral("quintova123"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs before the slots and before their _data tables are filled, so tables can already
        // use the tokens read here. The topic is built from the owner's id: id 7 would give
        // "realtime:orders-7".
        QVERIFY(m_server.start({QStringLiteral("--service-key"), serviceKey}));
        const QJsonObject owner = ownerData();
        m_topic = QStringLiteral("realtime:orders-%1").arg(owner.value(QStringLiteral("id")).toInteger());
        m_ownerToken = owner.value(QStringLiteral("realtime_token")).toString();
        QVERIFY(!m_ownerToken.isEmpty());
        m_cashier = m_server.signIn(QStringLiteral("caixa@quintova.dev"), QStringLiteral("caixa1234"));
        QVERIFY(!m_cashier.value(QStringLiteral("realtime_token")).toString().isEmpty());
    }

    void joinReceiveHeartbeatAndReconnect()
    {
        Client client;
        QVERIFY(client.open(m_server.port()));
        client.join(m_topic, QStringLiteral("1"), m_ownerToken);
        QCOMPARE(client.replyStatus(QStringLiteral("1")), QStringLiteral("ok"));

        // Placed only after the join was confirmed, since a broadcast sent earlier could miss this
        // client.
        const QJsonObject created =
            m_server.call("POST", QStringLiteral("/dev/orders"), QJsonObject()).object();
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
        const QJsonObject broadcast = *client.find(QStringLiteral("broadcast"));
        QCOMPARE(broadcast.value(QStringLiteral("topic")).toString(), m_topic);
        // The frame must carry a null ref, because a broadcast answers no request. A missing key
        // would be undefined and would fail here.
        QVERIFY(broadcast.value(QStringLiteral("ref")).isNull());
        const QJsonObject payload = broadcast.value(QStringLiteral("payload")).toObject();
        QCOMPARE(payload.value(QStringLiteral("event")).toString(), QStringLiteral("order_update"));
        QCOMPARE(payload[QStringLiteral("payload")][QStringLiteral("id")],
                 created.value(QStringLiteral("id")));

        // A heartbeat belongs to the connection and not to a channel: its topic is "phoenix" and
        // it has no join_ref. The reply is recognised by ref 2.
        client.send({{QStringLiteral("topic"), QStringLiteral("phoenix")},
                     {QStringLiteral("event"), QStringLiteral("heartbeat")},
                     {QStringLiteral("payload"), QJsonObject()},
                     {QStringLiteral("ref"), QStringLiteral("2")}});
        QTRY_VERIFY(client.find(QStringLiteral("phx_reply"), QStringLiteral("2")));

        // The server drops the connection; the client opens a new one, rejoins and hears the next order.
        QSignalSpy closed(&client.socket, &QWebSocket::disconnected);
        QCOMPARE(m_server.call("POST", QStringLiteral("/dev/realtime/close")).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
        // Without this, the search for the next broadcast would find the one from before the
        // disconnection and prove nothing about the rejoin.
        client.frames.clear();
        QVERIFY(client.open(m_server.port()));
        client.join(m_topic, QStringLiteral("3"), m_ownerToken);
        QCOMPARE(client.replyStatus(QStringLiteral("3")), QStringLiteral("ok"));
        m_server.call("POST", QStringLiteral("/dev/orders"),
                      QJsonObject{{QStringLiteral("provider"), QStringLiteral("aipede")}});
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
    }

    void otherChannelsHearNothingAndLeaveCloses()
    {
        // Another shop's owner, on its own channel.
        const QJsonObject other =
            m_server.signIn(QStringLiteral("outra@quintova.dev"), QStringLiteral("outra1234"));
        Client listener;
        // The other owner joins its own channel with its own token and is admitted, so its later
        // silence cannot come from a failed join.
        QVERIFY(listener.open(m_server.port()));
        listener.join(QStringLiteral("realtime:orders-%1").arg(other.value(QStringLiteral("id")).toInteger()),
                      QStringLiteral("1"), other.value(QStringLiteral("realtime_token")).toString());
        QCOMPARE(listener.replyStatus(QStringLiteral("1")), QStringLiteral("ok"));
        Client own;
        QVERIFY(own.open(m_server.port()));
        own.join(m_topic, QStringLiteral("1"), m_ownerToken);
        QCOMPARE(own.replyStatus(QStringLiteral("1")), QStringLiteral("ok"));
        m_server.call("POST", QStringLiteral("/dev/orders"), QJsonObject());
        QTRY_VERIFY(own.find(QStringLiteral("broadcast")));
        // Checked once own has its copy, so the notice for this order is known to have gone out.
        QVERIFY(!listener.find(QStringLiteral("broadcast")));

        own.send({{QStringLiteral("topic"), m_topic},
                  {QStringLiteral("event"), QStringLiteral("phx_leave")},
                  {QStringLiteral("payload"), QJsonObject()},
                  {QStringLiteral("ref"), QStringLiteral("5")},
                  {QStringLiteral("join_ref"), QStringLiteral("1")}});
        QTRY_VERIFY(own.find(QStringLiteral("phx_close")));
        // The closing frame refers to the join, ref 1, and not to the leave request, ref 5.
        QCOMPARE(own.find(QStringLiteral("phx_close"))->value(QStringLiteral("ref")).toString(),
                 QStringLiteral("1"));
    }

    void marketplaceSideChangesAreBroadcastAndListed()
    {
        Client client;
        QVERIFY(client.open(m_server.port()));
        client.join(m_topic, QStringLiteral("1"), m_ownerToken);
        QCOMPARE(client.replyStatus(QStringLiteral("1")), QStringLiteral("ok"));
        // Cuts off "realtime:", which is nine characters long. Sockets use the prefixed topic,
        // while the server's listing and the broadcast route name the channel without it.
        const QString channel = m_topic.mid(9);
        // Clients of the earlier cases leave as their sockets close.
        QTRY_COMPARE(m_server.call("GET", QStringLiteral("/dev/realtime"))
                         .object()[QStringLiteral("channels")][channel]
                         .toInt(),
                     1);

        const HttpResult placed =
            m_server.call("POST", QStringLiteral("/dev/orders"),
                          QJsonObject{{QStringLiteral("provider"), QStringLiteral("anotaai")},
                                      {QStringLiteral("display_id"), QStringLiteral("700001")}});
        QCOMPARE(placed.status, 201);
        const qint64 id = placed.object().value(QStringLiteral("id")).toInteger();
        QCOMPARE(placed.object().value(QStringLiteral("display_id")).toString(), QStringLiteral("700001"));
        // Creating the order sends a notice of its own. It is awaited and cleared so that the next
        // broadcast found is the one for the status change.
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
        client.frames.clear();

        const QString statusPath = QStringLiteral("/dev/orders/%1/status").arg(id);
        QCOMPARE(m_server
                     .call("POST", statusPath,
                           QJsonObject{{QStringLiteral("status"), QStringLiteral("confirmed")}})
                     .status,
                 200);
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
        const QJsonValue notice = client.find(QStringLiteral("broadcast"))
                                      ->value(QStringLiteral("payload"))[QStringLiteral("payload")];
        // The notice must identify this order and already carry the new status, not the one it was
        // created with.
        QCOMPARE(notice[QStringLiteral("id")].toInteger(), id);
        QCOMPARE(notice[QStringLiteral("status")].toString(), QStringLiteral("confirmed"));

        // after_id leaves out the given id and those below it. With id 12 the request says 11, and
        // the list holds just order 12, as nothing has been placed since.
        const QJsonArray listed =
            m_server.call("GET", QStringLiteral("/dev/orders?after_id=%1").arg(id - 1)).json().toArray();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first()[QStringLiteral("provider")].toString(), QStringLiteral("anotaai"));
        QCOMPARE(listed.first()[QStringLiteral("display_id")].toString(), QStringLiteral("700001"));
        QCOMPARE(listed.first()[QStringLiteral("status")].toString(), QStringLiteral("confirmed"));

        // The order exists but the status name is unknown, which gives 422. In the next check the
        // name is valid and the order is missing, which gives 404.
        QCOMPARE(
            m_server
                .call("POST", statusPath, QJsonObject{{QStringLiteral("status"), QStringLiteral("pronto")}})
                .status,
            422);
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/dev/orders/999999/status"),
                           QJsonObject{{QStringLiteral("status"), QStringLiteral("confirmed")}})
                     .status,
                 404);

        // An iFood order keeps the display id it is given, as its detail at iFood shows it.
        const HttpResult ifood =
            m_server.call("POST", QStringLiteral("/dev/orders"),
                          QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")},
                                      {QStringLiteral("display_id"), QStringLiteral("700002")}});
        QCOMPARE(ifood.status, 201);
        QCOMPARE(ifood.object().value(QStringLiteral("display_id")).toString(), QStringLiteral("700002"));
    }

    // The notice names its connection but carries none of its tokens or sign-in data.
    void noticesCarryNoConnectionTokens()
    {
        Client client;
        QVERIFY(client.open(m_server.port()));
        client.join(m_topic, QStringLiteral("1"), m_ownerToken);
        QCOMPARE(client.replyStatus(QStringLiteral("1")), QStringLiteral("ok"));
        const HttpResult placed =
            m_server.call("POST", QStringLiteral("/dev/orders"),
                          QJsonObject{{QStringLiteral("provider"), QStringLiteral("deliverymuch")}});
        QCOMPARE(placed.status, 201);
        // The HTTP reply does include the connection's token. This makes the check on the notice
        // meaningful: there is something that has to be left out.
        QVERIFY(!placed.object()[QStringLiteral("provider")][QStringLiteral("token")].toString().isEmpty());
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
        const QJsonObject provider =
            client.find(QStringLiteral("broadcast"))
                ->value(QStringLiteral("payload"))[QStringLiteral("payload")][QStringLiteral("provider")]
                .toObject();
        QCOMPARE(provider.value(QStringLiteral("provider")).toString(), QStringLiteral("deliverymuch"));
        const QStringList keys = provider.keys();
        // Compared as sets, so order does not matter but the match is exact. A field added to the
        // notice's provider object fails here even if it is harmless, and has to be admitted by
        // extending this set.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                 (QSet<QString>{QStringLiteral("id"), QStringLiteral("provider"), QStringLiteral("status")}));
    }

    void joinsNeedATokenThatGrantsTheChannel_data()
    {
        QTest::addColumn<QString>("token"); // null: a public join
        QTest::addColumn<QString>("status");
        const QString cashierToken = m_cashier.value(QStringLiteral("realtime_token")).toString();
        // The cashier's token with the owner's channel written in, its signature kept.
        QJsonObject claims = jwtPart(cashierToken, 1);
        // The claims list channel names without the "realtime:" prefix, hence mid(9).
        claims[QStringLiteral("channels")] = QJsonArray{m_topic.mid(9)};
        // Header and signature are the cashier's own and only the middle part is new. The
        // signature no longer fits the content, so the server must notice the change.
        const QString edited = cashierToken.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.') +
                               jwtEncode(claims) + QLatin1Char('.') +
                               cashierToken.section(QLatin1Char('.'), 2, 2);
        // Takes the owner's real claims, which do grant the channel, under a header that declares
        // no signature, and leaves the third part empty. The join must fail for the missing
        // signature alone.
        const QString unsigned_ = jwtEncode(QJsonObject{{QStringLiteral("alg"), QStringLiteral("none")},
                                                        {QStringLiteral("typ"), QStringLiteral("JWT")}}) +
                                  QLatin1Char('.') + jwtEncode(jwtPart(m_ownerToken, 1)) + QLatin1Char('.');
        // A null string selects the public join in the test slot. This server was started without
        // --public-channels, so such a join is refused.
        QTest::newRow("public join") << QString() << "error";
        QTest::newRow("private, no token") << QString(QLatin1String("")) << "error";
        QTest::newRow("not a token") << "abc.def.ghi"
                                     << "error";
        // Genuine and unaltered, but issued to the cashier: a valid signature is not enough when
        // the claims do not name the owner's channel.
        QTest::newRow("another user's token") << cashierToken << "error";
        QTest::newRow("channel written into a token") << edited << "error";
        QTest::newRow("unsigned token") << unsigned_ << "error";
        QTest::newRow("own token") << m_ownerToken << "ok";
    }
    void joinsNeedATokenThatGrantsTheChannel()
    {
        QFETCH(QString, token);
        QFETCH(QString, status);
        Client client;
        QVERIFY(client.open(m_server.port()));
        // isNull() rather than isEmpty() makes the choice, because an empty token has to go out as
        // a private join.
        client.join(m_topic, QStringLiteral("1"),
                    token.isNull() ? std::nullopt : std::optional<QString>(token));
        QCOMPARE(client.replyStatus(QStringLiteral("1")), status);
        if (status == QLatin1String("error"))
            QVERIFY2(client.replyReason(QStringLiteral("1")).startsWith(QLatin1String("Unauthorized")),
                     qPrintable(client.replyReason(QStringLiteral("1"))));
        // Whatever the join answered, an order reaches only an admitted client.
        client.frames.clear();
        m_server.call("POST", QStringLiteral("/dev/orders"), QJsonObject());
        if (status == QLatin1String("ok"))
            QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
        else
            QVERIFY(
                !QTest::qWaitFor([&] { return client.find(QStringLiteral("broadcast")).has_value(); }, 500));
    }

    // A refused key answers before the handshake, as the service does.
    void theSocketNeedsAKnownKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        // 401 comes as a plain HTTP answer, while 101 means the connection was switched to
        // WebSocket. The null key of the first row makes upgradeStatus send no apikey at all.
        QTest::newRow("no key") << QString() << 401;
        QTest::newRow("made-up key") << QStringLiteral("x") << 401;
        QTest::newRow("anonymous key") << anonKey << 101;
        QTest::newRow("service key") << serviceKey << 101;
    }
    void theSocketNeedsAKnownKey()
    {
        QFETCH(QString, key);
        QFETCH(int, status);
        QCOMPARE(upgradeStatus(m_server.port(), key), status);
    }

    void onlyTheServiceKeyBroadcasts_data()
    {
        QTest::addColumn<QString>("key"); // null: no key
        QTest::addColumn<int>("status");
        QTest::newRow("no key") << QString() << 401;
        QTest::newRow("anonymous key") << anonKey << 401;
        QTest::newRow("made-up key") << QStringLiteral("x") << 401;
        QTest::newRow("service key") << serviceKey << 202;
    }
    void onlyTheServiceKeyBroadcasts()
    {
        QFETCH(QString, key);
        QFETCH(int, status);
        Client listener;
        QVERIFY(listener.open(m_server.port()));
        // The listener is admitted in each row, so whether it hears something depends on the
        // sender's key alone.
        listener.join(m_topic, QStringLiteral("1"), m_ownerToken);
        QCOMPARE(listener.replyStatus(QStringLiteral("1")), QStringLiteral("ok"));

        // Through the REST path.
        const QJsonObject body{
            {QStringLiteral("messages"),
             QJsonArray{QJsonObject{{QStringLiteral("topic"), m_topic.mid(9)},
                                    {QStringLiteral("event"), QStringLiteral("order_update")},
                                    {QStringLiteral("payload"), QJsonObject{{QStringLiteral("id"), 7}}},
                                    {QStringLiteral("private"), true}}}}};
        // The key goes in the argument that carries a user's token in other calls. An accepted
        // broadcast answers 202 with an empty body.
        const HttpResult sent =
            m_server.call("POST", QStringLiteral("/realtime/v1/api/broadcast"), body, key);
        QCOMPARE(sent.status, status);
        if (status == 202) {
            QVERIFY(sent.body.isEmpty());
            QTRY_VERIFY(listener.find(QStringLiteral("broadcast")));
            QCOMPARE(listener.find(QStringLiteral("broadcast"))
                         ->value(QStringLiteral("payload"))[QStringLiteral("payload")][QStringLiteral("id")]
                         .toInt(),
                     7);
        }

        // Over a socket joined to the channel.
        if (key.isEmpty() || key == QLatin1String("x"))
            return;
        // Removes the notice that came through the REST path, which would otherwise pass for the
        // one sent over the socket.
        listener.frames.clear();
        Client sender;
        QVERIFY(sender.open(m_server.port(), key));
        // The sender joins with the owner's valid token in both remaining rows. With the anonymous
        // key the join succeeds and the broadcast is still refused, so being admitted to a channel
        // gives the right to listen, not to send.
        sender.join(m_topic, QStringLiteral("1"), m_ownerToken);
        QCOMPARE(sender.replyStatus(QStringLiteral("1")), QStringLiteral("ok"));
        sender.broadcast(m_topic, QStringLiteral("2"));
        QCOMPARE(sender.replyStatus(QStringLiteral("2")),
                 status == 202 ? QStringLiteral("ok") : QStringLiteral("error"));
        if (status == 202)
            QTRY_VERIFY(listener.find(QStringLiteral("broadcast")));
        else
            QVERIFY(!QTest::qWaitFor([&] { return listener.find(QStringLiteral("broadcast")).has_value(); },
                                     500));
    }

    // A frame over 64 KiB closes the socket with 1009; a socket joins at most 16 channels; an address
    // holds at most 32 sockets.
    void socketLimits()
    {
        Client big;
        QVERIFY(big.open(m_server.port()));
        QSignalSpy closed(&big.socket, &QWebSocket::disconnected);
        // 65 * 1024 is 66560 characters of one byte each, just over the limit of 65536.
        big.socket.sendTextMessage(QString(65 * 1024, QLatin1Char('x')));
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
        QCOMPARE(big.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

        Client many;
        QVERIFY(many.open(m_server.port(), serviceKey)); // the service key joins without tokens
        // The joins use refs 1 to 17 on seventeen different topics. Ref 16 must still be accepted
        // and ref 17 refused, which pins the limit from both sides.
        for (int i = 1; i <= 17; ++i)
            many.join(QStringLiteral("realtime:room-%1").arg(i), QString::number(i));
        QCOMPARE(many.replyStatus(QStringLiteral("16")), QStringLiteral("ok"));
        QCOMPARE(many.replyStatus(QStringLiteral("17")), QStringLiteral("error"));
        QVERIFY(many.replyReason(QStringLiteral("17")).startsWith(QLatin1String("TooManyChannels")));

        std::vector<std::unique_ptr<Client>> crowd;
        // Waits until the server counts one connection, the one held by many. Sockets from earlier
        // cases, and big, must be gone first or the arithmetic below would be off.
        QTRY_COMPARE(m_server.call("GET", QStringLiteral("/dev/realtime"))
                         .object()[QStringLiteral("connections")]
                         .toInt(),
                     1);
        // Runs from 1 to 31 and adds 31 sockets to the one of many, which makes exactly 32. The
        // next request is the 33rd and gets 429.
        for (int i = 1; i < 32; ++i) {
            crowd.push_back(std::make_unique<Client>());
            QVERIFY(crowd.back()->open(m_server.port()));
        }
        QCOMPARE(upgradeStatus(m_server.port(), anonKey), 429);
        crowd.pop_back();
        // Polled because the server may learn of the closed socket a little later. With 31 left,
        // one more handshake goes through.
        QTRY_COMPARE(upgradeStatus(m_server.port(), anonKey), 101);
    }

    // A joined channel ends with its token unless a new one comes in time; a token that does not grant
    // the channel ends it at once. With --public-channels, joins without a token are admitted too.
    void tokenEndsUnlessRenewed()
    {
        // A separate server, since the short token life and the public channels would change the
        // results of the other cases. m_topic still comes from the shared server, so the demo
        // owner must have the same id on both.
        DevServerFixture server;
        QVERIFY(server.start({QStringLiteral("--realtime-token-seconds"), QStringLiteral("4"),
                              QStringLiteral("--public-channels")}));
        const QJsonObject owner =
            server.signIn(QStringLiteral("demo@quintova.dev"), QStringLiteral("quintova123"));
        const QString apiToken = owner.value(QStringLiteral("api_token")).toString();
        const QString first = owner.value(QStringLiteral("realtime_token")).toString();

        Client publicJoin;
        QVERIFY(publicJoin.open(server.port()));
        // No token is given, so this channel has no expiry of its own and must still be open at
        // the end.
        publicJoin.join(m_topic, QStringLiteral("1"));
        QCOMPARE(publicJoin.replyStatus(QStringLiteral("1")), QStringLiteral("ok"));

        Client renewed;
        Client lapsed;
        // Both clients join with the same first token and differ only in that one of them sends a
        // new token later.
        for (Client *client : {&renewed, &lapsed}) {
            QVERIFY(client->open(server.port()));
            client->join(m_topic, QStringLiteral("1"), first);
            QCOMPARE(client->replyStatus(QStringLiteral("1")), QStringLiteral("ok"));
        }
        // The tokens last four seconds. Waiting 2.5 leaves about 1.5 to renew before the first one
        // ends, and the new one then lasts until about 6.5 seconds. A longer wait here would let
        // renewed lapse too.
        QTest::qWait(2500);
        const HttpResult fresh =
            server.call("POST", QStringLiteral("/api/realtime/token"), QJsonObject(), apiToken);
        QCOMPARE(fresh.status, 200);
        const QString next = fresh.object().value(QStringLiteral("realtime_token")).toString();
        // The new token must really differ, as sending the old one again would not extend
        // anything.
        QVERIFY(next != first);
        // Renewal is an "access_token" event on the joined channel, tied to the join by join_ref
        // 1. It keeps the channel open without leaving and joining again.
        renewed.send({{QStringLiteral("topic"), m_topic},
                      {QStringLiteral("event"), QStringLiteral("access_token")},
                      {QStringLiteral("payload"), QJsonObject{{QStringLiteral("access_token"), next}}},
                      {QStringLiteral("ref"), QStringLiteral("2")},
                      {QStringLiteral("join_ref"), QStringLiteral("1")}});
        QCOMPARE(renewed.replyStatus(QStringLiteral("2")), QStringLiteral("ok"));

        // The first token ends: the lapsed client hears a system error and phx_close for its join.
        QTRY_VERIFY_WITH_TIMEOUT(lapsed.find(QStringLiteral("phx_close")), 8000);
        // Looked up without further waiting: the system frame must have arrived by the time
        // phx_close is seen, so the error comes before the close.
        const auto system = lapsed.find(QStringLiteral("system"));
        QVERIFY(system);
        QCOMPARE(system->value(QStringLiteral("payload"))[QStringLiteral("status")].toString(),
                 QStringLiteral("error"));
        QCOMPARE(lapsed.find(QStringLiteral("phx_close"))->value(QStringLiteral("ref")).toString(),
                 QStringLiteral("1"));
        // At this point the first token has run out, so an open channel here shows that the new
        // token took over.
        QVERIFY(!renewed.find(QStringLiteral("phx_close")));
        server.call("POST", QStringLiteral("/dev/orders"), QJsonObject());
        QTRY_VERIFY(renewed.find(QStringLiteral("broadcast")));
        QTRY_VERIFY(publicJoin.find(QStringLiteral("broadcast")));
        // Its socket is still connected but its channel has ended. The check follows after both
        // other clients have received the notice.
        QVERIFY(!lapsed.find(QStringLiteral("broadcast")));

        // A renewal with a token of another channel ends the channel.
        const QString cashierToken =
            server.signIn(QStringLiteral("caixa@quintova.dev"), QStringLiteral("caixa1234"))
                .value(QStringLiteral("realtime_token"))
                .toString();
        // The token is genuine and still fresh, so the close is due to the channel it does not
        // grant and not to its age.
        renewed.send(
            {{QStringLiteral("topic"), m_topic},
             {QStringLiteral("event"), QStringLiteral("access_token")},
             {QStringLiteral("payload"), QJsonObject{{QStringLiteral("access_token"), cashierToken}}},
             {QStringLiteral("ref"), QStringLiteral("3")},
             {QStringLiteral("join_ref"), QStringLiteral("1")}});
        QTRY_VERIFY(renewed.find(QStringLiteral("phx_close")));
    }
};

// As the sockets live in the test's own thread, their signals need the event loop of the
// QCoreApplication that this macro creates.
QTEST_GUILESS_MAIN(TestDevserverRealtime)
#include "tst_devserver_realtime.moc"
