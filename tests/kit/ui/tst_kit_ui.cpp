/*
 * Loads one test window into a QML engine and drives the kit through it with simulated clicks and
 * keys, reading the results back as QML properties. Toasts, dialogs and the loading overlay are
 * asked for through uiPort(), which initTestCase points at the QML port, and their answers come
 * back as tasks that runTask waits for. The tests share the window and its fields, so they run in
 * the order written and several undo what they changed; init() restores only the window size and
 * the light theme.
 */
#include "kit/qml/focus_follower.h"
#include "kit/qml/kit.h"
#include "kit/qml/qml_ui_port.h"
#include "kit/qml/theme.h"
#include "kit/qml/tinted_icons.h"
#include "quick_items.h"
#include "run_task.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQml/qqml.h>
#include <memory>

// The plugin is linked statically; without this import the linker may drop it, and the QML files
// could not find the module.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)

// The kit's QML hosts and controls, loaded offscreen and driven through object names.
class TestKitUi : public QObject
{
    Q_OBJECT

private:
    // A child of the test object; it owns the root objects it loads, so m_window is a plain
    // pointer into it and must not be deleted.
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;

    // Searches the whole object tree below the given object, or below the window when none is
    // given. A missing name gives null and a warning naming it, which tells which lookup failed
    // when a test then stops.
    template<class T = QObject> T *find(const char *name, QObject *from = nullptr)
    {
        T *found =
            (from ? from : static_cast<QObject *>(m_window))->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no object named %s", name);
        return found;
    }

    // Children of the window's overlay layer: the open popups' items.
    QObject *findDialog(const char *name)
    {
        // Same starting object as find(), but silent when nothing is found: tests poll this until
        // a dialog is gone, where null is the expected answer.
        return m_engine->rootObjects().first()->findChild<QObject *>(QString::fromLatin1(name));
    }

    // The centre is turned into scene coordinates because the click is sent to the window, not to
    // the item. The item must therefore lie inside the window and have nothing above it at that
    // point.
    void clickOn(QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Kit fields wrap their real input in a child called "textInput", and that child must hold the
    // focus for the keys to arrive. The text is sent key by key so that the field's formatting
    // runs after each one. Keys must be Latin-1 characters. A failed check leaves only this
    // helper: the failure is recorded, but the calling test goes on.
    void typeInto(const char *fieldName, const QString &keys)
    {
        auto *input = find<QQuickItem>("textInput", find(fieldName));
        QVERIFY(input);
        input->forceActiveFocus();
        QVERIFY(input->hasActiveFocus());
        for (const QChar key : keys)
            QTest::keyClick(m_window, key.toLatin1());
    }

    // Reads the label's colour as it is now, so a call after a theme change sees the new one. The
    // button must contain a "buttonLabel".
    static QColor labelColour(QObject *button)
    {
        return button->findChild<QObject *>(QStringLiteral("buttonLabel"))->property("color").value<QColor>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The uiPort() calls in the tests below reach the window's hosts through this port, until
        // cleanupTestCase takes it away.
        setUiPort(QmlUiPort::instance());
        m_engine = new QQmlApplicationEngine(this);
        // Lets the engine find QML modules that are built into the program's resources.
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(KIT_UI_DIR "/KitTestWindow.qml")));
        // load() returns nothing: a QML error shows only as an empty list of root objects, so the
        // count is checked before the first one is taken.
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase() { setUiPort(nullptr); }

    // Runs before each test and before each row of a data-driven one. It is needed because the
    // alert test leaves the window 700 high and the button test leaves the theme dark.
    void init()
    {
        m_window->resize(800, 600);
        Theme::instance()->setMode(QStringLiteral("light"));
    }

    void repeatedToastIdLeavesOneToast()
    {
        QObject *host = find("toastHost");
        QVERIFY(host);
        // Counted from here rather than from zero, since other tests can leave toasts on the host.
        const int before = host->property("count").toInt();
        const auto toast = [](const char *description) {
            // The last value, "save", is the id both toasts share. The second must replace the
            // first, so the count grows by one and only "segunda" is still shown.
            uiPort().showToast({Toast::Kind::Error, QStringLiteral("Falha ao salvar"),
                                QString::fromUtf8(description), QStringLiteral("save")});
        };
        toast("primeira");
        toast("segunda");
        QCOMPARE(host->property("count").toInt(), before + 1);
        QStringList shown;
        for (QQuickItem *text : QuickItems::findAll(m_window->contentItem(), "toastDescription"))
            shown << text->property("text").toString();
        QVERIFY(shown.contains(QStringLiteral("segunda")));
        QVERIFY(!shown.contains(QStringLiteral("primeira")));
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("click");
        // Three outcomes: true for confirmed, false for cancelled, and an empty optional for
        // dismissed without an answer. Cancel and dismiss must stay distinct, which is why a plain
        // bool would not do.
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::newRow("outside dismisses") << "outside" << std::optional<bool>();
        QTest::newRow("cancel") << "confirmCancel" << std::optional<bool>(false);
        QTest::newRow("confirm") << "confirmAccept" << std::optional<bool>(true);
        // From the keyboard: the focus starts on "Cancelar" when confirming destroys.
        QTest::newRow("Esc dismisses") << "key:Escape" << std::optional<bool>();
        QTest::newRow("Enter on the first focus cancels") << "key:Return" << std::optional<bool>(false);
        QTest::newRow("Tab, Enter confirms") << "key:Tab,Return" << std::optional<bool>(true);
        QTest::newRow("Tab, Space confirms") << "key:Tab,Space" << std::optional<bool>(true);
    }
    void confirmAnswers()
    {
        QFETCH(QString, click);
        QFETCH(std::optional<bool>, answer);
        // Queued before the dialog is asked for, and run once the event loop turns while runTask
        // below waits. The captured locals stay valid because this function is still waiting then.
        // A failed check leaves only the lambda; the dialog would stay unanswered and runTask
        // would reach its limit.
        QTimer::singleShot(0, this, [&] {
            QObject *dialog = findDialog("confirmDialog");
            QVERIFY(dialog);
            // The dialog object exists before it has finished opening; input is held back until it
            // reports itself open.
            QTRY_VERIFY(dialog->property("opened").toBool());
            if (click == QLatin1String("outside")) {
                // Close to the window's corner, so the click lands beside the dialog.
                QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, 5));
            } else if (click.startsWith(QLatin1String("key:"))) {
                const QHash<QString, Qt::Key> keys{{"Escape", Qt::Key_Escape},
                                                   {"Return", Qt::Key_Return},
                                                   {"Tab", Qt::Key_Tab},
                                                   {"Space", Qt::Key_Space}};
                // The prefix "key:" is four characters long: "key:Tab,Return" leaves "Tab,Return",
                // which is pressed as Tab and then Return. A name absent from the table would give
                // a default key value, so a new row needs its key added above.
                for (const QString &name : click.mid(4).split(',')) {
                    QTest::keyClick(m_window, keys.value(name));
                }
            } else {
                auto *button = dialog->findChild<QQuickItem *>(click);
                QVERIFY(button);
                clickOn(button);
            }
        });
        const auto result =
            runTask(uiPort().confirm(QStringLiteral("Excluir"), QStringLiteral("Excluir o item?"),
                                     QStringLiteral("Excluir item"), true),
                    5000);
        QCOMPARE(result, answer);
        // The dialog must also disappear from the object tree, or the next row's findDialog could
        // pick up the old one. Polled because removal can come after the answer.
        QTRY_VERIFY(!findDialog("confirmDialog"));
    }

    void moneyFieldTypesFromTheRight_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // The amount as a whole number of cents, so it compares exactly with no rounding.
        QTest::addColumn<qlonglong>("cents");
        QTest::newRow("1234") << "1234"
                              << "R$ 12,34" << 1234LL;
        QTest::newRow("123456") << "123456"
                                << "R$ 1.234,56" << 123456LL;
    }
    void moneyFieldTypesFromTheRight()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(qlonglong, cents);
        QObject *field = find("money");
        // The rows share one field, and digits left from the row before would push the new ones
        // along. From empty, 1, 2, 3, 4 pass through 0,01, 0,12 and 1,23 to 12,34.
        field->setProperty("text", QString());
        typeInto("money", keys);
        QCOMPARE(field->property("text").toString(), shown);
        QCOMPARE(find("textInput", field)->property("text").toString(), shown);
        QCOMPARE(field->property("cents").toLongLong(), cents);

        QTest::keyClick(m_window, Qt::Key_Backspace);
        // Backspace drops the last digit and the rest moves right, which is a whole division by
        // ten: 1234 becomes 123, and 123456 becomes 12345.
        QCOMPARE(field->property("cents").toLongLong(), cents / 10);
    }

    void requiredMoneyAtZeroAsksForThePrice()
    {
        QObject *field = find("requiredMoney");
        QCOMPARE(field->property("text").toString(), QStringLiteral("R$ 0,00"));
        // Starts as the opposite of what is expected, so the check can pass only if validate()
        // really wrote false.
        bool accepted = true;
        QVERIFY(QMetaObject::invokeMethod(field, "validate", Q_RETURN_ARG(bool, accepted)));
        QVERIFY(!accepted);
        QCOMPARE(field->property("errorText").toString(), QStringLiteral("Informe o preço"));
        QVERIFY(find<QQuickItem>("errorText", field)->isVisible());

        // Once checked, the field checks itself again as the user types.
        typeInto("requiredMoney", QStringLiteral("5"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("R$ 0,05"));
        QCOMPARE(field->property("errorText").toString(), QString());
    }

    void textFieldFormatsChecksAndLocks()
    {
        QObject *phone = find("phone");
        // The signal is declared in QML and has no C++ member to point to, so it is named by its
        // signature as text.
        QSignalSpy edited(phone, SIGNAL(edited(QString)));
        typeInto("phone", QStringLiteral("119876"));
        QCOMPARE(phone->property("text").toString(), QStringLiteral("(11) 9876"));
        QCOMPARE(edited.last().first().toString(), QStringLiteral("(11) 9876"));
        bool accepted = true;
        // "(11) 9876" is 9 characters long with its punctuation, short of the 14 the message asks
        // for; the full number reached below has 15.
        QVERIFY(QMetaObject::invokeMethod(phone, "validate", Q_RETURN_ARG(bool, accepted)));
        QVERIFY(!accepted);
        QCOMPARE(phone->property("errorText").toString(),
                 QStringLiteral("⚠ Por favor, digite pelo menos 14 caracteres."));
        // Checked once, the field checks again as the user goes on typing.
        for (const char key : QByteArray("54321"))
            QTest::keyClick(m_window, key);
        QCOMPARE(phone->property("text").toString(), QStringLiteral("(11) 98765-4321"));
        QCOMPARE(phone->property("errorText").toString(), QString());

        QObject *notes = find("notes");
        // The field holds both a one-line input and a text area, and shows one of them. Here it
        // must be the area, where Return adds a line break instead of ending the input.
        auto *area = find<QQuickItem>("textArea", notes);
        QVERIFY(area && area->isVisible());
        QVERIFY(!find<QQuickItem>("textInput", notes)->isVisible());
        area->forceActiveFocus();
        for (const char key : QByteArray("ok"))
            QTest::keyClick(m_window, key);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTest::keyClick(m_window, 'x');
        QCOMPARE(notes->property("text").toString(), QStringLiteral("ok\nx"));

        // A disabled field shows the lock at its start.
        QObject *locked = find("locked");
        const auto children = locked->findChildren<QQuickItem *>();
        bool lockShown = false;
        for (QQuickItem *item : children) {
            // A type defined in QML gets a generated suffix on its class name, so only the start
            // can be compared. The slot counts only when it is visible and has an item loaded in
            // it; an empty slot shows no lock.
            if (QByteArray(item->metaObject()->className()).startsWith("ComponentSlot"))
                lockShown = lockShown || (item->isVisible() && item->property("item").value<QQuickItem *>());
        }
        QVERIFY(lockShown);
        QVERIFY(!find<QQuickItem>("textInput", locked)->isEnabled());
    }

    void datePickerInsertsSlashesAndReports()
    {
        QObject *field = find("date");
        // Connected by signature text because picked is declared in QML, with its value arriving
        // as a QVariant.
        connect(field, SIGNAL(picked(QVariant)), this, SLOT(recordPicked(QVariant)));
        m_picked.clear();
        // Ten digits, of which the field keeps the first eight: 12032024 becomes 12/03/2024 and
        // the final 99 is dropped.
        typeInto("date", QStringLiteral("1203202499"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("12/03/2024"));
        // Moves the focus away to end the editing. By then exactly one date must have been
        // reported, however many keys were typed.
        find<QQuickItem>("money")->findChild<QQuickItem *>(QStringLiteral("textInput"))->forceActiveFocus();
        QCOMPARE(m_picked.size(), 1);
        // The text reads day first: 12/03/2024 is the 12th of March, not the 3rd of December.
        QCOMPARE(m_picked.first().toDateTime().date(), QDate(2024, 3, 12));
        // The calendar test connects the same field again; a connection left here would make it
        // record each pick twice.
        disconnect(field, SIGNAL(picked(QVariant)), this, SLOT(recordPicked(QVariant)));
    }

    void calendarPicksWithinItsLimits()
    {
        QObject *field = find("date");
        // Both limits are part of the allowed range: the checks below want 10 and 20 enabled, and
        // 9 and 21 disabled.
        field->setProperty("minimumDate", QDate(2024, 3, 10).startOfDay());
        field->setProperty("maximumDate", QDate(2024, 3, 20).startOfDay());
        // Sets the day the calendar opens on: March 2024 with the 12th selected.
        field->setProperty("text", QStringLiteral("12/03/2024"));
        connect(field, SIGNAL(picked(QVariant)), this, SLOT(recordPicked(QVariant)));
        m_picked.clear();
        QMetaObject::invokeMethod(field, "openCalendar");
        QObject *calendar = find("calendarDialog", field);
        QVERIFY(calendar);
        QTRY_VERIFY(calendar->property("opened").toBool());
        // Looks a day's cell up by its name, "day15" for 15, and gives null when no such cell is
        // shown. The null check comes before the cells are used.
        const auto day = [&](int d) {
            const auto found =
                QuickItems::findAll(m_window->contentItem(), qPrintable(QStringLiteral("day%1").arg(d)));
            return found.isEmpty() ? nullptr : found.first();
        };
        QVERIFY(day(9) && day(10) && day(20) && day(21));
        QVERIFY(!day(9)->isEnabled());
        QVERIFY(day(10)->isEnabled());
        QVERIFY(day(20)->isEnabled());
        QVERIFY(!day(21)->isEnabled());
        QVERIFY(day(12)->property("isSelected").toBool());

        clickOn(day(15));
        // One click both chooses and closes: there is no separate step to accept the day. The text
        // and the single report are checked after that.
        QTRY_VERIFY(!calendar->property("visible").toBool());
        QCOMPARE(field->property("text").toString(), QStringLiteral("15/03/2024"));
        QCOMPARE(m_picked.size(), 1);
        QCOMPARE(m_picked.first().toDateTime().date(), QDate(2024, 3, 15));
        disconnect(field, SIGNAL(picked(QVariant)), this, SLOT(recordPicked(QVariant)));
    }

    // By keyboard alone: the calendar opens with the focus on the chosen day;
    // Left a day back, Down a week on, Page Down the same day a month on (the
    // month turns), Enter picks it and closes.
    void calendarWorksByKeyboard()
    {
        QObject *field = find("date");
        // Clears the limits set by the test before: they end on 20 March, and this one has to
        // reach 18 April.
        field->setProperty("minimumDate", QVariant());
        field->setProperty("maximumDate", QVariant());
        field->setProperty("text", QStringLiteral("12/03/2024"));
        QMetaObject::invokeMethod(field, "openCalendar");
        QObject *calendar = find("calendarDialog", field);
        QVERIFY(calendar);
        QTRY_VERIFY(calendar->property("opened").toBool());
        // The name of the item with the focus, or an empty text when nothing has it, as can happen
        // while the calendar opens or turns its month.
        const auto focusedDay = [this] {
            QQuickItem *item = m_window->activeFocusItem();
            return item ? item->objectName() : QString();
        };
        QTRY_COMPARE(focusedDay(), QStringLiteral("day12"));
        // From 12, Left gives 11, Down adds seven for 18, and Page Down keeps 18 in the next
        // month. Each step is awaited before the next key, since a key sent early would go to the
        // old cell.
        QTest::keyClick(m_window, Qt::Key_Left);
        QTRY_COMPARE(focusedDay(), QStringLiteral("day11"));
        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_COMPARE(focusedDay(), QStringLiteral("day18"));
        QTest::keyClick(m_window, Qt::Key_PageDown);
        // Checked before the day because the cell is called "day18" in March and in April alike:
        // the name alone would pass even if the month had not turned.
        QTRY_COMPARE(calendar->property("month").toInt(), 3); // April
        QTRY_COMPARE(focusedDay(), QStringLiteral("day18"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!calendar->property("visible").toBool());
        QCOMPARE(field->property("text").toString(), QStringLiteral("18/04/2024"));
    }

    // A control the focus lands on down a scrolled view scrolls into sight;
    // one at the top brings the view back.
    void focusScrollsIntoSight()
    {
        // A plain Flickable does not scroll to an item that gets the focus, so any movement seen
        // below comes from the follower, which must be in place before the focus moves.
        FocusFollower::install(m_window);
        QQmlComponent component(m_engine);
        component.setData("import QtQuick\n"
                          "Flickable { width: 200; height: 100; contentHeight: 1000\n"
                          "  Item { objectName: \"near\"; width: 40; height: 30; activeFocusOnTab: true }\n"
                          "  Item { objectName: \"far\"; y: 800; width: 50; height: 30;"
                          " activeFocusOnTab: true } }",
                          QUrl());
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(view, qPrintable(component.errorString()));
        // Puts the view into the window's scene; outside a window its items could not take the
        // active focus. This sets only the visual parent: the unique_ptr still owns the view and
        // removes it when the test ends.
        view->setParentItem(m_window->contentItem());
        auto *near = view->findChild<QQuickItem *>(QStringLiteral("near"));
        auto *far = view->findChild<QQuickItem *>(QStringLiteral("far"));
        QVERIFY(near && far);
        // True only when the whole item lies within the view's frame. "far" sits at 800 to 830 in
        // a view 100 high, so it is fully in sight when contentY is between 730 and 800.
        const auto inSight = [&view](QQuickItem *item) {
            const QRectF rect = item->mapRectToItem(view.get(), QRectF(0, 0, item->width(), item->height()));
            return QRectF(0, 0, view->width(), view->height()).contains(rect);
        };
        QVERIFY(!inSight(far));
        far->forceActiveFocus(Qt::TabFocusReason);
        // Checked without waiting: the view must have scrolled by the time forceActiveFocus
        // returns.
        QVERIFY(inSight(far));
        near->forceActiveFocus(Qt::BacktabFocusReason);
        QVERIFY(inSight(near));
        QCOMPARE(view->property("contentY").toReal(), 0.0);
    }

    void alertIsASheetBelow600Wide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("responsive");
        QTest::addColumn<bool>("sheet");
        // The rows sit on both sides of the limit: 599 is a sheet, 600 is not, and an alert that
        // is not responsive stays a plain dialog at any of these widths.
        QTest::newRow("599") << 599 << true << true;
        QTest::newRow("600") << 600 << true << false;
        QTest::newRow("599, not responsive") << 599 << false << false;
    }
    void alertIsASheetBelow600Wide()
    {
        QFETCH(int, width);
        QFETCH(bool, responsive);
        QFETCH(bool, sheet);
        m_window->resize(width, 700);
        // The resize may reach the scene later than the call, and the dialog's shape depends on
        // the width, so it is opened only after the content has the new one.
        QTRY_COMPARE(m_window->contentItem()->width(), qreal(width));

        QVariantMap args{{QStringLiteral("title"), QStringLiteral("Detalhes")},
                         {QStringLiteral("message"), QStringLiteral("Conteúdo do pedido")},
                         {QStringLiteral("responsive"), responsive}};
        // The dialog is already there when openDialog returns, before anybody waits for the task.
        // The task is kept so that its answer can be read after the dialog is closed.
        auto task = uiPort().openDialog(QStringLiteral("alert"), args);
        QObject *dialog = findDialog("alertDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("sheet").toBool(), sheet);
        const qreal w = dialog->property("width").toReal();
        const qreal h = dialog->property("height").toReal();
        // A sheet fills the width and 95% of the height and rests on the bottom edge: 665 of 700,
        // so its top is at 35. Otherwise the width stays between 320 and 480 and leaves at least
        // 80 free; at 600 wide that leaves 520, so 480 is the tighter bound.
        if (sheet) {
            QCOMPARE(w, qreal(width));
            QCOMPARE(h, 700 * 0.95);
            QCOMPARE(dialog->property("y").toReal() + h, 700.0);
        } else {
            QVERIFY2(w >= 320 && w <= 480 && w <= width - 80, qPrintable(QString::number(w)));
            QVERIFY(h < 700 * 0.95);
        }
        QCOMPARE(dialog->findChild<QQuickItem *>(QStringLiteral("grabBar"))->isVisible(), sheet);

        // Not dismissible: a click outside leaves it open; the close button answers none.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(dialog->property("opened").toBool());
        clickOn(dialog->findChild<QQuickItem *>(QStringLiteral("alertClose")));
        // An invalid QVariant stands for "closed without an answer".
        QVERIFY(!runTask(std::move(task), 5000).isValid());
        QTRY_VERIFY(!findDialog("alertDialog"));
    }

    void buttonLabelFollowsTheBackground()
    {
        QCOMPARE(labelColour(find("defaultButton")), QColor(Qt::white));
        QCOMPARE(labelColour(find("yellowButton")), QColor(0x2E, 0x2C, 0x2D));
        QCOMPARE(labelColour(find("successButton")), QColor(Qt::white));
        QCOMPARE(labelColour(find("flatButton")), QColor(0x2E, 0x2C, 0x2D));
        QCOMPARE(labelColour(find("disabledButton")), QColor(0x6B, 0x68, 0x69));
        QVERIFY(!find("disabledButton")->property("enabled").toBool());

        // The labels must follow the theme at once, as they are compared without waiting. The
        // yellow button is not compared again in dark mode.
        Theme::instance()->setMode(QStringLiteral("dark"));
        QCOMPARE(labelColour(find("defaultButton")), QColor(0x2B, 0x14, 0x08));
        QCOMPARE(labelColour(find("flatButton")), QColor(0xE8, 0xE6, 0xE6));
        // The dark success green is light enough for dark text.
        QCOMPARE(labelColour(find("successButton")), QColor(0x2E, 0x2C, 0x2D));
    }

    // A tinted icon is the asset's shape in the colour: drawn on the window,
    // its most covered pixels are the colour itself.
    void tintedIconDrawsInItsColour()
    {
        auto *icon = find<QQuickItem>("tintedIcon");
        QVERIFY(icon);
        // The first child is the image that does the drawing; the icon item around it gives the
        // size and place.
        QQuickItem *image = icon->childItems().value(0);
        QVERIFY(image);
        // Until the image is loaded there is nothing to compare in the window's picture.
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        const QColor tint(0x1b, 0x87, 0x3f);
        // The box is in scene coordinates and is used to cut the grabbed picture in pixels, so the
        // two match at a device pixel ratio of one.
        const QRect box = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toRect();
        QImage frame;
        int tinted = 0;
        // The lambda is run again on each try and grabs a new frame, as a ready image may not be
        // drawn yet. The last frame grabbed stays in "frame" for the check after it.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                frame = m_window->grabWindow().copy(box);
                // Reset on each try; otherwise counts from several frames would add up past the
                // limit.
                tinted = 0;
                for (int y = 0; y < frame.height(); ++y) {
                    for (int x = 0; x < frame.width(); ++x) {
                        const QColor pixel = frame.pixelColor(x, y);
                        // Adds one when all three channels are within 4 of the tint, which leaves
                        // room for rounding in the rendering.
                        tinted += qAbs(pixel.red() - tint.red()) <= 4 &&
                                  qAbs(pixel.green() - tint.green()) <= 4 &&
                                  qAbs(pixel.blue() - tint.blue()) <= 4;
                    }
                }
                return tinted > 100;
            }(),
            5000);
        // And nothing in another colour than the tint, the background or a mix of the two.
        const QColor background = frame.pixelColor(0, 0);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QColor pixel = frame.pixelColor(x, y);
                // How far a channel has gone from the background (0) to the tint (1). On a white
                // background the tint's red is 27: a pixel with red 141 gives (141 - 255) / (27 -
                // 255) = 0.5. When background and tint are equal in a channel the division would
                // be by zero, so -1 marks it as not usable.
                const auto share = [&](int own, int back, int colour) {
                    return back == colour ? -1.0 : double(own - back) / double(colour - back);
                };
                const double red = share(pixel.red(), background.red(), tint.red());
                const double green = share(pixel.green(), background.green(), tint.green());
                // In a true mix both channels have gone the same share of the way: red 141 and
                // green 195 are both 0.5 between white and the tint. Edge pixels are mixes, so
                // they pass, while a foreign colour gives unequal shares. A negative share is left
                // out of the comparison.
                QVERIFY2(red < 0 || green < 0 || qAbs(red - green) < 0.1,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(pixel.name()).arg(x).arg(y)));
            }
        }
    }

    // The provider behind it: the colour over the icon's opaque parts, at the
    // size asked for (never above the file's own), and from local images only.
    void tintedIconsProvider_data()
    {
        QTest::addColumn<QString>("source");
        // Eight hex digits with alpha first, as QRgb holds them; a colour name such as "green" is
        // refused.
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QSize>("requested");
        // An invalid QSize here means that the provider must refuse the request and give no image.
        QTest::addColumn<QSize>("expected");

        const QString clock = QStringLiteral("qrc:/assets/images/icons/clock.png");
        QTest::newRow("natural size") << clock << "ff1b873f" << QSize() << QSize(96, 96);
        QTest::newRow("both sides") << clock << "ff1b873f" << QSize(40, 40) << QSize(40, 40);
        // A side given as 0 is worked out from the other by the file's proportions: the icon is 96
        // by 96, so a height of 28 gives a width of 28.
        QTest::newRow("height only") << clock << "ffffffff" << QSize(0, 28) << QSize(28, 28);
        QTest::newRow("not enlarged") << clock << "ff000000" << QSize(200, 200) << QSize(96, 96);
        QTest::newRow("from the network") << "http://127.0.0.1:9/clock.png"
                                          << "ff000000" << QSize(40, 40) << QSize();
        QTest::newRow("no colour") << clock << "green" << QSize(40, 40) << QSize();
        QTest::newRow("missing file") << "qrc:/assets/images/icons/none.png"
                                      << "ff000000" << QSize(40, 40) << QSize();
    }

    void tintedIconsProvider()
    {
        QFETCH(QString, source);
        QFETCH(QString, colour);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        TintedIcons icons;
        QSize size;
        // The id is the colour, a slash and the whole source address, so the first slash is the
        // divider and the later ones belong to the source.
        const QImage image = icons.requestImage(colour + QLatin1Char('/') + source, &size, requested);
        if (!expected.isValid()) { // refused: no image at all
            QVERIFY(image.isNull());
            return;
        }
        QCOMPARE(image.size(), expected);
        QCOMPARE(size, expected);
        const QRgb tint = colour.toUInt(nullptr, 16);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // A fully transparent pixel has no colour worth comparing. Partly covered ones are
                // compared with their alpha left out: the edge varies in alpha, not in colour.
                if (qAlpha(pixel) == 0)
                    continue;
                ++opaque;
                QCOMPARE(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)),
                         qRgb(qRed(tint), qGreen(tint), qBlue(tint)));
            }
        }
        // Without this, an image that is transparent throughout would pass the loop above with
        // nothing compared.
        QVERIFY(opaque > 0);
        // The address the kit gives a source leads back to it.
        const QUrl url = TintedIcons::url(QUrl(source), QColor::fromRgba(tint));
        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), QStringLiteral("tinted"));
        // With scheme and host removed the rest starts with a slash, which mid(1) drops. What
        // remains must equal the id given to requestImage above, so the address and the provider
        // agree on one form.
        QCOMPARE(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1),
                 colour + QLatin1Char('/') + source);
    }

    void overlayFollowsThePort()
    {
        QObject *overlay = findDialog("loadingOverlay");
        QVERIFY(overlay);
        uiPort().openOverlay(QStringLiteral("Salvando..."));
        // Polled because the overlay may show and hide a little after the port is called; the text
        // is read only once it is visible.
        QTRY_VERIFY(overlay->property("visible").toBool());
        QCOMPARE(overlay->findChild<QObject *>(QStringLiteral("loadingText"))->property("text").toString(),
                 QStringLiteral("Salvando..."));
        // A click on the mask does not close it.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(overlay->property("visible").toBool());
        uiPort().closeOverlay();
        QTRY_VERIFY(!overlay->property("visible").toBool());
    }

    void alertAnswersWhatItsContentClosesWith()
    {
        // The reason goes in as a property of the content and comes back as the dialog's answer
        // when its button is clicked, which shows that both directions work.
        QVariantMap args{{QStringLiteral("title"), QStringLiteral("Motivo")},
                         {QStringLiteral("contentSource"),
                          QUrl::fromLocalFile(QStringLiteral(KIT_UI_DIR "/AlertContent.qml"))},
                         {QStringLiteral("contentProperties"),
                          QVariantMap{{QStringLiteral("reason"), QStringLiteral("sem estoque")}}}};
        auto task = uiPort().openDialog(QStringLiteral("alert"), args);
        QObject *dialog = findDialog("alertDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto *button = dialog->findChild<QQuickItem *>(QStringLiteral("alertContentButton"));
        QVERIFY(button);
        clickOn(button);
        QCOMPARE(runTask(std::move(task), 5000), QVariant(QStringLiteral("sem estoque")));
        QTRY_VERIFY(!findDialog("alertDialog"));
    }

    // The session ended: every open dialog, however many, closes as
    // dismissed and its caller goes on.
    void allDialogsDismissedAtOnce()
    {
        QVariantMap args{{QStringLiteral("title"), QStringLiteral("Pedido")}};
        // Both tasks are held while the dialogs are open and waited for only after the dismissal,
        // so neither dialog has been answered by other means.
        auto first = uiPort().openDialog(QStringLiteral("alert"), args);
        auto second = uiPort().openDialog(QStringLiteral("confirm"), args);
        QTRY_VERIFY(findDialog("alertDialog"));
        uiPort().dismissAllDialogs();
        // The invalid answers prove that each waiting caller was released; a task left hanging
        // would run into the limit instead.
        QVERIFY(!runTask(std::move(first), 5000).isValid());
        QVERIFY(!runTask(std::move(second), 5000).isValid());
        QTRY_VERIFY(!findDialog("alertDialog"));
    }

    void unknownDialogIsDismissed()
    {
        // A name that no dialog has must still end the task, or the caller would wait for ever; it
        // ends with the same invalid answer as a dismissal.
        QVERIFY(!runTask(uiPort().openDialog(QStringLiteral("nothing-by-this-name"), {}), 2000).isValid());
    }

    void selectClearButtonReportsNoValue()
    {
        QObject *select = find("select");
        QObject *box = find("selectBox", select);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("Bebidas"));
        // The same indicator has two faces: the clear sign while a value is set, and the arrow
        // once there is none.
        auto *clear = find<QQuickItem>("selectIndicator", select);
        QCOMPARE(find("selectClear", select)->property("text").toString(), QStringLiteral("\u2715"));
        clickOn(clear);
        // QML may hand over "no value" as undefined, which arrives as an invalid QVariant, or as
        // null; both are accepted.
        QVERIFY(!select->property("value").isValid() || select->property("value").isNull());
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("- Selecione -"));
        QVERIFY(find("selectArrow", select));
        // Puts back the value the test began with, since the window is shared.
        select->setProperty("value", QStringLiteral("Bebidas"));
    }

    void switchAndCheckboxReportTheOpposite()
    {
        QObject *toggle = find("switch");
        QSignalSpy switched(toggle, SIGNAL(toggled(bool)));
        // The value starts as false, so the signal must carry true while the property itself stays
        // as it was.
        clickOn(qobject_cast<QQuickItem *>(toggle));
        QCOMPARE(switched.count(), 1);
        QCOMPARE(switched.first().first().toBool(), true);
        // The switch only reports; its owner decides the value.
        QCOMPARE(toggle->property("value").toBool(), false);

        QObject *box = find("checkbox");
        QSignalSpy checked(box, SIGNAL(toggled(bool)));
        // The click goes to the checkbox's first child item rather than to the middle of the whole
        // control.
        clickOn(qobject_cast<QQuickItem *>(box)->childItems().first());
        QCOMPARE(checked.count(), 1);
        // toBool() would also read false from an empty or zero value, so the type is checked
        // before the value.
        QCOMPARE(checked.first().first().metaType(), QMetaType::fromType<bool>());
        QCOMPARE(checked.first().first().toBool(), false);
    }

    void copyableLinkCopiesAndSaysSo()
    {
        QObject *host = find("toastHost");
        QObject *link = find("link");
        const int before = host->property("count").toInt();
        clickOn(qobject_cast<QQuickItem *>(link));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://loja.example/abc"));
        QVERIFY(link->property("copied").toBool());
        QCOMPARE(host->property("count").toInt(), before + 1);
        QStringList titles;
        for (QQuickItem *text : QuickItems::findAll(m_window->contentItem(), "toastTitle"))
            titles << text->property("text").toString();
        QVERIFY(titles.contains(QStringLiteral("Link copiado!")));
        // The "copied" mark must go out by itself within three seconds, with no further click.
        QTRY_VERIFY_WITH_TIMEOUT(!link->property("copied").toBool(), 3000);
    }

    void scaffoldPutsTheBodyInTheFrameWhenAllowed()
    {
        QObject *scaffold = find("scaffold");
        auto *body = find<QQuickItem>("scaffoldBody");
        QVERIFY(scaffold && body);
        // With no frame the body's parent is an item without a name, which tells it apart from
        // "frameArea" further down.
        QCOMPARE(body->parentItem()->objectName(), QString());
        QCOMPARE(body->width(), 150.0);

        // The engine's own Kit, the one its scaffolds read.
        auto *kit = m_engine->singletonInstance<Kit *>(qmlTypeId("Quintova.Kit", 1, 0, "Kit"));
        QVERIFY(kit);
        kit->setFrameSource(QUrl::fromLocalFile(QStringLiteral(KIT_UI_DIR "/TestFrame.qml")));
        // A frame source alone is not enough: the scaffold stays unframed until the frame is also
        // enabled.
        QVERIFY(!scaffold->property("framed").toBool()); // no signed-in user yet
        kit->setFrameEnabled(true);
        // The body is moved to another parent and may have none for a moment, so the lookup allows
        // for null while it polls.
        QTRY_COMPARE(body->parentItem() ? body->parentItem()->objectName() : QString(),
                     QStringLiteral("frameArea"));
        QCOMPARE(body->width(), 100.0); // beside the frame's 50-wide side bar

        kit->setFrameEnabled(false);
        // Here the expected name is the empty one, so a missing parent has to read as "none";
        // otherwise the check would pass while the body hangs nowhere.
        QTRY_COMPARE(body->parentItem() ? body->parentItem()->objectName() : QStringLiteral("none"),
                     QString());
        QCOMPARE(body->width(), 150.0);
        // Clears the source, so the Kit this engine shares carries no frame into the tests that
        // follow.
        kit->setFrameSource({});
    }

    void galleryCountsAndSteps()
    {
        QObject *gallery = find("gallery");
        QVERIFY(gallery);
        QStringList images;
        // Real files are written because the gallery loads its pictures by address; each save is
        // checked, so a bad temporary folder shows up here and not as an empty gallery.
        for (int i = 1; i <= 3; ++i) {
            const QString file = m_images.filePath(QStringLiteral("%1.png").arg(i));
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QVERIFY(image.save(file));
            images << QUrl::fromLocalFile(file).toString();
        }
        gallery->setProperty("images", images);
        QMetaObject::invokeMethod(gallery, "open");
        QTRY_VERIFY(gallery->property("opened").toBool());
        // Looks the counter up on each call, so a polled comparison reads the current text. The
        // gallery opens on the second of the three pictures, which lets both arrows show at first.
        const auto counter = [&] { return find("galleryCounter", gallery)->property("text").toString(); };
        QCOMPARE(counter(), QStringLiteral("2 / 3"));
        // Gives null when no arrow is found. Both are found once, while visible, and the pointers
        // are used again after an arrow has hidden itself.
        const auto arrows = [&](const char *name) {
            const auto found = QuickItems::findAll(m_window->contentItem(), name);
            return found.isEmpty() ? nullptr : found.first();
        };
        QQuickItem *previous = arrows("galleryPrevious");
        QQuickItem *next = arrows("galleryNext");
        QVERIFY(previous && next);
        QVERIFY(previous->isVisible() && next->isVisible());
        clickOn(next);
        QTRY_COMPARE(counter(), QStringLiteral("3 / 3"));
        QVERIFY(!next->isVisible());
        // Two clicks in a row, from 3 through 2 to 1, with only the end result awaited: the second
        // must count even if the first step is still moving.
        clickOn(previous);
        clickOn(previous);
        QTRY_COMPARE(counter(), QStringLiteral("1 / 3"));
        QVERIFY(!previous->isVisible());

        // The arrow keys step too, held at both ends, whether the pictures or one of the
        // gallery's buttons has the focus; Esc closes it.
        const QList<std::pair<Qt::Key, QString>> steps{{Qt::Key_Left, QStringLiteral("1 / 3")},
                                                       {Qt::Key_Right, QStringLiteral("2 / 3")},
                                                       {Qt::Key_Right, QStringLiteral("3 / 3")},
                                                       {Qt::Key_Right, QStringLiteral("3 / 3")},
                                                       {Qt::Key_Left, QStringLiteral("2 / 3")}};
        for (const auto &[press, shown] : steps) {
            QTest::keyClick(m_window, press);
            QTRY_COMPARE(counter(), shown);
        }
        // From "2 / 3" the Right key reaches the last picture, and the arrow holding the focus is
        // then hidden.
        next->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Right);
        QTRY_COMPARE(counter(), QStringLiteral("3 / 3"));
        // The next arrow hid with the focus on it: the keys still step.
        QTest::keyClick(m_window, Qt::Key_Left);
        QTRY_COMPARE(counter(), QStringLiteral("2 / 3"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!gallery->property("visible").toBool());
    }

public Q_SLOTS:
    // Public on purpose: Qt Test runs private slots as tests, and this one only receives the
    // picked signal. It must stay a slot with this signature, because the connections name it as
    // text.
    void recordPicked(const QVariant &day) { m_picked.append(day); }

private:
    // Filled by recordPicked; each test that counts picks clears it first.
    QVariantList m_picked;
    // The folder and its pictures are removed along with the test object, so they last as long as
    // the gallery may need them.
    QTemporaryDir m_images;
};

QTEST_MAIN(TestKitUi)
#include "tst_kit_ui.moc"
