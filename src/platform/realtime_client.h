#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

class QWebSocket;

// One frame from the server: a JSON object whose topic, event and ref are
// texts (ref may be null) and whose payload is an object.
struct RealtimeFrame
{
    QString topic;
    QString event;
    QJsonObject payload;
    QString ref;

    // None for anything else, which the client drops.
    static std::optional<RealtimeFrame> parse(const QString &text);
};

// How long the client waits for each step; tests inject short ones.
struct RealtimeTimings
{
    std::chrono::milliseconds heartbeatInterval{25'000};
    std::chrono::milliseconds joinTimeout{10'000};
    // An opening that has not finished by then counts as a lost connection.
    std::chrono::milliseconds connectTimeout{10'000};
    // Waits before the first, second, … reconnection (and rejoin); the last one repeats.
    QList<std::chrono::milliseconds> retryDelays{
        std::chrono::milliseconds(1'000), std::chrono::milliseconds(2'000), std::chrono::milliseconds(5'000),
        std::chrono::milliseconds(10'000)};
    // The access token is due for renewal this long before it runs out (half
    // its remaining life when that is shorter).
    std::chrono::milliseconds tokenRenewalMargin{60'000};
};

// The hosted backend service's realtime broadcast channels: Phoenix channels
// over one WebSocket, serializer 1.0.0. The socket is open while at least one
// channel is subscribed; it is reopened after a loss and every channel joined
// again, so a subscribed channel keeps receiving until it is unsubscribed.
class RealtimeClient : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Closed,
        Connecting,
        Open
    };
    Q_ENUM(State)

    explicit RealtimeClient(QObject *parent = nullptr);
    ~RealtimeClient() override;

    // The socket address for the project address: an address whose path ends
    // in "/websocket" is the socket itself, any other gets
    // "/realtime/v1/websocket" appended; http and https become ws and wss; the
    // key and the serializer version go in the query. Empty for an address
    // that is neither http(s) nor ws(s).
    static QUrl socketUrl(const QUrl &projectAddress, const QString &key);

    // The project address and public key of the deployment settings.
    void init();
    // A client already connected reconnects with the new settings.
    void init(const QUrl &projectAddress, const QString &key, const RealtimeTimings &timings = {});

    // Joins "realtime:" + channel, opening the socket when needed. Subscribing
    // a channel twice keeps one subscription, so each broadcast arrives once.
    void subscribe(const QString &channel);
    // Leaves the channel; nothing more is delivered for it. The socket closes
    // with the last channel.
    void unsubscribe(const QString &channel);
    // Drops every channel and closes the socket.
    void disconnect();
    using QObject::disconnect;

    // The user's realtime token: channels are then joined as private ones
    // with it, and joined channels get the new token (a channel joined
    // without one is joined again). Empty: the public channels, which the
    // client notes once in the log. accessTokenDue() asks for the next token
    // before this one runs out.
    void setAccessToken(const QString &token, const std::optional<QDateTime> &expiresAt = std::nullopt);
    QString accessToken() const { return m_accessToken; }

    State state() const { return m_state; }
    QStringList channels() const;
    bool isJoined(const QString &channel) const;

Q_SIGNALS:
    void stateChanged(RealtimeClient::State state);
    void joined(const QString &channel);
    // A refused or timed-out join, a channel failure, or a "system" error;
    // the client rejoins on its own unless the server closes the channel.
    void channelError(const QString &channel, const QString &reason);
    // The server closed the channel; it is no longer subscribed.
    void channelClosed(const QString &channel);
    // One per broadcast received on a subscribed channel: its event name and
    // the whole message ("type", "event", "payload", and maybe "meta").
    void broadcast(const QString &channel, const QString &event, const QJsonObject &message);
    // The access token runs out soon, or the server refused it: whoever holds
    // the session should call setAccessToken() with a new one.
    void accessTokenDue();

private:
    struct Channel;

    QString nextRef();
    void send(const QString &topic, const QString &event, const QJsonObject &payload, const QString &ref,
              const QString &joinRef);
    void setState(State state);
    std::chrono::milliseconds retryDelay(int tries) const;

    void openSocket();
    void closeSocket();
    void onOpened();
    void onLost();
    void onText(const QString &text);
    void onHeartbeat();

    void join(Channel &channel);
    QJsonObject joinPayload(bool privateJoin);
    void scheduleRejoin(Channel &channel);
    void onChannelTimer(const QString &name);
    void onChannelFrame(Channel &channel, const QString &event, const QJsonObject &payload,
                        const QString &ref);
    void removeChannel(const QString &name);

    QUrl m_url;
    RealtimeTimings m_timings;
    State m_state = State::Closed;
    QWebSocket *m_socket = nullptr;
    QTimer m_connectTimer;
    QTimer m_reconnectTimer;
    QTimer m_heartbeatTimer;
    QTimer m_tokenTimer;
    QString m_accessToken;
    bool m_publicNoted = false;
    QString m_pendingHeartbeat;
    int m_reconnectTries = 0;
    quint64 m_ref = 0;
    std::map<QString, std::unique_ptr<Channel>> m_channels;
};
