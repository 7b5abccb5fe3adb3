/*
 * Speaks the Phoenix channel protocol in JSON text frames over WebSockets and passes broadcasts on
 * to the sockets that joined a channel. accept admits a socket and enters it in m_clients, the
 * state the other methods share, and onMessage then handles its frames. Messages from service-key
 * sockets and from the HTTP route both end in broadcast. A timer runs sweep, which closes idle
 * sockets and channels whose token has ended. Frames and the per-client tables use full topics
 * with the "realtime:" prefix, while tokens and broadcast use the bare channel name.
 */
#include "realtime_hub.h"

#include "realtime_token.h"
#include "router.h"
#include "security.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebSocket>

namespace {
// Text frames of any kind restart this period, so a client with nothing to say stays connected by
// sending heartbeats.
constexpr qint64 idleLimitMs = 60'000;

bool realtimePath(const QString &path)
{
    return path == QLatin1String("/realtime/v1/websocket") || path == QLatin1String("/socket/websocket");
}
} // namespace

RealtimeHub::RealtimeHub(const RealtimeTokens &tokens, RealtimeSettings settings, QObject *parent)
    : QObject(parent), m_tokens(tokens), m_settings(std::move(settings))
{
    // With one sweep a second, an expired token or idle socket is noticed about a second late at
    // most while the event loop is free.
    m_sweepTimer.setInterval(1000);
    connect(&m_sweepTimer, &QTimer::timeout, this, &RealtimeHub::sweep);
    m_sweepTimer.start();
}

RealtimeHub::~RealtimeHub()
{
    // keys() returns a separate list, so the loop does not depend on m_clients.
    const auto sockets = m_clients.keys();
    for (QWebSocket *socket : sockets) {
        // The handlers must go first: abort can emit disconnected, and that handler would change
        // m_clients and schedule another deletion of the socket deleted below.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

// Counts admitted sockets only, since accept fills m_clients after the check.
int RealtimeHub::connectionsFrom(const QString &peer) const
{
    int count = 0;
    for (const Client &client : m_clients)
        count += client.peer == peer ? 1 : 0;
    return count;
}

// Returns the reason for refusal, or nullopt to let the connection in. It changes no state, so
// asking does not use up a place. The status is of use to a caller that can still answer over
// HTTP; accept uses the message alone.
std::optional<RealtimeHub::Refusal> RealtimeHub::admit(const QUrl &target, const QString &peer) const
{
    if (!realtimePath(target.path()))
        return Refusal{404, QStringLiteral("Not found")};
    const QString key = QUrlQuery(target).queryItemValue(QStringLiteral("apikey"), QUrl::FullyDecoded);
    if (!security::sameSecret(key, m_settings.anonKey) && !security::sameSecret(key, m_settings.serviceKey))
        return Refusal{401, QStringLiteral("Unauthorized: invalid apikey")};
    // The newcomer is not counted yet, hence >=: with a limit of 5, the fifth socket finds 4 and
    // enters, the sixth finds 5 and is refused.
    if (connectionsFrom(peer) >= m_settings.maxConnectionsPerAddress)
        return Refusal{429, QStringLiteral("Too many connections from this address")};
    return std::nullopt;
}

// Takes over the socket. From here it is freed by the refusal below, by the disconnected handler
// or by the destructor.
void RealtimeHub::accept(std::unique_ptr<QWebSocket> owned)
{
    QWebSocket *socket = owned.release();
    // Both limits are needed: a message may be split over several frames, each of them under the
    // frame limit.
    socket->setMaxAllowedIncomingFrameSize(static_cast<quint64>(m_settings.maxFrameBytes));
    socket->setMaxAllowedIncomingMessageSize(static_cast<quint64>(m_settings.maxFrameBytes));
    const QString peer = socket->peerAddress().toString();
    // A refused socket is never entered in m_clients, so it takes up no place in the count for its
    // address.
    if (const auto refusal = admit(socket->requestUrl(), peer)) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, refusal->message);
        socket->deleteLater();
        return;
    }
    const QString key =
        QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("apikey"), QUrl::FullyDecoded);
    Client client;
    client.peer = peer;
    // Settled once for the life of the connection. It lets the socket broadcast, and join public
    // channels even when the settings do not allow them.
    client.service = security::sameSecret(key, m_settings.serviceKey);
    client.lastSeen = QDateTime::currentMSecsSinceEpoch();
    m_clients.insert(socket, client);
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &text) { onMessage(socket, text); });
    // Removing the entry frees the address's place and ends its joins. deleteLater is used because
    // the socket is still emitting the signal at this point.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        m_clients.remove(socket);
        socket->deleteLater();
    });
}

void RealtimeHub::send(QWebSocket *socket, const QJsonObject &frame)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

// ref is sent back as it came, so the client can match the answer to its request.
void RealtimeHub::reply(QWebSocket *socket, const QString &topic, const QJsonValue &ref,
                        const QString &status, const QJsonObject &response)
{
    send(socket, {{QStringLiteral("topic"), topic},
                  {QStringLiteral("event"), QStringLiteral("phx_reply")},
                  {QStringLiteral("payload"),
                   QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("response"), response}}},
                  {QStringLiteral("ref"), ref}});
}

void RealtimeHub::refuse(QWebSocket *socket, const QString &topic, const QJsonValue &ref,
                         const QString &reason)
{
    reply(socket, topic, ref, QStringLiteral("error"), {{QStringLiteral("reason"), reason}});
}

// An empty result means the token is good for the topic, and only then is *end written. The topic
// must already carry its prefix.
QString RealtimeHub::tokenProblem(const QString &token, const QString &topic, QDateTime *end) const
{
    const auto claims = m_tokens.verify(token);
    if (!claims)
        return QStringLiteral("Unauthorized: the access token is invalid or expired");
    // mid(9) cuts off the nine characters of "realtime:", so "realtime:kitchen" is looked up as
    // "kitchen".
    if (!claims->channels.contains(topic.mid(9)))
        return QStringLiteral("Unauthorized: the access token does not grant %1").arg(topic);
    *end = claims->expiresAt;
    return {};
}

// Ends one channel and leaves the socket open: the system frame gives the reason, then phx_close
// ends the join.
void RealtimeHub::closeChannel(QWebSocket *socket, Client &client, const QString &topic,
                               const QString &message)
{
    send(socket,
         {{QStringLiteral("topic"), topic},
          {QStringLiteral("event"), QStringLiteral("system")},
          {QStringLiteral("payload"), QJsonObject{{QStringLiteral("extension"), QStringLiteral("system")},
                                                  {QStringLiteral("status"), QStringLiteral("error")},
                                                  {QStringLiteral("message"), message},
                                                  {QStringLiteral("channel"), topic.mid(9)}}},
          {QStringLiteral("ref"), QJsonValue()}});
    // The ref is the one saved at the join, so this frame has to be built before the entry is
    // removed.
    send(socket, {{QStringLiteral("topic"), topic},
                  {QStringLiteral("event"), QStringLiteral("phx_close")},
                  {QStringLiteral("payload"), QJsonObject()},
                  {QStringLiteral("ref"), client.joins.value(topic)}});
    // The three tables go together. A leftover in tokenEnds would make sweep close the topic again
    // on every run.
    client.joins.remove(topic);
    client.tokenEnds.remove(topic);
    client.selfBroadcast.remove(topic);
}

// Nothing is recorded until all checks have passed, so a refused attempt to rejoin leaves the
// earlier join as it was.
void RealtimeHub::join(QWebSocket *socket, Client &client, const QString &topic, const QJsonValue &ref,
                       const QJsonObject &frame)
{
    // The prefix alone has 9 characters and is refused; "realtime:a" has 10 and passes.
    if (!topic.startsWith(QLatin1String("realtime:")) || topic.size() <= 9) {
        refuse(socket, topic, ref, QStringLiteral("InvalidTopic: topic must start with realtime:"));
        return;
    }
    // Joining a topic the socket already holds adds no channel, so it is allowed even at the
    // limit.
    if (!client.joins.contains(topic) && client.joins.size() >= m_settings.maxChannelsPerSocket) {
        refuse(socket, topic, ref,
               QStringLiteral("TooManyChannels: at most %1 channels per connection")
                   .arg(m_settings.maxChannelsPerSocket));
        return;
    }
    const QJsonObject payload = frame.value(QStringLiteral("payload")).toObject();
    const QJsonObject config = payload.value(QStringLiteral("config")).toObject();
    QDateTime tokenEnd;
    // A private join needs a token that grants the channel, even on a service-key socket. A public
    // one needs the publicChannels setting or the service key.
    if (config.value(QStringLiteral("private")).toBool()) {
        const QString problem =
            tokenProblem(payload.value(QStringLiteral("access_token")).toString(), topic, &tokenEnd);
        if (!problem.isEmpty()) {
            refuse(socket, topic, ref, problem);
            return;
        }
    } else if (!m_settings.publicChannels && !client.service) {
        refuse(socket, topic, ref,
               QStringLiteral("Unauthorized: join this channel as private, with an access token"));
        return;
    }
    // Uses join_ref if it is a string and otherwise the text of ref: with no join_ref and ref "3",
    // "3" is saved. The close and error frames send it back later.
    client.joins.insert(topic, frame.value(QStringLiteral("join_ref")).toString(ref.toString()));
    // The else branches matter when a topic is joined again: an expiry kept from an earlier
    // private join would make sweep close the new public one.
    if (tokenEnd.isValid())
        client.tokenEnds.insert(topic, tokenEnd);
    else
        client.tokenEnds.remove(topic);
    if (config.value(QStringLiteral("broadcast")).toObject().value(QStringLiteral("self")).toBool())
        client.selfBroadcast.insert(topic);
    else
        client.selfBroadcast.remove(topic);
    reply(socket, topic, ref, QStringLiteral("ok"), {{QStringLiteral("postgres_changes"), QJsonArray()}});
}

void RealtimeHub::onMessage(QWebSocket *socket, const QString &text)
{
    auto client = m_clients.find(socket);
    if (client == m_clients.end())
        return;
    // Set before parsing, so text that is then ignored still counts as a sign of life.
    client->lastSeen = QDateTime::currentMSecsSinceEpoch();
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return; // not a frame of this serializer: ignored, as the service does
    const QJsonObject frame = document.object();
    const QString topic = frame.value(QStringLiteral("topic")).toString();
    const QString event = frame.value(QStringLiteral("event")).toString();
    const QJsonValue ref = frame.value(QStringLiteral("ref"));
    const QJsonObject payload = frame.value(QStringLiteral("payload")).toObject();

    // Heartbeats use the topic "phoenix", which cannot be joined, so they must be answered before
    // the test for a joined topic.
    if (topic == QLatin1String("phoenix") && event == QLatin1String("heartbeat")) {
        reply(socket, topic, ref, QStringLiteral("ok"), {});
        return;
    }
    if (event == QLatin1String("phx_join")) {
        join(socket, *client, topic, ref, frame);
        return;
    }
    // Past this point the topic is a joined one and so begins with "realtime:", which the mid(9)
    // calls below rely on.
    if (!client->joins.contains(topic)) {
        reply(socket, topic, ref, QStringLiteral("error"),
              {{QStringLiteral("reason"), QStringLiteral("unmatched topic")}});
        return;
    }
    if (event == QLatin1String("phx_leave")) {
        // take removes the join and hands back its ref, which the phx_close frame after the reply
        // still needs.
        const QString joinRef = client->joins.take(topic);
        client->tokenEnds.remove(topic);
        client->selfBroadcast.remove(topic);
        reply(socket, topic, ref, QStringLiteral("ok"), {});
        send(socket, {{QStringLiteral("topic"), topic},
                      {QStringLiteral("event"), QStringLiteral("phx_close")},
                      {QStringLiteral("payload"), QJsonObject()},
                      {QStringLiteral("ref"), joinRef}});
        return;
    }
    if (event == QLatin1String("access_token")) {
        // A joined private channel takes a renewed token; one that does not grant the channel ends it.
        if (client->tokenEnds.contains(topic)) {
            QDateTime end;
            const QString problem =
                tokenProblem(payload.value(QStringLiteral("access_token")).toString(), topic, &end);
            if (!problem.isEmpty()) {
                closeChannel(socket, *client, topic, problem);
                return;
            }
            client->tokenEnds.insert(topic, end);
        }
        // A frame without a ref expects no answer. A token sent for a public channel also ends up
        // here: it is not checked, only acknowledged.
        if (!ref.isNull() && !ref.isUndefined())
            reply(socket, topic, ref, QStringLiteral("ok"), {});
        return;
    }
    if (event == QLatin1String("broadcast")) {
        // Having joined the channel is not enough to send on it.
        if (!client->service) {
            if (!ref.isNull() && !ref.isUndefined())
                refuse(socket, topic, ref,
                       QStringLiteral("Unauthorized: broadcasting needs the service key"));
            return;
        }
        // A null exception means that no socket is skipped, so a sender that joined with self set
        // receives its own message too.
        broadcast(topic.mid(9), payload.value(QStringLiteral("event")).toString(),
                  payload.value(QStringLiteral("payload")).toObject(),
                  client->selfBroadcast.contains(topic) ? nullptr : socket);
        if (!ref.isNull() && !ref.isUndefined())
            reply(socket, topic, ref, QStringLiteral("ok"), {});
        return;
    }
    // Other events on a joined topic are acknowledged and have no further effect.
    reply(socket, topic, ref, QStringLiteral("ok"), {});
}

// Expects the bare channel name and adds the prefix itself; a full topic passed here would get it
// twice and match no join.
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

// Starts the closing and returns how many sockets were asked to close. The entries leave m_clients
// in the disconnected handler, which is why the loop runs over a copy of the keys.
int RealtimeHub::closeAll()
{
    const auto sockets = m_clients.keys();
    for (QWebSocket *socket : sockets)
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("server closing"));
    return static_cast<int>(sockets.size());
}

// Counts sockets per bare channel name: two sockets on "realtime:a" and one on "realtime:b" give
// {"a": 2, "b": 1}.
QJsonObject RealtimeHub::joinedChannels() const
{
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

// Sends phx_error for every join and forgets it, while the sockets stay open, so clients have to
// join again to receive anything. The result counts joins and not sockets: two sockets with three
// channels each give 6.
int RealtimeHub::failChannels()
{
    int count = 0;
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        for (auto join = it->joins.cbegin(); join != it->joins.cend(); ++join, ++count)
            send(it.key(), {{QStringLiteral("topic"), join.key()},
                            {QStringLiteral("event"), QStringLiteral("phx_error")},
                            {QStringLiteral("payload"), QJsonObject()},
                            {QStringLiteral("ref"), join.value()}});
        it->joins.clear();
        it->tokenEnds.clear();
    }
    return count;
}

void RealtimeHub::sweep()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QDateTime moment = QDateTime::currentDateTimeUtc();
    // A copy of the keys, because closing a socket can lead to its removal from m_clients.
    const auto sockets = m_clients.keys();
    for (QWebSocket *socket : sockets) {
        Client &client = m_clients[socket];
        if (now - client.lastSeen > idleLimitMs) {
            socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("idle"));
            // The close may already have removed the entry behind client, so it must not be used
            // after this.
            continue;
        }
        // closeChannel removes from client.tokenEnds, so the loop walks a copy.
        const auto ends = client.tokenEnds;
        for (auto it = ends.cbegin(); it != ends.cend(); ++it) {
            if (it.value() <= moment)
                closeChannel(socket, client, it.key(), QStringLiteral("Token has expired"));
        }
    }
}

// The route is open to the router because the handler checks the key itself. It captures this, so
// the hub must live as long as requests can arrive.
void RealtimeHub::registerRoutes(Router &router)
{
    router.add(
        QStringLiteral("POST"), QStringLiteral("/realtime/v1/api/broadcast"), Access::Public,
        [this](ApiRequest &request) {
            // Only the server's own key may broadcast.
            const QString key =
                request.bearer().isEmpty() ? QString::fromUtf8(request.header("apikey")) : request.bearer();
            // The apikey header counts only when there is no bearer token; a wrong bearer is not
            // made good by a right apikey.
            if (!security::sameSecret(key, m_settings.serviceKey))
                return ApiReply::error(401,
                                       QStringLiteral("Unauthorized: broadcasting needs the service key"));
            const QJsonValue messages = request.jsonObject().value(QStringLiteral("messages"));
            if (!messages.isArray())
                return ApiReply::error(422, QStringLiteral("messages must be a list"));
            // The whole list is checked before the first message goes out, so a 422 means that
            // nothing was sent.
            for (const QJsonValue &value : messages.toArray()) {
                const QJsonObject message = value.toObject();
                if (!message.value(QStringLiteral("topic")).isString() ||
                    !message.value(QStringLiteral("event")).isString())
                    return ApiReply::error(422, QStringLiteral("each message needs a topic and an event"));
            }
            for (const QJsonValue &value : messages.toArray()) {
                const QJsonObject message = value.toObject();
                // Both "realtime:orders" and "orders" reach the same channel, since broadcast puts
                // the prefix back.
                QString channel = message.value(QStringLiteral("topic")).toString();
                if (channel.startsWith(QLatin1String("realtime:")))
                    channel = channel.mid(9);
                broadcast(channel, message.value(QStringLiteral("event")).toString(),
                          message.value(QStringLiteral("payload")).toObject());
            }
            // The answer is the same when the list is empty or nobody has joined the channel.
            return ApiReply::empty(202);
        });
}
