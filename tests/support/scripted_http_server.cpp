/*
 * Turns the bytes of each connection into HTTP requests and writes a prepared answer to each of
 * them. Bytes gather in one buffer per socket until a request is whole; it is then recorded, and
 * its answer is picked from the routes, the script or the default. The sockets work through Qt's
 * event loop, so a test has to let that loop run, as runTask and QTRY_COMPARE do, before a request
 * can be answered.
 */
#include "scripted_http_server.h"

#include "core/app_config.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

ScriptedHttpServer::ScriptedHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            // The buffer goes with its socket, so a later socket at the same address cannot start
            // with leftover bytes. The handler runs inside a signal of the socket, hence
            // deleteLater.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

// The sockets are children of m_server, and m_buffers, declared after it, is destroyed before it.
ScriptedHttpServer::~ScriptedHttpServer()
{
    // Sockets report their disconnection while they are destroyed; they must
    // not reach members that are already gone.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>()) {
        socket->disconnect(this);
    }
}

bool ScriptedHttpServer::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl ScriptedHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()));
}

void ScriptedHttpServer::serveAsBackend() const
{
    AppConfig config = AppConfig::current();
    // The port is known only once start() has succeeded, so that call has to come first.
    config.apiUrl = baseUrl().resolved(QUrl(QStringLiteral("api/")));
    AppConfig::setCurrent(config);
}

int ScriptedHttpServer::countTo(const QByteArray &path) const
{
    return int(std::count_if(m_requests.begin(), m_requests.end(),
                             [&](const Request &r) { return r.path == path; }));
}

void ScriptedHttpServer::enqueue(Reply reply)
{
    m_script.append(std::move(reply));
}

void ScriptedHttpServer::route(const QByteArray &method, const QByteArray &path, Reply reply)
{
    m_routes.insert(method + ' ' + path, QList<Reply>{std::move(reply)});
}

void ScriptedHttpServer::routeSequence(const QByteArray &method, const QByteArray &path, QList<Reply> replies)
{
    // Removing the route keeps the rule that a stored list is never empty, on which nextReply
    // relies when it calls first().
    if (replies.isEmpty()) {
        m_routes.remove(method + ' ' + path);
        return;
    }
    m_routes.insert(method + ' ' + path, std::move(replies));
}

void ScriptedHttpServer::route(const QByteArray &method, const QByteArray &path, int status, QByteArray body)
{
    route(method, path, Reply{status, std::move(body), "application/json", false});
}

void ScriptedHttpServer::enqueue(int status, QByteArray body, QByteArray contentType)
{
    enqueue(Reply{status, std::move(body), std::move(contentType), false});
}

ScriptedHttpServer::Reply ScriptedHttpServer::nextReply(const Request &request)
{
    const auto route = m_routes.find(request.method + ' ' + request.path);
    if (route != m_routes.end()) {
        // A reference, so takeFirst shortens the stored list itself: replies A, B give A to the
        // first request and B to each one after it.
        QList<Reply> &replies = route.value();
        return replies.size() > 1 ? replies.takeFirst() : replies.first();
    }
    return m_script.isEmpty() ? m_default : m_script.takeFirst();
}

void ScriptedHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may bring part of a request or several at once, so the loop goes on until the rest
    // is incomplete.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QByteArray target = first.value(1);
        const qsizetype mark = target.indexOf('?');
        request.path = mark < 0 ? target : target.left(mark);
        request.query = mark < 0 ? QByteArray() : target.mid(mark + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) {
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // With headerEnd 100 and a length of 20, the request is whole at 124 bytes. Until then the
        // buffer stays as it is and is parsed again at the next read.
        if (buffer.size() < headerEnd + 4 + length) {
            return;
        }
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(request);

        const Reply reply = nextReply(request);
        if (reply.closeWithoutAnswer) {
            // abort emits disconnected at once, and its handler removes the entry that buffer
            // refers to, so buffer must not be used after this.
            socket->abort();
            return;
        }
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
        if (!reply.contentType.isEmpty()) {
            answer += "Content-Type: " + reply.contentType + "\r\n";
        }
        for (const auto &[name, value] : reply.headers) {
            answer += name + ": " + value + "\r\n";
        }
        if (reply.unknownLength) {
            socket->write(answer + "Connection: close\r\n\r\n" + reply.body);
            socket->disconnectFromHost();
            return;
        }
        answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
        const int parts = std::max(1, reply.parts);
        // Rounded up so that no byte is left over: 10 bytes in 4 parts give a step of 3 and pieces
        // of 3, 3, 3 and 1.
        const qsizetype step = (reply.body.size() + parts - 1) / parts;
        socket->write(answer + reply.body.left(step));
        QPointer<QTcpSocket> open(socket);
        for (int part = 1; part < parts; ++part) {
            QTimer::singleShot(50 * part, socket, [open, piece = reply.body.mid(part * step, step)] {
                if (open) {
                    open->write(piece);
                }
            });
        }
    }
}
