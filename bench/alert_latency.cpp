// Alert latency: from a realtime notice leaving the socket's far end to the
// first frame that shows its new-order pop-up, with the automatic print of
// every order (two printers, an 80 mm roll and A4) going on meanwhile.
//
// The driver plays the realtime service (Phoenix channels over a WebSocket,
// on a thread of its own) and sends a confirmed storefront order; the desk's
// own realtime client, intake loop, alerting, UI port, dialog host and
// pop-up take it from there, in one window drawn offscreen, the board of
// 500 orders behind it. When the pop-up's first frame is out the driver
// closes it and, after a short pause, sends the next notice.
//
//   build/bin/bench/alert_latency [notices=100]
//   build/bin/bench/alert_latency --ui-thread-tickets [notices=100]
//                                    the same, each ticket made on the main
//                                    thread once per printer, as tickets were
//                                    made before they had a thread of their own
//   build/bin/bench/alert_latency --idle SECONDS   the board alone, nothing arriving
//       [--orders N]     N orders on the desk instead of 500
//       [--no-board]     the desk's objects and orders without the board's window content
//       [--no-realtime]  no realtime socket (nor the TLS set-up it brings)
//                        (to see what each part of the board's memory is)
//   build/bin/bench/alert_latency --bare SECONDS   a bare window: a label and a spinner
//
// Prints each latency and then the median and the 99th percentile; the idle
// and bare runs print the time to the first frame, the share of a core used
// while sitting (after the first 5 seconds) and the peak memory.

#include "accounts/current_user.h"
#include "core/app_config.h"
#include "core/dialog_registry.h"
#include "desk_context.h"
#include "orders/intake_loop.h"
#include "orders/order_alerting.h"
#include "orders/orders_state.h"
#include "orders_ui.h"
#include "platform/realtime_client.h"
#include "printing/impressoras.h"
#include "printing/order_ticket.h"
#include "printing/system_printing.h"
#include "qml_singletons.h"
#include "qml_ui_port.h"
#include "storage/app_state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtQml/QQmlExtensionPlugin>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>

Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorefrontPlugin)

namespace {

constexpr int kBoardOrders = 500;
constexpr qint64 kFirstNoticeId = 900001;

// The one clock both threads read.
QElapsedTimer monotonic;

QJsonObject orderJson(qint64 id, const QString &status)
{
    const QByteArray text = R"({"display_id":"1042","status":"confirmed","provider_order_id":"a1b2c3",
        "provider_created_at":"2026-03-05T12:00:00.000Z","order_type":"delivery","is_scheduled":false,
        "customer":{"id":9,"name":"Ana Souza","phone":"31999990000"},
        "delivery_address":{"id":5,"customer_id":9,"street_name":"Rua da Bahia","street_number":"1200",
            "neighborhood":"Centro","city":"Belo Horizonte"},
        "sub_total":"58.00","delivery_fee":"7.50","total":65.5,"orders_count":"3",
        "payment_method_description":"Dinheiro","troco":"100",
        "products":[
          {"id":1,"product":{"id":7,"name":"X-Burguer especial","price":"25.00"},"quantity":2,"unit_price":"25.00",
           "options":[{"option":{"name":"Bacon","price":"3.00"},"group":{"id":1,"name":"Adicionais"},"quantity":1,
                       "unit_price":"3.00"}],"observation":"sem cebola"},
          {"id":2,"product":{"id":8,"name":"Refrigerante","price":"8.00"},"quantity":1,"unit_price":"8.00"},
          {"id":3,"product":{"id":9,"name":"Batata frita","price":"12.00"},"quantity":1,"unit_price":"12.00"}]})";
    QJsonObject json = QJsonDocument::fromJson(text).object();
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("display_id"), QString::number(id));
    json.insert(QStringLiteral("status"), status);
    return json;
}

// The realtime service: answers joins and heartbeats, and broadcasts one
// order notice when asked, noting when it left.
class RealtimeService : public QObject
{
    Q_OBJECT

public:
    bool listen()
    {
        m_server = new QWebSocketServer(QStringLiteral("realtime"), QWebSocketServer::NonSecureMode, this);
        if (!m_server->listen(QHostAddress::LocalHost))
            return false;
        port = m_server->serverPort();
        connect(m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server->nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QWebSocket::textMessageReceived, this,
                        [this, socket](const QString &text) { onFrame(socket, text); });
                connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                    m_sockets.removeAll(socket);
                    socket->deleteLater();
                });
                m_sockets.append(socket);
            }
        });
        return true;
    }

    std::atomic<quint16> port = 0;
    std::atomic<bool> joined = false;
    // When each notice left, in ms of the shared clock.
    QHash<qint64, qint64> sentAt;
    QMutex sentLock;

public Q_SLOTS:
    void sendNotice(qint64 id)
    {
        QJsonObject inner;
        inner.insert(QStringLiteral("type"), QStringLiteral("broadcast"));
        inner.insert(QStringLiteral("event"), QStringLiteral("order_update"));
        inner.insert(QStringLiteral("payload"), orderJson(id, QStringLiteral("confirmed")));
        QJsonObject frame;
        frame.insert(QStringLiteral("topic"), m_topic);
        frame.insert(QStringLiteral("event"), QStringLiteral("broadcast"));
        frame.insert(QStringLiteral("payload"), inner);
        frame.insert(QStringLiteral("ref"), QJsonValue());
        const QString text = QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
        {
            const QMutexLocker locker(&sentLock);
            sentAt.insert(id, monotonic.elapsed());
        }
        for (QWebSocket *socket : std::as_const(m_sockets)) {
            socket->sendTextMessage(text);
            socket->flush();
        }
    }

private:
    void onFrame(QWebSocket *socket, const QString &text)
    {
        const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString event = frame.value(QStringLiteral("event")).toString();
        if (event != QStringLiteral("phx_join") && event != QStringLiteral("heartbeat"))
            return;
        QJsonObject ok;
        ok.insert(QStringLiteral("status"), QStringLiteral("ok"));
        ok.insert(QStringLiteral("response"), QJsonObject());
        QJsonObject reply;
        reply.insert(QStringLiteral("topic"), frame.value(QStringLiteral("topic")));
        reply.insert(QStringLiteral("event"), QStringLiteral("phx_reply"));
        reply.insert(QStringLiteral("payload"), ok);
        reply.insert(QStringLiteral("ref"), frame.value(QStringLiteral("ref")));
        reply.insert(QStringLiteral("join_ref"), frame.value(QStringLiteral("ref")));
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        if (event == QStringLiteral("phx_join")) {
            m_topic = frame.value(QStringLiteral("topic")).toString();
            joined = true;
        }
    }

    QWebSocketServer *m_server = nullptr;
    QList<QWebSocket *> m_sockets;
    QString m_topic;
};

// A printer that takes 150 ms to answer each job.
class SlowPrinting final : public SystemPrinting
{
public:
    QFuture<QList<SystemPrinter>> listPrinters() override
    {
        QPromise<QList<SystemPrinter>> promise;
        promise.start();
        promise.addResult(QList<SystemPrinter>());
        promise.finish();
        return promise.future();
    }

    QFuture<bool> submit(QString, QByteArray pdf, QString) override
    {
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        ++jobs;
        bytes += pdf.size();
        QTimer::singleShot(150, [promise] {
            promise->addResult(true);
            promise->finish();
        });
        return promise->future();
    }

    int jobs = 0;
    qint64 bytes = 0;
};

Impressora printerAt(const QString &url, PageFormatEnum format)
{
    Impressora printer;
    printer.printer.url = url;
    printer.printer.name = url.toUpper();
    printer.pageFormat = format;
    return printer;
}

// CPU time of the process so far, in ms.
qint64 cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Sits for `seconds` after the first frame and says what it cost.
int sit(QGuiApplication &app, QQuickWindow &window, int seconds)
{
    qint64 firstFrame = -1;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        if (firstFrame < 0)
            firstFrame = monotonic.elapsed();
    });
    qint64 cpuFrom = 0, wallFrom = 0;
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] { ++frames; });
    QTimer::singleShot(5000, &app, [&] {
        cpuFrom = cpuMs();
        wallFrom = monotonic.elapsed();
        frames = 0;
    });
    QTimer::singleShot(5000 + seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const qint64 cpu = cpuMs() - cpuFrom, wall = monotonic.elapsed() - wallFrom;
    QTextStream(stdout) << "first frame " << firstFrame << " ms after start; idle " << wall << " ms: cpu "
                        << cpu << " ms (" << QString::number(100.0 * double(cpu) / double(wall), 'f', 3)
                        << " % of a core), " << frames << " frames; peak memory " << peakKb() << " kB"
                        << Qt::endl;
    return 0;
}

qint64 percentile(QList<qint64> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(p * double(values.size()))) - 1;
    return values.at(std::clamp<qsizetype>(rank, 0, values.size() - 1));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Frames are swapped on the main thread, where the pop-up is made.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QTemporaryDir home;
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    monotonic.start();
    QGuiApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool uiThreadTickets = mode == QLatin1String("--ui-thread-tickets");
    const QString count = uiThreadTickets ? (argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString()) : mode;
    const int notices = !count.isEmpty() && !count.startsWith(QLatin1String("--")) ? count.toInt() : 100;
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 30;
    const QStringList options = mode == QLatin1String("--idle") ? app.arguments().mid(3) : QStringList();
    const qsizetype ordersAt = options.indexOf(QStringLiteral("--orders"));
    const int boardOrders = ordersAt >= 0 ? options.value(ordersAt + 1).toInt() : kBoardOrders;
    const bool noBoard = options.contains(QStringLiteral("--no-board"));
    const bool noRealtime = options.contains(QStringLiteral("--no-realtime"));

    if (mode == QLatin1String("--bare")) {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(1280, 800);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                          "Item { anchors.fill: parent; Text { text: 'Pedidos' } "
                          "BusyIndicator { anchors.centerIn: parent; running: true } }",
                          QUrl(QStringLiteral("qrc:/bare.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        root->setParentItem(window.contentItem());
        window.show();
        return sit(app, window, seconds);
    }

    // The realtime service on its own thread.
    QThread serviceThread;
    auto *service = new RealtimeService;
    service->moveToThread(&serviceThread);
    QObject::connect(&serviceThread, &QThread::finished, service, &QObject::deleteLater);
    serviceThread.start();
    bool listening = false;
    QMetaObject::invokeMethod(
        service, [&] { listening = service->listen(); }, Qt::BlockingQueuedConnection);
    if (!listening) {
        QTextStream(stderr) << "cannot listen" << Qt::endl;
        return 1;
    }

    // No backend: requests fail at once on a closed port.
    AppConfig config = AppConfig::current();
    config.apiUrl = QUrl(QStringLiteral("http://127.0.0.1:9/api/"));
    AppConfig::setCurrent(config);

    User user;
    user.id = 1;
    user.name = QStringLiteral("Ana");
    user.permissions = QStringList{QStringLiteral("orders.view"), QStringLiteral("orders.status")};
    user.authenticated = true;
    currentUser().set(user);
    Setting setting = settings().value();
    setting.autoPrinter = true;
    setting.orderPopup = true;
    setting.soundEnabled = false;
    settings().set(setting);

    // The desk's objects, as the application builds them.
    DeskParts desk(AppConfig::current());
    auto printing = std::make_shared<SlowPrinting>();
    desk.impressoras.setPorts({printing, nullptr, std::chrono::seconds(45), std::chrono::milliseconds(300)});
    printers().set({printerAt(QStringLiteral("balcao"), PageFormatEnum::mm80),
                    printerAt(QStringLiteral("cozinha"), PageFormatEnum::a4)});

    // The ports the application binds at start-up.
    setUiPort(QmlUiPort::instance());
    desk.alerting.ports().homeScreenAlive = [] { return true; };
    desk.alerting.ports().raiseWindow = nullptr;
    desk.alerting.ports().printOrder = [&desk](Order order) {
        auto printing = desk.impressoras.printOrder(std::move(order));
    };
    if (uiThreadTickets) {
        desk.alerting.ports().printOrder = [printing](const Order &order) {
            for (const Impressora &printer : printers().value())
                printing->submit(printer.printer.url, OrderTicket::generatePdf(order, printer), QString());
        };
    }

    // A desk of 500 orders.
    {
        const QString stages[] = {QStringLiteral("created"), QStringLiteral("confirmed"),
                                  QStringLiteral("ready_pickup"), QStringLiteral("dispatched"),
                                  QStringLiteral("concluded")};
        QList<Order> orders;
        for (int id = 1; id <= boardOrders; ++id)
            orders.append(Order::fromJson(orderJson(id, stages[id % 5])));
        publishReplaceAll(orders);
    }

    QQmlEngine engine;
    QmlSingletons::provide(&engine, &desk.ordersUi);
    QmlSingletons::provide(&engine, &desk.printerController);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1280, 800);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Quintova.Kit
        import Quintova.Orders
        Item {
            anchors.fill: parent
            property alias host: host
            Row {
                spacing: 12
                Repeater { model: OrdersUi.board; OrderColumn { height: 780 } }
            }
            DialogHost {
                id: host
                dialogs: ({ orderPopup: "qrc:/qt/qml/Quintova/Orders/OrderDialog.qml" })
            }
        })",
                      QUrl(QStringLiteral("qrc:/alert_latency.qml")));
    auto *root = noBoard ? new QQuickItem : qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        QTextStream(stderr) << component.errorString() << Qt::endl;
        return 1;
    }
    root->setParentItem(window.contentItem());
    QObject *host = root->property("host").value<QObject *>();
    window.show();

    IntakeLoop::Timings timings;
    timings.reloadRetry = std::chrono::minutes(10);
    desk.intake.setTimings(timings);
    if (!noRealtime)
        desk.realtime.init(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(service->port.load())),
                           QStringLiteral("key"));
    desk.intake.start();
    if (mode == QLatin1String("--idle")) {
        const int code = sit(app, window, seconds);
        desk.intake.stop();
        serviceThread.quit();
        serviceThread.wait();
        return code;
    }

    QList<qint64> latencies;
    qint64 waiting = 0; // the order whose pop-up is asked for and not drawn yet
    qint64 next = kFirstNoticeId;
    auto sendNext = [&] {
        const qint64 id = next++;
        QMetaObject::invokeMethod(
            service, [service, id] { service->sendNotice(id); }, Qt::QueuedConnection);
    };
    QObject::connect(QmlUiPort::instance(), &QmlUiPort::dialogRequested, &app,
                     [&](int, const QString &name, const QVariantMap &args) {
                         if (name == QStringLiteral("orderPopup"))
                             waiting = args.value(QStringLiteral("orderId")).toLongLong();
                     });
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        if (waiting == 0)
            return;
        const qint64 shownAt = monotonic.elapsed();
        qint64 sentAt = 0;
        {
            const QMutexLocker locker(&service->sentLock);
            sentAt = service->sentAt.value(waiting);
        }
        latencies.append(shownAt - sentAt);
        waiting = 0;
        // Closed as staff would close it, then the next order after a pause
        // (varied, so the notices meet the printing at different moments).
        QTimer::singleShot(0, host, [host] { QMetaObject::invokeMethod(host, "closeTop"); });
        if (latencies.size() >= notices) {
            QTimer::singleShot(500, &app, &QCoreApplication::quit);
            return;
        }
        QTimer::singleShot(40 + 37 * (latencies.size() % 5), &app, sendNext);
    });

    // The first notice once the channel is joined and the window is up.
    QTimer start;
    start.setInterval(50);
    QObject::connect(&start, &QTimer::timeout, &app, [&] {
        if (service->joined && window.isExposed()) {
            start.stop();
            QTimer::singleShot(500, &app, sendNext);
        }
    });
    start.start();
    QTimer::singleShot(std::chrono::minutes(5), &app, [&] {
        QTextStream(stderr) << "gave up after " << latencies.size() << " pop-ups" << Qt::endl;
        QCoreApplication::exit(2);
    });
    const int code = app.exec();
    desk.intake.stop();
    serviceThread.quit();
    serviceThread.wait();
    if (code != 0)
        return code;

    QTextStream out(stdout);
    out << "latencies (ms):";
    for (qint64 ms : std::as_const(latencies))
        out << ' ' << ms;
    out << Qt::endl;
    out << "pop-ups " << latencies.size() << ", print jobs " << printing->jobs << Qt::endl;
    out << "median " << percentile(latencies, 0.5) << " ms, p99 " << percentile(latencies, 0.99)
        << " ms, max " << *std::max_element(latencies.cbegin(), latencies.cend()) << " ms" << Qt::endl;
    return 0;
}

#include "alert_latency.moc"
