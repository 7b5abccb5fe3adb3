/*
 * Runs the report controller against a local HTTP server and checks the requests sent, the rows
 * kept, and the toasts and loading events raised. The server and the temporary folder last for the
 * whole run, while the controller, routes and file port start afresh for each test. An export
 * prints rows the controller already holds, so the export tests fetch a report first. runTask()
 * returns when the coroutine has finished, so results can be compared on the following line.
 */
#include "core/controllers_manager.h"
#include "core/errors.h"
#include "fake_report_files.h"
#include "pdf_text.h"
#include "recording_ui_port.h"
#include "report_controller.h"
#include "run_task.h"
#include "scripted_http_server.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The number drives the derived fields: row(3) has display id "1003" and customer "Cliente 3". Odd
// rows name a merchant and even rows carry null there, so a list of both also covers the missing
// name. Amounts are strings with a decimal point.
QJsonObject row(int n, const QString &total, const QString &subTotal = QStringLiteral("0.00"))
{
    return {{"id", n},
            {"display_id", QString::number(1000 + n)},
            {"provider_order_id", QString::number(n)},
            {"merchant_name", n % 2 ? QJsonValue("Sabor da Vila") : QJsonValue()},
            {"provider", QJsonObject{{"id", 2}, {"provider", "ifood"}, {"status", "active"}}},
            {"status", "concluded"},
            {"customer", QJsonObject{{"id", n}, {"name", QStringLiteral("Cliente %1").arg(n)}}},
            {"benefits", "0.00"},
            {"sub_total", subTotal},
            {"delivery_fee", "0.00"},
            {"additional_fees", "0.00"},
            {"total", total},
            {"payment_method_description", "Pix"},
            {"provider_created_at", "2026-03-10T15:30:00.000Z"},
            {"order_type", "delivery"}};
}

// Page numbers start at 0. next_page_url is present only when another page follows, and its
// absence ends the fetch: page(0, rows, true) points to page=1.
QByteArray page(int number, const QJsonArray &rows, bool more)
{
    QJsonObject body{{"data", rows}, {"current_page", number}};
    if (more)
        body.insert("next_page_url",
                    QStringLiteral("http://127.0.0.1/api/reports/orders?page=%1").arg(number + 1));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Both ends carry a time of day, though the PDF's period line shows only the dates.
QVariantMap filters()
{
    return {{"start", QDateTime(QDate(2026, 3, 1), QTime(10, 0))},
            {"end", QDateTime(QDate(2026, 3, 31), QTime(10, 0))}};
}

} // namespace

// The orders report fetched page after page into one list, its failures,
// and the PDF export's branches, against a scripted backend.
class TestReportController : public QObject
{
    Q_OBJECT

    ScriptedHttpServer m_server;
    RecordingUiPort m_ui;
    // Shared with the controller, so a test can set the answers after the controller is built.
    // init() overwrites the object and not the pointer, which keeps both sides on the same fake.
    std::shared_ptr<FakeReportFiles> m_files = std::make_shared<FakeReportFiles>();
    std::unique_ptr<ReportController> m_controller;
    QTemporaryDir m_dir;

    // Matches whole parameters, so a name that merely ends in "page" is passed over. For
    // "status=x&page=2" it gives "2", and without a page parameter an empty array.
    QByteArray pageOf(const QByteArray &query) const
    {
        for (const QByteArray &item : query.split('&')) {
            if (item.startsWith("page="))
                return item.mid(5);
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When this fails, Qt Test runs none of the test functions.
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
    }

    // Runs before each test function and each data row, so toast counts and request counts start
    // from zero.
    void init()
    {
        m_controller = std::make_unique<ReportController>(m_files);
        m_server.clearRoutes();
        m_server.clearRequests();
        m_ui.toasts.clear();
        m_ui.events.clear();
        *m_files = FakeReportFiles();
    }

    void threePagesMakeOneList()
    {
        QAbstractItemModelTester tester(m_controller->orders(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The replies are handed out in order, one for each request.
        m_server.routeSequence("GET", "/api/reports/orders",
                               {{200, page(0, {row(1, "10.10"), row(2, "20.20")}, true)},
                                {200, page(1, {row(3, "30.30")}, true)},
                                {200, page(2, {row(4, "0.40")}, false)}});
        // A new controller reports more rows before anything was requested.
        QVERIFY(m_controller->hasMore());
        QVERIFY(!m_controller->loading());
        // One call starting at page 0 fetches the following pages too.
        runTask(m_controller->doGetOrdersReport(ReportController::filtersFrom(filters()), 0));

        QList<QByteArray> pages;
        for (const auto &request : m_server.requests())
            pages << pageOf(request.query);
        QCOMPARE(pages, (QList<QByteArray>{"0", "1", "2"}));
        QCOMPARE(m_controller->count(), 4);
        // Rows are appended in page order, so index 2 is row(3), the only row of the second page.
        QCOMPARE(m_controller->orderList().at(2).displayId, "1003");
        QVERIFY(!m_controller->hasMore());
        QVERIFY(!m_controller->loading());
        // The blocking indicator opened once and closed after the last page.
        QCOMPARE(m_ui.events, (QStringList{"open:Gerando Relatório, por favor aguarde...", "close"}));
        QCOMPARE(m_controller->footer().first(), "Total: 4 pedidos");
        // 10.10 + 20.20 + 30.30 + 0.40 = 61.00, summed over all three pages and not just the last.
        QCOMPARE(m_controller->footer().last(), "R$ 61,00");
        QVERIFY(m_ui.toasts.isEmpty());
    }

    void failingPageKeepsTheRowsBefore()
    {
        // The first page promises another, and that one fails.
        m_server.routeSequence("GET", "/api/reports/orders",
                               {{200, page(0, {row(1, "10.00"), row(2, "5.00")}, true)},
                                {500, R"({"message": "Banco indisponível"})"}});
        runTask(m_controller->doGetOrdersReport(ReportController::filtersFrom(filters()), 0));
        QCOMPARE(m_controller->count(), 2);
        // Cleared by the failure, even though the last good page announced a further one.
        QVERIFY(!m_controller->hasMore());
        QVERIFY(!m_controller->loading());
        QCOMPARE(m_ui.events.last(), "close");
        QCOMPARE(m_ui.toasts.size(), 1);
        QCOMPARE(m_ui.toasts.first().kind, Toast::Kind::Error);
        // For an error reply the title is the default one and the description is the backend's own
        // message.
        QCOMPARE(m_ui.toasts.first().title.value_or(""), CustomException::kDefaultTitle);
        QCOMPARE(m_ui.toasts.first().description.value_or(""), "Banco indisponível");

        // A broken page is not the backend's error: its own text, no title.
        m_server.routeSequence("GET", "/api/reports/orders",
                               {{200, page(0, {row(1, "10.00")}, true)}, {200, R"({"current_page": 1})"}});
        // Cleared so that the count below covers the second fetch alone.
        m_ui.toasts.clear();
        runTask(m_controller->doGetOrdersReport(ReportController::filtersFrom(filters()), 0));
        // A fetch from page 0 replaces the list: one row, not the two kept earlier plus one.
        QCOMPARE(m_controller->count(), 1);
        QCOMPARE(m_ui.toasts.size(), 1);
        QVERIFY(!m_ui.toasts.first().title);
        // The text names the key that the reply lacks.
        QVERIFY(m_ui.toasts.first().description.value_or("").contains("data"));
    }

    // Nothing found clears "has more"; nothing generated keeps it.
    void nothingFound()
    {
        m_server.route("GET", "/api/reports/orders", 200, page(0, {}, false));
        QVERIFY(m_controller->hasMore());
        m_controller->generate(filters());
        // generate() returns before the reply arrives but has already set loading, and that flag
        // is what turns the second call away.
        QVERIFY(m_controller->loading());
        m_controller->generate(filters()); // nothing while loading
        QTRY_VERIFY(!m_controller->loading());
        // Two calls, one request.
        QCOMPARE(m_server.countTo("/api/reports/orders"), 1);
        QCOMPARE(m_controller->count(), 0);
        QVERIFY(!m_controller->hasMore());
    }

    void exportWithoutRows()
    {
        // The new controller has no rows, so the export ends before it opens a save dialog.
        runTask(m_controller->exportOrdersPdf({}));
        QCOMPARE(m_ui.toasts.size(), 1);
        QCOMPARE(m_ui.toasts.first().description.value_or(""), "Nenhum pedido para exportar.");
        QVERIFY(m_files->dialogs.isEmpty());
        QVERIFY(!m_controller->exporting());
    }

    void exportBranches_data()
    {
        QTest::addColumn<std::optional<bool>>("permission");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancelled") << std::optional<bool>() << false << "Exportação cancelada." << false;
        // A path is set although permission is refused, so the missing file is due to the refusal
        // and not to a cancelled dialog.
        QTest::newRow("refused") << std::optional<bool>(false) << true
                                 << "Permissão negada para salvar o PDF." << false;
        QTest::newRow("granted") << std::optional<bool>(true) << true << "PDF exportado" << true;
        // A platform without such a permission goes on just as if it had been granted.
        QTest::newRow("no such permission") << std::optional<bool>() << true << "PDF exportado" << true;
    }

    void exportBranches()
    {
        QFETCH(std::optional<bool>, permission);
        QFETCH(bool, choose);
        QFETCH(QString, toast);
        QFETCH(bool, written);
        // Total and subtotal differ, so the PDF text shows which of the two columns was printed.
        m_server.route("GET", "/api/reports/orders", 200, page(0, {row(1, "12.34", "10.00")}, false));
        runTask(m_controller->doGetOrdersReport(ReportController::filtersFrom(filters()), 0));
        // Named after the data row, such as r-granted.pdf, so a file from an earlier row cannot
        // satisfy the existence check.
        const QString path = m_dir.filePath(QStringLiteral("r-%1.pdf").arg(QTest::currentDataTag()));
        m_files->permission = permission;
        if (choose)
            m_files->path = path;
        // Attached after the fetch, to count only the changes made by the export.
        QSignalSpy exporting(m_controller.get(), &ReportController::exportingChanged);
        runTask(m_controller->exportOrdersPdf(ReportController::filtersFrom(filters())));
        QCOMPARE(exporting.size(), 2); // on, then off
        QVERIFY(!m_controller->exporting());
        QCOMPARE(m_ui.toasts.size(), 1);
        QCOMPARE(m_ui.toasts.first().title.value_or(""), toast);
        QCOMPARE(QFile::exists(path), written);
        // Permission is asked before the dialog, so a refusal means no dialog opens; even the
        // cancelled export has opened one.
        if (permission == std::optional<bool>(false)) {
            QVERIFY(m_files->dialogs.isEmpty());
        } else {
            QCOMPARE(m_files->dialogs.size(), 1);
            QCOMPARE(m_files->dialogs.first(),
                     (QStringList{"Salvar relatório em PDF", "relatorio-pedidos.pdf", "pdf"}));
        }
        if (written) {
            QCOMPARE(m_ui.toasts.first().description.value_or(""), "Arquivo salvo em " + path);
            // Needs the pdftotext tool: if it cannot run, the text is empty and the checks below
            // fail.
            const QString text = pdfText(path);
            QVERIFY(text.contains("Relatório de Pedidos"));
            QVERIFY(text.contains("Período: 01/03/2026 - 31/03/2026"));
            // The provider "ifood" is printed under its display name, joined with the merchant
            // that row(1) has because its number is odd.
            QVERIFY(text.contains("IFood - Sabor da Vila"));
            // Default columns: the count and the "Total" sum only.
            QVERIFY(text.contains("Total: 1 pedidos"));
            QVERIFY(text.contains("R$ 12,34"));
            QVERIFY(!text.contains("R$ 10,00"));
        }
    }

    void exportFailure()
    {
        m_server.route("GET", "/api/reports/orders", 200, page(0, {row(1, "1.00")}, false));
        runTask(m_controller->doGetOrdersReport(ReportController::filtersFrom(filters()), 0));
        // The parent folder does not exist, so the file cannot be opened for writing.
        m_files->path = m_dir.filePath("no-such-folder/x.pdf");
        runTask(m_controller->exportOrdersPdf({}));
        QCOMPARE(m_ui.toasts.size(), 1);
        // Only the start is compared, as the reason for the failure follows it.
        QVERIFY(m_ui.toasts.first().title.value_or("").startsWith("Falha ao exportar PDF: "));
        // The flag has to fall after a failure as well, or the controller would go on reporting an
        // export.
        QVERIFY(!m_controller->exporting());
    }

    void filtersInThePdf()
    {
        m_server.route("GET", "/api/reports/orders", 200, page(0, {row(1, "1.00")}, false));
        QVariantMap chosen = filters();
        // Status, order type and provider go to the backend as these raw values, while the PDF
        // shows their labels.
        chosen.insert("status", "readyPickup");
        chosen.insert("orderType", "dine_in");
        chosen.insert("provider", "deliverymuch");
        chosen.insert("customerId", 41);
        chosen.insert("customerName", "Ana Lima");
        runTask(m_controller->doGetOrdersReport(ReportController::filtersFrom(chosen), 0));
        // Fixes the names and order of these parameters: customerId becomes customer_id, orderType
        // becomes order_type, and page comes last.
        QVERIFY(m_server.requests().last().query.contains(
            "provider=deliverymuch&customer_id=41&status=readyPickup&order_type=dine_in&page=0"));
        m_files->path = m_dir.filePath("filters.pdf");
        runTask(m_controller->exportOrdersPdf(ReportController::filtersFrom(chosen)));
        QStringList lines;
        // The -layout option pads lines with blanks, which would defeat the exact matches below.
        for (const QString &line : pdfText(*m_files->path).split(QLatin1Char('\n')))
            lines << line.trimmed();
        const qsizetype status = lines.indexOf("Status: Aguardando Retirada");
        // indexOf() gives -1 when the line is missing, and 0 fails too because other text must
        // come above it. On failure the first twelve lines are printed.
        QVERIFY2(status > 0, qPrintable(lines.mid(0, 12).join(" | ")));
        // The four filter lines must follow one another directly, in this order.
        QCOMPARE(lines.mid(status, 4), (QStringList{"Status: Aguardando Retirada",
                                                    "Tipo: " + OrderTypes::label(OrderTypeEnum::dine_in),
                                                    "Integração: Delivery Much", "Cliente: Ana Lima"}));
    }

    void columnsAndReset()
    {
        QSignalSpy columns(m_controller.get(), &ReportController::columnsChanged);
        // Widths of the seven columns shown by default, 850 in all.
        QCOMPARE(m_controller->tableWidth(), 90 + 140 + 180 + 80 + 150 + 100 + 110);
        // "Subtotal" is hidden by default, so this call shows it and changes the columns.
        m_controller->setColumnHidden("Subtotal", false);
        m_controller->setColumnHidden("Subtotal", false); // already shown
        m_controller->setColumnHidden("Pedido", true);
        // Three calls but two signals, as repeating a column's current state emits nothing.
        QCOMPARE(columns.size(), 2);
        QCOMPARE(m_controller->visibleColumns().first().toMap().value("label").toString(), "Data");
        m_server.route("GET", "/api/reports/orders", 200, page(0, {row(1, "1.00")}, false));
        runTask(m_controller->doGetOrdersReport(ReportController::filtersFrom(filters()), 0));
        QCOMPARE(m_controller->count(), 1);

        // Signing out resets the shared controllers.
        ControllersManager::resetAll();
        QCOMPARE(m_controller->count(), 0);
        QVERIFY(m_controller->hasMore());
        // Both changes are undone: "Subtotal" is hidden again and "Pedido" is back.
        QCOMPARE(m_controller->hiddenColumns(), ReportTable::defaultHidden());
        QVERIFY(!m_controller->hasAnalytic());
    }

    void analyticReport()
    {
        // The reply carries only a few of the figures; the cards must be built without the others.
        m_server.route(
            "GET", "/api/reports/analytic", 200,
            R"({"summary": {"total_orders": 2, "total_revenue": 30.5}, "performance_metrics": {"cancellation_rate": 12.5}})");
        runTask(m_controller->doGetAnalyticReport(QDateTime(QDate(2026, 3, 1), QTime(10, 0)),
                                                  QDateTime(QDate(2026, 3, 7), QTime(10, 0))));
        QVERIFY(m_controller->hasAnalytic());
        QVERIFY(!m_controller->analyticLoading());
        QCOMPARE(m_ui.events,
                 (QStringList{"open:Gerando Relatório Analítico, por favor aguarde...", "close"}));
        const QVariantList cards = m_controller->analytic().value("cards").toList();
        // Cards are read by position: revenue 30.5 at index 1 becomes "R$ 30,50", with a decimal
        // comma.
        QCOMPARE(cards.at(1).toMap().value("value").toString(), "R$ 30,50");
        // The rate 12.5 at index 6 is filled to two decimals but keeps the point, unlike the money
        // values.
        QCOMPARE(cards.at(6).toMap().value("value").toString(), "12.50%");

        // A failure keeps the last report.
        m_server.route("GET", "/api/reports/analytic", 422, R"({"message": "Período inválido"})");
        runTask(
            m_controller->doGetAnalyticReport(QDateTime::currentDateTime(), QDateTime::currentDateTime()));
        QVERIFY(m_controller->hasAnalytic());
        // last() is used because the toasts are not cleared between the two requests.
        QCOMPARE(m_ui.toasts.last().description.value_or(""), "Período inválido");
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestReportController)
#include "tst_report_controller.moc"
