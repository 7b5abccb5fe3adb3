/*
 * Checks the form's rules as plain functions, then the controller over the shared printer list,
 * and last the QML page through real mouse clicks. One controller, one storage file and one fake
 * printing port serve the whole run, so the list, the stored data and the fake's printers carry
 * over from slot to slot. Tests that work on the list therefore set it first through printers(),
 * which is the same list the controller's model shows.
 */
#include "fake_printing.h"
#include "orders/order_journal.h"
#include "printer_controller.h"
#include "printing/impressoras.h"
#include "printing/printer_form.h"
#include "qml_singletons.h"
#include "quick_items.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "storage/local_storage.h"
#include "unavailable_keyring.h"

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The QML modules are linked in statically; without these references the linker may drop them and
// the import in page() would not resolve.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)

namespace {

SystemPrinter systemPrinter(const QString &url, const QString &name)
{
    SystemPrinter printer;
    printer.url = url;
    printer.name = name;
    return printer;
}

// Fields not named here, copies included, keep the defaults of their type.
Impressora configured(const QString &url, const QString &name, PageFormatEnum format = PageFormatEnum::mm80)
{
    Impressora printer;
    printer.printer = systemPrinter(url, name);
    printer.pageFormat = format;
    return printer;
}

} // namespace

// The printer form's rules and the printers page, loaded offscreen and
// driven through object names.
class TestPrintersPage : public QObject
{
    Q_OBJECT

private:
    // Declared first because the storage and journal paths are built from it; it is also destroyed
    // last, after everything that keeps files in it.
    QTemporaryDir m_dir;
    std::shared_ptr<FakePrinting> m_fake = std::make_shared<FakePrinting>();
    std::unique_ptr<LocalStorage> m_storage;
    RecordingUiPort m_ui;

    // Each of these three holds on to the one before it, so their order of declaration is also the
    // needed order of construction.
    OrderJournal m_journal{m_dir.filePath("journal")};
    Impressoras m_impressoras{m_journal};
    PrinterController m_controller{m_impressoras};
    PrinterController &controller() { return m_controller; }

private Q_SLOTS:
    void initTestCase()
    {
        m_storage =
            std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(), m_dir.filePath("s.json"));
        // Hands over a raw pointer: m_storage stays the owner, so the instance has to be cleared
        // before this object goes away.
        LocalStorage::setInstance(m_storage.get());
        m_impressoras.setPorts({m_fake, m_storage.get()});
    }

    void cleanupTestCase()
    {
        // Detaches the list from its ports and clears the global pointer while m_storage still
        // exists; left set, the pointer would dangle once the members are destroyed.
        m_impressoras.setPorts({});
        LocalStorage::setInstance(nullptr);
    }

    void formChoices_data()
    {
        QTest::addColumn<QList<SystemPrinter>>("system");
        QTest::addColumn<std::optional<SystemPrinter>>("editing");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");

        const QList<SystemPrinter> system{systemPrinter("a", "Caixa"), systemPrinter("b", "Cozinha")};
        // With no printer being edited nothing is preselected, which the form expresses as index
        // -1.
        QTest::newRow("new printer") << system << std::optional<SystemPrinter>()
                                     << QStringList{"Caixa", "Cozinha"} << -1;
        // The url "b-old" matches no system printer but the name does, so entry 1 is selected and
        // no third entry appears.
        QTest::newRow("installed, found by name")
            << system << std::optional(systemPrinter("b-old", "Cozinha")) << QStringList{"Caixa", "Cozinha"}
            << 1;
        // Neither url nor name is known to the system, so the edited printer is appended after the
        // two found and selected at index 2.
        QTest::newRow("uninstalled stays chosen") << system << std::optional(systemPrinter("c", "Bar"))
                                                  << QStringList{"Caixa", "Cozinha", "Bar"} << 2;
        QTest::newRow("no system printers")
            << QList<SystemPrinter>{} << std::optional(systemPrinter("c", "Bar")) << QStringList{"Bar"} << 0;
    }

    void formChoices()
    {
        QFETCH(QList<SystemPrinter>, system);
        QFETCH(std::optional<SystemPrinter>, editing);
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        const PrinterForm::Choices choices = PrinterForm::choices(system, editing);
        QStringList names;
        for (const SystemPrinter &printer : choices.entries)
            names.append(printer.name);
        QCOMPARE(names, entries);
        QCOMPARE(choices.selected, selected);
    }

    void copies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << "Por favor, digite a quantidade de cópias";
        // Text that is no whole number and a number that is too large share one message; zero and
        // negative values do parse and get the message about the lower bound.
        QTest::newRow("letters") << "dois"
                                 << "Por favor, digite um número válido";
        QTest::newRow("fraction") << "1,5"
                                  << "Por favor, digite um número válido";
        QTest::newRow("runaway") << "100000"
                                 << "Por favor, digite um número válido";
        QTest::newRow("zero") << "0"
                              << "A quantidade de cópias deve ser maior que 0";
        QTest::newRow("negative") << "-2"
                                  << "A quantidade de cópias deve ser maior que 0";
        QTest::newRow("three") << " 3 "
                               << "";
    }

    void copies()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(PrinterForm::copiesError(text), error);
    }

    // The page's list follows the shared list row by row.
    void modelFollowsTheList()
    {
        // Stays attached during the loop and checks the model's signals and indexes at each
        // change; a breach fails the test.
        QAbstractItemModelTester tester(controller().model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const Impressora a = configured("a", "A"), b = configured("b", "B"), c = configured("c", "C");
        // The steps append rows, drop one from the middle, drop the first, change a name under the
        // same url, and clear the list.
        for (const QList<Impressora> &list :
             {QList<Impressora>{a}, {a, b, c}, {a, c}, {c}, {configured("c", "C2")}, {}}) {
            // The model has to follow within this call, as the comparisons come without waiting.
            printers().set(list);
            QCOMPARE(controller().model()->rows(), list);
            QCOMPARE(controller().count(), list.size());
        }
    }

    void editingAnUninstalledPrinter()
    {
        m_fake->printers = {systemPrinter("caixa", "Caixa")};
        // "velha" is not among the system printers, so the form has to add it behind "Caixa", at
        // index 1.
        printers().set({configured("velha", "Velha", PageFormatEnum::a4)});
        controller().openForm(0);
        // openForm() returns before the system printers are known; the entries are complete only
        // once loading ends.
        QTRY_VERIFY(!controller().formLoading());
        QCOMPARE(controller().formEntries(), QStringList({"Caixa", "Velha"}));
        QCOMPARE(controller().formSelected(), 1);
        QCOMPARE(controller().formPageFormat(0), "a4");

        // Nothing chosen or bad copies: nothing stored.
        QVERIFY(!controller().submitForm(0, -1, "a4", "1"));
        // The arguments are the row in the list, the entry chosen in the form, the page format and
        // the copies as typed.
        QVERIFY(!controller().submitForm(0, 0, "a4", "0"));
        QVERIFY(controller().submitForm(0, 0, "57mm", "2"));
        // An accepted form reaches the list later, so the first check waits; the other fields can
        // then be compared directly.
        QTRY_COMPARE(printers().value().first().printer.url, "caixa");
        QCOMPARE(printers().value().first().pageFormat, PageFormatEnum::mm57);
        QCOMPARE(printers().value().first().copies, 2);
    }

    void page()
    {
        const QList<Impressora> stored{configured("balcao", "Balcão"),
                                       configured("cozinha", "Cozinha", PageFormatEnum::a4)};
        runTask(m_storage->write(Impressoras::kStorageKey, ImpressoraList::encode(stored)));
        // Emptied after the write, so the two descriptions expected below can only come from
        // storage.
        printers().set({});

        QQmlApplicationEngine engine;
        // Must come before loadData(), which creates the page and evaluates its bindings at once.
        QmlSingletons::provide(&engine, &m_controller);
        engine.addImportPath("qrc:/qt/qml");
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Controls.Basic
            import Quintova.Printing
            ApplicationWindow { width: 900; height: 600; visible: true; PrintersScreen { anchors.fill: parent } }
        )");
        // A QML error leaves no root object, so this stops the test before first() is called on an
        // empty list.
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *root = window->contentItem();

        // The opened page reads the stored list.
        QTRY_COMPARE(QuickItems::findAll(root, "printerDescription").size(), 2);
        QCOMPARE(QuickItems::findAll(root, "addPrinterCard").size(), 1);
        QCOMPARE(QuickItems::findAll(root, "printerDescription").at(1)->property("text").toString(),
                 "Cozinha - a4");

        // "Remover" asks first; "Remover" in the dialog removes.
        m_ui.answers = {QVariant(true)};
        QTRY_COMPARE(QuickItems::findAll(root, "printerCard0").size(), 1);
        QQuickItem *first = QuickItems::findAll(root, "printerCard0").first();
        // Before layout both cards share one x position, and a click point computed then could
        // miss the button.
        QTRY_VERIFY(first->x() != QuickItems::findAll(root, "printerCard1").first()->x()); // laid out
        // Searched inside the first card, so the button found belongs to "Balcão".
        QQuickItem *remove = QuickItems::findAll(first, "removePrinter").at(0);
        // Mouse events take window coordinates, so the button's centre is mapped out of its own
        // coordinate system.
        const QPointF centre = remove->mapToScene(QPointF(remove->width() / 2, remove->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        // Removal follows the dialog's answer asynchronously; once the list has shrunk, the dialog
        // must have been recorded.
        QTRY_COMPARE(printers().value().size(), 1);
        QCOMPARE(m_ui.dialogs.last().name, "confirm");
        QCOMPARE(m_ui.dialogs.last().args.value("title").toString(), "Remover impressora?");
        QCOMPARE(m_ui.dialogs.last().args.value("message").toString(),
                 "Você tem certeza que deseja excluir a impressora?");
        QCOMPARE(printers().value().first().printer.url, "cozinha");
        QTRY_COMPARE(QuickItems::findAll(root, "printerDescription").size(), 1);

        // The switch stores the setting.
        QQuickItem *toggle = QuickItems::findAll(root, "autoPrinterSwitch").value(0);
        QVERIFY(toggle);
        // Read first, so the test holds for either starting state.
        const bool before = controller().autoPrinter();
        const QPointF at = toggle->mapToScene(QPointF(10, toggle->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
        QTRY_COMPARE(controller().autoPrinter(), !before);
        const auto storedSetting = runTask(m_storage->read("setting"));
        // Matches the raw JSON without a space after the colon: starting from false, it looks for
        // "auto_printer":true.
        QVERIFY(storedSetting &&
                storedSetting->contains(QString("\"auto_printer\":%1").arg(!before ? "true" : "false")));
    }
};

QTEST_MAIN(TestPrintersPage)
#include "tst_printers_page.moc"
