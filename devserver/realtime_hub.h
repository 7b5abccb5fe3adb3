#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class QWebSocket;
class RealtimeTokens;
class Router;

// Who may use the realtime socket, and how much.
struct RealtimeSettings
{
    QString anonKey;             // the project's public key: connects, joins with a realtime token
    QString serviceKey;          // the server's key: also joins any channel and broadcasts
    bool publicChannels = false; // joins without a realtime token are admitted too
    int maxConnectionsPerAddress = 32;
    int maxChannelsPerSocket = 16;
    qint64 maxFrameBytes = 64 * 1024; // larger frames or messages close the socket with 1009
};

// The broadcast side of the hosted realtime service: Phoenix channels over WebSocket,
// serializer 1.0.0 (one JSON object per text frame).
class RealtimeHub : public QObject
{
    Q_OBJECT
public:
    RealtimeHub(const RealtimeTokens &tokens, RealtimeSettings settings, QObject *parent = nullptr);
    ~RealtimeHub() override;

    struct Refusal
    {
        int status;
        QString message;
    };
    // Whether an upgrade request for the socket may go on, judged before the handshake.
    std::optional<Refusal> admit(const QUrl &target, const QString &peer) const;
    // Takes a socket that the HTTP server upgraded; refuses paths other than the realtime one.
    void accept(std::unique_ptr<QWebSocket> socket);
    // Sends "broadcast" to every socket joined to "realtime:" + channel.
    void broadcast(const QString &channel, const QString &event, const QJsonObject &payload,
                   QWebSocket *except = nullptr);
    // Closes every socket from the server side (clients are expected to reconnect).
    int closeAll();
    // Sends phx_error on every joined channel (clients are expected to rejoin).
    int failChannels();
    int connectionCount() const { return static_cast<int>(m_clients.size()); }
    // How many sockets are joined to each channel (names without the "realtime:" prefix).
    QJsonObject joinedChannels() const;

    // POST /realtime/v1/api/broadcast
    void registerRoutes(Router &router);

private:
    struct Client
    {
        QString peer;
        bool service = false;                // connected with the service key
        QHash<QString, QString> joins;       // topic -> join ref
        QHash<QString, QDateTime> tokenEnds; // topic -> end of the realtime token it was joined with
        QSet<QString> selfBroadcast; // topics whose config asks to receive the client's own broadcasts
        qint64 lastSeen = 0;
    };
    void onMessage(QWebSocket *socket, const QString &text);
    void join(QWebSocket *socket, Client &client, const QString &topic, const QJsonValue &ref,
              const QJsonObject &frame);
    void send(QWebSocket *socket, const QJsonObject &frame);
    void reply(QWebSocket *socket, const QString &topic, const QJsonValue &ref, const QString &status,
               const QJsonObject &response);
    void refuse(QWebSocket *socket, const QString &topic, const QJsonValue &ref, const QString &reason);
    // The service's answer to a channel whose token ended or was replaced by a bad one: a system error,
    // then phx_close.
    void closeChannel(QWebSocket *socket, Client &client, const QString &topic, const QString &message);
    // Empty when the token admits the topic; else the reason.
    QString tokenProblem(const QString &token, const QString &topic, QDateTime *end) const;
    int connectionsFrom(const QString &peer) const;
    void sweep();

    const RealtimeTokens &m_tokens;
    RealtimeSettings m_settings;
    QHash<QWebSocket *, Client> m_clients;
    QTimer m_sweepTimer;
};
