/*
 * Opens the dialogs in a real window and works them with synthetic mouse and key events, then
 * checks the value each one answers. openAndDrive ties a test together: it queues the steps to
 * perform, asks the port for the dialog and spins the event loop until the dialog closes with an
 * answer. The tests share one window, one order queue and one clock frozen at kNow, all set up in
 * initTestCase. A test that changes the window's width, the queue or the configuration therefore
 * puts it back for those that follow. The last test covers the status banner, which is part of the
 * window itself.
 */
#include "accounts/session_state.h"
#include "cancellation_reasons.h"
#include "connections_dialogs.h"
#include "core/app_config.h"
#include "core/dialog_registry.h"
#include "core/storefront_status.h"
#include "dispute_dialog_model.h"
#include "dispute_fixture.h"
#include "kit/qml/qml_ui_port.h"
#include "kit/qml/theme.h"
#include "orders/orders_state.h"
#include "quick_items.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "storefront_cancel.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <functional>

// A statically linked QML plugin needs a reference from C++, or the linker may drop it and the
// import in QML fails.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorefrontPlugin)

namespace {

using DisputeFixture::disputeEvent;
using DisputeFixture::kNow;

// Texts of the visible items that hold the markup; those not drawn as plain
// text go to rich as well.
void collectMarkup(QQuickItem *from, const QString &markup, QStringList &texts, QStringList &rich)
{
    // Walks the visual tree and not the QObject tree, since list delegates and pop-up contents
    // hang under their visual parent.
    const QList<QQuickItem *> children = from->childItems();
    for (QQuickItem *child : children) {
        const QString text = child->property("text").toString();
        // An item without a text property yields an empty string and is passed over; its children
        // are still searched.
        if (child->isVisible() && text.contains(markup)) {
            texts.append(text);
            // Qt::PlainText is 0, which is also what a missing textFormat reads as, so an item
            // lands in rich only when it names another format.
            if (child->property("textFormat").toInt() != int(Qt::PlainText))
                rich.append(text);
        }
        collectMarkup(child, markup, texts, rich);
    }
}

} // namespace

// The dialogs' QML, opened through the UI port as the application does, offscreen.
class TestDialogsUi : public QObject
{
    Q_OBJECT

private:
    // The engine is a child of the test object and owns the root window, so m_window is just a
    // borrowed pointer, valid while the engine lives.
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;

    // Returns null while no dialog of that name exists; openAndDrive relies on this to see that
    // the previous one is gone.
    QObject *findDialog(const char *name)
    {
        return m_engine->rootObjects().first()->findChild<QObject *>(QString::fromLatin1(name));
    }

    // A null parent gives null, so lookups can be nested and a missing item shows up in the
    // QVERIFY of clickOn or typeInto. The type filters too: ask for QObject when only properties
    // are needed.
    template<class T = QQuickItem> static T *child(QObject *from, const char *name)
    {
        return from ? from->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // The click goes to the window at the item's centre, so it takes the normal event path: a
    // disabled, covered or zero-sized item does not react as a user would expect. A failing
    // QVERIFY here returns from this helper alone, not from the calling test.
    void clickOn(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Keys are sent one at a time and join whatever the field already holds. Characters outside
    // Latin-1 cannot be converted, so keep the typed text within it.
    void typeInto(QQuickItem *input, const QString &keys)
    {
        QVERIFY(input);
        input->forceActiveFocus();
        for (const QChar key : keys)
            QTest::keyClick(m_window, key.toLatin1());
    }

    // Opens the dialog through the port, runs `drive` once it shows, and answers what it
    // closed with.
    QVariant openAndDrive(const char *objectName, const QString &name, const QVariantMap &args,
                          const std::function<void(QObject *)> &drive)
    {
        // The previous dialog of that name is destroyed a moment after it closed.
        [&] { QTRY_VERIFY(!findDialog(objectName)); }();
        // Queued before the dialog is requested, because runTask below blocks and this lambda runs
        // inside its event loop. The test macros leave with a plain return, so they sit in lambdas
        // within this function, which has to return a QVariant.
        QTimer::singleShot(0, this, [=, this] {
            QObject *dialog = findDialog(objectName);
            QVERIFY(dialog);
            // Waits until the dialog reports itself open, so that clicks do not land while it is
            // still appearing.
            QTRY_VERIFY(dialog->property("opened").toBool());
            // The steps must end by closing the dialog, through one of its buttons or by invoking
            // reply; otherwise the task gets no answer.
            drive(dialog);
            // A failed check leaves the dialog open: close it so that the test ends.
            if (QTest::currentTestFailed())
                QMetaObject::invokeMethod(dialog, "reply", Q_ARG(QVariant, QVariant()));
        });
        return runTask(uiPort().openDialog(name, args), 10000);
    }

    // Pictures of the dialogs to look at, when asked for.
    void shoot(const QString &name)
    {
        // Without the variable this returns before the wait, so ordinary runs lose no time. The
        // 300 ms let animations settle before the window is grabbed.
        const QString dir = qEnvironmentVariable("QUINTOVA_DIALOG_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(300);
        m_window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The dispute dialog's arguments for an event.
    static QVariantMap disputeArgs(const QVariantMap &event)
    {
        // 7 is the id of the order published in initTestCase, from which the dialog takes the
        // product names.
        return {{"title", "Negociação de cancelamento de pedido"}, {"event", event}, {"orderId", 7}};
    }

    // A dispute event of 600 s whose metadata and inner metadata the caller changes.
    static QVariantMap
    disputeEventWith(const std::function<void(QJsonObject &metadata, QJsonObject &inner)> &change)
    {
        // QJsonObject has value semantics, so the nested objects are copies and must be written
        // back from the inside out. Since inner is inserted last, a change the caller makes to
        // metadata's own "metadata" key is lost.
        QJsonObject event = QJsonObject::fromVariantMap(disputeEvent(600));
        QJsonObject metadata = event.value("metadata").toObject();
        QJsonObject inner = metadata.value("metadata").toObject();
        change(metadata, inner);
        metadata.insert("metadata", inner);
        event.insert("metadata", metadata);
        return event.toVariantMap();
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUiPort(QmlUiPort::instance());
        ConnectionsDialogs::registerDialogs();
        StorefrontCancel::registerDialogs();
        // A clock that stands still keeps the countdown at one value, so its text can be compared
        // exactly.
        DisputeDialogModel::setClock([] { return kNow; });
        Order order;
        order.id = 7;
        order.displayId = "77";
        ProductOrder line;
        line.product.providerProductId = "p-1";
        line.product.name = "X-Burguer";
        order.products = {line};
        // This replaces the whole queue. The product id p-1 matches the first item of the dispute
        // fixture; its p-404 has no counterpart here.
        publishReplaceAll({order});

        m_engine = new QQmlApplicationEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(DIALOGS_UI_DIR "/DialogsTestWindow.qml")));
        // A QML error leaves the list of root objects empty, so this check has to come before
        // first() is used.
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        // Clicks, key presses and grabs need a window that is on screen, even with an offscreen
        // platform.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The theme is fixed rather than left to the desktop; the variable allows the same run,
        // and its pictures, in another mode.
        Theme::instance()->setMode(qEnvironmentVariable("QUINTOVA_THEME", QStringLiteral("light")));
    }

    void cleanupTestCase() { setUiPort(nullptr); }

    // A registered name whose QML is missing or broken would open nothing.
    void everyRegisteredDialogLoads()
    {
        // Compiles each component without creating it, which is enough to find missing files,
        // unknown types and syntax errors. The failure message carries the dialog's name and the
        // QML error.
        const QList<QString> names = DialogRegistry::names();
        QVERIFY(!names.isEmpty());
        for (const QString &name : names) {
            QQmlComponent component(m_engine, DialogRegistry::component(name));
            QVERIFY2(component.status() == QQmlComponent::Ready,
                     qPrintable(name + QStringLiteral(": ") + component.errorString()));
        }
    }

    // Four characters are refused and the dialog stays open with an error; the "e" typed
    // afterwards joins them, and five characters pass.
    void typedReasonNeedsFiveCharacters()
    {
        QVariantMap args;
        args.insert("title", "Motivo do cancelamento");
        const QVariant answer = openAndDrive(
            "rejectCancellationReasonIfood", "ifoodRejectCancellationReason", args, [this](QObject *dialog) {
                // Two objects with separate roles: the field carries errorText, while the text
                // area inside it receives the keys.
                QObject *field = child<QObject>(dialog, "reasonField");
                typeInto(child(field, "textArea"), "abcd");
                clickOn(child(dialog, "reasonContinue"));
                QCOMPARE(field->property("errorText").toString(), QString("Digite pelo menos 5 caracteres"));
                QVERIFY(dialog->property("opened").toBool());
                shoot("reject-reason");
                typeInto(child(field, "textArea"), "e");
                clickOn(child(dialog, "reasonContinue"));
            });
        QCOMPARE(answer, QVariant("abcde"));
    }

    void refundAnswersItsAmountInCents()
    {
        QVariantMap alternative;
        alternative.insert("id", "alt-1");
        alternative.insert("type", "REFUND");
        alternative.insert("label", "Reembolso");
        // The limit is in cents: 2500 is shown as R$ 25,00 in the prompt.
        alternative.insert("maxAmountCents", 2500);
        QVariantMap args;
        args.insert("title", "Motivo do cancelamento");
        args.insert("alternative", alternative);
        const QVariant answer = openAndDrive(
            "cancellationAlternativeIfood", "ifoodCancellationAlternative", args, [this](QObject *dialog) {
                QVERIFY(child<QObject>(dialog, "alternativePrompt")
                            ->property("text")
                            .toString()
                            .contains("(Máximo de R$ 25,00)"));
                QObject *amount = child<QObject>(dialog, "alternativeAmount");
                QQuickItem *input = child(amount, "textInput");
                // Digits fill the amount from the cents up, so "3000" is R$ 30,00, above the limit
                // of R$ 25,00, and the dialog must stay open.
                typeInto(input, "3000");
                clickOn(child(dialog, "alternativeContinue"));
                QCOMPARE(amount->property("errorText").toString(), QString("Valor máximo excedido"));
                shoot("alternative-refund");
                // The field is emptied first, or the new digits would join those of the refused
                // amount.
                amount->setProperty("text", QString());
                typeInto(input, "1234");
                QCOMPARE(amount->property("text").toString(), QString("R$ 12,34"));
                clickOn(child(dialog, "alternativeContinue"));
            });
        // The type is checked on its own because value() returns a default-constructed offer when
        // the QVariant holds something else.
        QCOMPARE(answer.metaType(), QMetaType::fromType<AlternativeOffer>());
        // The amount goes out as a string of cents. QJsonObject keeps its keys sorted, so the
        // compact text can be compared byte for byte.
        QCOMPARE(QJsonDocument(answer.value<AlternativeOffer>().metadata()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"amount":{"currency":"BRL","value":"1234"}})"));
    }

    // The reasons iFood lists for the order, narrowed by the search field and chosen from
    // the list: the dialog answers the chosen reason's code and text.
    void ifoodReasonIsChosenFromTheLoadedList()
    {
        ScriptedHttpServer ifood;
        QVERIFY(ifood.start());
        ifood.route("GET", "/ifood/order/v1.0/orders/if-77/cancellationReasons", 200,
                    R"([{"cancelCodeId":"501","description":"Problemas de sistema"},)"
                    R"({"cancelCodeId":"502","description":"Pedido em duplicidade"}])");
        const AppConfig saved = AppConfig::current();
        AppConfig config = saved;
        // The prefix makes the configured base match the route above, which begins with /ifood/.
        config.ifoodUrl = ifood.baseUrl().resolved(QUrl("ifood/"));
        AppConfig::setCurrent(config);
        const QList<Order> before = ordersQueue().value().orders();
        Order order = before.first();
        // The dialog is given just the order id 7. The iFood order id in the route and the
        // signed-in connection have to come from the queue, so both are put on the published
        // order.
        order.providerOrderId = "if-77";
        order.provider = DisputeFixture::ifoodConnection();
        publishReplaceAll({order});

        QVariantMap args;
        args.insert("title", "Motivo do cancelamento");
        args.insert("orderId", 7);
        const QVariant answer =
            openAndDrive("cancellationReasonIfood", "ifoodCancellationReason", args, [this](QObject *dialog) {
                QObject *loader = child<QObject>(dialog, "reasonsLoader");
                QVERIFY(loader);
                QTRY_VERIFY(!loader->property("loading").toBool());
                // The reasons have arrived but none is chosen yet, so there is nothing to answer
                // with.
                QVERIFY(!child(dialog, "reasonContinue")->isEnabled());
                clickOn(child(dialog, "searchSelectField"));
                auto *list = child(dialog, "searchSelectList");
                QTRY_VERIFY(list && list->isVisible());
                QTRY_COMPARE(list->property("count").toInt(), 2);
                // Only the second description contains "duplic", so the list shrinks from two
                // entries to one.
                typeInto(child(dialog, "searchSelectSearch"), "duplic");
                QTRY_COMPARE(list->property("count").toInt(), 1);
                QQuickItem *entry = nullptr;
                // itemAtIndex gives null until the list has created the delegate, so the call is
                // repeated until it yields an item.
                QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry),
                                                      Q_ARG(int, 0)) &&
                            entry);
                QCOMPARE(entry->property("text").toString(), QString("Pedido em duplicidade"));
                QTRY_VERIFY(entry->width() > 0 && list->height() >= entry->height());
                clickOn(entry);
                QTRY_COMPARE(child<QObject>(dialog, "searchSelectText")->property("text").toString(),
                             QString("Pedido em duplicidade"));
                clickOn(child(dialog, "reasonContinue"));
            });
        // The queue and the configuration are restored before the comparison, as a failing
        // QCOMPARE returns at once and would leave them changed for later tests.
        publishReplaceAll(before);
        AppConfig::setCurrent(saved);
        QCOMPARE(answer.toMap(), (QVariantMap{{"code", "502"}, {"description", "Pedido em duplicidade"}}));
    }

    void acceptOffersOnlyKnownReasons()
    {
        QVariantMap args;
        args.insert("title", "Motivo do cancelamento");
        args.insert("reasons", QStringList{"SOMETHING_NEW", "OTHER_REASONS"});
        const QVariant answer = openAndDrive(
            "acceptCancellationReasonIfood", "ifoodAcceptCancellationReason", args, [this](QObject *dialog) {
                // Nothing chosen yet: "Continuar" is disabled.
                QVERIFY(!child(dialog, "reasonContinue")->isEnabled());
                clickOn(child(dialog, "searchSelectField"));
                auto *list = child(dialog, "searchSelectList");
                QTRY_VERIFY(list && list->isVisible());
                // Two codes go in and one entry comes out: SOMETHING_NEW has no text in the dialog
                // and is not offered.
                QTRY_COMPARE(list->property("count").toInt(), 1);
                shoot("accept-reason");
                QQuickItem *entry = nullptr;
                QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry),
                                                      Q_ARG(int, 0)) &&
                            entry);
                QCOMPARE(entry->property("text").toString(), QString("Outros motivos."));
                // The list takes its height from its content after the entry
                // exists; a click before that lands on nothing.
                QTRY_VERIFY(entry->width() > 0 && list->height() >= entry->height() &&
                            child<QObject>(dialog, "searchSelectPopup") &&
                            child<QObject>(dialog, "searchSelectPopup")->property("opened").toBool());
                clickOn(entry);
                QTRY_VERIFY(child(dialog, "reasonContinue")->isEnabled());
                clickOn(child(dialog, "reasonContinue"));
            });
        // The answer is the code, not the text the user saw.
        QCOMPARE(answer, QVariant("OTHER_REASONS"));
    }

    void disputeShowsFourButtons()
    {
        const QVariantMap args = disputeArgs(disputeEvent(600));
        openAndDrive("disputeDialog", "ifoodDispute", args, [this](QObject *dialog) {
            // The frame's close button exists but is hidden: this dialog is meant to be left
            // through its answers.
            QTRY_VERIFY(child(dialog, "alertClose") && !child(dialog, "alertClose")->isVisible());
            // The event expires in 600 s and the dialog shows 595: it counts down to five seconds
            // before expiresAt. The expired case below rests on the same margin.
            QCOMPARE(child<QObject>(dialog, "disputeCountdown")->property("text").toString(),
                     QString("Tempo restante: 09:55"));
            const qreal width = dialog->property("width").toReal();
            QCOMPARE(width, 1100 * 0.8); // 80 % of the window, under 1000
            QList<QQuickItem *> buttons{child(dialog, "disputeAccept"), child(dialog, "disputeReject")};
            for (QQuickItem *alternative :
                 QuickItems::findAll(child(dialog, "disputeAnswers"), "disputeAlternative"))
                buttons.append(alternative);
            // Accept and reject plus one button for each of the fixture's alternatives, the refund
            // and the extra time. The alternatives share an object name, so they are collected
            // with findAll.
            QCOMPARE(buttons.size(), 4);
            for (QQuickItem *button : buttons) {
                QVERIFY(button->isVisible());
                // In the window of 1100 the dialog is 880 wide, so each button takes 880 * 0.9 / 4
                // = 198.
                QCOMPARE(button->width(), width * 0.9 / 4);
                QCOMPARE(button->height(), 40.0);
            }
            QVERIFY(!child(dialog, "disputeClose")->isVisible());
            shoot(QStringLiteral("dispute-%1").arg(Theme::instance()->mode()));
            // Not dismissible: a click outside leaves it open.
            QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(3, 3));
            // Gives a wrongly accepted click time to close the dialog, since a check right after
            // the click could still find it open.
            QTest::qWait(100);
            QVERIFY(dialog->property("opened").toBool());
            // No button is under test here, so the dialog is closed with an invalid answer to let
            // openAndDrive return.
            QMetaObject::invokeMethod(dialog, "reply", Q_ARG(QVariant, QVariant()));
        });
    }

    // Each picture is a stop on the Tab chain: Enter opens the gallery at it, Esc closes the
    // gallery alone and gives the focus back to the picture.
    void disputePictureOpensTheGalleryByKeyboard()
    {
        // The fixture has one picture; a second one shows that the gallery opens at the chosen
        // picture and not merely at the first.
        const QVariantMap args = disputeArgs(disputeEventWith([](QJsonObject &, QJsonObject &inner) {
            QJsonArray evidences = inner.value("evidences").toArray();
            evidences.append(QJsonObject{{"url", "https://static.example.org/evidence/2.jpg"}});
            inner.insert("evidences", evidences);
        }));
        openAndDrive("disputeDialog", "ifoodDispute", args, [this](QObject *dialog) {
            // The pictures are a list's delegates and the gallery a pop-up: found in the scene.
            const auto inScene = [this](const char *name) {
                return QuickItems::find(m_window->contentItem(), QString::fromLatin1(name));
            };
            QQuickItem *second = nullptr;
            // The object names count from zero and the labels from one: disputeEvidence1 is "Foto
            // 2 de 2".
            QTRY_VERIFY((second = inScene("disputeEvidence1")));
            QCOMPARE(second->property("text").toString(), QString("Foto 2 de 2"));
            second->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Return);
            QQuickItem *counter = nullptr;
            QTRY_VERIFY((counter = inScene("galleryCounter")) && counter->isVisible());
            QCOMPARE(counter->property("text").toString(), QString("2 / 2"));
            QTest::keyClick(m_window, Qt::Key_Escape);
            // The counter must vanish while the dialog stays open, which shows that Esc was used
            // up by the gallery.
            QTRY_VERIFY(!inScene("galleryCounter"));
            QVERIFY(dialog->property("opened").toBool());
            QTRY_VERIFY(second->hasActiveFocus());
            QMetaObject::invokeMethod(dialog, "reply", Q_ARG(QVariant, QVariant()));
        });
    }

    // In a window of 800 (a small screen, or large text) a quarter of the
    // dialog is too narrow for "Reembolso": the answers go two to a row, each
    // label whole, every button within the dialog's width and none over another.
    void disputeNarrowWindowKeepsLabelsWhole()
    {
        m_window->setWidth(800);
        // Restores the width on every way out of the function; other tests compute their sizes
        // from 1100.
        const auto restore = qScopeGuard([this] { m_window->setWidth(1100); });
        const QVariantMap args = disputeArgs(disputeEvent(600));
        openAndDrive("disputeDialog", "ifoodDispute", args, [this](QObject *dialog) {
            // The dialog is now 640 wide, and a quarter of its answers would be 640 * 0.9 / 4 =
            // 144.
            QTRY_COMPARE(dialog->property("width").toReal(), 800 * 0.8);
            auto *answers = child(dialog, "disputeAnswers");
            QVERIFY(answers);
            QList<QQuickItem *> buttons{child(dialog, "disputeAccept"), child(dialog, "disputeReject")};
            for (QQuickItem *alternative : QuickItems::findAll(answers, "disputeAlternative"))
                buttons.append(alternative);
            QCOMPARE(buttons.size(), 4);
            // Until the layout has run the widths are zero, and measuring them would say nothing
            // about the labels.
            QTRY_VERIFY(answers->width() > 0 && std::all_of(buttons.cbegin(), buttons.cend(),
                                                            [](QQuickItem *b) { return b->width() > 0; }));
            // A label is cut when its text is wider than the room its button leaves it.
            const auto cut = [&buttons, answers] {
                // Layouts and texts take their final size in the polish step, normally just before
                // a frame is drawn. Forcing it here, and again for each label's parent, avoids
                // measuring stale widths.
                answers->ensurePolished();
                QStringList labels;
                for (QQuickItem *button : std::as_const(buttons)) {
                    QQuickItem *label = child(button, "buttonLabel");
                    if (label && label->parentItem())
                        label->parentItem()->ensurePolished();
                    // Half a pixel is allowed for rounding. A button without a label counts as
                    // cut, so a renamed label cannot make the check pass unnoticed.
                    if (!label || label->implicitWidth() > label->width() + 0.5)
                        labels.append(button->property("text").toString());
                }
                return labels;
            };
            QTRY_COMPARE(cut(), QStringList());
            auto *content = qobject_cast<QQuickItem *>(dialog->property("contentItem").value<QObject *>());
            QVERIFY(content);
            QList<QRectF> placed;
            for (QQuickItem *button : std::as_const(buttons)) {
                // The buttons may have different parents, so their rectangles are brought into the
                // content item's coordinates before they are compared.
                const QRectF rect =
                    button->mapRectToItem(content, QRectF(0, 0, button->width(), button->height()));
                QVERIFY(rect.left() >= 0 && rect.right() <= content->width());
                // Each button is compared with those placed before it, which covers every pair
                // once. Rectangles that merely share an edge do not intersect.
                for (const QRectF &other : std::as_const(placed))
                    QVERIFY(!other.intersects(rect));
                placed.append(rect);
            }
            shoot(QStringLiteral("dispute-800"));
            QMetaObject::invokeMethod(dialog, "reply", Q_ARG(QVariant, QVariant()));
        });
    }

    // The disputed item's name (the order's product), the dispute's reason
    // and message written as markup that points at a listener: shown as they
    // are, nothing fetched.
    void disputeStrangerTextStaysText()
    {
        ScriptedHttpServer listener;
        QVERIFY(listener.start());
        // The image address points at the local listener, so a text item that rendered the markup
        // would leave a request there.
        const QString bait = QStringLiteral("<img src=\"%1bait.png\">").arg(listener.baseUrl().toString());
        const QList<Order> before = ordersQueue().value().orders();
        Order order = before.first();
        order.products[0].product.name = bait + "<b>X-Burguer</b>";
        publishReplaceAll({order});

        const QVariantMap args =
            disputeArgs(disputeEventWith([&bait](QJsonObject &metadata, QJsonObject &inner) {
                metadata.insert("message", bait + "<i>Cliente desistiu</i>");
                // The second item is the one that carries a reason in the fixture. Array and
                // object are copies, so both are written back.
                QJsonArray items = inner["items"].toArray();
                QJsonObject second = items[1].toObject();
                second.insert("reason", bait + "Veio frio");
                items[1] = second;
                inner.insert("items", items);
            }));
        QStringList texts;
        QStringList rich;
        openAndDrive("disputeDialog", "ifoodDispute", args, [&](QObject *dialog) {
            // That nothing is fetched cannot be polled for, so the scene gets a fixed time in
            // which a request could go out.
            QTest::qWait(300);
            collectMarkup(m_window->contentItem(), bait, texts, rich);
            QMetaObject::invokeMethod(dialog, "reply", Q_ARG(QVariant, QVariant()));
        });
        publishReplaceAll(before);
        QCOMPARE(listener.requests().size(), 0);
        QVERIFY2(rich.isEmpty(), qPrintable(rich.join(" | ")));
        // The texts must also be found on screen; without this, a dialog that left them out would
        // pass the two checks above.
        for (const QString &literal :
             {bait + "<b>X-Burguer</b>", bait + "<i>Cliente desistiu</i>", bait + "Veio frio"}) {
            QVERIFY2(std::any_of(texts.begin(), texts.end(),
                                 [&](const QString &t) { return t.contains(literal); }),
                     qPrintable(literal + " not in " + texts.join(" | ")));
        }
    }

    void expiredDisputeOnlyCloses()
    {
        // Four seconds are left, less than the five the dialog holds back, so it opens as already
        // expired.
        const QVariantMap args = disputeArgs(disputeEvent(4));
        const QVariant answer = openAndDrive("disputeDialog", "ifoodDispute", args, [this](QObject *dialog) {
            QCOMPARE(child<QObject>(dialog, "disputeCountdown")->property("text").toString(),
                     QString("TEMPO EXPIRADO"));
            QVERIFY(!child(dialog, "disputeAnswers")->isVisible());
            QVERIFY(child(dialog, "disputeClose")->isVisible());
            shoot("dispute-expired");
            clickOn(child(dialog, "disputeClose"));
        });
        // Closing an expired dispute is no decision: the caller gets the same invalid QVariant as
        // for a dismissed dialog.
        QVERIFY(!answer.isValid());
        QTRY_VERIFY(!findDialog("disputeDialog"));
    }

    // Three outcomes of different types: false for going back, true for a cancellation without a
    // reason, and a map for one with a reason. Blanks count as no reason, and a real reason is
    // trimmed at both ends.
    void storefrontCancelAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QVariant>("answer");

        QTest::newRow("back") << ""
                              << "storefrontCancelBack" << QVariant(false);
        QTest::newRow("blanks") << "   "
                                << "storefrontCancelConfirm" << QVariant(true);
        QTest::newRow("reason") << " acabou o queijo "
                                << "storefrontCancelConfirm"
                                << QVariant(QVariantMap{{"reason", "acabou o queijo"}});
    }

    void storefrontCancelAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QVariant, answer);

        QVariantMap args;
        args.insert("orderId", 7);
        const QVariant given =
            openAndDrive("cancelStorefrontOrderDialog", "storefrontCancel", args, [&, this](QObject *dialog) {
                // The title shows the displayId "77" of the published order, not the id 7 passed
                // in.
                QCOMPARE(dialog->property("title").toString(), QString("Cancelar o pedido #77?"));
                if (!typed.isEmpty())
                    typeInto(child(child<QObject>(dialog, "storefrontCancelReason"), "textArea"), typed);
                // Takes the picture for the "reason" row alone: the three blanks of the other
                // typed row are not longer than 3.
                if (typed.startsWith(' ') && typed.size() > 3)
                    shoot("storefront-cancel");
                clickOn(child(dialog, button.toLatin1().constData()));
            });
        QCOMPARE(given, answer);
    }

    void bannerShowsTheStatus()
    {
        QObject *banner = m_engine->rootObjects().first()->findChild<QObject *>("banner");
        QVERIFY(banner);
        storefrontStatus().set(std::nullopt);
        // Read right after set() without polling: the banner's bindings are expected to follow the
        // status synchronously.
        QVERIFY(!banner->property("visible").toBool());

        // Delivery is open and pickup is not, so the title names the one open channel and the
        // detail tells when the other opens, at 18:00.
        storefrontStatus().set(
            StorefrontStatus::fromJson(QJsonDocument::fromJson(R"({"open":true,"no_ar":true,"modalidades":{
            "delivery":{"aberta":true},"takeout":{"aberta":false,"abre_em":"18:00"}}})")
                                           .object()));
        QVERIFY(banner->property("visible").toBool());
        QCOMPARE(child<QObject>(banner, "storefrontTitle")->property("text").toString(),
                 QString("Recebendo só entrega"));
        QCOMPARE(child<QObject>(banner, "storefrontDetail")->property("text").toString(),
                 QString("Retirada abre 18:00"));
        QVERIFY(child(banner, "storefrontAction")->isVisible());
        QCOMPARE(child<QObject>(banner, "storefrontAction")->property("text").toString(),
                 QString("Fechar agora"));
        shoot("banner-open");

        // A store whose setup is unfinished gets the setup text in place of the open or close
        // button.
        storefrontStatus().set(
            StorefrontStatus::fromJson(QJsonDocument::fromJson(R"({"open":false,"activation":{
            "pendentes":2,"no_ar":false,"proximo":"Cadastre o endereço"}})")
                                           .object()));
        QVERIFY(child(banner, "storefrontSetupText")->isVisible());
        QVERIFY(!child(banner, "storefrontAction")->isVisible());
        shoot("banner-setup");

        // Closed for being offline, the store cannot be opened from the banner, so the button
        // stays hidden here as well.
        storefrontStatus().set(StorefrontStatus::fromJson(
            QJsonDocument::fromJson(R"({"open":false,"reason":"offline"})").object()));
        QVERIFY(!child(banner, "storefrontAction")->isVisible());
        shoot("banner-offline");
    }
};

QTEST_MAIN(TestDialogsUi)
#include "tst_dialogs_ui.moc"
