#pragma once

#include "router.h"
#include "server_context.h"
#include "server_options.h"

#include <QElapsedTimer>
#include <QHttpServer>
#include <QJsonArray>
#include <QObject>

#include <deque>
#include <memory>

class Database;
class IfoodSimulator;
class OrderStore;
class GuardedTcpServer;
class RealtimeHub;
class RealtimeTokens;
class Simulation;
class Throttle;
class UpdateFeed;

// Requests that the control API asked to fail: the next `remaining` requests to a path, or every
// request to it until `untilMs` (milliseconds since the epoch; 0: no time limit), whichever ends first.
struct FailureRule
{
    QString method; // empty: any method
    QString path;   // exact path, or a prefix when it ends with "*"
    int remaining = 1;
    qint64 untilMs = 0;
    int status = 500;
    bool closeConnection = false;
};

struct LoggedRequest
{
    QString method;
    QString path;
    QString query;
    int status = 0;
    bool bearer = false;
};

class DevServer : public QObject
{
    Q_OBJECT
public:
    explicit DevServer(const ServerOptions &options, QObject *parent = nullptr);
    ~DevServer() override;

    // Binds 127.0.0.1; gives the port, or 0 when it cannot listen.
    quint16 listen();

    ServerContext &context() { return m_context; }
    // The public half of the key that signs the updates on offer (base64).
    QString updateKey() const;
    void addFailure(const FailureRule &rule) { m_failures.push_back(rule); }
    void clearFailures() { m_failures.clear(); }
    QJsonArray failures() const;
    QJsonArray requestLog() const;
    void clearRequestLog() { m_log.clear(); }
    void seedDemo();
    void resetData();

private:
    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    ApiReply dispatch(ApiRequest &request);
    std::optional<ApiReply> injectedFailure(const ApiRequest &request);

    ServerOptions m_options;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<RealtimeTokens> m_realtimeTokens;
    std::unique_ptr<Throttle> m_throttle;
    std::unique_ptr<RealtimeHub> m_realtime;
    std::unique_ptr<IfoodSimulator> m_ifood;
    std::unique_ptr<OrderStore> m_orders;
    std::unique_ptr<Simulation> m_simulation;
    std::unique_ptr<UpdateFeed> m_updates;
    ServerContext m_context;
    Router m_router;
    QHttpServer m_http;
    std::deque<FailureRule> m_failures;
    std::deque<LoggedRequest> m_log;
};
