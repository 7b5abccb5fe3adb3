/*
 * Drives the two report screens through real mouse clicks and checks both what the QML shows and
 * what the ReportController holds. initTestCase starts the backend process, reads its address from
 * its output, fills it with orders, logs in and only then builds the controller. Each page test
 * opens its own QML engine and window over that one controller, so report data outlives a page
 * while the items on it do not. Answers, exports and menus arrive through the event loop, which is
 * why results are polled with the QTRY macros instead of being read right after a click.
 */
#include "core/app_config.h"
#include "core/base_service.h"
#include "fake_report_files.h"
#include "pdf_text.h"
#include "qml_singletons.h"
#include "qml_ui_port.h"
#include "quick_items.h"
#include "report_controller.h"
#include "theme.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

// The imports in the QML text of open() resolve at run time, so nothing in C++ refers to these
// plugins. In a static build the linker would drop them without these lines.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ReportsPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorefrontPlugin)

// Both report pages clicked through against the reference backend with a
// filled history, drawn in a private X server. With QUINTOVA_SCREENSHOTS
// set to a folder, the pages (light and dark) and the exported PDF's first
// page are written there as PNG files.
class TestReportsUi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_server;
    // Empty until the server has announced its address; the start-up loop uses that as its
    // condition.
    QString m_base;
    QNetworkAccessManager m_network;
    // Shared with the controller, so a path set here by the test is the one the export sees.
    std::shared_ptr<FakeReportFiles> m_files = std::make_shared<FakeReportFiles>();
    std::unique_ptr<ReportController> m_reports;
    QString m_shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");

    // Sends one request and blocks in a local event loop until it finishes or two minutes pass.
    // The HTTP status is not looked at: on an error or a timeout the caller gets whatever bytes
    // have arrived, possibly none. The timer is tied to the loop, so it cannot fire once the loop
    // is gone.
    QByteArray call(const QByteArray &method, const QString &path, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(m_base + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    // The engine owns the window, so the window and items found in it are valid only while this
    // Page lives. find() needs a window that is not null.
    struct Page
    {
        std::unique_ptr<QQmlApplicationEngine> engine;
        QQuickWindow *window = nullptr;
        QQuickItem *find(const QString &name) const { return QuickItems::find(window->contentItem(), name); }
    };

    // Puts the given QML type name in place of %1 and loads the window around it. When the QML
    // fails to load there is no root object and window stays null, so callers check it before they
    // use find().
    Page open(const QString &screen)
    {
        Page page;
        page.engine = std::make_unique<QQmlApplicationEngine>();
        page.engine->addImportPath("qrc:/qt/qml");
        // Has to come before loadData, which creates the screen at once and evaluates its bindings
        // against these singletons.
        QmlSingletons::provide(page.engine.get(), m_reports.get());
        page.engine->loadData(QStringLiteral(R"(
            import QtQuick
            import QtQuick.Controls.Basic
            import Quintova.Kit
            import Quintova.Reports
            ApplicationWindow {
                width: 1440; height: 900; visible: true
                color: Theme.background
                %1 { anchors.fill: parent; anchors.margins: 24 }
                ToastHost {}
                LoadingOverlay {}
            })")
                                  .arg(screen)
                                  .toUtf8());
        if (!page.engine->rootObjects().isEmpty())
            page.window = qobject_cast<QQuickWindow *>(page.engine->rootObjects().first());
        return page;
    }

    // Clicks the middle of the item in window coordinates: one of 100 × 40 at (200, 300) is
    // clicked at (250, 320). The window delivers the click to whatever lies at that point, so the
    // item must be in view and uncovered. A null item fails the test but returns only from this
    // helper.
    static void click(QQuickWindow *window, QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // A shown item whose text is exactly this (a drop-down's entry).
    static QQuickItem *withText(QQuickItem *from, const QString &text)
    {
        // Depth first, and a button is tested before its own children. The class check passes over
        // a plain label inside the button that carries the same text.
        for (QQuickItem *child : from->childItems()) {
            if (child->isVisible() && child->inherits("QQuickAbstractButton") &&
                child->property("text").toString() == text)
                return child;
            if (QQuickItem *found = withText(child, text))
                return found;
        }
        return nullptr;
    }

    void shoot(QQuickWindow *window, const QString &name)
    {
        if (m_shots.isEmpty())
            return;
        // Lets transitions and late repaints settle before the window is grabbed.
        QTest::qWait(500);
        QDir().mkpath(m_shots);
        QVERIFY(window->grabWindow().save(m_shots + "/" + name + ".png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QDirIterator fonts(QStringLiteral(":/assets/fonts"));
        while (fonts.hasNext())
            QFontDatabase::addApplicationFont(fonts.next());
        QGuiApplication::setFont(QFont("Inter", 16));
        setUiPort(QmlUiPort::instance());

        // The port is left open with 0, so the real address has to be read from the output below.
        // The database lies in the temporary folder, so every run starts from a new one.
        m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN),
                       {"--port", "0", "--db", m_dir.filePath("ui.sqlite"), "--seed", "demo", "--dev-api"});
        QVERIFY(m_server.waitForStarted());
        // Waits up to ten seconds for each new piece of output and gives up at the first silence.
        // canReadLine leaves a half-received line in the buffer until its end arrives. The prefix
        // "listening on " is 13 characters long, so mid(13) keeps just the address.
        while (m_base.isEmpty() && m_server.waitForReadyRead(10000)) {
            while (m_server.canReadLine()) {
                const QString line = QString::fromUtf8(m_server.readLine()).trimmed();
                if (line.startsWith("listening on "))
                    m_base = line.mid(13);
            }
        }
        QVERIFY(!m_base.isEmpty());
        // From here on the output is thrown away, or QProcess would keep it in memory for the
        // whole run. Connected any earlier, this would swallow the line with the address.
        connect(&m_server, &QProcess::readyReadStandardOutput, this,
                [this] { m_server.readAllStandardOutput(); });
        // The 60 days asked for here are why ordersPage later moves its start date 61 days back.
        call("POST", "/dev/reports/history", R"({"orders": 4000, "days": 60, "seed": 11})");
        // A missing key at any level ends in an empty string, so the one check below covers a
        // failed login too.
        const QString token =
            QJsonDocument::fromJson(
                call("POST", "/api/login", R"({"email": "demo@quintova.dev", "password": "quintova123"})"))
                .object()
                .value("data")
                .toObject()
                .value("api_token")
                .toString();
        QVERIFY(!token.isEmpty());
        AppConfig config = AppConfig::current();
        config.apiUrl = QUrl(m_base + "/api/");
        AppConfig::setCurrent(config);
        BaseService::setBearerSource([token]() -> std::optional<QString> { return token; });
        // Built last, when the address and the token are both in place.
        m_reports = std::make_unique<ReportController>(m_files);
    }

    void cleanupTestCase()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    // The steps build on each other: the export needs the generated report, and the later filters
    // start from what the earlier ones left set.
    void ordersPage()
    {
        Page page = open("ReportOrdersScreen");
        QVERIFY(page.window);
        QVERIFY(QTest::qWaitForWindowExposed(page.window));
        QTRY_VERIFY(page.find("reportNotGenerated") && page.find("reportNotGenerated")->isVisible());
        QVERIFY(!page.find("reportTable")->isVisible());

        click(page.window, page.find("generateButton"));
        // Not loading is also true before the click has taken effect; the count, still zero then,
        // shows that the report has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(!m_reports->loading() && m_reports->count() > 0, 60000);
        QVERIFY(page.find("reportTable")->isVisible());
        QVERIFY(!page.find("reportNotGenerated")->isVisible());
        QTRY_VERIFY(page.find("footerCount"));
        QCOMPARE(page.find("footerCount")->property("text").toString(),
                 QStringLiteral("Total: %1 pedidos").arg(m_reports->count()));
        // The last shown column is "Total" and carries the sum.
        const QString total = m_reports->footer().last();
        QVERIFY(total.startsWith("R$ "));
        QTRY_VERIFY(page.find("footerCell6"));
        QCOMPARE(page.find("footerCell6")->property("text").toString(), total);
        shoot(page.window, "report-orders-light");

        // "Colunas": ticking shows the column at once and keeps the menu open.
        click(page.window, page.find("columnsButton"));
        QTRY_VERIFY(page.find("column_Subtotal"));
        QTRY_VERIFY(page.find("column_Subtotal")->isVisible());
        // Half opacity marks a column that is hidden, full opacity one that is shown.
        QCOMPARE(page.find("column_Subtotal")->property("opacity").toDouble(), 0.5);
        shoot(page.window, "report-orders-columns-light");
        click(page.window, page.find("column_Subtotal"));
        QTRY_VERIFY(!m_reports->hiddenColumns().contains("Subtotal"));
        QVERIFY(page.find("column_Subtotal")->isVisible());
        QTRY_COMPARE(page.find("column_Subtotal")->property("opacity").toDouble(), 1.0);
        click(page.window, page.find("columnsButton"));
        // A closed menu may destroy its entries or only hide them; either counts as closed.
        QTRY_VERIFY(!page.find("column_Subtotal") || !page.find("column_Subtotal")->isVisible());

        Theme::instance()->setMode("dark");
        shoot(page.window, "report-orders-dark");
        Theme::instance()->setMode("light");

        // "Exportar" writes the chosen file; its first page as an image.
        const QString pdf = m_dir.filePath("relatorio-pedidos.pdf");
        // Must be set before the click, as the export asks for its target through this object.
        m_files->path = pdf;
        click(page.window, page.find("exportButton"));
        // The file can exist while it is still being written, and exporting is also false before
        // it starts, so both are needed.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf) && !m_reports->exporting(), 60000);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(m_reports->footer().first()));
        QVERIFY(text.contains(m_reports->footer().last()));
        if (!m_shots.isEmpty()) {
            // First and last page are drawn separately: for a PDF of 12 pages the second call
            // passes 12 as both -f and -l. The exit codes are not checked, so the pictures never
            // decide the test.
            QProcess::execute(
                "pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", pdf, m_shots + "/report-orders-pdf"});
            QProcess::execute("pdftoppm",
                              {"-png", "-r", "80", "-f", QString::number(pdfPages(pdf)), "-l",
                               QString::number(pdfPages(pdf)), pdf, m_shots + "/report-orders-pdf-last"});
        }
        QTRY_VERIFY(page.find("exportButton")->property("text").toString() == "Exportar");

        // The marketplace and one of its customers narrow the report. The
        // customer list is not limited to the period, so the period covers the
        // whole history: any customer listed has orders in it.
        page.find("reportOrdersScreen")->setProperty("startDate", QDateTime::currentDateTime().addDays(-61));
        click(page.window, page.find("providerSelect"));
        QTRY_VERIFY(page.find("providerOption_ifood") && page.find("providerOption_ifood")->isVisible());
        click(page.window, page.find("providerOption_ifood"));
        QTRY_COMPARE(page.find("reportOrdersScreen")->property("provider").toString(), "ifood");
        click(page.window, page.find("customerField"));
        QQuickItem *list = nullptr;
        // The list is looked up again on every try, because it may appear only after the click,
        // and its rows later still.
        QTRY_VERIFY_WITH_TIMEOUT((list = page.find("customerList")) && list->property("count").toInt() > 0,
                                 15000);
        QQuickItem *first = nullptr;
        // itemAtIndex gives null until the view has created the row, so the call is repeated until
        // an item comes back.
        QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first),
                                              Q_ARG(int, 0)) &&
                    first);
        shoot(page.window, "report-orders-customer-menu-light");
        QTest::qWait(400); // the menu's opening transition
        click(page.window, first);
        QTRY_VERIFY(!page.find("reportOrdersScreen")->property("customer").isNull());
        const QString name =
            page.find("reportOrdersScreen")->property("customer").toMap().value("name").toString();
        QVERIFY(!name.isEmpty());
        click(page.window, page.find("generateButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_reports->loading(), 60000);
        // An empty list would pass the loop below without checking anything.
        QVERIFY(m_reports->count() > 0);
        for (const OrderReport &order : m_reports->orderList()) {
            QCOMPARE(order.customer.name, name);
            QCOMPARE(order.provider.provider, ProviderEnum::ifood);
        }
        shoot(page.window, "report-orders-customer-light");

        // "Status do Pedido": cancelled orders only, of every marketplace.
        click(page.window, page.find("providerSelectClear"));
        QTRY_COMPARE(page.find("reportOrdersScreen")->property("provider").toString(), "");
        click(page.window, page.find("customerClear"));
        QTRY_VERIFY(page.find("reportOrdersScreen")->property("customer").isNull());
        // Searched inside statusFilter, so a box of the same name elsewhere on the page cannot be
        // hit.
        click(page.window, QuickItems::find(page.find("statusFilter"), "selectBox"));
        QQuickItem *cancelled = nullptr;
        QTRY_VERIFY((cancelled = withText(page.window->contentItem(), "Cancelado")) != nullptr);
        QTest::qWait(400); // the list's opening transition
        click(page.window, cancelled);
        // The property holds the status value, not the "Cancelado" label that was clicked.
        QTRY_COMPARE(page.find("reportOrdersScreen")->property("status").toString(), "cancelled");
        click(page.window, page.find("generateButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_reports->loading(), 60000);
        QVERIFY(m_reports->count() > 0);
        for (const OrderReport &order : m_reports->orderList())
            QCOMPARE(order.status, OrderStatusEnum::cancelled);
    }

    void analyticPage()
    {
        Page page = open("ReportAnalyticScreen");
        QVERIFY(page.window);
        QVERIFY(QTest::qWaitForWindowExposed(page.window));
        QTRY_VERIFY(page.find("analyticNotGenerated") && page.find("analyticNotGenerated")->isVisible());
        click(page.window, page.find("generateAnalyticButton"));
        // The first condition tells a finished report from one not yet started, the second waits
        // for the loading to end.
        QTRY_VERIFY_WITH_TIMEOUT(m_reports->hasAnalytic() && !m_reports->analyticLoading(), 60000);
        QTRY_VERIFY(page.find("analyticScroll")->isVisible());
        QVERIFY(page.find("comparisonCard")->isVisible());
        QCOMPARE(QuickItems::findAll(page.window->contentItem(), "figureValue").size(), 7);
        QVERIFY(QuickItems::findAll(page.window->contentItem(), "chartBar").size() > 7);
        shoot(page.window, "report-analytic-light");
        auto *scroll = page.find("analyticScroll");
        auto *flick = scroll->property("contentItem").value<QQuickItem *>();
        if (flick) {
            // The lowest scroll position is the content height less the visible height: 2000 of
            // content in a view of 800 gives 1200.
            flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
            shoot(page.window, "report-analytic-bottom-light");
            flick->setProperty("contentY", 0);
        }
        Theme::instance()->setMode("dark");
        shoot(page.window, "report-analytic-dark");
        if (flick) {
            flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
            shoot(page.window, "report-analytic-bottom-dark");
        }
        // The theme is one object for the whole process and would stay dark for any page opened
        // later.
        Theme::instance()->setMode("light");
    }
};

QTEST_MAIN(TestReportsUi)
#include "tst_reports_ui.moc"
