#pragma once

#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>

// The listening socket of the HTTP server. It reads each request's head as it arrives, before the HTTP
// server buffers anything, and answers at once, closing the connection, when:
// - the head grows past maxHeadBytes (431),
// - a body is sent in chunks (411: a length is required) or its Content-Length passes maxBodyBytes (413),
// - a WebSocket upgrade is refused by the upgrade check (its status, e.g. 401 or 429).
// After an admitted upgrade the connection carries WebSocket frames and is left alone.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Refusal
    {
        int status;
        QString message;
    };
    using UpgradeCheck = std::function<std::optional<Refusal>(const QUrl &target, const QString &peer)>;

    GuardedTcpServer(qint64 maxBodyBytes, UpgradeCheck upgradeCheck, QObject *parent = nullptr);

    static constexpr qsizetype maxHeadBytes = 64 * 1024;

protected:
    void incomingConnection(qintptr handle) override;

private:
    qint64 m_maxBodyBytes;
    UpgradeCheck m_upgradeCheck;
};
