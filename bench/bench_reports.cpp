// The orders report with 10,000 orders in the period, in three parts: the
// reference backend answering every page (its SQL and JSON), the desk
// reading the pages into its records and table model, and the PDF written
// from them. Run by hand: build/bin/bench/bench_reports
#include "core/app_config.h"
#include "core/base_service.h"
#include "report_controller.h"
#include "report_table_model.h"
#include "reports/report_models.h"
#include "reports/report_pdf.h"
#include "reports/report_table.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kOrders = 10000;

// Owns the server process and talks to it. startUp must return true before the other methods have
// an address and a token to work with; the period it sets in start and end is the one the report
// requests below ask for.
struct Backend
{
    // Declared before the process and so destroyed after it: QProcess ends a server that is still
    // running before the folder with its database is removed.
    QTemporaryDir dir;
    QProcess process;
    QString base;
    QString token;
    QNetworkAccessManager network;
    QString start;
    QString end;
    QList<QByteArray> pages; // the bodies of the last full fetch

    // Blocks until the answer has arrived by running a local event loop. The HTTP status is not
    // reported: a refused request comes back as whatever body it had, and callers judge by the
    // JSON they find.
    QByteArray call(const QByteArray &method, const QString &path, const QByteArray &body = {})
    {
        QNetworkRequest request(QUrl(path.startsWith("http") ? path : base + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Empty until the login has answered, so the history and login requests go out without the
        // header.
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply *reply = network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    bool startUp()
    {
        process.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN),
                      {"--port", "0", "--db", dir.filePath("bench.sqlite"), "--seed", "demo", "--dev-api"});
        if (!process.waitForStarted())
            return false;
        // The ten seconds count anew for each wait, not for the whole start. canReadLine holds
        // back a line that is only half received; "listening on " has 13 characters, so mid(13)
        // leaves just the address.
        while (base.isEmpty() && process.waitForReadyRead(10000)) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line.startsWith("listening on "))
                    base = line.mid(13);
            }
        }
        if (base.isEmpty())
            return false;
        // QProcess buffers output until it is read, so whatever the server prints later is read
        // and dropped to keep that buffer from growing.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this] { process.readAllStandardOutput(); });
        call("POST", "/dev/reports/history", R"({"orders": 10000, "days": 30, "seed": 3})");
        // A missing step in this chain yields an empty value, so a failed login ends as an empty
        // token and startUp returns false.
        token = QJsonDocument::fromJson(call("POST", "/api/login",
                                             R"({"email": "demo@quintova.dev", "password": "quintova123"})"))
                    .object()
                    .value("data")
                    .toObject()
                    .value("api_token")
                    .toString();
        // The date at UTC-3, whatever the machine's zone: at 01:00 UTC on 10 March it is still 9
        // March. Counting both ends, 29 days back to today makes 30 dates, the number of days
        // asked of the history.
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(-3 * 3600)).date();
        start = today.addDays(-29).toString(Qt::ISODate);
        end = today.toString(Qt::ISODate);
        return !token.isEmpty();
    }

    // Every page of the period, one after the other, as the desk asks.
    int fetchAll()
    {
        pages.clear();
        int rows = 0;
        for (int page = 0;; ++page) {
            const QByteArray body =
                call("GET", QStringLiteral("/api/reports/orders?start_date=%1&end_date=%2&page=%3")
                                .arg(start, end)
                                .arg(page));
            const QJsonObject json = QJsonDocument::fromJson(body).object();
            pages.append(body);
            rows += int(json.value("data").toArray().size());
            // A body that is not a JSON object has no next_page_url either, so a failed page ends
            // the loop instead of repeating for ever; its body stays in pages.
            if (json.value("next_page_url").isNull() || json.value("next_page_url").isUndefined())
                return rows;
        }
    }
};

// Benchmark functions receive only their state, so they reach the server through this pointer,
// which main sets before running them.
Backend *backend = nullptr;

void backendOrdersReport(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = backend->fetchAll();
    state.counters["rows"] = rows;
    state.counters["pages"] = double(backend->pages.size());
}

void backendAnalyticReport(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray body =
            backend->call("GET", QStringLiteral("/api/reports/analytic?start_date=%1&end_date=%2")
                                     .arg(backend->start, backend->end));
        benchmark::DoNotOptimize(body.data());
    }
}

QList<OrderReport> readPages()
{
    QList<OrderReport> all;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QByteArray &body : backend->pages) {
        const Report page = Report::fromJson(QJsonDocument::fromJson(body).object());
        for (const QJsonValue &value : page.data)
            all.append(OrderReport::fromJson(value.toObject(), now));
    }
    return all;
}

// The desk's side of the fetch: the pages read into records, the table
// model's rows (every cell text) and the totals.
void deskReadingAndModel(benchmark::State &state)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        // Made anew in each pass, so rows and sums do not add up across iterations; making and
        // destroying them is part of the time.
        ReportTableModel model;
        ReportTable::Totals totals;
        const QDateTime now = QDateTime::currentDateTime();
        for (const QByteArray &body : backend->pages) {
            const Report page = Report::fromJson(QJsonDocument::fromJson(body).object());
            QList<OrderReport> read;
            read.reserve(page.data.size());
            for (const QJsonValue &value : page.data)
                read.append(OrderReport::fromJson(value.toObject(), now));
            model.append(read);
            ReportTable::accumulate(totals, read);
        }
        rows = model.rowCount();
        benchmark::DoNotOptimize(totals.sums.data());
    }
    state.counters["rows"] = double(rows);
}

// The whole fetch as the page starts it: every page over HTTP, read into
// the controller's list and model.
void deskWholeFetch(benchmark::State &state)
{
    ReportController controller(nullptr);
    ReportFilters filters;
    // Noon at UTC-3 is 15:00 UTC, so the date is the same in either zone.
    filters.start =
        QDateTime(QDate::fromString(backend->start, Qt::ISODate), QTime(12, 0), QTimeZone(-3 * 3600));
    filters.end = QDateTime(QDate::fromString(backend->end, Qt::ISODate), QTime(12, 0), QTimeZone(-3 * 3600));
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&controller, &BaseController::loadingChanged, &loop, [&] {
            if (!controller.loading())
                loop.quit();
        });
        auto running = controller.doGetOrdersReport(filters, 0);
        // Checked first because a fetch that has already ended has sent its last loadingChanged:
        // exec would then wait for a quit that never comes.
        if (controller.loading())
            loop.exec();
    }
    state.counters["rows"] = controller.count();
}

void pdfWriting(benchmark::State &state)
{
    const QList<OrderReport> orders = readPages();
    ReportFilters filters;
    filters.start = QDateTime::currentDateTime().addDays(-29);
    filters.end = QDateTime::currentDateTime();
    // Argument 0 leaves out the columns hidden by default, 1 hides none.
    const QStringList hidden = state.range(0) ? QStringList() : ReportTable::defaultHidden();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = ReportPdf::render(orders, filters, hidden).size();
    state.counters["rows"] = double(orders.size());
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

BENCHMARK(backendOrdersReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(backendAnalyticReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(deskReadingAndModel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(deskWholeFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(pdfWriting)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1)->ArgName("all_columns");

int main(int argc, char **argv)
{
    // Read when QGuiApplication is constructed, so it has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Backend server;
    if (!server.startUp()) {
        std::fprintf(stderr, "the reference backend did not start\n");
        return 1;
    }
    backend = &server;
    AppConfig config = AppConfig::current();
    config.apiUrl = QUrl(server.base + "/api/");
    AppConfig::setCurrent(config);
    const QString token = server.token;
    // The lambda holds its own copy of the token and does not depend on how long the server object
    // lives.
    BaseService::setBearerSource([token]() -> std::optional<QString> { return token; });
    // Fills pages for deskReadingAndModel and pdfWriting, which fetch nothing themselves and would
    // have no orders to read if a filter left backendOrdersReport out.
    server.fetchAll();
    std::printf("%d orders in the period, %lld pages\n", int(readPages().size()),
                qint64(server.pages.size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.process.terminate();
    server.process.waitForFinished(5000);
    return 0;
}
