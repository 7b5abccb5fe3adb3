/*
 * Keeps a table of connected WebSockets, each with the topics it has joined, and passes broadcasts
 * between them. accept() admits a socket and wires its signals; onMessage() then answers its
 * frames, with joins, leaves and broadcasts working on that socket's entry in m_clients. A
 * broadcast comes either from a joined client's frame or from the HTTP route, and both end in
 * broadcast(), which picks receivers by topic. A timer closes sockets that have gone quiet, and
 * the disconnected signal is what takes a closed socket out of the table.
 */
#include "realtime_hub.h"

#include "router.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebSocket>

namespace {
// Compared with lastSeen by dropIdle(), which runs every 5 seconds, so a silent socket is closed
// roughly 60 to 65 seconds after its last text message.
constexpr qint64 idleLimitMs = 60'000;

bool realtimePath(const QString &path)
{
    return path == QLatin1String("/realtime/v1/websocket") || path == QLatin1String("/socket/websocket");
}
} // namespace

RealtimeHub::RealtimeHub(QObject *parent) : QObject(parent)
{
    m_idleTimer.setInterval(5000);
    connect(&m_idleTimer, &QTimer::timeout, this, &RealtimeHub::dropIdle);
    m_idleTimer.start();
}

RealtimeHub::~RealtimeHub()
{
    const auto sockets = m_clients.keys();
    for (QWebSocket *socket : sockets) {
        // Cutting the signal links first keeps abort() from running the disconnected handler,
        // which would change m_clients and call deleteLater() on a socket that is deleted right
        // here.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

void RealtimeHub::accept(std::unique_ptr<QWebSocket> owned)
{
    // From here the hub owns a raw pointer, freed by the disconnected handler, by the refusal
    // below or by the destructor.
    QWebSocket *socket = owned.release();
    const QUrl url = socket->requestUrl();
    const QUrlQuery query(url);
    if (!realtimePath(url.path()) || query.queryItemValue(QStringLiteral("apikey")).isEmpty()) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                      QStringLiteral("unknown path or missing apikey"));
        // A refused socket never enters m_clients and has no disconnected handler, so its deletion
        // must be scheduled here.
        socket->deleteLater();
        return;
    }
    // lastSeen starts at the current time because the default of 0 would make dropIdle() close the
    // socket on its next run.
    m_clients.insert(socket, Client{{}, {}, QDateTime::currentMSecsSinceEpoch()});
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &text) { onMessage(socket, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        m_clients.remove(socket);
        socket->deleteLater();
    });
}

void RealtimeHub::send(QWebSocket *socket, const QJsonObject &frame)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

// Echoes the request's ref unchanged, which lets the client pair this answer with the frame it
// sent.
void RealtimeHub::reply(QWebSocket *socket, const QString &topic, const QJsonValue &ref,
                        const QString &status, const QJsonObject &response)
{
    send(socket, {{QStringLiteral("topic"), topic},
                  {QStringLiteral("event"), QStringLiteral("phx_reply")},
                  {QStringLiteral("payload"),
                   QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("response"), response}}},
                  {QStringLiteral("ref"), ref}});
}

void RealtimeHub::onMessage(QWebSocket *socket, const QString &text)
{
    auto client = m_clients.find(socket);
    if (client == m_clients.end())
        return;
    // Updated before parsing, so even text that is not a JSON object counts as a sign of life.
    client->lastSeen = QDateTime::currentMSecsSinceEpoch();
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return; // not a frame of this serializer: ignored, as the service does
    const QJsonObject frame = document.object();
    const QString topic = frame.value(QStringLiteral("topic")).toString();
    const QString event = frame.value(QStringLiteral("event")).toString();
    const QJsonValue ref = frame.value(QStringLiteral("ref"));
    const QJsonObject payload = frame.value(QStringLiteral("payload")).toObject();

    // Heartbeats use a topic that cannot be joined, so they must be answered before the membership
    // check further down.
    if (topic == QLatin1String("phoenix") && event == QLatin1String("heartbeat")) {
        reply(socket, topic, ref, QStringLiteral("ok"), {});
        return;
    }
    if (event == QLatin1String("phx_join")) {
        // The prefix is 9 characters long, so "realtime:" alone is refused and "realtime:a" is
        // accepted. The mid(9) calls on joined topics rely on this check.
        if (!topic.startsWith(QLatin1String("realtime:")) || topic.size() <= 9) {
            reply(socket, topic, ref, QStringLiteral("error"),
                  {{QStringLiteral("reason"),
                    QStringLiteral("InvalidTopic: topic must start with realtime:")}});
            return;
        }
        // A frame without a textual join_ref uses its own ref instead. The value is kept because
        // phx_close and phx_error later carry it to name this join.
        const QString joinRef = frame.value(QStringLiteral("join_ref")).toString(ref.toString());
        client->joins.insert(topic, joinRef);
        const QJsonObject broadcastConfig =
            payload.value(QStringLiteral("config")).toObject().value(QStringLiteral("broadcast")).toObject();
        // Both outcomes are written, so joining a topic again replaces the earlier choice instead
        // of adding to it.
        if (broadcastConfig.value(QStringLiteral("self")).toBool())
            client->selfBroadcast.insert(topic);
        else
            client->selfBroadcast.remove(topic);
        reply(socket, topic, ref, QStringLiteral("ok"), {{QStringLiteral("postgres_changes"), QJsonArray()}});
        return;
    }
    // Every event below this point may assume that the socket has joined the topic.
    if (!client->joins.contains(topic)) {
        reply(socket, topic, ref, QStringLiteral("error"),
              {{QStringLiteral("reason"), QStringLiteral("unmatched topic")}});
        return;
    }
    if (event == QLatin1String("phx_leave")) {
        // take() ends the membership and yields the join ref in one step. The reply then carries
        // the ref of the leave request, while the phx_close after it carries that of the join.
        const QString joinRef = client->joins.take(topic);
        client->selfBroadcast.remove(topic);
        reply(socket, topic, ref, QStringLiteral("ok"), {});
        send(socket, {{QStringLiteral("topic"), topic},
                      {QStringLiteral("event"), QStringLiteral("phx_close")},
                      {QStringLiteral("payload"), QJsonObject()},
                      {QStringLiteral("ref"), joinRef}});
        return;
    }
    if (event == QLatin1String("broadcast")) {
        // Passing nullptr excludes nobody, so the sender gets its own message back; otherwise the
        // sender itself is left out.
        broadcast(topic.mid(9), payload.value(QStringLiteral("event")).toString(),
                  payload.value(QStringLiteral("payload")).toObject(),
                  client->selfBroadcast.contains(topic) ? nullptr : socket);
        // The acknowledgement follows the fan-out and is sent only to a client that supplied a ref
        // to match it with.
        if (!ref.isNull() && !ref.isUndefined())
            reply(socket, topic, ref, QStringLiteral("ok"), {});
        return;
    }
    // Other events on a joined topic have no effect here but are still acknowledged.
    reply(socket, topic, ref, QStringLiteral("ok"), {});
}

void RealtimeHub::broadcast(const QString &channel, const QString &event, const QJsonObject &payload,
                            QWebSocket *except)
{
    const QString topic = QStringLiteral("realtime:") + channel;
    const QJsonObject frame{
        {QStringLiteral("topic"), topic},
        {QStringLiteral("event"), QStringLiteral("broadcast")},
        {QStringLiteral("payload"), QJsonObject{{QStringLiteral("type"), QStringLiteral("broadcast")},
                                                {QStringLiteral("event"), event},
                                                {QStringLiteral("payload"), payload}}},
        {QStringLiteral("ref"), QJsonValue()}};
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (it.key() != except && it->joins.contains(topic))
            send(it.key(), frame);
    }
}

int RealtimeHub::closeAll()
{
    // Works on a copy of the keys, since the disconnected handler removes entries from m_clients.
    // The result counts the sockets asked to close.
    const auto sockets = m_clients.keys();
    for (QWebSocket *socket : sockets)
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("server closing"));
    return static_cast<int>(sockets.size());
}

QJsonObject RealtimeHub::joinedChannels() const
{
    // Sums over sockets: two clients joined to "realtime:desk" and one to "realtime:bar" give
    // {"desk": 2, "bar": 1}.
    QHash<QString, int> counts;
    for (const Client &client : m_clients) {
        for (auto join = client.joins.cbegin(); join != client.joins.cend(); ++join)
            ++counts[join.key().mid(9)];
    }
    QJsonObject channels;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        channels.insert(it.key(), it.value());
    return channels;
}

int RealtimeHub::failChannels()
{
    int count = 0;
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        for (auto join = it->joins.cbegin(); join != it->joins.cend(); ++join, ++count)
            send(it.key(), {{QStringLiteral("topic"), join.key()},
                            {QStringLiteral("event"), QStringLiteral("phx_error")},
                            {QStringLiteral("payload"), QJsonObject()},
                            {QStringLiteral("ref"), join.value()}});
        // The sockets stay open but lose their memberships, so a broadcast frame gets "unmatched
        // topic" until the client joins again. selfBroadcast can keep its entries because each
        // join sets or clears its own.
        it->joins.clear();
    }
    return count;
}

void RealtimeHub::dropIdle()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto sockets = m_clients.keys();
    for (QWebSocket *socket : sockets) {
        if (now - m_clients.value(socket).lastSeen > idleLimitMs)
            socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("idle"));
    }
}

void RealtimeHub::registerRoutes(Router &router)
{
    // The handler captures this, so the hub must outlive any use of the registered route.
    router.add(QStringLiteral("POST"), QStringLiteral("/realtime/v1/api/broadcast"), Access::Public,
               [this](ApiRequest &request) {
                   if (request.bearer().isEmpty() && request.header("apikey").isEmpty())
                       return ApiReply::error(401, QStringLiteral("missing apikey"));
                   const QJsonValue messages = request.jsonObject().value(QStringLiteral("messages"));
                   if (!messages.isArray())
                       return ApiReply::error(422, QStringLiteral("messages must be a list"));
                   // The whole list is checked before anything is sent, so one bad message means
                   // that none goes out. An empty list passes and yields 202.
                   for (const QJsonValue &value : messages.toArray()) {
                       const QJsonObject message = value.toObject();
                       if (!message.value(QStringLiteral("topic")).isString() ||
                           !message.value(QStringLiteral("event")).isString())
                           return ApiReply::error(422,
                                                  QStringLiteral("each message needs a topic and an event"));
                   }
                   for (const QJsonValue &value : messages.toArray()) {
                       const QJsonObject message = value.toObject();
                       QString channel = message.value(QStringLiteral("topic")).toString();
                       // Callers may give the topic with or without the prefix: "realtime:desk"
                       // and "desk" reach the same channel, as broadcast() adds the prefix itself.
                       if (channel.startsWith(QLatin1String("realtime:")))
                           channel = channel.mid(9);
                       broadcast(channel, message.value(QStringLiteral("event")).toString(),
                                 message.value(QStringLiteral("payload")).toObject());
                   }
                   return ApiReply::empty(202);
               });
}
