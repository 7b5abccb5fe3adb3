#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>

class QWebSocket;
class Router;

// The broadcast side of the hosted realtime service: Phoenix channels over WebSocket,
// serializer 1.0.0 (one JSON object per text frame).
class RealtimeHub : public QObject
{
    Q_OBJECT
public:
    explicit RealtimeHub(QObject *parent = nullptr);
    ~RealtimeHub() override;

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
        QHash<QString, QString> joins; // topic -> join ref
        QSet<QString> selfBroadcast;   // topics whose config asks to receive the client's own broadcasts
        qint64 lastSeen = 0;
    };
    void onMessage(QWebSocket *socket, const QString &text);
    void send(QWebSocket *socket, const QJsonObject &frame);
    void reply(QWebSocket *socket, const QString &topic, const QJsonValue &ref, const QString &status,
               const QJsonObject &response);
    void dropIdle();

    QHash<QWebSocket *, Client> m_clients;
    QTimer m_idleTimer;
};
