#include "accounts/current_user.h"
#include "core/ui_port.h"
#include "orders/order_alerting.h"
#include "orders/orders_state.h"
#include "orders_ui.h"
#include "quick_items.h"
#include "recording_ui_port.h"
#include "scripted_http_server.h"
#include "theme.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)

namespace {

Order order(qint64 id, OrderStatusEnum status)
{
    Order o;
    o.id = id;
    o.displayId = QString::number(id);
    o.status = status;
    o.customer.name = "Maria";
    o.providerCreatedAt = QDateTime::currentDateTime();
    return o;
}

} // namespace

// The order cards as staff see them: stage buttons, the confirmation
// deadline, the customer's phone buttons.
class TestOrdersUi : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    QQuickItem *show(const QByteArray &qml)
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1100, 800);
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Quintova.Orders\n" + qml, QUrl("qrc:/test.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        item->setParent(m_window.get());
        item->setParentItem(m_window->contentItem());
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get())) {
            return nullptr;
        }
        QTest::qWait(50);
        return item;
    }

    static QQuickItem *child(QQuickItem *root, const char *name)
    {
        return QuickItems::find(root, QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath("qrc:/qt/qml");
        User user;
        user.id = 1;
        user.name = "Ana";
        user.permissions = QStringList{"orders.view", "orders.status"};
        user.authenticated = true;
        currentUser().set(user);
    }

    void compactButtonsTwoPerRow()
    {
        QQuickItem *grid = show("CompactStageButtons { width: 280; buttons: ["
                                "{status: 'a', label: 'A', color: 'red', icon: 'x'},"
                                "{status: 'b', label: 'B', color: 'red', icon: 'x'},"
                                "{status: 'c', label: 'C', color: 'red', icon: 'x'}] }");
        QVERIFY(grid);
        QQuickItem *a = child(grid, "stage_a");
        QQuickItem *b = child(grid, "stage_b");
        QQuickItem *c = child(grid, "stage_c");
        QVERIFY(a && b && c);
        QCOMPARE(a->y(), b->y());
        QVERIFY(c->y() > a->y());
        QCOMPARE(c->width(), a->width());
        QCOMPARE(c->x() + c->width() / 2, grid->width() / 2); // the odd one out, centred
    }

    void compactTitleShrinksBeforeWrapping()
    {
        const auto title = [this](const QString &text) -> QQuickItem * {
            QQuickItem *card = show("OrderCard { width: 280; view: ({orderId: 1, title: '" + text.toUtf8() +
                                    "', sending: false, logo: '', customerName: '', total: '', express: {},"
                                    " timeText: '', countdown: {}, buttons: []}) }");
            return card ? child(card, "cardTitle") : nullptr;
        };
        QQuickItem *shortTitle = title("#12 - Sabor");
        QVERIFY(shortTitle);
        QCOMPARE(shortTitle->property("font").value<QFont>().pointSizeF(), 14.0);
        QCOMPARE(shortTitle->property("lineCount").toInt(), 1);

        QQuickItem *longer = title("#1234 - Sabor da Vila Gourmet");
        const qreal size = longer->property("font").value<QFont>().pointSizeF();
        QVERIFY2(size < 14 && size >= 12, qPrintable(QString::number(size)));
        QCOMPARE(longer->property("lineCount").toInt(), 1);

        QQuickItem *longest = title("#1234 - Restaurante e Lanchonete Sabor da Vila Gourmet");
        QCOMPARE(longest->property("font").value<QFont>().pointSizeF(), 12.0);
        QCOMPARE(longest->property("lineCount").toInt(), 2);
    }

    void fullCardActions()
    {
        Order late = order(1, OrderStatusEnum::created);
        late.confirmableUntil = QDateTime::currentDateTime().addSecs(-5);
        late.customer.phone = "987654321"; // nine digits: nobody to call
        Order open = order(2, OrderStatusEnum::created);
        open.confirmableUntil = QDateTime::currentDateTime().addSecs(600);
        open.customer.phone = "(11) 98765-4321";
        publishReplaceAll({late, open});

        QQuickItem *card = show("OrderWidget { width: 1000; orderId: 1; actions: true }");
        QVERIFY(card);
        QVERIFY(child(card, "expiredText")->isVisible());
        QVERIFY(!child(card, "actionButtons")->isVisible());
        QVERIFY(!child(card, "callButton")->isVisible());

        card = show("OrderWidget { width: 1000; orderId: 2; actions: true }");
        QVERIFY(card);
        QVERIFY(!child(card, "expiredText")->isVisible());
        QVERIFY(child(card, "remainingText")->property("text").toString().startsWith("Tempo restante: 09:5"));
        QVERIFY(child(card, "actionButtons")->isVisible());
        QVERIFY(child(card, "stage_confirmed")->isVisible());
        QVERIFY(child(card, "stage_cancelled")->isVisible());
        QVERIFY(child(card, "stage_cancelled")->x() > child(card, "stage_confirmed")->x()); // cancel last
        QVERIFY(child(card, "callButton")->isVisible());
        QVERIFY(child(card, "whatsappButton")->isVisible());

        // The card follows the queue: an order that leaves it is gone.
        QVERIFY(card->property("present").toBool());
        publishReplaceAll({late});
        QVERIFY(!card->property("present").toBool());
        // A copy stands in for an order that is not on the desk (a dispute's).
        card->setProperty("fallback", QVariant::fromValue(open));
        QVERIFY(card->property("present").toBool());
        QVERIFY(child(card, "stage_confirmed")->isVisible());
    }

    // A stage change that goes through closes the dialog; one that fails
    // leaves it open.
    void dialogClosesAfterAChange()
    {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.serveAsBackend();
        installSessionBearer();
        RecordingUiPort ui;
        Order created = order(5, OrderStatusEnum::created);
        publishReplaceAll({created});

        QQuickItem *root = show("Item { anchors.fill: parent; property alias dialog: dialog;"
                                " OrderDialog { id: dialog; orderId: 5; title: 'Pedido #5' } }");
        QVERIFY(root);
        auto *dialog = root->property("dialog").value<QObject *>();
        QSignalSpy finished(dialog, SIGNAL(finished(QVariant)));
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem *card = QuickItems::find(m_window->contentItem(), "orderWidget");
        QVERIFY(card);

        server.enqueue(500, "");
        QMetaObject::invokeMethod(card, "stageChosen", Q_ARG(QString, "confirmed"));
        QTRY_COMPARE(ui.toasts.size(), 1);
        QTest::qWait(50);
        QCOMPARE(finished.size(), 0);

        QJsonObject answer{{"id", 5},
                           {"display_id", "5"},
                           {"status", "confirmed"},
                           {"provider_created_at", "2026-12-14T12:00:00Z"},
                           {"order_type", "takeout"},
                           {"is_scheduled", false}};
        server.enqueue(200, QJsonDocument(answer).toJson());
        QMetaObject::invokeMethod(card, "stageChosen", Q_ARG(QString, "confirmed"));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first(), QVariant(true));
        QCOMPARE(ordersQueue().value().getOrderById(5)->status, OrderStatusEnum::confirmed);
    }

    // The alert button and the cards take the theme's colours from the
    // theme itself, whatever screen is shown.
    void followsTheTheme()
    {
        Theme::instance()->setMode("dark");
        QCOMPARE(OrdersUi::instance()->alertTone(),
                 OrderAlerting::tone(OrderAlerting::estadoDoAviso(), true));
        Theme::instance()->setMode("light");
        QCOMPARE(OrdersUi::instance()->alertTone(),
                 OrderAlerting::tone(OrderAlerting::estadoDoAviso(), false));
    }

    void bringForward()
    {
        QWindow hidden;
        hidden.resize(200, 200);
        QVERIFY(OrdersUi::bringForward(&hidden));
        QVERIFY(hidden.isVisible());

        QWindow minimised;
        minimised.resize(200, 200);
        minimised.show();
        minimised.setWindowStates(Qt::WindowMinimized);
        QVERIFY(OrdersUi::bringForward(&minimised));
        QVERIFY(!(minimised.windowStates() & Qt::WindowMinimized));

        QWindow visible;
        visible.resize(200, 200);
        visible.show();
        QVERIFY(!OrdersUi::bringForward(&visible)); // left as it is
    }
};

QTEST_MAIN(TestOrdersUi)
#include "tst_orders_ui.moc"
