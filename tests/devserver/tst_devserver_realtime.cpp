/*
 * Acts as a WebSocket client of a development server and checks which frames arrive after joins,
 * heartbeats, leaves, dropped connections and order changes. A small helper stores incoming
 * frames; a case triggers an event over HTTP and then polls that store until the expected frame
 * turns up. Frames arrive through the event loop, so waiting has to be done with the QTRY macros
 * or a signal spy, which keep the loop running. Searches return the oldest match, so the store
 * must be cleared before waiting for a second frame of the same kind.
 */
#include "devserver_fixture.h"

#include <QSignalSpy>
#include <QWebSocket>

namespace {
// A client that collects every frame it receives.
struct Client
{
    QWebSocket socket;
    QList<QJsonObject> frames;

    Client()
    {
        // Connected once, this keeps working when the same socket is closed and opened again. Text
        // that is not a JSON object is stored as an empty object; its event is an empty string, so
        // searches for a named event pass over it.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &text) {
            frames << QJsonDocument::fromJson(text.toUtf8()).object();
        });
    }
    bool open(quint16 port)
    {
        // The spy has to exist before open() is called so that it cannot miss the signal. wait()
        // gives up after five seconds, and open then returns false.
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/realtime/v1/websocket?apikey=anon&vsn=1.0.0").arg(port)));
        return connected.wait(5000);
    }
    void send(const QJsonObject &frame)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }
    // Uses one number both as the message ref and as the join ref. The reply to the join repeats
    // it, which is how a case recognises its own answer.
    void join(const QString &topic, const QString &ref)
    {
        send({{QStringLiteral("topic"), topic},
              {QStringLiteral("event"), QStringLiteral("phx_join")},
              {QStringLiteral("payload"), QJsonObject{{QStringLiteral("config"), QJsonObject{}}}},
              {QStringLiteral("ref"), ref},
              {QStringLiteral("join_ref"), ref}});
    }
    // Goes through the frames in order of arrival and returns a copy of the first match. An empty
    // ref matches any frame with that event, which suits broadcasts, as they carry none.
    std::optional<QJsonObject> find(const QString &event, const QString &ref = {})
    {
        for (const QJsonObject &frame : frames) {
            if (frame.value(QStringLiteral("event")).toString() == event &&
                (ref.isEmpty() || frame.value(QStringLiteral("ref")).toString() == ref))
                return frame;
        }
        return std::nullopt;
    }
};
} // namespace

class TestDevserverRealtime : public QObject
{
    Q_OBJECT
    DevServerFixture m_server;
    QString m_topic;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The topic is built from the demo owner's id: an id of 7 would give "realtime:orders-7".
        m_topic = QStringLiteral("realtime:orders-%1")
                      .arg(m_server.call("GET", QStringLiteral("/dev/demo"))
                               .object()
                               .value(QStringLiteral("owner_id"))
                               .toInteger());
    }

    void joinReceiveHeartbeatAndReconnect()
    {
        Client client;
        QVERIFY(client.open(m_server.port()));
        client.join(m_topic, QStringLiteral("1"));
        // QTRY_VERIFY repeats the search while events are processed and leaves the case on a
        // timeout, so the optional dereferenced next is known to hold a value. Waiting for the
        // reply also makes sure the channel is joined before an order is placed.
        QTRY_VERIFY(client.find(QStringLiteral("phx_reply"), QStringLiteral("1")));
        QCOMPARE(client.find(QStringLiteral("phx_reply"), QStringLiteral("1"))
                     ->value(QStringLiteral("payload"))[QStringLiteral("status")]
                     .toString(),
                 QStringLiteral("ok"));

        const QJsonObject created =
            m_server.call("POST", QStringLiteral("/dev/orders"), QJsonObject()).object();
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
        const QJsonObject broadcast = *client.find(QStringLiteral("broadcast"));
        QCOMPARE(broadcast.value(QStringLiteral("topic")).toString(), m_topic);
        // A broadcast answers no request, so its ref has to be sent as an explicit null.
        QVERIFY(broadcast.value(QStringLiteral("ref")).isNull());
        const QJsonObject payload = broadcast.value(QStringLiteral("payload")).toObject();
        // There are two payload levels: the outer one names the event, and the one inside it is
        // the order.
        QCOMPARE(payload.value(QStringLiteral("event")).toString(), QStringLiteral("order_update"));
        QCOMPARE(payload[QStringLiteral("payload")][QStringLiteral("id")],
                 created.value(QStringLiteral("id")));

        // Heartbeats go to the fixed topic "phoenix", not to the joined channel, and are answered
        // with an ordinary phx_reply.
        client.send({{QStringLiteral("topic"), QStringLiteral("phoenix")},
                     {QStringLiteral("event"), QStringLiteral("heartbeat")},
                     {QStringLiteral("payload"), QJsonObject()},
                     {QStringLiteral("ref"), QStringLiteral("2")}});
        QTRY_VERIFY(client.find(QStringLiteral("phx_reply"), QStringLiteral("2")));

        // The server drops the connection; the client opens a new one, rejoins and hears the next order.
        QSignalSpy closed(&client.socket, &QWebSocket::disconnected);
        QCOMPARE(m_server.call("POST", QStringLiteral("/dev/realtime/close")).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
        // The first broadcast is still stored and would satisfy the last check at once, so it has
        // to go. The new join also takes a fresh ref.
        client.frames.clear();
        QVERIFY(client.open(m_server.port()));
        client.join(m_topic, QStringLiteral("3"));
        QTRY_VERIFY(client.find(QStringLiteral("phx_reply"), QStringLiteral("3")));
        m_server.call("POST", QStringLiteral("/dev/orders"),
                      QJsonObject{{QStringLiteral("provider"), QStringLiteral("aipede")}});
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
    }

    void otherChannelsHearNothingAndLeaveCloses()
    {
        Client listener;
        QVERIFY(listener.open(m_server.port()));
        listener.join(QStringLiteral("realtime:orders-999"), QStringLiteral("1"));
        Client own;
        QVERIFY(own.open(m_server.port()));
        // Both clients can use ref "1", since refs are matched within one connection.
        own.join(m_topic, QStringLiteral("1"));
        QTRY_VERIFY(own.find(QStringLiteral("phx_reply"), QStringLiteral("1")));
        m_server.call("POST", QStringLiteral("/dev/orders"), QJsonObject());
        QTRY_VERIFY(own.find(QStringLiteral("broadcast")));
        QVERIFY(!listener.find(QStringLiteral("broadcast")));

        own.send({{QStringLiteral("topic"), m_topic},
                  {QStringLiteral("event"), QStringLiteral("phx_leave")},
                  {QStringLiteral("payload"), QJsonObject()},
                  {QStringLiteral("ref"), QStringLiteral("5")},
                  {QStringLiteral("join_ref"), QStringLiteral("1")}});
        QTRY_VERIFY(own.find(QStringLiteral("phx_close")));
        // The close frame carries the ref of the join, "1", and not the "5" of the leave request.
        QCOMPARE(own.find(QStringLiteral("phx_close"))->value(QStringLiteral("ref")).toString(),
                 QStringLiteral("1"));
    }

    void marketplaceSideChangesAreBroadcastAndListed()
    {
        Client client;
        QVERIFY(client.open(m_server.port()));
        client.join(m_topic, QStringLiteral("1"));
        QTRY_VERIFY(client.find(QStringLiteral("phx_reply"), QStringLiteral("1")));
        // Cuts off the nine characters of "realtime:", because the server lists its channels
        // without that prefix.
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
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
        // Drops the frame for the new order, so the next broadcast found is the one for the status
        // change.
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
        QCOMPARE(notice[QStringLiteral("id")].toInteger(), id);
        QCOMPARE(notice[QStringLiteral("status")].toString(), QStringLiteral("confirmed"));

        // after_id leaves out the id it names: for order 12 the query says 11, and the list starts
        // at 12. Exactly one entry is expected because no order has been placed since.
        const QJsonArray listed =
            m_server.call("GET", QStringLiteral("/dev/orders?after_id=%1").arg(id - 1)).json().toArray();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first()[QStringLiteral("provider")].toString(), QStringLiteral("anotaai"));
        QCOMPARE(listed.first()[QStringLiteral("display_id")].toString(), QStringLiteral("700001"));
        QCOMPARE(listed.first()[QStringLiteral("status")].toString(), QStringLiteral("confirmed"));

        // An unknown status on an existing order gives 422, while a valid status on an unknown
        // order gives 404.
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

    void restBroadcastReachesJoinedClients()
    {
        Client client;
        QVERIFY(client.open(m_server.port()));
        // Any channel number will do here, as the message is posted directly and no order is
        // involved.
        client.join(QStringLiteral("realtime:orders-42"), QStringLiteral("1"));
        QTRY_VERIFY(client.find(QStringLiteral("phx_reply"), QStringLiteral("1")));
        // The topic is written without the "realtime:" prefix that the client used to join, and
        // the server has to match the two.
        const QJsonObject body{
            {QStringLiteral("messages"),
             QJsonArray{QJsonObject{{QStringLiteral("topic"), QStringLiteral("orders-42")},
                                    {QStringLiteral("event"), QStringLiteral("order_update")},
                                    {QStringLiteral("payload"), QJsonObject{{QStringLiteral("id"), 7}}},
                                    {QStringLiteral("private"), false}}}}};
        // The same body is sent first without a key and then with one, so the key alone accounts
        // for the change from 401 to 202.
        QCOMPARE(m_server.call("POST", QStringLiteral("/realtime/v1/api/broadcast"), body).status, 401);
        const HttpResult sent =
            m_server.call("POST", QStringLiteral("/realtime/v1/api/broadcast"), body, QStringLiteral("anon"));
        QCOMPARE(sent.status, 202);
        QVERIFY(sent.body.isEmpty());
        QTRY_VERIFY(client.find(QStringLiteral("broadcast")));
        // The posted payload arrives one level down, in the same nesting as an order broadcast.
        QCOMPARE(client.find(QStringLiteral("broadcast"))
                     ->value(QStringLiteral("payload"))[QStringLiteral("payload")][QStringLiteral("id")]
                     .toInt(),
                 7);
    }
};

QTEST_GUILESS_MAIN(TestDevserverRealtime)
#include "tst_devserver_realtime.moc"
