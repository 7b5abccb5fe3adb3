/*
 * Assembles the development server and carries HTTP requests through it. The constructor builds
 * the services, shares them through m_context and registers their routes; listen then opens the
 * port, completes the context and seeds or simulates if asked. A request runs from handle, which
 * translates it, to dispatch, which applies injected failures, finds the route and checks the
 * session, and back to handle, which logs and writes the reply. The failure rules and the request
 * log live in memory and are emptied by resetData.
 */
#include "dev_server.h"

#include "accounts_api.h"
#include "accounts_store.h"
#include "catalog_api.h"
#include "connection_guard.h"
#include "control_api.h"
#include "crash_reports.h"
#include "database.h"
#include "deliverymuch_simulator.h"
#include "demo_seed.h"
#include "ifood_simulator.h"
#include "order_store.h"
#include "orders_api.h"
#include "providers_api.h"
#include "realtime_hub.h"
#include "realtime_token.h"
#include "reports_api.h"
#include "simulation.h"
#include "store_api.h"
#include "storefront_status.h"
#include "team_api.h"
#include "throttle.h"
#include "update_feed.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>

#include <cstdio>

namespace {
// Room for a photo upload (5 MB) and its form.
constexpr qsizetype maxBodyBytes = 8 * 1024 * 1024;
// The log keeps the newest 10000 requests; handle drops the oldest entry once this number is
// exceeded.
constexpr size_t maxLoggedRequests = 10000;

// The names are compared as text with the routes and failure rules, so they must stay in upper
// case. A method outside this list becomes OTHER.
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

// application/json, with or without parameters.
bool isJson(const QByteArray &contentType)
{
    // Cuts the parameters off first, so "Application/JSON; charset=utf-8" passes while
    // "text/plain" and a missing header do not.
    return contentType.split(';').value(0).trimmed().toLower() == "application/json";
}

// A variable that is set but empty counts as unset and gives the fallback.
QString envOr(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
} // namespace

// The order of these steps matters. The realtime hub needs the token service, and the order store
// needs the database and the hub, so each is built after the ones it receives by reference. The
// context must hold their pointers before the simulators and routes that work through it are
// created. baseUrl is still empty at the end, because the port is known only in listen.
DevServer::DevServer(const ServerOptions &options, QObject *parent) : QObject(parent), m_options(options)
{
    m_db = std::make_unique<Database>(options.databasePath);
    catalog_api::createSchema(*m_db);
    m_realtimeTokens = std::make_unique<RealtimeTokens>(options.realtimeSecret, options.realtimeTokenSeconds);
    m_throttle = std::make_unique<Throttle>();
    RealtimeSettings realtime;
    realtime.anonKey = options.realtimeKey;
    realtime.serviceKey = options.serviceKey;
    realtime.publicChannels = options.publicChannels;
    m_realtime = std::make_unique<RealtimeHub>(*m_realtimeTokens, realtime);
    m_orders = std::make_unique<OrderStore>(*m_db, *m_realtime);
    reports_api::createSchema(*m_db);
    m_context.db = m_db.get();
    m_context.realtime = m_realtime.get();
    m_context.orders = m_orders.get();
    m_context.realtimeTokens = m_realtimeTokens.get();
    m_context.throttle = m_throttle.get();
    m_context.apiTokenSeconds = options.apiTokenSeconds;
    // Development credentials of the desk's iFood client; the same variables configure the desk.
    m_context.ifoodClientId =
        envOr("QUINTOVA_IFOOD_CLIENT_ID", QStringLiteral("9c1f4e2a-7b3d-4f6e-8a1c-2d5b7e9f0a34"));
    m_context.ifoodClientSecret = envOr(
        "QUINTOVA_IFOOD_CLIENT_SECRET",
        QStringLiteral(
            "q7m2x9k4p1v8c3n6b5z0w2e7r4t9y1u6i3o8a5s2d7f4g9h1j6k3l8q5w2e9r6t3y0u7i4o1p8a5s2d9f6g3h0j7"));
    // The simulator gets the context while context.ifood is not yet set; the pointer follows at
    // once, before Simulation is built on the same context.
    m_ifood = std::make_unique<IfoodSimulator>(m_context);
    m_context.ifood = m_ifood.get();
    m_simulation = std::make_unique<Simulation>(m_context);

    accounts::registerRoutes(m_router, m_context);
    team_api::registerRoutes(m_router, m_context);
    storefront::registerRoutes(m_router, m_context);
    catalog_api::registerRoutes(m_router, m_context);
    store_api::createSchema(*m_db);
    store_api::registerRoutes(m_router, m_context);
    orders_api::registerRoutes(m_router, m_context);
    providers::registerRoutes(m_router, m_context);
    m_realtime->registerRoutes(m_router);
    m_ifood->registerRoutes(m_router);
    deliverymuch::registerRoutes(m_router, m_context);
    courier::registerRoutes(m_router, m_context);
    reports_api::registerRoutes(m_router, m_context);
    crash_reports::registerRoutes(m_router, options.devApi);
    m_updates = std::make_unique<UpdateFeed>(
        UpdateFeed::Options{options.signingKeyPath, options.announceUpdate, options.announcePatch});
    m_updates->registerRoutes(m_router, m_context);
    // The control routes exist only with devApi; without it, paths under /dev/ get no handler from
    // them.
    if (options.devApi)
        control_api::registerRoutes(m_router, *this);
    if (options.devApi)
        reports_api::registerControlRoutes(m_router, m_context);

    // No API path is registered with QHttpServer itself, so those requests arrive at this handler
    // and are routed by m_router. Only the two socket paths below are real QHttpServer routes.
    m_http.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });
    // Qt hands an upgrade request to its WebSocket server only when a route claims the path; the route
    // answers plain HTTP requests itself and leaves upgrades alone.
    for (const QString &path :
         {QStringLiteral("/realtime/v1/websocket"), QStringLiteral("/socket/websocket")}) {
        m_http.route(path, [](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
                responder.write(QJsonDocument(QJsonObject{
                                    {QStringLiteral("message"), QStringLiteral("Use a WebSocket upgrade.")}}),
                                QHttpServerResponder::StatusCode::UpgradeRequired);
        });
    }
    // One signal may stand for several waiting sockets, so the loop empties the queue. Ownership
    // of each socket moves to the realtime hub.
    connect(&m_http, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (m_http.hasPendingWebSocketConnections())
            m_realtime->accept(m_http.nextPendingWebSocketConnection());
    });
}

// Defined here because the header only declares the service classes, and unique_ptr needs their
// full definitions to delete them.
DevServer::~DevServer() = default;

QString DevServer::updateKey() const
{
    return m_updates->publicKeyBase64();
}

quint16 DevServer::listen()
{
    // Bodies are judged by their Content-Length before the HTTP server buffers them, and socket upgrades
    // by their key and address before the handshake.
    auto *tcp = new GuardedTcpServer(
        maxBodyBytes,
        [this](const QUrl &target, const QString &peer) {
            // An empty refusal lets the handshake go on; otherwise the hub's status and message
            // are copied into the type that the TCP server answers with.
            const auto refusal = m_realtime->admit(target, peer);
            return refusal ? std::optional<GuardedTcpServer::Refusal>({refusal->status, refusal->message})
                           : std::nullopt;
        },
        this);
    // On failure the HTTP server has not taken part yet, so the socket server is deleted here and
    // 0 tells the caller that nothing is listening.
    if (!tcp->listen(QHostAddress::LocalHost, m_options.port)) {
        delete tcp;
        return 0;
    }
    // Read back from the socket, since a configured port of 0 lets the system choose a free one.
    const quint16 port = tcp->serverPort();
    m_http.bind(tcp);
    // Has to be set before anything builds a link: the iFood authorization page and the evidence
    // pictures start with this address.
    m_context.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    m_updates->announce(m_context);
    // The demo is added only when there are no users, so a database file from an earlier run keeps
    // its data and gets no second copy of the demo accounts.
    if (m_options.seed == QLatin1String("demo") &&
        m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt() == 0)
        seedDemo();
    if (m_options.simulate)
        m_simulation->start();
    return port;
}

void DevServer::seedDemo()
{
    demo_seed::run(m_context);
}

// Wiping comes before seeding, because the seed creates accounts with fixed addresses. No count of
// users is needed here, unlike in listen, as the tables have just been emptied.
void DevServer::resetData()
{
    m_db->wipe();
    catalog_api::wipe(*m_db);
    store_api::wipe(*m_db);
    m_failures.clear();
    m_log.clear();
    if (m_options.seed == QLatin1String("demo"))
        seedDemo();
}

// The oldest request comes first. A status of 0 means that the connection was dropped, and bearer
// only tells whether an authorization header was sent, never its value.
QJsonArray DevServer::requestLog() const
{
    QJsonArray list;
    for (const LoggedRequest &entry : m_log)
        list.append(QJsonObject{{QStringLiteral("method"), entry.method},
                                {QStringLiteral("path"), entry.path},
                                {QStringLiteral("query"), entry.query},
                                {QStringLiteral("status"), entry.status},
                                {QStringLiteral("bearer"), entry.bearer}});
    return list;
}

QJsonArray DevServer::failures() const
{
    QJsonArray list;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const FailureRule &rule : m_failures) {
        // A const method cannot erase expired rules, so they are skipped here and removed by the
        // next call of injectedFailure.
        if (rule.untilMs > 0 && rule.untilMs <= now)
            continue;
        QJsonObject entry{{QStringLiteral("path"), rule.path},
                          {QStringLiteral("method"), rule.method},
                          {QStringLiteral("count"), rule.remaining},
                          {QStringLiteral("status"), rule.status},
                          {QStringLiteral("close"), rule.closeConnection}};
        if (rule.untilMs > 0)
            entry.insert(QStringLiteral("until"),
                         QDateTime::fromMSecsSinceEpoch(rule.untilMs, Qt::UTC).toString(Qt::ISODateWithMs));
        list.append(entry);
    }
    return list;
}

// Finds the first rule, in the order they were added, that fits the path and method, and spends
// one use of it. A rule with remaining = 2 fails two matching requests: the first leaves 1, the
// second reaches 0 and erases it.
std::optional<ApiReply> DevServer::injectedFailure(const ApiRequest &request)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::erase_if(m_failures,
                  [now](const FailureRule &rule) { return rule.untilMs > 0 && rule.untilMs <= now; });
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        // A rule for "/orders*" is compared as the prefix "/orders" and so fits "/orders/5" too;
        // without the star only the exact path fits. A lone "*" fits any path.
        const bool prefix = it->path.endsWith(QLatin1Char('*'));
        const bool pathMatches =
            prefix ? request.path.startsWith(it->path.chopped(1)) : request.path == it->path;
        if (!pathMatches || (!it->method.isEmpty() && it->method != request.method))
            continue;
        // The reply is built before the rule may be erased, since erase makes the iterator
        // invalid.
        ApiReply reply = ApiReply::error(it->status, QStringLiteral("Falha simulada."));
        reply.closeConnection = it->closeConnection;
        if (--it->remaining <= 0)
            m_failures.erase(it);
        return reply;
    }
    return std::nullopt;
}

// The checks run from cheap to specific: size, injected failure or content type, route, session,
// permission. A handler therefore runs only after all that apply have passed.
ApiReply DevServer::dispatch(ApiRequest &request)
{
    // Measures the body that really arrived, whatever length was announced; exactly 8 MB still
    // passes.
    if (request.body.size() > maxBodyBytes)
        return ApiReply::error(413, QStringLiteral("Corpo da requisição grande demais."));
    // Control requests skip the failure rules, so a rule that fits any path cannot block the
    // request that clears it.
    const bool control = request.path.startsWith(QLatin1String("/dev/"));
    if (!control) {
        if (auto failure = injectedFailure(request))
            return *failure;
    } else if (request.method != QLatin1String("GET") && request.method != QLatin1String("HEAD") &&
               !isJson(request.header("content-type"))) {
        // A page elsewhere can post a form here without asking; it cannot send JSON without asking first.
        return ApiReply::error(415, QStringLiteral("O corpo deve ser application/json."));
    }
    const Router::Match match = m_router.find(request);
    if (!match.handler)
        return match.pathKnown ? ApiReply::error(405, QStringLiteral("Método não permitido."))
                               : ApiReply::error(404, QStringLiteral("Caminho não encontrado."));
    // Only Bearer routes get a session. A handler of a public route must not call request.user(),
    // which reads the optional without a check.
    if (match.access == Access::Bearer) {
        request.session = accounts::sessionForToken(*m_db, request.bearer(), m_options.apiTokenSeconds);
        if (!request.session)
            return ApiReply::error(401, QStringLiteral("Sessão inválida. Entre novamente."));
        if (!match.permission.isEmpty() && !request.session->can(match.permission))
            return ApiReply::error(403, QStringLiteral("Você não tem permissão para esta ação."));
    }
    return (*match.handler)(request);
}

void DevServer::handle(const QHttpServerRequest &httpRequest, QHttpServerResponder &&responder)
{
    QElapsedTimer clock;
    clock.start();
    ApiRequest request;
    request.method = methodName(httpRequest.method());
    request.path = httpRequest.url().path();
    request.query = httpRequest.query();
    // Names are stored in lower case because header() looks them up that way; if a name is
    // repeated, the last value stays.
    for (const auto &[name, value] : httpRequest.headers())
        request.headers.insert(name.toLower(), value);
    request.body = httpRequest.body();
    request.peer = httpRequest.remoteAddress().toString();

    ApiReply reply;
    // HttpError derives from std::exception, so its handler must come first; otherwise each
    // deliberate 4xx would turn into a 500.
    try {
        reply = dispatch(request);
    } catch (const HttpError &error) {
        reply = error.reply();
    } catch (const std::exception &error) {
        // The details go to stderr only; the client gets a general message.
        std::fprintf(stderr, "internal error on %s %s: %s\n", qPrintable(request.method),
                     qPrintable(request.path), error.what());
        reply = ApiReply::error(500, QStringLiteral("Erro interno do servidor."));
    }

    // Control requests stay out of the log, so reading or clearing it does not change what it
    // shows.
    if (!request.path.startsWith(QLatin1String("/dev/"))) {
        m_log.push_back({request.method, request.path, request.query.toString(QUrl::FullyEncoded),
                         reply.closeConnection ? 0 : reply.status,
                         !request.header("authorization").isEmpty()});
        if (m_log.size() > maxLoggedRequests)
            m_log.pop_front();
    }
    std::printf("%s %s %d %lldms\n", qPrintable(request.method), qPrintable(request.path),
                reply.closeConnection ? 0 : reply.status, static_cast<long long>(clock.elapsed()));
    std::fflush(stdout);

    // The socket is cut before a status line is written, so the client sees a broken connection
    // instead of an HTTP error.
    if (reply.closeConnection) {
        responder.socket()->abort();
        return;
    }
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (reply.status != 204 || !reply.body.isEmpty()) {
        responder.writeHeader("Content-Type", reply.mimeType);
    }
    for (const auto &[name, value] : reply.headers)
        responder.writeHeader(name, value);
    // Status line and headers must be written before the body, and the length is given by hand
    // because the reply is written piece by piece.
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}
