/*
 * Shows the QML order cards, board and dialog in a window and checks what staff would see and what
 * leaves the desk. A test publishes orders to the shared queue, has a QML snippet built over them,
 * clicks or signals a stage, and then compares the recorded toasts and dialogs and the requests
 * that reached a scripted HTTP server. The queue, the signed-in user, the configuration and the
 * theme are shared by the whole process, so initTestCase must run first, and a test that depends
 * on the queue sets it itself. Each new snippet replaces the window, which ends the life of items
 * found in the previous one.
 */
#include "accounts/current_user.h"
#include "chime/chime_loader.h"
#include "core/app_config.h"
#include "core/ui_port.h"
#include "marketplaces/provider_registry.h"
#include "marketplaces/registry_port.h"
#include "orders/order_actions.h"
#include "orders/order_alerting.h"
#include "orders/order_view.h"
#include "orders/orders_state.h"
#include "orders_parts.h"
#include "orders_ui.h"
#include "printer_controller.h"
#include "printing/impressoras.h"
#include "qml_singletons.h"
#include "quick_items.h"
#include "recording_ui_port.h"
#include "scripted_http_server.h"
#include "theme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <functional>
#include <memory>

// Statically linked QML plugins are not referenced by any other symbol, so these macros keep them
// in the program; without them the engine could not resolve the imports that the snippets and
// cards use.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorefrontPlugin)

namespace {

// The smallest order the tests publish: the display id is the id as text, and whatever is not set
// here keeps the default of Order. Tests add a deadline, phone, address or amounts on top.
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

using S = OrderStatusEnum;
using P = ProviderEnum;

// The number is also written out in the expected paths ("/api/orders/70/status"), in the
// provider's id "m-70", in the card name "orderCard_70" and as "display_id" in storedOrder, so all
// of these change together.
constexpr qint64 kOrderId = 70;

Order marketplaceOrder(P marketplace, S current, bool withAddress)
{
    Order o = order(kOrderId, current);
    o.providerOrderId = "m-70";
    // A storefront order carries no connection; an order of another marketplace needs one to name
    // its provider.
    if (marketplace != P::storefront) {
        Provider connection;
        connection.id = 8;
        connection.provider = marketplace;
        connection.token = "tok";
        // The connection expires an hour ahead, so it is current for the whole run. The expected
        // requests are compared exactly and hold no call for renewing a token.
        connection.tokenExpiration = QDateTime::currentDateTime().addSecs(3600);
        o.provider = connection;
    }
    // The address alone tells a delivery from a pickup: a storefront order at finishingPreparation
    // offers readyPickup without one and dispatched with one.
    if (withAddress) {
        DeliveryAddress address;
        address.streetName = "Rua das Flores";
        o.deliveryAddress = address;
    }
    return o;
}

// The stages the full card offers, in its order (cancelled last), for each
// marketplace by current stage and delivery kind (true: with an address).
struct Offer
{
    P marketplace;
    S current;
    bool withAddress;
    QList<S> stages;
};

QList<Offer> offers()
{
    // The order inside each stage list matters, because it is compared with the buttons as they
    // stand on screen. A stage other than cancelled becomes two test rows, one for the board and
    // one for the full card, while cancelled becomes one: {confirmed, cancelled} gives three rows.
    return {
        {P::storefront, S::created, false, {S::confirmed, S::cancelled}},
        {P::storefront, S::confirmed, true, {S::finishingPreparation, S::cancelled}},
        {P::storefront, S::finishingPreparation, false, {S::readyPickup, S::cancelled}},
        {P::storefront, S::finishingPreparation, true, {S::dispatched, S::cancelled}},
        {P::storefront, S::readyPickup, false, {S::concluded, S::cancelled}},
        {P::storefront, S::readyPickup, true, {S::dispatched, S::cancelled}},
        {P::storefront, S::dispatched, true, {S::concluded}},

        {P::ifood, S::created, true, {S::confirmed, S::cancelled}},
        {P::ifood, S::confirmed, true, {S::finishingPreparation, S::cancelled}},
        {P::ifood, S::finishingPreparation, false, {S::readyPickup, S::cancelled}},
        {P::ifood, S::finishingPreparation, true, {S::dispatched, S::cancelled}},
        {P::ifood, S::readyPickup, false, {S::cancelled}},
        {P::ifood, S::dispatched, true, {S::cancelled}},

        {P::deliverymuch, S::created, true, {S::confirmed, S::cancelled}},
        {P::deliverymuch, S::confirmed, false, {S::readyPickup}},
        {P::deliverymuch, S::confirmed, true, {S::dispatched}},

        {P::uairango, S::created, false, {S::confirmed, S::cancelled}},
        {P::uairango, S::confirmed, false, {S::readyPickup}},
        {P::uairango, S::confirmed, true, {S::dispatched}},

        {P::anotaai, S::created, true, {S::confirmed, S::cancelled}},
        {P::anotaai, S::confirmed, false, {S::readyPickup, S::cancelled}},
        {P::anotaai, S::confirmed, true, {S::dispatched, S::cancelled}},
        {P::anotaai, S::readyPickup, false, {S::concluded, S::cancelled}},
        {P::anotaai, S::dispatched, true, {S::concluded, S::cancelled}},

        {P::maisdelivery, S::created, false, {S::confirmed, S::cancelled}},
        {P::maisdelivery, S::confirmed, false, {S::readyPickup, S::cancelled}},
        {P::maisdelivery, S::confirmed, true, {S::dispatched, S::cancelled}},
        {P::maisdelivery, S::dispatched, true, {S::concluded, S::cancelled}},

        {P::aipede, S::created, true, {S::confirmed, S::cancelled}},
        {P::aipede, S::confirmed, false, {S::finishingPreparation, S::readyPickup}},
        {P::aipede, S::confirmed, true, {S::findingDeliveryman, S::dispatched}},
        {P::aipede, S::finishingPreparation, false, {S::readyPickup}},
        {P::aipede, S::findingDeliveryman, true, {S::dispatched}},
        {P::aipede, S::readyPickup, false, {S::concluded}},
        {P::aipede, S::dispatched, true, {S::concluded}},
    };
}

// One constant serves both the scripted answer of the dialog and the expected request, so the test
// proves that the text given by the user is the text that is sent.
const QString kReason = QStringLiteral("Cliente desistiu");

// The cancellation dialog each marketplace asks through, and the answer the
// user gives in it.
std::pair<QString, QVariant> cancellationDialog(P marketplace)
{
    // The shape of the answer differs too: the storefront dialog gives a map with the reason,
    // iFood a map with a code and a description, and the shared dialog a bare string.
    switch (marketplace) {
    case P::storefront:
        return {"storefrontCancel", QVariantMap{{"reason", kReason}}};
    case P::ifood:
        return {"ifoodCancellationReason",
                QVariantMap{{"code", "501"}, {"description", "Problemas de sistema"}}};
    // Delivery Much, uairango, anotaai, maisdelivery and aipede all end here, so they share one
    // dialog name and one form of answer.
    default:
        return {"CancellationReasonDeliverymuch", kReason};
    }
}

// What leaves the desk for a change of the order to the stage: method,
// path and the body's telling fields.
QStringList expectedRequests(P marketplace, S stage)
{
    const bool cancel = stage == S::cancelled;
    switch (marketplace) {
    case P::storefront:
        // The fields follow the key order of describe, status first and the reason after it; the
        // other way round, the strings would differ though the request was right.
        return {"PUT /api/orders/70/status status=" + OrderStatuses::apiValue(stage) +
                (cancel ? " cancellation_reason=" + kReason : QString())};
    // iFood takes two requests: the action on its own order id, then a poll for events. Confirming
    // gives "POST /ifood/order/v1.0/orders/m-70/confirm" followed by the GET.
    case P::ifood: {
        // A stage missing from this map would give an empty action and a path ending in "m-70/",
        // so a new iFood stage in offers() needs an entry here.
        const QMap<S, QString> action{{S::confirmed, "confirm"},
                                      {S::finishingPreparation, "startPreparation"},
                                      {S::readyPickup, "readyToPickup"},
                                      {S::dispatched, "dispatch"},
                                      {S::cancelled, "requestCancellation"}};
        return {"POST /ifood/order/v1.0/orders/m-70/" + action.value(stage) +
                    (cancel ? " cancellationCode=501" : ""),
                "GET /ifood/events/v1.0/events:polling"};
    }
    case P::deliverymuch: {
        // readyPickup and dispatched both become "ready" on this marketplace's side; only the
        // status in the second request, to the backend, tells them apart.
        const QString action = stage == S::confirmed ? "accept" : cancel ? "cancel" : "ready";
        return {"PATCH /dm/orders/m-70/" + action +
                    (cancel ? " cancellation_description=" + kReason : QString()),
                "POST /api/orders status=" + OrderStatuses::name(stage)};
    }
    // For the remaining marketplaces the backend is the only party addressed. A cancellation shows
    // no reason here, and since describe prints the reason keys it finds at the top of a body, a
    // request carrying one would fail the comparison.
    default:
        return {"POST /api/orders status=" + OrderStatuses::name(stage)};
    }
}

// Turns each recorded request into one line in the form of expectedRequests, keeping the order of
// arrival, so that a missing, extra or swapped request shows in a plain list comparison.
QStringList describe(const QList<ScriptedHttpServer::Request> &requests)
{
    QStringList out;
    for (const ScriptedHttpServer::Request &request : requests) {
        QString line = QString::fromLatin1(request.method + ' ' + request.path);
        // An empty body or one that is not a JSON object gives an empty object here, so the line
        // is just the method and path, as for the iFood poll.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // The fixed list of keys sets the order of the fields in the line, whatever their order in
        // the body, and keeps other fields out of the comparison.
        for (const char *key :
             {"status", "cancellation_reason", "cancellationCode", "cancellation_description"}) {
            if (body.contains(QLatin1String(key))) {
                // toString gives an empty string for a value that is not a JSON string, so a code
                // sent as the number 501 would read "cancellationCode=" and not match. Passing
                // both values to one arg call also keeps a percent sign in a value from being
                // taken as a placeholder.
                line += QStringLiteral(" %1=%2").arg(QLatin1String(key),
                                                     body.value(QLatin1String(key)).toString());
            }
        }
        out.append(line);
    }
    return out;
}

// An order as the backend answers a stored change.
QByteArray storedOrder()
{
    // The answer is the same whatever stage was asked for, so tests relying on it judge by
    // requests and toasts and not by the status the order ends up with.
    const QJsonObject answer{{"id", kOrderId},          {"display_id", "70"},
                             {"status", "concluded"},   {"provider_created_at", "2026-12-14T12:00:00Z"},
                             {"order_type", "takeout"}, {"is_scheduled", false}};
    return QJsonDocument(answer).toJson();
}

// Walks the tree below the item depth first, parents before their children, and does not look at
// the starting item itself. The property is read by name, so one call can gather "text" and
// another "plain".
void collect(QQuickItem *from, const char *property, QStringList &out)
{
    for (QQuickItem *child : from->childItems()) {
        const QVariant value = child->property(property);
        // An invalid value means the item has no such property. Visibility in Qt Quick includes
        // that of the parents, so texts inside a hidden block are left out as well, while a
        // visible empty text is kept as an empty string.
        if (value.isValid() && child->isVisible()) {
            out.append(value.toString());
        }
        collect(child, property, out);
    }
}

// The text of every visible item whose text holds the markup; those not
// shown as plain text go to rich as well.
void collectMarkup(QQuickItem *from, const QString &markup, QStringList &texts, QStringList &rich)
{
    const QList<QQuickItem *> children = from->childItems();
    for (QQuickItem *child : children) {
        const QString text = child->property("text").toString();
        if (child->isVisible() && text.contains(markup)) {
            texts.append(text);
            // Text left at its automatic format counts as rich too, because Qt would then decide
            // by the content. An item with no textFormat property reads as 0, the value of
            // Qt::PlainText, and is not listed as rich.
            if (child->property("textFormat").toInt() != int(Qt::PlainText)) {
                rich.append(text);
            }
        }
        collectMarkup(child, markup, texts, rich);
    }
}

} // namespace

// The order cards as staff see them: stage buttons, the confirmation
// deadline, the customer's phone buttons.
class TestOrdersUi : public QObject
{
    Q_OBJECT

    OrdersParts m_orders;
    // The order of these members matters: m_orders comes first because the registry port and the
    // QML-facing object are built from its parts. Destruction runs in reverse, so the window and
    // its items go before the engine, and the engine before the objects it shows.
    RegistryPort m_registry{m_orders.keeping()};
    OrdersUi m_ui{m_orders.intake, m_orders.orderController, m_orders.alerting, *Theme::instance()};
    Impressoras m_impressoras{m_orders.journal};
    PrinterController m_printers{m_impressoras};
    QQmlEngine m_engine;
    // Holds the scene of the latest show call and, through QObject parenting, owns its root item.
    std::unique_ptr<QQuickWindow> m_window;
    // The backend, iFood ("ifood/") and Delivery Much ("dm/").
    ScriptedHttpServer m_server;

    // The QML's root gets `initial` (a card's values, which come from C++) as it is made.
    QQuickItem *show(const QByteArray &qml, const QVariantMap &initial = {})
    {
        // Replacing the window deletes the previous one together with its items, so a pointer
        // found after an earlier show must not be used past this call. Tests that show a second
        // surface finish with the first one beforehand.
        m_window = std::make_unique<QQuickWindow>();
        // Mouse presses must land inside the window, so it is large enough for a full card 1000
        // wide and for board columns 700 high.
        m_window->resize(1100, 800);
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Quintova.Orders\n" + qml, QUrl("qrc:/test.qml"));
        // Initial properties are in place before the component completes, so bindings never see a
        // card without its view. A snippet that does not compile, or whose root is not an item,
        // ends in the null branch with the errors printed.
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(initial));
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        // Two parents are needed: the QObject parent makes the window own the item, and the item
        // parent places it in the scene. Without the second, nothing would be drawn or clickable.
        item->setParent(m_window.get());
        item->setParentItem(m_window->contentItem());
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get())) {
            return nullptr;
        }
        // Lets the event loop run a little after exposure, so that layouts settle before positions
        // are read or clicked.
        QTest::qWait(50);
        return item;
    }

    static QQuickItem *child(QQuickItem *root, const char *name)
    {
        return QuickItems::find(root, QString::fromLatin1(name));
    }

    // A press of the mouse in the middle of the item, as a user makes it.
    void click(QQuickItem *item)
    {
        // The press goes to a point of the window and not to the item, so a button that is covered
        // or disabled does not react. An item 80 by 40 at (10, 20) is pressed at (50, 40).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // The board's columns and cards, as the orders page lays them out.
    QQuickItem *showBoard()
    {
        // The columns come from the board model, which reflects the queue, so the tests publish
        // their orders before calling this.
        return show("Row { spacing: 12; Repeater { model: OrdersUi.board; OrderColumn { height: 700 } } }");
    }

    // The full card in its dialog, open; null when it did not open.
    QQuickItem *openFullCard(qint64 orderId)
    {
        // The dialog is wrapped in an item because show accepts only an item as root; the alias
        // lets C++ reach the dialog as a property of that root.
        QQuickItem *root =
            show("Item { anchors.fill: parent; property alias dialog: dialog; OrderDialog { id: "
                 "dialog; orderId: " +
                 QByteArray::number(orderId) + "; title: 'Pedido' } }");
        if (!root) {
            return nullptr;
        }
        auto *dialog = root->property("dialog").value<QObject *>();
        QMetaObject::invokeMethod(dialog, "open");
        // A popup reports itself opened only once its opening transition is over, so positions
        // read afterwards no longer move.
        if (!QTest::qWaitFor([&] { return dialog->property("opened").toBool(); })) {
            return nullptr;
        }
        // The search starts at the window's content and not at the root, because an open popup is
        // shown in the window's overlay and not below the item that declares it.
        return QuickItems::find(m_window->contentItem(), "orderWidget");
    }

    // The stage buttons shown, in reading order.
    static QStringList stageButtons(QQuickItem *surface)
    {
        QList<QQuickItem *> buttons;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *c : item->childItems()) {
                // Buttons are recognised by the "stage_" prefix of their object name, which every
                // comparison in this class also relies on. Hidden ones are skipped, but the walk
                // still goes through every child.
                if (c->objectName().startsWith("stage_") && c->isVisible()) {
                    buttons.append(c);
                }
                walk(c);
            }
        };
        walk(surface);
        // The item tree need not follow the layout, so the order comes from scene positions: by y,
        // then by x. Buttons at (150, 0), (75, 50) and (0, 0) come out as (0, 0), (150, 0), (75,
        // 50). Heights are compared exactly, so buttons of one row must share the same y.
        std::sort(buttons.begin(), buttons.end(), [](QQuickItem *a, QQuickItem *b) {
            const QPointF pa = a->mapToScene({}), pb = b->mapToScene({});
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QStringList names;
        for (QQuickItem *button : buttons) {
            names.append(button->objectName());
        }
        return names;
    }

private Q_SLOTS:
    // Qt Test runs this once before the other slots. A failed check here stops the whole run,
    // which is right, as each later test builds on the engine, the server or the user prepared
    // here.
    void initTestCase()
    {
        setMarketplaces(&m_registry);
        // The singletons are handed to the engine before any snippet is loaded, since the QML
        // refers to them as soon as it is created.
        QmlSingletons::provide(&m_engine, &m_ui);
        QmlSingletons::provide(&m_engine, &m_printers);
        m_engine.addImportPath("qrc:/qt/qml");
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        // Answers the requests for which no reply was queued, such as the storefront's status
        // change or the backend's part of a Delivery Much change.
        m_server.setDefaultReply({200, storedOrder()});
        // A copy is changed and set back whole, so only the two marketplace addresses differ from
        // the current configuration.
        AppConfig config = AppConfig::current();
        // The trailing slash makes "ifood/" a folder, so that relative paths are added below it.
        // Both marketplaces and the backend then share one server, and the prefix in the recorded
        // path tells them apart.
        config.ifoodUrl = m_server.baseUrl().resolved(QUrl("ifood/"));
        config.deliveryMuchUrl = m_server.baseUrl().resolved(QUrl("dm/"));
        AppConfig::setCurrent(config);
        installSessionBearer();
        // The QTRY checks wait five seconds by default, so the poll and the retry are cut to 10
        // milliseconds to finish well within that.
        OrderActions::setIfoodPollDelay(std::chrono::milliseconds(10));
        ProviderRegistry::setSaveRetryDelay(std::chrono::milliseconds(10));
        User user;
        user.id = 1;
        user.name = "Ana";
        user.permissions = QStringList{"orders.view", "orders.status"};
        user.authenticated = true;
        // The user is set for the whole run with the right to view orders and to change their
        // status; no later test changes it.
        currentUser().set(user);
    }

    void compactButtonsTwoPerRow()
    {
        // Three buttons are the smallest number that shows both a full row and a lone last button.
        // Their names are replaced by a, b and c to give short object names, while the stages
        // behind them stay as they were.
        QList<OrderView::StageButton> buttons =
            OrderView::stageButtons({OrderStatusEnum::finishingPreparation, OrderStatusEnum::readyPickup,
                                     OrderStatusEnum::concluded});
        buttons[0].name = "a";
        buttons[1].name = "b";
        buttons[2].name = "c";
        QQuickItem *grid =
            show("CompactStageButtons { width: 280 }", {{"buttons", QVariant::fromValue(buttons)}});
        QVERIFY(grid);
        QQuickItem *a = child(grid, "stage_a");
        QQuickItem *b = child(grid, "stage_b");
        QQuickItem *c = child(grid, "stage_c");
        QVERIFY(a && b && c);
        QCOMPARE(a->y(), b->y());
        QVERIFY(c->y() > a->y());
        QCOMPARE(c->width(), a->width());
        QCOMPARE(c->x() + c->width() / 2, grid->width() / 2); // the odd one out, centred

        // A press hands on the stage itself.
        QSignalSpy chosen(grid, SIGNAL(chosen(int)));
        click(b);
        QCOMPARE(chosen.size(), 1);
        // The second button was renamed to b, yet the signal still carries readyPickup: the stage
        // travels with the button and is not worked out from its name.
        QCOMPARE(chosen[0][0].toInt(), int(OrderStatusEnum::readyPickup));
    }

    void compactTitleShrinksBeforeWrapping()
    {
        // Each call builds a new card in a new window, so the title item it returns lives only
        // until the next call. This is why every title is fully checked before the next one is
        // made.
        const auto title = [this](const QString &text) -> QQuickItem * {
            OrderView::Card view;
            view.present = true;
            view.orderId = 1;
            view.title = text;
            QQuickItem *card = show("OrderCard { width: 280 }", {{"view", QVariant::fromValue(view)}});
            return card ? child(card, "cardTitle") : nullptr;
        };
        QQuickItem *shortTitle = title("#12 - Sabor");
        QVERIFY(shortTitle);
        // The title starts at 14 points, may shrink to 12 to stay on one line, and takes a second
        // line only at 12. The three titles below cover full size, shrinking and wrapping.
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

    // The parts few cards show (the sending spinner, the express pill, the
    // preparation countdown, the stage buttons) are made when the card's view
    // asks for them, also after the card is up, and go when it stops asking.
    void compactCardMakesItsRarePartsWhenShown()
    {
        // Both views have the same order and title, so any difference in height between them comes
        // from the rare parts alone.
        OrderView::Card plain;
        plain.present = true;
        plain.orderId = 1;
        plain.title = "#12";
        OrderView::Card rich = plain;
        rich.sending = true;
        rich.express.shown = true;
        rich.express.text = "Entrega expressa";
        rich.countdown.shown = true;
        rich.countdown.text = "Preparar em 12 min";
        rich.countdown.icon = "clock";
        rich.buttons = OrderView::stageButtons({OrderStatusEnum::readyPickup});
        const QStringList parts{"sendingIndicator", "cardExpress", "prepareCountdown",
                                "stage_" + OrderStatuses::name(OrderStatusEnum::readyPickup)};
        // A part that does not exist, one that is hidden and one without height all count as not
        // shown, so the check does not depend on how the card leaves a part out.
        const auto shown = [](QQuickItem *card, const QString &name) {
            QQuickItem *part = QuickItems::find(card, name);
            return part != nullptr && part->isVisible() && part->height() > 0;
        };

        QQuickItem *card = show("OrderCard { width: 280 }", {{"view", QVariant::fromValue(plain)}});
        QVERIFY(card);
        const qreal plainHeight = card->height();
        for (const QString &name : parts)
            QVERIFY2(!shown(card, name), qPrintable(name));

        // The same card gets a new view, without being built again, which tests the change on a
        // card already up. The checks retry because the parts and the layout may need a turn of
        // the event loop.
        card->setProperty("view", QVariant::fromValue(rich));
        for (const QString &name : parts)
            QTRY_VERIFY2(shown(card, name), qPrintable(name));
        QTRY_VERIFY(card->height() > plainHeight);

        card->setProperty("view", QVariant::fromValue(plain));
        for (const QString &name : parts)
            QTRY_VERIFY2(!shown(card, name), qPrintable(name));
        // The height must return to exactly what it was, so that a part that goes leaves no gap or
        // spacing behind.
        QTRY_COMPARE(card->height(), plainHeight);
    }

    void fullCardActions()
    {
        Order late = order(1, OrderStatusEnum::created);
        // Five seconds past the deadline, the card must show the expired text in place of the
        // action buttons; the second order has ten minutes left and shows the opposite.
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
        // The ten minutes have already begun to run when the text is read. The prefix "09:5"
        // accepts 09:59 down to 09:50, which leaves about ten seconds for showing the card.
        QVERIFY(child(card, "remainingText")->property("text").toString().startsWith("Tempo restante: 09:5"));
        QVERIFY(child(card, "actionButtons")->isVisible());
        QVERIFY(child(card, "stage_confirmed")->isVisible());
        QVERIFY(child(card, "stage_cancelled")->isVisible());
        QVERIFY(child(card, "stage_cancelled")->x() > child(card, "stage_confirmed")->x()); // cancel last
        QVERIFY(child(card, "callButton")->isVisible());
        QVERIFY(child(card, "whatsappButton")->isVisible());

        // The card follows the queue: an order that leaves it is gone.
        QVERIFY(card->property("present").toBool());
        // The card on screen is kept and only the queue changes, so this checks that the card
        // follows its order id by itself. The late order stays, to show that it is not taken for
        // the missing one.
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
        ScriptedHttpServer &server = m_server;
        // Made before any change is sent, since the toasts that the test waits for are read from
        // it.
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

        // A queued reply is used ahead of the default one, so the first attempt fails with status
        // 500 and the second gets the answer queued further down.
        server.enqueue(500, "");
        // The card's signal is raised directly, as this test is about what the dialog does with
        // the outcome; real presses of the buttons are covered by everyOfferedStageSends.
        QMetaObject::invokeMethod(card, "stageChosen", Q_ARG(int, int(OrderStatusEnum::confirmed)));
        QTRY_COMPARE(ui.toasts.size(), 1);
        // The toast alone does not prove that the dialog stayed open, so the test gives a late
        // closing signal time to arrive before counting.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 0);

        // This order has id 5, while the default reply speaks of order 70, so the successful
        // change needs an answer of its own.
        QJsonObject answer{{"id", 5},
                           {"display_id", "5"},
                           {"status", "confirmed"},
                           {"provider_created_at", "2026-12-14T12:00:00Z"},
                           {"order_type", "takeout"},
                           {"is_scheduled", false}};
        server.enqueue(200, QJsonDocument(answer).toJson());
        QMetaObject::invokeMethod(card, "stageChosen", Q_ARG(int, int(OrderStatusEnum::confirmed)));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first(), QVariant(true));
        // Checks the shared queue as well as the dialog: the confirmed status must have reached
        // the stored order.
        QCOMPARE(ordersQueue().value().getOrderById(5)->status, OrderStatusEnum::confirmed);
    }

    // Every stage button of every marketplace, on the board's compact card
    // and on the full card of the dialog (the pop-up's too), pressed as a
    // user presses it: the change leaves the desk for the right party and
    // the outcome is told. A button that does nothing fails here.
    void everyOfferedStageSends_data()
    {
        // The enums travel as int and are cast back in the test, so they need no registration as
        // column types.
        QTest::addColumn<int>("marketplace");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("fullCard");
        QTest::addColumn<QStringList>("shown");
        for (const Offer &offer : offers()) {
            for (const S stage : offer.stages) {
                for (const bool fullCard : {false, true}) {
                    // The compact card offers no cancellation.
                    if (!fullCard && stage == S::cancelled) {
                        continue;
                    }
                    // The full expected list of buttons goes into each row, so a surplus, missing
                    // or misplaced button fails even when the pressed one works. For a storefront
                    // order just created, the board expects only "stage_confirmed" and the full
                    // card "stage_cancelled" after it.
                    QStringList shown;
                    for (const S offered : offer.stages) {
                        if (fullCard || offered != S::cancelled) {
                            shown.append("stage_" + OrderStatuses::name(offered));
                        }
                    }
                    // The name holds everything that sets a row apart, so a failure tells the
                    // marketplace, the current stage, the kind of delivery, the button and the
                    // surface.
                    QTest::addRow("%s %s %s: %s on the %s", qPrintable(Providers::label(offer.marketplace)),
                                  qPrintable(OrderStatuses::name(offer.current)),
                                  offer.withAddress ? "delivery" : "takeout",
                                  qPrintable(OrderStatuses::name(stage)), fullCard ? "full card" : "board")
                        << int(offer.marketplace) << int(offer.current) << offer.withAddress << int(stage)
                        << fullCard << shown;
                }
            }
        }
    }
    void everyOfferedStageSends()
    {
        QFETCH(int, marketplace);
        QFETCH(int, current);
        QFETCH(bool, withAddress);
        QFETCH(int, stage);
        QFETCH(bool, fullCard);
        QFETCH(QStringList, shown);
        const P provider = P(marketplace);
        const S target = S(stage);

        RecordingUiPort ui;
        // The server lives through all rows, so requests and unused replies of the previous row
        // must go before this one; otherwise they would enter the comparison or answer the wrong
        // call.
        m_server.clearRequests();
        m_server.clearScript();
        // Replies are handed out in the order they were queued, so they must follow the order in
        // expectedRequests. For Delivery Much only the first is queued, and the backend call after
        // it gets the default reply; the other marketplaces use the default alone.
        if (provider == P::ifood) {
            m_server.enqueue(202, ""); // the action
            m_server.enqueue(204, ""); // the poll after it
        } else if (provider == P::deliverymuch) {
            m_server.enqueue(204, "");
        }
        const auto [dialogName, answer] = cancellationDialog(provider);
        // The answer must be ready before the click, because the dialog asks for it while the
        // change is under way.
        if (target == S::cancelled) {
            ui.answers = {answer};
        }
        publishReplaceAll({marketplaceOrder(provider, S(current), withAddress)});

        QQuickItem *surface = fullCard ? openFullCard(kOrderId) : child(showBoard(), "orderCard_70");
        QVERIFY(surface);
        // The buttons are compared before the press, as the change that follows may alter what the
        // card offers.
        QCOMPARE(stageButtons(surface), shown);
        QQuickItem *button = QuickItems::find(surface, "stage_" + OrderStatuses::name(target));
        QVERIFY(button);
        click(button);

        // The change runs asynchronously, and its toast is the sign that it has ended. The count
        // after it makes sure that the outcome is told just once.
        QTRY_VERIFY(!ui.toasts.isEmpty());
        QCOMPARE(ui.toasts.size(), 1);
        QVERIFY(ui.toasts[0].kind == Toast::Kind::Success);
        // For iFood the text says only that the request was sent and is being processed; for the
        // others it says that the status was updated.
        QCOMPARE(ui.toasts[0].title.value_or(""),
                 provider == P::ifood ? QString("Sua solicitação foi enviada e está sendo processada.")
                                      : QString("O status do pedido foi atualizado."));
        QCOMPARE(describe(m_server.requests()), expectedRequests(provider, target));
        // A cancellation must ask exactly once, and no other stage may ask at all.
        QCOMPARE(ui.dialogs.size(), target == S::cancelled ? 1 : 0);
        if (target == S::cancelled) {
            QCOMPARE(ui.dialogs[0].name, dialogName);
        }
    }

    // A change that cannot be made says why instead of doing nothing.
    void aChangeThatCannotGoSaysWhy()
    {
        RecordingUiPort ui;
        m_server.clearRequests();
        // A storefront order just created offers confirmed and cancelled, which makes concluded a
        // real stage that is out of reach at this point.
        publishReplaceAll({marketplaceOrder(P::storefront, S::created, false)});
        QSignalSpy finished(&m_ui, &OrdersUi::changeStatusFinished);

        // The order left the desk; a stage the order does not offer now.
        const int gone = m_ui.changeStatus(71, int(S::confirmed));
        const int notOffered = m_ui.changeStatus(kOrderId, int(S::concluded));
        const int unknown = m_ui.changeStatus(kOrderId, 42);
        // changeStatus returns an id at once and reports the result through the signal, so the ids
        // are matched with the three reports in the order of the calls.
        QTRY_COMPARE(finished.size(), 3);
        // The extra parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(finished[0], (QVariantList{gone, false}));
        QCOMPARE(finished[1], (QVariantList{notOffered, false}));
        QCOMPARE(finished[2], (QVariantList{unknown, false}));
        QCOMPARE(ui.toasts.size(), 3);
        for (const Toast &toast : ui.toasts) {
            QVERIFY(toast.kind == Toast::Kind::Error);
            QCOMPARE(toast.title.value_or(""), QString("Falha na alteração do status do pedido"));
        }
        QCOMPARE(ui.toasts[0].description.value_or(""), QString("O pedido não está mais na lista"));
        QCOMPARE(ui.toasts[1].description.value_or(""),
                 QString("Essa etapa não está disponível para o pedido"));
        QCOMPARE(ui.toasts[2].description.value_or(""),
                 QString("Essa etapa não está disponível para o pedido"));
        // All three refusals happen on the desk, before any request is made.
        QVERIFY(m_server.requests().isEmpty());
    }

    // Amounts from a thousand up are grouped: on the board's card, on the
    // full card and in its express-delivery block.
    void largeAmountsAreGrouped()
    {
        Order big = marketplaceOrder(P::storefront, S::confirmed, true);
        // The amounts agree with each other: 120000 for the items plus 3456 for delivery is 123456
        // cents, shown as R$ 1.234,56.
        big.totalCents = 123456;
        big.subTotalCents = 120000;
        big.deliveryFeeCents = 3456;
        // The express total comes as text in whole units with a decimal point, not in cents:
        // "1500.5" must be shown as R$ 1.500,50, with the missing digit filled in.
        big.entregasExpressasData = QJsonObject{{"id", 9}, {"status", "Aceito"}, {"total_value", "1500.5"}};
        ProductOrder line;
        line.product.name = "Festa";
        line.quantity = 2;
        // Two units at 60000 cents make 120000, so the item line shows R$ 1.200,00, an amount that
        // must be grouped although the unit price of R$ 600,00 needs no grouping.
        line.unitPriceCents = 60000;
        big.products = {line};
        publishReplaceAll({big});

        QQuickItem *card = child(showBoard(), "orderCard_70");
        QVERIFY(card);
        QCOMPARE(child(card, "cardTotal")->property("text").toString(), QString("R$ 1.234,56"));
        QVERIFY(child(card, "cardExpress")->isVisible());

        QQuickItem *full = openFullCard(kOrderId);
        QVERIFY(full);
        QCOMPARE(child(full, "totalText")->property("text").toString(), QString("Valor Total: R$ 1.234,56"));
        QStringList lines;
        // Lines made of a label and a value expose their unformatted text as "plain", while the
        // item line is found through the ordinary "text" property, so the card is searched twice.
        collect(full, "plain", lines);
        QVERIFY2(lines.contains("Valor dos Itens: R$ 1.200,00"), qPrintable(lines.join(" | ")));
        QVERIFY2(lines.contains("Valor: R$ 1.500,50"), qPrintable(lines.join(" | "))); // express block
        QStringList texts;
        collect(full, "text", texts);
        QVERIFY2(texts.contains("R$ 1.200,00"), qPrintable(texts.join(" | "))); // the item line
    }

    // A customer, a product and a note written as markup that points at a
    // listener: the cards show the text as it is and fetch nothing.
    void strangerTextIsShownAsText()
    {
        // A server of its own, apart from m_server, so that any request it receives can only come
        // from a card that loaded the image.
        ScriptedHttpServer listener;
        QVERIFY(listener.start());
        const QString bait = QStringLiteral("<img src=\"%1bait.png\">").arg(listener.baseUrl().toString());
        Order shown = marketplaceOrder(P::storefront, S::confirmed, true);
        shown.customer.name = bait + "<b>Maria</b>";
        shown.observation = bait + "sem cebola";
        ProductOrder line;
        line.product.name = bait + "<font color=red>X-Salada</font>";
        line.quantity = 1;
        line.unitPriceCents = 1500;
        shown.products = {line};
        publishReplaceAll({shown});

        QStringList texts;
        QStringList rich;
        QQuickItem *board = showBoard();
        QQuickItem *card = child(board, "orderCard_70");
        QVERIFY(card);
        // An image would load asynchronously, so the test waits before it counts; checking at once
        // would pass without proving anything.
        QTest::qWait(200);
        // The board's texts are copied before the full card is opened, because opening it replaces
        // the window and deletes the board.
        collectMarkup(card, bait, texts, rich);
        QQuickItem *full = openFullCard(kOrderId);
        QVERIFY(full);
        QTest::qWait(300);
        // Counted after both surfaces have been shown and given time, so this one check covers the
        // board and the full card.
        QCOMPARE(listener.requests().size(), 0);
        collectMarkup(full, bait, texts, rich);
        QVERIFY2(rich.isEmpty(), qPrintable(rich.join(" | ")));
        // The "Nome: " line draws escaped rich text of its own: its plain form
        // holds the name as sent.
        QStringList plain;
        collect(full, "plain", plain);
        texts += plain;
        const auto showsText = [&](const QString &literal) {
            return std::any_of(texts.begin(), texts.end(),
                               [&](const QString &t) { return t.contains(literal); });
        };
        // The tags must still be part of the text, which shows that they were neither interpreted
        // nor stripped.
        QVERIFY2(showsText(bait + "<b>Maria</b>"), qPrintable(texts.join(" | ")));
        QVERIFY2(showsText(bait + "<font color=red>X-Salada</font>"), qPrintable(texts.join(" | ")));
    }

    // The alert button and the cards take the theme's colours from the
    // theme itself, whatever screen is shown.
    void followsTheTheme()
    {
        // Both modes are set in turn, so the test does not depend on the mode it starts from. It
        // leaves the shared theme in light mode for the tests after it.
        Theme::instance()->setMode("dark");
        QCOMPARE(m_ui.alertTone(), OrderAlerting::tone(OrderAlerting::estadoDoAviso(), true));
        Theme::instance()->setMode("light");
        QCOMPARE(m_ui.alertTone(), OrderAlerting::tone(OrderAlerting::estadoDoAviso(), false));
    }

    void bringForward()
    {
        QWindow hidden;
        hidden.resize(200, 200);
        // The return value tells whether the window had to be brought up: true for a hidden or a
        // minimised one, false for one already visible.
        QVERIFY(OrdersUi::bringForward(&hidden));
        QVERIFY(hidden.isVisible());

        QWindow minimised;
        minimised.resize(200, 200);
        minimised.show();
        minimised.setWindowStates(Qt::WindowMinimized);
        QVERIFY(OrdersUi::bringForward(&minimised));
        // The state is tested as a flag, since a window can have several states at once and only
        // the minimised one must be gone.
        QVERIFY(!(minimised.windowStates() & Qt::WindowMinimized));

        QWindow visible;
        visible.resize(200, 200);
        visible.show();
        QVERIFY(!OrdersUi::bringForward(&visible)); // left as it is
    }

    // Nothing on the desk: the empty state stands across the page, its
    // texts in the middle (a layout whose items none fill the width would
    // be as wide as its widest text, at the page's left).
    void emptyStateSpansThePage()
    {
        // Earlier tests leave their orders in the shared queue, so it is emptied here before the
        // page is shown.
        ordersQueue().set(OrdersQueue());
        QQuickItem *root = show("Item { width: 1100; height: 800; OrderScreen { anchors.fill: parent } }");
        QVERIFY(root);
        QQuickItem *empty = child(root, "emptyState");
        QVERIFY(empty);
        QTRY_VERIFY(empty->isVisible());
        // The page is given 1100 of width, and the empty state must take all of it; being visible
        // is not enough.
        QCOMPARE(empty->width(), root->width());
    }

    // The chime is a module of its own, loaded when it first rings: it is
    // found from where a build's programs run, and it rings (without a sound
    // device, silently) as often as orders come, until it is let go.
    void chimeModuleLoadsAndRings()
    {
        // The sound's objects become children of this owner, so counting its children shows how
        // many have been made.
        QObject owner;
        ChimeLoader chime(QUrl("qrc:/assets/sounds/notification.mp3"));
        QVERIFY2(chime.play(&owner), qPrintable(ChimeLoader::folders().join(", ")));
        QVERIFY(chime.play(&owner));
        // Two rings leave a single child: the second reuses what the first created.
        QCOMPARE(owner.children().size(), 1);
        chime.release();
        // The child must be gone as soon as release returns, without a turn of the event loop, and
        // the next ring then creates a new one.
        QVERIFY(owner.children().isEmpty());
        QVERIFY(chime.play(&owner));
        QCOMPARE(owner.children().size(), 1);
    }
};

// Supplies main with a Qt application object and runs the slots in the order of their declaration.
// The include after it is needed because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestOrdersUi)
#include "tst_orders_ui.moc"
