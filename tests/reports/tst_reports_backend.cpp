/*
 * Runs the report controller against a real server process and compares its results with orders
 * written straight into that server's SQLite file. Setup starts the server, takes its address from
 * its output, logs in, and points the shared configuration and bearer source at it before a
 * controller is made. The tests share one database and run in the order they are declared: the
 * filter test counts the orders the analytic test inserted. Those lie in June 2025, while the last
 * test fills and reads recent days. Messages to the user gather in one recorder, which the tests
 * read to detect failures.
 */
#include "core/app_config.h"
#include "core/base_service.h"
#include "fake_report_files.h"
#include "kit/app_prices.h"
#include "pdf_text.h"
#include "recording_ui_port.h"
#include "report_controller.h"
#include "reports/report_service.h"
#include "run_task.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

// The reports of the reference backend as the desk reads them: the analytic
// figures of a small shop worked out by hand, and the orders report of a
// filled history, whose totals on screen and in the PDF must be the sums of
// the stored orders themselves.
class TestReportsBackend : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the temporary directory and so destroyed before it: the process is gone by
    // the time its database folder is deleted.
    QProcess m_server;
    // Holds no path of its own; call() appends paths that begin with a slash.
    QString m_base;
    QString m_token;
    QNetworkAccessManager m_network;
    // A second connection to the file the server has open, used to insert orders and to add them
    // up independently.
    QSqlDatabase m_db;
    // No test clears it, so a check that there are no toasts also covers those left by the tests
    // before.
    RecordingUiPort m_ui;
    // Shared with the controllers, so a path set here is the one their export uses.
    std::shared_ptr<FakeReportFiles> m_files = std::make_shared<FakeReportFiles>();
    qint64 m_shop = 0;
    // Maps a provider's name to its id in the database.
    QJsonObject m_providers;

    // Waits in a local event loop, so the caller can go on as if the request were synchronous. A
    // timeout, a failed request or a body that is not JSON gives back an object without the
    // expected keys and no error, so callers check the values they need. No token is sent.
    QJsonObject call(const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        QNetworkRequest request(QUrl(m_base + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply =
            m_network.sendCustomRequest(request, method, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Bounds the wait to two minutes. With the loop as its context, the timer is dropped once
        // the loop is gone and cannot fire later.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    // A null provider id marks a customer of the shop's own storefront.
    qint64 customer(const QString &name, const QVariant &providerId)
    {
        QSqlQuery query(m_db);
        query.prepare("INSERT INTO customers (shop_id, provider_id, name) VALUES (?, ?, ?)");
        query.addBindValue(m_shop);
        query.addBindValue(providerId);
        query.addBindValue(name);
        // QVERIFY cannot be used in a function that returns a value, so a failed insert ends the
        // whole run with the database's message.
        if (!query.exec())
            qFatal("%s", qPrintable(query.lastError().text()));
        return query.lastInsertId().toLongLong();
    }

    // An order at a moment of the shop's clock (UTC-3).
    void order(const QString &local, const QVariant &providerId, qint64 customerId, const QString &status,
               const QString &type, const QString &payment, const QString &subTotal, const QString &delivery,
               const QString &benefits, const QString &additional, const QString &total)
    {
        // Parsed in the machine's zone, but only date and time are taken over and set at UTC-3:
        // 2025-06-10 23:30 is stored as 02:30 UTC on the 11th.
        const QDateTime moment = QDateTime::fromString(local, "yyyy-MM-dd HH:mm");
        const QString at =
            QDateTime(moment.date(), moment.time(), QTimeZone(-3 * 3600)).toUTC().toString(Qt::ISODateWithMs);
        // The amounts go in as text and nothing checks that they add up, so the caller must pass a
        // total that fits.
        const QJsonObject document{{"sub_total", subTotal},
                                   {"delivery_fee", delivery},
                                   {"benefits", benefits},
                                   {"additional_fees", additional},
                                   {"total", total},
                                   {"payment_method_description", payment},
                                   {"order_type", type},
                                   {"provider_created_at", at},
                                   {"merchant_name", "Sabor da Vila"}};
        QSqlQuery query(m_db);
        query.prepare(
            "INSERT INTO orders (shop_id, provider_id, customer_id, display_id, provider_order_id, status, "
            "document, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The values must follow the order of the column list above. Display id and provider order
        // id are built from the moment, so two orders in the same minute would share both.
        for (const QVariant &value :
             QVariantList{m_shop, providerId, customerId, "F" + local.right(5), "X" + local, status,
                          QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)), at, at})
            query.addBindValue(value);
        if (!query.exec())
            qFatal("%s", qPrintable(query.lastError().text()));
    }

    // Both days are included, since the query carries dates without times.
    ReportFilters period(QDate first, QDate last) const
    {
        // Noon of the shop's days is the same date in UTC.
        ReportFilters filters;
        filters.start = QDateTime(first, QTime(12, 0), QTimeZone(-3 * 3600));
        filters.end = QDateTime(last, QTime(12, 0), QTimeZone(-3 * 3600));
        return filters;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Port 0 lets the system choose a free port, so parallel runs do not collide, and the
        // fresh directory gives every run a new database.
        m_server.start(
            QStringLiteral(QUINTOVA_DEVSERVER_BIN),
            {"--port", "0", "--db", m_dir.filePath("backend.sqlite"), "--seed", "demo", "--dev-api"});
        QVERIFY(m_server.waitForStarted());
        // Stops when the address is known, when the server stays silent for ten seconds, or when
        // it exits; the check after the loop tells these cases apart.
        while (m_base.isEmpty() && m_server.waitForReadyRead(10000)) {
            // Takes whole lines only, so an address that has arrived in part is not used.
            while (m_server.canReadLine()) {
                const QString line = QString::fromUtf8(m_server.readLine()).trimmed();
                if (line.startsWith("listening on "))
                    m_base = line.mid(13);
            }
        }
        QVERIFY(!m_base.isEmpty());
        // Throws away later output so that it does not pile up in memory. Connected any earlier,
        // it would swallow the line with the address.
        connect(&m_server, &QProcess::readyReadStandardOutput, this,
                [this] { m_server.readAllStandardOutput(); });
        m_token = call("POST", "/api/login", {{"email", "demo@quintova.dev"}, {"password", "quintova123"}})
                      .value("data")
                      .toObject()
                      .value("api_token")
                      .toString();
        QVERIFY(!m_token.isEmpty());
        const QJsonObject demo = call("GET", "/dev/demo");
        m_shop = demo.value("owner_id").toInteger();
        m_providers = demo.value("providers").toObject();
        QVERIFY(m_shop > 0);

        AppConfig config = AppConfig::current();
        // The services get the /api/ root, while call() starts from the bare address and names the
        // whole path itself.
        config.apiUrl = QUrl(m_base + "/api/");
        AppConfig::setCurrent(config);
        const QString token = m_token;
        // The token is captured by value, so the source stays valid even after this object is
        // destroyed.
        BaseService::setBearerSource([token]() -> std::optional<QString> { return token; });

        // A named connection leaves the application's default connection untouched.
        m_db = QSqlDatabase::addDatabase("QSQLITE", "reports-test");
        m_db.setDatabaseName(m_dir.filePath("backend.sqlite"));
        QVERIFY(m_db.open());
        // The server uses the same file, so a statement that meets its lock waits up to ten
        // seconds instead of failing at once.
        QSqlQuery(m_db).exec("PRAGMA busy_timeout = 10000");
    }

    void cleanupTestCase()
    {
        // Gives up this side's hold on the file first, then waits for the server to end before the
        // directory is removed.
        m_db.close();
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    // Five orders over two days of June (one cancelled, one in the small
    // hours that belongs to the shop's day before), two in the two days
    // before, one the day after.
    void analyticFigures()
    {
        const QVariant ifood = m_providers.value("ifood").toVariant();
        const QVariant dm = m_providers.value("deliverymuch").toVariant();
        const qint64 ana = customer("Ana Figueiredo", QVariant());
        const qint64 bruno = customer("Bruno Tavares", ifood);
        const qint64 carla = customer("Carla Nunes", dm);
        order("2025-06-10 12:30", QVariant(), ana, "concluded", "delivery", "Pix", "40.00", "7.00", "5.00",
              "0.00", "42.00");
        order("2025-06-10 19:15", ifood, bruno, "concluded", "takeout", "Cartão de crédito", "30.00", "0.00",
              "0.00", "0.00", "30.00");
        // Cancelled: it must count as an order throughout but add nothing to the summary's
        // revenue. In UTC it already falls on the 11th.
        order("2025-06-10 23:30", ifood, bruno, "cancelled", "delivery", "Pix", "20.00", "5.00", "0.00",
              "0.00", "25.00");
        order("2025-06-11 12:10", QVariant(), ana, "concluded", "dine_in", "Dinheiro", "18.50", "0.00",
              "0.00", "1.00", "19.50");
        order("2025-06-11 20:05", dm, carla, "concluded", "delivery", "Pix", "50.50", "8.00", "10.00", "0.00",
              "48.50");
        // Already the 10th in UTC, yet it must count for the 9th and so for the previous period.
        order("2025-06-09 22:00", QVariant(), ana, "concluded", "takeout", "Pix", "20.00", "0.00", "0.00",
              "0.00", "20.00");
        order("2025-06-08 13:00", ifood, bruno, "concluded", "delivery", "Pix", "55.00", "5.00", "0.00",
              "0.00", "60.00");
        // One hour past the end of the period on the shop's clock; its R$ 99,00 must appear in
        // none of the figures.
        order("2025-06-12 01:00", ifood, bruno, "concluded", "delivery", "Pix", "99.00", "0.00", "0.00",
              "0.00", "99.00");

        ReportController controller(m_files);
        const ReportFilters june = period(QDate(2025, 6, 10), QDate(2025, 6, 11));
        runTask(controller.doGetAnalyticReport(june.start, june.end));
        // On failure the last message the user would have seen explains why no report arrived.
        QVERIFY2(controller.hasAnalytic(),
                 m_ui.toasts.isEmpty() ? "" : qPrintable(*m_ui.toasts.last().description));
        const AnalyticReport &r = *controller.analyticReport();
        QCOMPARE(r.summary.totalOrders, 5);
        // 42 + 30 + 19.50 + 48.50 = 140 without the cancelled order. The average divides by the 4
        // orders that count, giving 35, while the cancellation rate is 1 of all 5.
        QCOMPARE(r.summary.totalRevenue, 140.0);
        QCOMPARE(r.summary.averageTicket, 35.0);
        // 7 + 8 = 15: the cancelled order's fee of 5 is left out as well.
        QCOMPARE(r.summary.totalDeliveryFees, 15.0);
        QCOMPARE(r.summary.totalBenefits, 15.0);
        QCOMPARE(r.summary.totalAdditionalFees, 1.0);
        QCOMPARE(r.performanceMetrics.cancellationRate, 20.0);

        // Flattens an entry to name, count, revenue and percentage, so one comparison covers the
        // values and their order.
        auto entries = [](const QList<AnalyticBreakdown> &list) {
            QStringList out;
            for (const auto &e : list)
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(e.name)
                           .arg(e.count)
                           .arg(e.revenue)
                           .arg(e.percentage);
            return out;
        };
        // Percentages are shares of the count, 4 of 5 being 80. Only in this list does the
        // cancelled order show its own 25.
        QCOMPARE(entries(r.byStatus), (QStringList{"concluded 4 140 80", "cancelled 1 25 20"}));
        // Delivery counts three orders but earns 42 + 48.50 = 90.50, as one is cancelled. Equal
        // counts stand in order of name, so dine_in comes before takeout despite its smaller
        // revenue.
        QCOMPARE(entries(r.byOrderType),
                 (QStringList{"delivery 3 90.5 60", "dine_in 1 19.5 20", "takeout 1 30 20"}));
        // Orders without a provider are grouped as storefront.
        QCOMPARE(entries(r.byProvider),
                 (QStringList{"ifood 2 30 40", "storefront 2 61.5 40", "deliverymuch 1 48.5 20"}));
        QCOMPARE(entries(r.byPaymentMethod),
                 (QStringList{"Pix 3 90.5 60", "Cartão de crédito 1 30 20", "Dinheiro 1 19.5 20"}));

        QCOMPARE(r.dailyEvolution.size(), 2);
        QCOMPARE(r.dailyEvolution.at(0).date, "2025-06-10");
        QCOMPARE(r.dailyEvolution.at(0).ordersCount, 3);
        // 42 + 30 = 72, divided by the two orders that were not cancelled, gives 36, although the
        // day counts three.
        QCOMPARE(r.dailyEvolution.at(0).revenue, 72.0);
        QCOMPARE(r.dailyEvolution.at(0).averageTicket, 36.0);
        QCOMPARE(r.dailyEvolution.at(1).revenue, 68.0);
        QCOMPARE(r.dailyEvolution.at(1).averageTicket, 34.0);

        QStringList hours;
        for (const auto &h : r.hourlyDistribution)
            hours << QStringLiteral("%1h %2 %3").arg(h.hour).arg(h.ordersCount).arg(h.revenue);
        // Hours are on the shop's clock and merge both days: 12h adds 42 and 19.50. Hours without
        // orders are missing, and 23h remains with 0 because its only order is cancelled.
        QCOMPARE(hours, (QStringList{"12h 2 61.5", "19h 1 30", "20h 1 48.5", "23h 1 0"}));

        QCOMPARE(r.topCustomers.size(), 3);
        // Sorted by revenue, not by count: Carla's single order of 48.50 ranks above Bruno's two,
        // of which only 30 counts.
        QCOMPARE(r.topCustomers.at(0).customerName, "Ana Figueiredo");
        QCOMPARE(r.topCustomers.at(0).ordersCount, 2);
        QCOMPARE(r.topCustomers.at(0).totalRevenue, 61.5);
        QCOMPARE(r.topCustomers.at(0).averageTicket, 30.75);
        QCOMPARE(r.topCustomers.at(0).provider.value_or(""), "storefront");
        QCOMPARE(r.topCustomers.at(1).customerName, "Carla Nunes");
        QCOMPARE(r.topCustomers.at(2).customerName, "Bruno Tavares");
        QCOMPARE(r.topCustomers.at(2).totalRevenue, 30.0);

        QVERIFY(r.comparison);
        // The previous period is the two days just before, 20 + 60 = 80. Growth is (5 - 2) / 2 =
        // 150% in orders and (140 - 80) / 80 = 75% in revenue.
        QCOMPARE(r.comparison->previousPeriod.totalOrders, 2);
        QCOMPARE(r.comparison->previousPeriod.totalRevenue, 80.0);
        QCOMPARE(r.comparison->previousPeriod.growthOrders, 150.0);
        QCOMPARE(r.comparison->previousPeriod.growthRevenue, 75.0);

        // The page's texts of the same figures.
        const QVariantMap view = controller.analytic();
        QCOMPARE(view.value("comparison").toList().at(1).toMap().value("growth").toString(), "+75.00%");
        const QVariantList payments = view.value("payments").toList();
        // The page shows the share of revenue, 90.50 of 140 = 64.6%, where the report's own entry
        // says 60 for the share of orders.
        QCOMPARE(payments.at(0).toMap().value("right").toString(), "R$ 90,50 (64.6%)");

        // Nothing before: no comparison.
        const ReportFilters earlier = period(QDate(2025, 6, 8), QDate(2025, 6, 9));
        runTask(controller.doGetAnalyticReport(earlier.start, earlier.end));
        QVERIFY(!controller.analyticReport()->comparison);
        QCOMPARE(controller.analyticReport()->summary.totalOrders, 2);
    }

    // Relies on the orders analyticFigures inserted, so it cannot pass when run alone. Asking for
    // page 0 replaces the list, so the count is that of the latest request.
    void ordersReportFilters()
    {
        ReportController controller(m_files);
        ReportFilters june = period(QDate(2025, 6, 10), QDate(2025, 6, 11));
        runTask(controller.doGetOrdersReport(june, 0));
        QCOMPARE(controller.count(), 5);
        june.provider = ProviderEnum::ifood;
        runTask(controller.doGetOrdersReport(june, 0));
        QCOMPARE(controller.count(), 2);
        // The provider is still set, so both conditions apply together and one order is left.
        june.status = OrderStatusEnum::cancelled;
        runTask(controller.doGetOrdersReport(june, 0));
        QCOMPARE(controller.count(), 1);
        QCOMPARE(controller.orderList().first().total, 2500);
        june = period(QDate(2025, 6, 10), QDate(2025, 6, 11));
        june.orderType = OrderTypeEnum::dine_in;
        runTask(controller.doGetOrdersReport(june, 0));
        QCOMPARE(controller.count(), 1);
        june.orderType.reset();
        // Read from the list still loaded, whose only order is the dine-in one; the next request
        // replaces it.
        june.customerId = controller.orderList().first().customer.id;
        runTask(controller.doGetOrdersReport(june, 0));
        QCOMPARE(controller.count(), 2); // Ana's two orders
        QVERIFY(m_ui.toasts.isEmpty());
    }

    // A month of a busy shop, fetched page after page: the totals on screen
    // and in the PDF are the sums of the stored orders of those days.
    void totalsMatchTheStoredOrders()
    {
        const QJsonObject filled =
            call("POST", "/dev/reports/history", {{"orders", 3000}, {"days", 30}, {"seed", 7}});
        QCOMPARE(filled.value("orders").toInt(), 3000);

        ReportController controller(m_files);
        // The cells picked from the footer below assume the full layout, so every column must be
        // shown.
        for (const QString &label : ReportTable::allLabels())
            controller.setColumnHidden(label, false);
        // The date on the shop's clock: from 21:00 there, the UTC date is already tomorrow's.
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(-3 * 3600)).date();
        // Twenty whole days ending yesterday, within the 30 days asked for and clear of the
        // unfinished current day.
        const ReportFilters month = period(today.addDays(-20), today.addDays(-1));
        runTask(controller.doGetOrdersReport(month, 0));
        QVERIFY(m_ui.toasts.isEmpty());

        // The stored documents of those shop days, read on their own.
        QSqlQuery sums(m_db);
        // Each amount is rounded to cents before it is added, so no binary error builds up.
        // Shifting by three hours finds the shop's day: 01:30 UTC on the 11th counts for the 10th.
        // The status is not asked about, so cancelled orders are in these totals.
        QVERIFY(sums.exec(
            QStringLiteral(
                "SELECT COUNT(*), "
                "SUM(CAST(ROUND(CAST(json_extract(document, '$.sub_total') AS REAL) * 100) AS INTEGER)), "
                "SUM(CAST(ROUND(CAST(json_extract(document, '$.delivery_fee') AS REAL) * 100) AS INTEGER)), "
                "SUM(CAST(ROUND(CAST(json_extract(document, '$.benefits') AS REAL) * 100) AS INTEGER)), "
                "SUM(CAST(ROUND(CAST(json_extract(document, '$.additional_fees') AS REAL) * 100) AS "
                "INTEGER)), "
                "SUM(CAST(ROUND(CAST(json_extract(document, '$.total') AS REAL) * 100) AS INTEGER)) FROM "
                "orders "
                "WHERE shop_id = %1 AND date(json_extract(document, '$.provider_created_at'), '-3 hours') "
                "BETWEEN '%2' AND '%3'")
                .arg(m_shop)
                .arg(ReportService::wireDate(month.start), ReportService::wireDate(month.end))));
        QVERIFY(sums.next());
        const qint64 count = sums.value(0).toLongLong();
        // Guards against a match between two nearly empty results.
        QVERIFY2(count > 1000, qPrintable(QString::number(count)));
        QCOMPARE(controller.count(), count);
        const QStringList expected{QStringLiteral("Total: %1 pedidos").arg(count),
                                   AppPrices::centsToString(sums.value(1).toLongLong()),
                                   AppPrices::centsToString(sums.value(2).toLongLong()),
                                   AppPrices::centsToString(sums.value(3).toLongLong()),
                                   AppPrices::centsToString(sums.value(4).toLongLong()),
                                   AppPrices::centsToString(sums.value(5).toLongLong())};
        const QStringList footer = controller.footer();
        // Takes the count and the five amounts and skips the blanks, cell 10 being the one between
        // the additional fees and the total.
        QCOMPARE((QStringList{footer.at(0), footer.at(6), footer.at(7), footer.at(8), footer.at(9),
                              footer.at(11)}),
                 expected);

        // Must be set before the export, which writes to this path; the checks below read the same
        // file.
        m_files->path = m_dir.filePath("month.pdf");
        runTask(controller.exportOrdersPdf(month));
        QCOMPARE(m_ui.toasts.last().title.value_or(""), "PDF exportado");
        QVERIFY(pdfPages(*m_files->path) > 10);
        // The totals row is the document's last line.
        QStringList lines = pdfText(*m_files->path).split('\n', Qt::SkipEmptyParts);
        // The split drops empty lines but keeps those made of spaces, which would otherwise be
        // taken for the totals row.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        // Collapsing the spacing makes the separator exact: "Total: 2 pedidos R$ 1.200,10 R$
        // 60,30" splits into the count, "1.200,10" and "60,30". Blank cells leave no trace.
        const QStringList last = lines.last().simplified().split(" R$ ");
        QCOMPARE(last.first(), expected.first());
        QStringList amounts;
        // The split took the currency sign away, so it is put back to match the expected texts.
        for (qsizetype i = 1; i < last.size(); ++i)
            amounts << "R$ " + last.at(i);
        QCOMPARE(amounts, expected.mid(1));
    }
};

// Starts a full application rather than a core one, since drawing text with Qt needs the fonts of
// a GUI application.
QTEST_MAIN(TestReportsBackend)
#include "tst_reports_backend.moc"
