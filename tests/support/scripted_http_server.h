#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

// A real HTTP/1.1 server on 127.0.0.1 for tests: it answers each request by
// its method and path (a route), else with the next scripted reply, else with
// a default, and records what arrived. Routes are the normal way: they do not
// depend on the order in which concurrent requests arrive.
class ScriptedHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;                      // without the query
        QByteArray query;                     // raw, without "?"
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool closeWithoutAnswer = false;
        // No Content-Length: the body ends when the connection closes.
        bool unknownLength = false;
        QList<QPair<QByteArray, QByteArray>> headers; // further headers, e.g. Location
        // The body goes out in this many parts, 50 ms apart, so that the
        // client sees it arrive in steps (with a Content-Length only).
        int parts = 1;
    };

    explicit ScriptedHttpServer(QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    // Listens on a free port; returns false when it cannot.
    bool start();
    QUrl baseUrl() const; // "http://127.0.0.1:{port}/"
    // Makes "{baseUrl}api/" the backend API base of the process.
    void serveAsBackend() const;

    void enqueue(Reply reply);
    void enqueue(int status, QByteArray body, QByteArray contentType = "application/json");
    void setDefaultReply(Reply reply) { m_default = std::move(reply); }
    // Answers every request with this method and path (without the query)
    // so, ahead of the script; a later call for the same pair replaces it.
    void route(const QByteArray &method, const QByteArray &path, Reply reply);
    void route(const QByteArray &method, const QByteArray &path, int status, QByteArray body);
    // Answers the requests with this method and path with the replies in
    // turn, then repeats the last one; replaces an earlier route of the pair.
    void routeSequence(const QByteArray &method, const QByteArray &path, QList<Reply> replies);
    void clearRoutes() { m_routes.clear(); }

    const QList<Request> &requests() const { return m_requests; }
    // How many requests to the path arrived.
    int countTo(const QByteArray &path) const;
    void clearRequests() { m_requests.clear(); }
    // Drops the scripted replies not yet given.
    void clearScript() { m_script.clear(); }

private:
    void onReadyRead(QTcpSocket *socket);
    Reply nextReply(const Request &request);

    QTcpServer m_server;
    QList<Reply> m_script;
    QMap<QByteArray, QList<Reply>> m_routes; // never an empty list
    Reply m_default;
    QList<Request> m_requests;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
