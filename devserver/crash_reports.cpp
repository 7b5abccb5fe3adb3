/*
 * Takes in crash reports over HTTP, checks them, and keeps the newest in a queue that lives only
 * in memory. The posting route and the optional listing route share one Received object, so a
 * listing shows what earlier posts stored, with the server's own id and arrival time added.
 */
#include "crash_reports.h"

#include "router.h"
#include "server_context.h"

#include <QJsonArray>
#include <QTextStream>

#include <deque>
#include <memory>

namespace crash_reports {
namespace {

// A report is a few kilobytes; anything much larger is not one.
constexpr qsizetype kMaxBytes = 256 * 1024;
// The oldest go when more arrive.
constexpr size_t kMaxKept = 500;

// Reports sit in arrival order, oldest at the front. Ids start at 1 and are not reused when old
// reports are dropped: after 501 accepted reports the list runs from id 2 to 501.
struct Received
{
    std::deque<QJsonObject> reports;
    qint64 nextId = 1;
};

ApiReply receive(Received &received, const ApiRequest &request)
{
    // Size is checked before the JSON is parsed, so an oversized body costs no parsing.
    if (request.body.size() > kMaxBytes)
        return ApiReply::error(413, QStringLiteral("Relatório grande demais."));
    const QJsonObject body = request.jsonObject();
    // The local variable does not hide the namespace here, because a name before :: is looked up
    // only among namespaces and types.
    const QString version = body::requiredText(body, QStringLiteral("version"), QStringLiteral("versão"));
    const QString kind = body::requiredText(body, QStringLiteral("kind"), QStringLiteral("tipo"));
    if (!body.value(QStringLiteral("backtrace")).isArray())
        return ApiReply::error(422, QStringLiteral("O relatório não tem a pilha de chamadas."));
    QJsonObject report = body;
    // The id is taken only after every check has passed, so refused reports leave no gaps. Both
    // inserts overwrite fields of the same name sent by the desk.
    const qint64 id = received.nextId++;
    report.insert(QStringLiteral("id"), id);
    report.insert(QStringLiteral("received_at"), isoNow());
    received.reports.push_back(report);
    while (received.reports.size() > kMaxKept)
        received.reports.pop_front();
    QTextStream(stdout) << "Relatório de erro recebido: " << kind << " em " << version << " ("
                        << body.value(QStringLiteral("detail")).toString() << ")" << Qt::endl;
    return ApiReply::json(QJsonObject{{QStringLiteral("id"), id}}, 201);
}

} // namespace

void registerRoutes(Router &router, bool devApi)
{
    // The handlers hold the store through shared pointers, which keep it alive after this function
    // returns.
    auto received = std::make_shared<Received>();
    router.add(QStringLiteral("POST"), QStringLiteral("/crash-reports"), Access::Public,
               [received](ApiRequest &request) { return receive(*received, request); });
    if (devApi) {
        router.add(QStringLiteral("GET"), QStringLiteral("/dev/crash-reports"), Access::Public,
                   [received](ApiRequest &) {
                       QJsonArray list;
                       for (const QJsonObject &report : received->reports)
                           list.append(report);
                       return ApiReply::json(list);
                   });
    }
}

} // namespace crash_reports
