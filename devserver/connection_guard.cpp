#include "connection_guard.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
constexpr qint64 maxDrainBytes = 64 * 1024 * 1024;

QByteArray phrase(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Refused";
    }
}

// Follows the requests of one connection: collects each head, then counts off its body.
class RequestWatch : public QObject
{
public:
    RequestWatch(QTcpSocket *socket, qint64 maxBodyBytes, const GuardedTcpServer::UpgradeCheck &upgradeCheck)
        : QObject(socket), m_socket(socket), m_maxBodyBytes(maxBodyBytes), m_upgradeCheck(upgradeCheck)
    {
        // Connected before the HTTP server connects its own reader, so this one sees the bytes first.
        connect(socket, &QTcpSocket::readyRead, this, &RequestWatch::inspect);
    }

private:
    void inspect()
    {
        QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
        while (!fresh.isEmpty()) {
            if (m_bodyLeft > 0) {
                const qint64 taken = std::min<qint64>(m_bodyLeft, fresh.size());
                m_bodyLeft -= taken;
                fresh.remove(0, static_cast<qsizetype>(taken));
                continue;
            }
            const qsizetype before = m_head.size();
            m_head.append(fresh);
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_head.size() > GuardedTcpServer::maxHeadBytes)
                    refuse(431, QStringLiteral("Cabeçalhos grandes demais."));
                return;
            }
            const qsizetype headSize = end + 4;
            fresh = fresh.mid(headSize - before); // what follows the head: its body, or the next request
            const QByteArray head = m_head.left(headSize);
            m_head.clear();
            if (!judge(head))
                return;
        }
    }

    // False when the connection was answered and closed, or handed over to the WebSocket side.
    bool judge(const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        qint64 length = 0;
        bool upgrade = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "transfer-encoding") {
                refuse(411, QStringLiteral("Envie o corpo com Content-Length."));
                return false;
            }
            if (name == "content-length") {
                bool ok = false;
                length = value.toLongLong(&ok);
                if (!ok || length < 0) {
                    refuse(400, QStringLiteral("Content-Length inválido."));
                    return false;
                }
            }
            if (name == "upgrade" && value.toLower() == "websocket")
                upgrade = true;
        }
        if (length > m_maxBodyBytes) {
            refuse(413, QStringLiteral("Corpo da requisição grande demais."));
            return false;
        }
        if (upgrade) {
            const QUrl target(QString::fromLatin1(requestLine.value(1)));
            if (const auto refusal = m_upgradeCheck(target, m_socket->peerAddress().toString())) {
                refuse(refusal->status, refusal->message);
                return false;
            }
            // From here on the connection carries WebSocket frames.
            disconnect(m_socket, nullptr, this, nullptr);
            deleteLater();
            return false;
        }
        m_bodyLeft = length;
        return true;
    }

    void refuse(int status, const QString &message)
    {
        disconnect(m_socket, nullptr, this, nullptr);
        // The HTTP server must not read on: what arrives is dropped. A client still sending its body would
        // meet a reset instead of the answer if the connection closed at once, so it closes once the client
        // stops sending, or after a short while or a bounded amount.
        m_socket->readAll();
        auto drained = std::make_shared<qint64>(0);
        connect(m_socket, &QTcpSocket::readyRead, this, [this, drained] {
            *drained += m_socket->readAll().size();
            if (*drained > maxDrainBytes)
                m_socket->abort();
        });
        QTimer::singleShot(2000, this, [this] { m_socket->disconnectFromHost(); });
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("message"), message}}).toJson(QJsonDocument::Compact);
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + phrase(status) + "\r\n";
        answer += "Content-Type: application/json\r\nConnection: close\r\n";
        answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        m_socket->write(answer);
        std::printf("refused a request with %d: %s\n", status, qPrintable(message));
        std::fflush(stdout);
    }

    QTcpSocket *m_socket;
    qint64 m_maxBodyBytes;
    const GuardedTcpServer::UpgradeCheck &m_upgradeCheck;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
};
} // namespace

GuardedTcpServer::GuardedTcpServer(qint64 maxBodyBytes, UpgradeCheck upgradeCheck, QObject *parent)
    : QTcpServer(parent), m_maxBodyBytes(maxBodyBytes), m_upgradeCheck(std::move(upgradeCheck))
{
}

void GuardedTcpServer::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    new RequestWatch(socket, m_maxBodyBytes, m_upgradeCheck);
    addPendingConnection(socket);
}
