#include "realtime_client.h"

#include "core/app_config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrlQuery>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcRealtime, "quintova.realtime")

namespace {
const QString topicPrefix = QStringLiteral("realtime:");

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QJsonObject basicJoinPayload()
{
    QJsonObject broadcast;
    broadcast.insert(text("ack"), false);
    broadcast.insert(text("self"), false);
    QJsonObject presence;
    presence.insert(text("key"), QString());
    presence.insert(text("enabled"), false);
    QJsonObject config;
    config.insert(text("broadcast"), broadcast);
    config.insert(text("presence"), presence);
    config.insert(text("postgres_changes"), QJsonArray());
    config.insert(text("private"), false);
    QJsonObject payload;
    payload.insert(text("config"), config);
    return payload;
}

// The socket address without its query, which holds the key.
QString printable(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}
} // namespace

std::optional<RealtimeFrame> RealtimeFrame::parse(const QString &message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject frame = document.object();
    const QJsonValue topic = frame.value(QLatin1String("topic"));
    const QJsonValue event = frame.value(QLatin1String("event"));
    const QJsonValue payload = frame.value(QLatin1String("payload"));
    const QJsonValue ref = frame.value(QLatin1String("ref"));
    if (!topic.isString() || !event.isString() ||
        !(payload.isObject() || payload.isUndefined() || payload.isNull()) ||
        !(ref.isString() || ref.isNull() || ref.isUndefined()))
        return std::nullopt;
    return RealtimeFrame{topic.toString(), event.toString(), payload.toObject(), ref.toString()};
}

struct RealtimeClient::Channel
{
    enum class Phase
    {
        Waiting, // for the socket or for a rejoin delay
        Joining,
        Joined
    };
    QString name;
    QString joinRef;
    Phase phase = Phase::Waiting;
    int rejoinTries = 0;
    bool privateJoin = false; // joined with the access token
    // Join timeout while joining, rejoin delay while waiting. Deleted later:
    // its own timeout may lead to the removal of the channel.
    QTimer *timer = nullptr;

    ~Channel()
    {
        timer->stop();
        timer->deleteLater();
    }
};

RealtimeClient::RealtimeClient(QObject *parent) : QObject(parent)
{
    m_connectTimer.setSingleShot(true);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        qCInfo(lcRealtime) << "Tempo real: conexão não abriu a tempo";
        onLost();
    });
    connect(&m_reconnectTimer, &QTimer::timeout, this, &RealtimeClient::openSocket);
    connect(&m_heartbeatTimer, &QTimer::timeout, this, &RealtimeClient::onHeartbeat);
    m_tokenTimer.setSingleShot(true);
    connect(&m_tokenTimer, &QTimer::timeout, this, &RealtimeClient::accessTokenDue);
}

RealtimeClient::~RealtimeClient()
{
    if (m_socket) {
        // Disconnected before the abort, so that the socket's closing signals cannot reach onLost
        // while this object is being destroyed.
        m_socket->QObject::disconnect(this);
        m_socket->abort();
    }
}

// An https address with the path "/base/" becomes wss with the path "/base/realtime/v1/websocket";
// the trailing slashes are cut first, so none is doubled. Without a host the result is empty as
// well.
QUrl RealtimeClient::socketUrl(const QUrl &projectAddress, const QString &key)
{
    QString scheme = projectAddress.scheme().toLower();
    if (scheme == QLatin1String("http"))
        scheme = text("ws");
    else if (scheme == QLatin1String("https"))
        scheme = text("wss");
    else if (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))
        return {};
    if (projectAddress.host().isEmpty())
        return {};

    QUrl url = projectAddress;
    url.setScheme(scheme);
    url.setFragment(QString());
    QString path = url.path();
    if (!path.endsWith(QLatin1String("/websocket"))) {
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        path += QLatin1String("/realtime/v1/websocket");
    }
    url.setPath(path);

    QUrlQuery query(url);
    // An address that already carries these two items would otherwise send them twice. Its other
    // query items are kept.
    query.removeAllQueryItems(text("apikey"));
    query.removeAllQueryItems(text("vsn"));
    // Percent-encoded by hand: QUrlQuery would leave "+" and "&" of a key as they are.
    query.addQueryItem(text("apikey"), QString::fromLatin1(QUrl::toPercentEncoding(key)));
    query.addQueryItem(text("vsn"), text("1.0.0"));
    url.setQuery(query);
    return url;
}

void RealtimeClient::init()
{
    const AppConfig &config = AppConfig::current();
    init(config.realtimeUrl, config.realtimeKey);
}

void RealtimeClient::init(const QUrl &projectAddress, const QString &key, const RealtimeTimings &timings)
{
    m_url = socketUrl(projectAddress, key);
    m_timings = timings;
    if (m_url.isEmpty())
        qCWarning(lcRealtime) << "Tempo real: endereço inválido:" << printable(projectAddress);
    if (key.isEmpty())
        qCWarning(lcRealtime) << "Tempo real: chave pública não configurada";
    // Without channels the settings are just stored until the next subscribe. With channels,
    // closeSocket sets them back to waiting and the new socket joins them again. If the new
    // address is invalid, openSocket returns early and no retry is scheduled, so the channels wait
    // for another init.
    if (!m_channels.empty()) {
        closeSocket();
        m_reconnectTries = 0;
        openSocket();
    }
}

QStringList RealtimeClient::channels() const
{
    QStringList names;
    for (const auto &entry : m_channels)
        names.append(entry.first);
    return names;
}

bool RealtimeClient::isJoined(const QString &channel) const
{
    const auto found = m_channels.find(channel);
    return found != m_channels.end() && found->second->phase == Channel::Phase::Joined;
}

void RealtimeClient::subscribe(const QString &name)
{
    if (m_channels.count(name))
        return;
    auto owned = std::make_unique<Channel>();
    Channel &channel = *owned;
    channel.name = name;
    channel.timer = new QTimer(this);
    channel.timer->setSingleShot(true);
    // The timer holds the name, not the channel, and onChannelTimer looks it up again; a channel
    // removed in the meantime is simply not found.
    connect(channel.timer, &QTimer::timeout, this, [this, name] { onChannelTimer(name); });
    m_channels.emplace(name, std::move(owned));

    // While connecting there is nothing to do, as onOpened joins all stored channels. While a
    // reconnection is pending its delay is respected, so a new subscription does not cut the wait
    // short.
    if (m_state == State::Open)
        join(channel);
    else if (m_state == State::Closed && !m_reconnectTimer.isActive())
        openSocket();
}

void RealtimeClient::unsubscribe(const QString &name)
{
    const auto found = m_channels.find(name);
    if (found == m_channels.end())
        return;
    Channel &channel = *found->second;
    // A waiting channel has no join under way on this socket, so there is nothing to leave. Frames
    // still arriving after the removal are dropped in onText, which no longer finds the name.
    if (m_state == State::Open && channel.phase != Channel::Phase::Waiting)
        send(topicPrefix + name, text("phx_leave"), QJsonObject(), nextRef(), channel.joinRef);
    removeChannel(name);
}

void RealtimeClient::disconnect()
{
    // Cleared before closing, so that slots of stateChanged already see no channels.
    m_channels.clear();
    closeSocket();
}

void RealtimeClient::removeChannel(const QString &name)
{
    m_channels.erase(name);
    if (m_channels.empty())
        closeSocket();
}

QString RealtimeClient::nextRef()
{
    // The counter runs on across reconnections, so a ref from an old socket never equals a newer
    // one.
    return QString::number(++m_ref);
}

void RealtimeClient::send(const QString &topic, const QString &event, const QJsonObject &payload,
                          const QString &ref, const QString &joinRef)
{
    if (!m_socket)
        return;
    QJsonObject frame;
    frame.insert(text("topic"), topic);
    frame.insert(text("event"), event);
    frame.insert(text("payload"), payload);
    frame.insert(text("ref"), ref);
    // Heartbeats belong to no channel and pass an empty joinRef, which goes out as JSON null.
    frame.insert(text("join_ref"), joinRef.isEmpty() ? QJsonValue() : QJsonValue(joinRef));
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void RealtimeClient::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    // Directly connected slots run inside this call and may subscribe, unsubscribe or disconnect,
    // so callers must check the state again before relying on it.
    Q_EMIT stateChanged(state);
}

std::chrono::milliseconds RealtimeClient::retryDelay(int tries) const
{
    if (m_timings.retryDelays.isEmpty())
        return std::chrono::milliseconds(0);
    // With the default delays, tries 0, 1, 2 and 3 give 1000, 2000, 5000 and 10000 ms, and any
    // higher count stays at 10000. An empty list, handled above, means no wait.
    return m_timings.retryDelays.at(qBound(0, tries, int(m_timings.retryDelays.size()) - 1));
}

void RealtimeClient::openSocket()
{
    // Makes repeated calls harmless: there is at most one current socket, and none is opened
    // without a channel to serve.
    if (m_socket || m_channels.empty())
        return;
    if (m_url.isEmpty()) {
        qCWarning(lcRealtime) << "Tempo real: sem endereço; chame init() antes de assinar um canal";
        return;
    }
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    QWebSocket *socket = m_socket;
    connect(socket, &QWebSocket::connected, this, [this, socket] {
        // Each handler compares its own socket with the current one, so a late signal from a
        // replaced socket cannot disturb its successor.
        if (socket == m_socket)
            onOpened();
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket == m_socket)
            onLost();
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError) {
                if (socket != m_socket)
                    return;
                qCInfo(lcRealtime) << "Tempo real: erro na conexão:" << socket->errorString();
                // A disconnected signal may follow the error. By then closeSocket has detached
                // this socket, so one failure does not schedule two retries.
                onLost();
            });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &message) {
        if (socket == m_socket)
            onText(message);
    });
    setState(State::Connecting);
    m_connectTimer.start(m_timings.connectTimeout);
    socket->open(m_url);
}

// Drops the current socket without reconnecting; channels wait for the next opening.
void RealtimeClient::closeSocket()
{
    m_connectTimer.stop();
    m_reconnectTimer.stop();
    m_heartbeatTimer.stop();
    m_pendingHeartbeat.clear();
    // Joins do not survive the socket. Clearing the ref makes older replies unmatched, and
    // stopping the timers leaves the next join to onOpened.
    for (auto &entry : m_channels) {
        entry.second->phase = Channel::Phase::Waiting;
        entry.second->joinRef.clear();
        entry.second->timer->stop();
    }
    // m_socket is emptied before the close, so that code running from here on sees no socket and
    // can open a new one.
    if (QWebSocket *socket = std::exchange(m_socket, nullptr)) {
        socket->QObject::disconnect(this);
        // The close frame goes out before the socket is deleted.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // Fallback for a peer that never completes the close. The socket is the timer's context,
        // so nothing fires if it was deleted earlier.
        QTimer::singleShot(2000, socket, &QObject::deleteLater);
        socket->close();
    }
    // Comes last: a slot that subscribes at once finds timers, channels and socket already reset.
    setState(State::Closed);
}

void RealtimeClient::onOpened()
{
    qCInfo(lcRealtime) << "Tempo real: conectado a" << printable(m_url);
    m_connectTimer.stop();
    // Only failures in a row lengthen the delay; after a successful opening the next loss starts
    // again with the first one.
    m_reconnectTries = 0;
    m_pendingHeartbeat.clear();
    m_heartbeatTimer.start(m_timings.heartbeatInterval);
    setState(State::Open);
    // A slot of stateChanged may have changed the channels or closed the socket.
    if (m_state != State::Open)
        return;
    // Works on a copy of the names and looks each one up again, so the loop stays valid if the map
    // changes meanwhile.
    const QStringList names = channels();
    for (const QString &name : names) {
        const auto found = m_channels.find(name);
        if (found == m_channels.end())
            continue;
        found->second->rejoinTries = 0;
        join(*found->second);
    }
}

void RealtimeClient::onLost()
{
    closeSocket();
    // Checked after closeSocket, because a slot of stateChanged may have dropped the last channel.
    if (m_channels.empty())
        return;
    // The count is raised after use: the first loss waits for delay 0, the second for delay 1.
    const auto delay = retryDelay(m_reconnectTries++);
    qCInfo(lcRealtime) << "Tempo real: conexão perdida; nova tentativa em" << delay.count() << "ms";
    m_reconnectTimer.start(delay);
}

void RealtimeClient::onHeartbeat()
{
    // The previous heartbeat has had a full interval to be answered. With the default 25 s, a link
    // that dies before the first beat is given up at 50 s after opening.
    if (!m_pendingHeartbeat.isEmpty()) {
        qCInfo(lcRealtime) << "Tempo real: heartbeat sem resposta";
        onLost();
        return;
    }
    m_pendingHeartbeat = nextRef();
    send(text("phoenix"), text("heartbeat"), QJsonObject(), m_pendingHeartbeat, QString());
}

void RealtimeClient::setAccessToken(const QString &token, const std::optional<QDateTime> &expiresAt)
{
    m_accessToken = token;
    m_tokenTimer.stop();
    if (!token.isEmpty() && expiresAt && expiresAt->isValid()) {
        const qint64 left = QDateTime::currentDateTimeUtc().msecsTo(*expiresAt);
        const qint64 margin = std::min<qint64>(m_timings.tokenRenewalMargin.count(), left / 2);
        m_tokenTimer.start(std::chrono::milliseconds(std::max<qint64>(0, left - margin)));
    }
    if (m_state != State::Open)
        return;
    const bool privateNow = !token.isEmpty();
    const QStringList names = channels();
    for (const QString &name : names) {
        const auto found = m_channels.find(name);
        if (found == m_channels.end() || found->second->phase == Channel::Phase::Waiting)
            continue;
        Channel &channel = *found->second;
        if (channel.phase == Channel::Phase::Joined && channel.privateJoin && privateNow) {
            QJsonObject payload;
            payload.insert(text("access_token"), token);
            send(topicPrefix + name, text("access_token"), payload, nextRef(), channel.joinRef);
        } else if (channel.privateJoin != privateNow) {
            // A public channel cannot become private (nor the other way): leave and join again.
            send(topicPrefix + name, text("phx_leave"), QJsonObject(), nextRef(), channel.joinRef);
            join(channel);
        }
    }
}

QJsonObject RealtimeClient::joinPayload(bool privateJoin)
{
    QJsonObject payload = basicJoinPayload();
    if (!privateJoin) {
        if (!m_publicNoted) {
            m_publicNoted = true;
            qCInfo(lcRealtime)
                << "Tempo real: o servidor não enviou token de tempo real; usando o canal público";
        }
        return payload;
    }
    QJsonObject config = payload.value(text("config")).toObject();
    config.insert(text("private"), true);
    payload.insert(text("config"), config);
    payload.insert(text("access_token"), m_accessToken);
    return payload;
}

void RealtimeClient::join(Channel &channel)
{
    channel.joinRef = nextRef();
    channel.phase = Channel::Phase::Joining;
    channel.privateJoin = !m_accessToken.isEmpty();
    channel.timer->start(m_timings.joinTimeout);
    send(topicPrefix + channel.name, text("phx_join"), joinPayload(channel.privateJoin), channel.joinRef,
         channel.joinRef);
}

// The server side of the last join is gone (or abandoned): frames that still
// carry its ref are stale from here on.
void RealtimeClient::scheduleRejoin(Channel &channel)
{
    channel.phase = Channel::Phase::Waiting;
    channel.joinRef.clear();
    channel.timer->start(retryDelay(channel.rejoinTries++));
}

void RealtimeClient::onChannelTimer(const QString &name)
{
    const auto found = m_channels.find(name);
    if (found == m_channels.end())
        return;
    Channel &channel = *found->second;
    // One timer serves two purposes and the phase tells which: the end of a rejoin delay, or a
    // join left unanswered. With the socket not open, the rejoin is left to onOpened.
    if (channel.phase == Channel::Phase::Waiting) {
        if (m_state == State::Open)
            join(channel);
        return;
    }
    if (channel.phase != Channel::Phase::Joining)
        return;
    // Leave the late join, so that its answer cannot join the channel twice.
    send(topicPrefix + name, text("phx_leave"), QJsonObject(), nextRef(), channel.joinRef);
    // Has to follow the leave frame, which still needs the joinRef that is cleared here.
    scheduleRejoin(channel);
    qCInfo(lcRealtime) << "Tempo real: entrada no canal" << name << "sem resposta";
    Q_EMIT channelError(name, text("timeout"));
}

void RealtimeClient::onText(const QString &message)
{
    const std::optional<RealtimeFrame> frame = RealtimeFrame::parse(message);
    if (!frame)
        return;
    const QString &topic = frame->topic;
    const QString &event = frame->event;
    const QJsonObject &payload = frame->payload;
    const QString &ref = frame->ref;

    if (topic == QLatin1String("phoenix")) {
        if (event == QLatin1String("phx_reply") && !ref.isEmpty() && ref == m_pendingHeartbeat)
            m_pendingHeartbeat.clear();
        return;
    }
    if (!topic.startsWith(topicPrefix))
        return;
    const auto found = m_channels.find(topic.mid(topicPrefix.size()));
    if (found == m_channels.end())
        return;
    onChannelFrame(*found->second, event, payload, ref);
}

// Signals go out last: a slot may unsubscribe and so destroy the channel.
void RealtimeClient::onChannelFrame(Channel &channel, const QString &event, const QJsonObject &payload,
                                    const QString &ref)
{
    const QString name = channel.name;
    if (event == QLatin1String("broadcast")) {
        Q_EMIT broadcast(name, payload.value(QLatin1String("event")).toString(), payload);
        return;
    }
    if (event == QLatin1String("phx_reply")) {
        if (channel.phase != Channel::Phase::Joining || ref != channel.joinRef)
            return;
        channel.timer->stop();
        if (payload.value(QLatin1String("status")).toString() == QLatin1String("ok")) {
            channel.phase = Channel::Phase::Joined;
            channel.rejoinTries = 0;
            Q_EMIT joined(name);
            return;
        }
        const QString reason =
            payload.value(QLatin1String("response")).toObject().value(QLatin1String("reason")).toString();
        const bool privateJoin = channel.privateJoin;
        scheduleRejoin(channel);
        qCInfo(lcRealtime) << "Tempo real: entrada no canal" << name << "recusada:" << reason;
        Q_EMIT channelError(name, reason);
        // The token may have run out or been revoked: the rejoin should carry a new one.
        if (privateJoin)
            Q_EMIT accessTokenDue();
        return;
    }
    if (event == QLatin1String("phx_error")) {
        if (ref.isEmpty() || ref != channel.joinRef)
            return;
        channel.timer->stop();
        scheduleRejoin(channel);
        qCInfo(lcRealtime) << "Tempo real: falha no canal" << name;
        Q_EMIT channelError(name, text("phx_error"));
        return;
    }
    if (event == QLatin1String("phx_close")) {
        if (ref.isEmpty() || ref != channel.joinRef)
            return;
        qCInfo(lcRealtime) << "Tempo real: canal" << name << "fechado pelo servidor";
        removeChannel(name);
        Q_EMIT channelClosed(name);
        return;
    }
    if (event == QLatin1String("system") &&
        payload.value(QLatin1String("status")).toString() == QLatin1String("error")) {
        const QString reason = payload.value(QLatin1String("message")).toString();
        const bool privateJoin = channel.privateJoin;
        qCInfo(lcRealtime) << "Tempo real: erro no canal" << name << ":" << reason;
        Q_EMIT channelError(name, reason);
        if (privateJoin)
            Q_EMIT accessTokenDue();
    }
}
