/*
 * Runs the catalog page in a real window against a running backend, sending mouse events to items
 * found by object name and then checking both the page and the stored data. openPage builds the
 * controllers, the QML engine and the window, and the tests share that page in the order they are
 * declared, so the changes of one are the starting point of the next. Where a result must have
 * been stored, a fresh CatalogController reads it again from the backend. The read-only test comes
 * last because it signs in another user and rebuilds the page.
 */
#include "accounts/current_user.h"
#include "backend_fixture.h"
#include "catalog_ui.h"
#include "qml_singletons.h"
#include "quick_items.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "store_controller.h"
#include "storefront/catalog/catalog_controller.h"
#include "theme.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Statically linked QML modules have to be imported by name like this, otherwise the imports in
// the window text below cannot be resolved.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorePlugin)

namespace {

// The fixed size matters to the tests: the height decides how many rows of the list are built, and
// the list test expects less than half of them.
const QByteArray kWindow = R"(
import QtQuick
import Quintova.Kit
import Quintova.Catalog

Window {
    width: 1280
    height: 860
    visible: true
    color: Theme.background

    CatalogScreen {
        anchors.fill: parent
        anchors.margins: 24
    }
}
)";

} // namespace

// The "Cardápio" page against the reference backend, drawn in a private X
// server: the two tabs, the forms, dragging and the read-only view. With
// QUINTOVA_SCREENSHOTS set to a folder, the screens are written there.
class TestCatalogPage : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the engine with its QML goes before the
    // controllers and the UI object that the QML uses. Keep this order when adding members. The
    // window is the engine's root object, so the plain pointer is not to be deleted here and must
    // not be used once the engine is reset.
    BackendFixture m_backend;
    RecordingUiPort m_ui;
    std::unique_ptr<CatalogController> m_controller;
    std::unique_ptr<CatalogUi> m_catalogUi;
    std::unique_ptr<StoreController> m_store;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QString m_shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");

    QQuickItem *find(const QString &name) { return QuickItems::find(m_window->contentItem(), name); }

    // Saves the window once in light and once in dark mode, for example catalog-products-light.png
    // and catalog-products-dark.png, then goes back to light so that later tests meet the usual
    // theme. Without a folder it returns at once, which also saves the half second of waiting for
    // each mode.
    void shoot(const QString &name)
    {
        if (m_shots.isEmpty()) {
            return;
        }
        QDir().mkpath(m_shots);
        for (const char *mode : {"light", "dark"}) {
            Theme::instance()->setMode(QString::fromLatin1(mode));
            QTest::qWait(500); // pictures arrive, colours settle
            QVERIFY(m_window->grabWindow().save(m_shots + "/catalog-" + name + "-" + mode + ".png"));
        }
        Theme::instance()->setMode("light");
    }

    // Logs in over HTTP and makes the returned user the current one. A page that is already open
    // is not rebuilt, so openPage has to follow for the new user's rights to be tested on a fresh
    // page.
    void signIn(const QString &email, const QString &password)
    {
        int status = 0;
        const QJsonObject body =
            m_backend.post("/api/login", {{"email", email}, {"password", password}}, &status);
        QCOMPARE(status, 200);
        User user = User::fromJson(body.value("data").toObject());
        user.authenticated = true; // as the sign-in marks it
        currentUser().set(user);
    }

    void openPage()
    {
        // The old engine goes first, since its QML still refers to the UI object, and the UI
        // object goes before the controller it was given. Only then are the controllers replaced.
        m_engine.reset();
        m_catalogUi.reset();
        m_controller = std::make_unique<CatalogController>();
        // The forms' schedule picker reads the store's schedules; the page's
        // link and notice, its settings.
        m_store = std::make_unique<StoreController>(StoreController::Options{"cardapio.example", {}, {}});
        m_catalogUi = std::make_unique<CatalogUi>(m_controller.get(), m_store.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath("qrc:/qt/qml");
        // Both objects are handed over before the window text is loaded, because the QML may ask
        // for them while it is being created.
        QmlSingletons::provide(m_engine.get(), m_catalogUi.get());
        QmlSingletons::provide(m_engine.get(), m_store.get());
        m_engine->loadData(kWindow);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The rows come from the backend, so the wait is a long one. Row 0 is the first category's
        // header, which makes row 1 the first product, and once that row is found the list has
        // been laid out.
        QTRY_VERIFY_WITH_TIMEOUT(m_catalogUi->rows()->rowCount() > 0, 10000);
        QTRY_VERIFY(find("productRow1"));
    }

    // The product form is a pop-up: its content joins the scene while open.
    bool shown(const QString &name)
    {
        // An item that is not in the scene counts as not shown, so a waiting check can call this
        // before the pop-up exists.
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }
    // The save button stands for the whole form: it is in the scene and visible while the pop-up
    // is open.
    bool formShown() { return shown("saveProductButton"); }

    QPoint centre(QQuickItem *item) { return item->mapToScene(item->boundingRect().center()).toPoint(); }

    // The click goes to the window at the item's centre and not to the item itself. The item must
    // therefore be found, inside the visible area and not covered, or something else receives the
    // click.
    void click(QQuickItem *item) { QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(item)); }

    // Handles share one object name across rows, so the search is confined to the named row. A row
    // that is not built gives null, so wait for the row before using the result.
    QQuickItem *handleOf(const QString &row)
    {
        QQuickItem *rowItem = find(row);
        return rowItem ? QuickItems::find(rowItem, "dragHandle") : nullptr;
    }

    // The bytes the backend serves at an address (empty when it fails).
    QByteArray fetch(const QString &address)
    {
        // The reply is declared after the manager and so is destroyed before it. The spy's wait
        // runs an event loop, without which the download would not move on.
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(address))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!finished.wait(10000) || reply->error() != QNetworkReply::NoError) {
            return {};
        }
        return reply->readAll();
    }

    // Reads through a new controller, so the result shows the order the backend has stored and not
    // what the page displays at the moment.
    QList<qint64> productIdsOfFirstCategory()
    {
        CatalogController fresh;
        runTask(fresh.doGetCatalog());
        QList<qint64> ids;
        for (const CatalogProduct &product : fresh.catalog().value()->categories.first().items) {
            ids.append(product.id);
        }
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping in initTestCase skips the tests of the whole class, so a machine without the
        // backend program reports a skip and not a row of failures.
        if (!m_backend.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN))) {
            QSKIP("the reference backend is not available");
        }
        m_backend.pointAppConfig();
        installSessionBearer();
        // The fonts are registered before the page opens, since text widths are measured later and
        // would depend on whichever fonts the machine happens to have.
        QDirIterator fonts(":/assets/fonts");
        while (fonts.hasNext()) {
            QFontDatabase::addApplicationFont(fonts.next());
        }
        signIn(BackendFixture::kOwnerEmail, BackendFixture::kOwnerPassword);
        openPage();
    }

    // Takes the window down while the controllers used by its QML still exist.
    void cleanupTestCase() { m_engine.reset(); }

    void productsTab()
    {
        // The tester listens to the model's signals and reports any inconsistent change or answer
        // as a test failure for as long as it lives, here to the end of the test.
        QAbstractItemModelTester tester(m_catalogUi->rows(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(find("catalogTitle")->property("text").toString(), QString("Sabor da Vila"));
        QVERIFY(find("newCategoryButton")->isVisible());
        QVERIFY(find("suggestionsNotice")
                    ->property("text")
                    .toString()
                    .contains("produtos sugeridos no carrinho"));
        QVERIFY(handleOf("productRow1")->isVisible());
        // Only the rows on screen are built.
        const int rows = m_catalogUi->rows()->rowCount();
        // Each row carries its index under one of three names, depending on its kind, so a hit for
        // any of them counts the row once. The limit uses whole-number division: with 21 rows it
        // is 10, so at most 9 may be built.
        int built = 0;
        for (int row = 0; row < rows; ++row) {
            built +=
                (find("productRow" + QString::number(row)) || find("categoryHeader" + QString::number(row)) ||
                 find("addProductRow" + QString::number(row)))
                    ? 1
                    : 0;
        }
        QVERIFY2(built < rows / 2, qPrintable(QString("%1 of %2 rows built").arg(built).arg(rows)));
        shoot("products");
    }

    void newCategoryAndDeletedProduct()
    {
        click(find("newCategoryButton"));
        QTRY_VERIFY(shown("saveCategoryButton"));
        // Saved with the name still empty on purpose: the form must stay open and put the message
        // on the field. Filling in the name and saving again then closes it.
        click(find("saveCategoryButton"));
        QTRY_COMPARE(find("categoryNameField")->property("errorText").toString(), QString("Informe o nome"));
        find("categoryNameField")->setProperty("text", "Porções");
        click(find("saveCategoryButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown("saveCategoryButton"), 10000);
        QCOMPARE(m_ui.toasts.last().title, std::optional<QString>("Categoria criada!"));
        const auto &categories = m_controller->catalog().value()->categories;
        QCOMPARE(categories.last().name, QString("Porções"));
        QCOMPARE(categories.last().items.size(), 0);

        // Deleting a product asks first; the answer "Excluir" removes it.
        const qsizetype before = m_controller->catalog().value()->allProducts().size();
        // The answer is queued before the click because the recording port takes it from this list
        // when the question is asked. Set afterwards, it would come too late.
        m_ui.answers.append(true);
        click(QuickItems::find(find("productRow2"), "deleteProduct"));
        // Waits for the catalog to shrink by one. The dialog and toast checks come after it, when
        // the deletion has run its course.
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->catalog().value()->allProducts().size(), before - 1, 10000);
        QCOMPARE(m_ui.dialogs.last().args.value("title").toString(), QString("Excluir produto"));
        QCOMPARE(m_ui.toasts.last().title, std::optional<QString>("Produto excluído!"));
    }

    // "Escolher imagem" opens the system file picker (the desk died here
    // when the picker's QML parts were missing); the picked photo goes up
    // with the new product and the backend serves it back.
    void newProductWithPhotoFromDisk()
    {
        QTemporaryDir folder;
        // The picture is made here so that its size, 64 by 48, is known and can be compared with
        // what the backend serves. The size is compared and not the bytes, which leaves room for
        // the file being encoded again.
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(0xd9, 0x8c, 0x3a));
        const QString path = folder.filePath("torta.png");
        QVERIFY(photo.save(path));

        // A section takes one header row, its products and one row for adding. The header of the
        // first section is row 0, so with 5 products these are rows 1 to 5 and the adding row is 5
        // + 1 = 6.
        const int addRow = int(m_controller->catalog().value()->categories.first().items.size()) + 1;
        QTRY_VERIFY(find("addProductRow" + QString::number(addRow)));
        click(find("addProductRow" + QString::number(addRow)));
        QTRY_VERIFY(formShown());
        QCOMPARE(find("chooseImageButton")->property("text").toString(), QString("Escolher imagem"));
        click(find("chooseImageButton"));
        // The picker is an object and not an item in the scene, so the search by item name does
        // not reach it and findChild is used on the window.
        QObject *picker = m_window->findChild<QObject *>("productImagePicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("visible").toBool());
        // Choosing the file in the picker's own window.
        QObject *shown = nullptr;
        // The dialog that is really on screen is a separate object below the window. It is
        // recognised by its class name and by being visible, since hidden dialogs of the same
        // class may exist beside it.
        for (QObject *object : m_window->findChildren<QObject *>()) {
            if (object->inherits("QQuickFileDialogImpl") && object->property("visible").toBool()) {
                shown = object;
            }
        }
        QVERIFY(shown);
        // The folder is set before the file so that the dialog is already showing the place where
        // the file lies. Calling accept then stands for the press on its open button.
        shown->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));
        shown->setProperty("selectedFile", QUrl::fromLocalFile(path));
        QVERIFY(QMetaObject::invokeMethod(shown, "accept"));
        // The button's text changes once the form holds a picture, so this waits for the choice to
        // arrive before the form is saved.
        QTRY_COMPARE(find("chooseImageButton")->property("text").toString(), QString("Trocar"));

        find("productNameField")->setProperty("text", "Torta de limão");
        find("productPriceField")->setProperty("text", "R$ 15,90");
        click(find("saveProductButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!formShown(), 10000);
        QTRY_COMPARE(m_ui.toasts.last().title, std::optional<QString>("Produto criado!"));
        CatalogController fresh;
        runTask(fresh.doGetCatalog());
        const auto all = fresh.catalog().value()->allProducts();
        const auto saved = std::find_if(all.begin(), all.end(), [](const CatalogProduct &product) {
            return product.name == "Torta de limão";
        });
        QVERIFY(saved != all.end());
        QVERIFY(saved->imageUrl && !saved->imageUrl->isEmpty());
        QImage served;
        // The served bytes must decode as an image. A failed download gives empty bytes, which do
        // not load, so that case fails here as well.
        QVERIFY(served.loadFromData(fetch(*saved->imageUrl)));
        QCOMPARE(served.size(), photo.size());
    }

    // A product added at the end of the list leaves the list where it was,
    // the new row in view.
    void listKeepsItsPlaceAfterASave()
    {
        QAbstractItemModelTester tester(m_catalogUi->rows(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QQuickItem *list = find("catalogRows");
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        // The last row is the adding row of the last category. Clicking it creates a product at
        // the very end of the list.
        const int last = m_catalogUi->rows()->rowCount() - 1;
        QTRY_VERIFY(find("addProductRow" + QString::number(last)));
        const qreal scrolled = list->property("contentY").toReal();
        QVERIFY(scrolled > 0);
        // The scroll position was noted before this click. Starting from the end makes a jump back
        // to the top after the reload easy to notice.
        click(find("addProductRow" + QString::number(last)));
        QTRY_VERIFY(formShown());
        find("productNameField")->setProperty("text", "Batata rústica");
        find("productPriceField")->setProperty("text", "R$ 19,90");
        click(find("saveProductButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!formShown(), 10000);
        QTRY_COMPARE(m_ui.toasts.last().title, std::optional<QString>("Produto criado!"));
        // The row count was last + 1 and one product is added. With 20 rows, last is 19 and the
        // new count is 21.
        QTRY_COMPARE(m_catalogUi->rows()->rowCount(), last + 2);
        // Gives the list time to settle, so that a late jump of the view would still be caught by
        // the next check.
        QTest::qWait(100);
        QVERIFY(list->property("contentY").toReal() >= scrolled);
        // The new product takes the index the adding row had, because that row moves down by one.
        QQuickItem *added = find("productRow" + QString::number(last));
        QVERIFY(added && added->isVisible());
        const qreal top = added->mapToItem(list, QPointF()).y();
        // The row's top must lie inside the list, while its lower edge may pass the bottom by up
        // to 80 pixels.
        QVERIFY(top >= 0 && top + added->height() <= list->height() + 80);
        // The following tests look for rows near the top, and those are only built while the list
        // is scrolled there.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTRY_VERIFY(find("productRow1"));
    }

    void dragAProductAndReload()
    {
        const QList<qint64> before = productIdsOfFirstCategory();
        QVERIFY(before.size() >= 3);
        // Counts the toasts so far, since the port is shared by the tests and earlier ones have
        // left theirs.
        const qsizetype toasts = m_ui.toasts.size();
        // The first product's handle dropped on the third product.
        const QPoint from = centre(handleOf("productRow1"));
        const QPoint to = centre(handleOf("productRow3"));
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        // The pointer moves in six steps of 20 ms, ending exactly on the target. A single jump
        // might not be taken for a drag, which has to pass a threshold of movement first.
        for (int step = 1; step <= 6; ++step) {
            QTest::mouseMove(m_window, from + (to - from) * step / 6, 20);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
        QList<qint64> expected = before;
        // Moves the first id to position 2, so a, b, c becomes b, c, a: the dropped product takes
        // the place of the third and the two others move up.
        expected.move(0, 2);
        QTRY_COMPARE(productIdsOfFirstCategory(), expected);
        QCOMPARE(m_ui.toasts.size(), toasts);
    }

    void dragACategory()
    {
        CatalogController fresh;
        runTask(fresh.doGetCatalog());
        const qint64 first = fresh.catalog().value()->categories.at(0).id;
        const qint64 second = fresh.catalog().value()->categories.at(1).id;
        // The first section's handle dropped on a row of the second section.
        const int secondHeader = int(fresh.catalog().value()->categories.at(0).items.size()) + 2;
        // The second section begins after the first header, its n products and its adding row, so
        // its header is at n + 2. With 5 products that is row 7.
        QTRY_VERIFY(find("categoryHeader" + QString::number(secondHeader)));
        const QPoint from = centre(handleOf("categoryHeader0"));
        // Aims 30 pixels below the header's centre, so the drop falls on a row inside the section
        // and not on its header.
        const QPoint to = centre(handleOf("categoryHeader" + QString::number(secondHeader))) + QPoint(0, 30);
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step) {
            QTest::mouseMove(m_window, from + (to - from) * step / 6, 20);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
        // The page's own order is checked first and the stored one afterwards. The check below
        // reads a fresh catalog on each attempt, because the request may still be under way when
        // the page already shows the new order.
        QTRY_COMPARE(m_catalogUi->rows()->categories().at(0).id, second);
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                CatalogController reloaded;
                runTask(reloaded.doGetCatalog());
                return reloaded.catalog().value()->categories.at(1).id;
            }() == first,
            10000);
    }

    void productForm()
    {
        click(find("productRow2"));
        QTRY_VERIFY(formShown());
        // Visible does not yet mean filled in, so this waits for the product's name before
        // anything is edited.
        QTRY_VERIFY(!find("productNameField")->property("text").toString().isEmpty());
        shoot("product-form");
        // The option group cards line their names up beside the check box.
        const QList<QQuickItem *> names = QuickItems::findAll(m_window->contentItem(), "groupChoiceName");
        QVERIFY(names.size() > 2);
        // The first name gives the left edge that every other name must share, in scene
        // coordinates, so cards at different depths can be compared.
        const qreal left = names.first()->mapToScene(QPointF()).x();
        for (QQuickItem *name : names) {
            QCOMPARE(name->mapToScene(QPointF()).x(), left);
        }
        QQuickItem *box = QuickItems::find(m_window->contentItem(), "groupChoiceBox");
        // Measures from the right edge of the check box to the names: the gap may be 12 pixels at
        // most.
        QVERIFY(left - box->mapToScene(QPointF(box->width(), 0)).x() <= 12);
        QQuickItem *serving = find("servingField");
        // The letters are dropped and the digits are cut off after three: "12a3x4" leaves 1, 2, 3
        // and 4, of which "123" remains.
        QMetaObject::invokeMethod(serving, "takeEdit", Q_ARG(QString, "12a3x4"));
        QCOMPARE(serving->property("text").toString(), QString("123"));
        find("productNameField")->setProperty("text", "Pizza da casa");
        // The store's schedule picker: the demo shop's lunch schedule.
        QTRY_VERIFY_WITH_TIMEOUT(!m_store->availabilityList().isEmpty(), 10000);
        const qint64 lunch = *m_store->availabilityList().first().id;
        QQuickItem *picker = find("availabilityPicker");
        QVERIFY(picker);
        QQuickItem *select = QuickItems::find(picker, "availabilitySelect");
        QTRY_VERIFY(select && select->isVisible());
        // The id is passed as a double because that is how numbers travel in QML, so it can be
        // compared with the ids in the picker's options.
        QMetaObject::invokeMethod(select, "choose", Q_ARG(QVariant, QVariant(double(lunch))));
        QTRY_VERIFY(QuickItems::find(picker, "availabilityPickerSummary")
                        ->property("text")
                        .toString()
                        .startsWith("seg a sex 11:00–15:00. Fora disso"));
        click(find("saveProductButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!formShown(), 10000);
        QTRY_COMPARE(m_ui.toasts.last().title, std::optional<QString>("Produto atualizado!"));
        CatalogController fresh;
        runTask(fresh.doGetCatalog());
        const auto all = fresh.catalog().value()->allProducts();
        // One product must match in name, serving and schedule together, which shows that a single
        // save carried all three edits.
        QVERIFY(std::any_of(all.begin(), all.end(), [lunch](const CatalogProduct &product) {
            return product.name == "Pizza da casa" && product.serving == 123 &&
                   product.availabilityId == lunch;
        }));
    }

    void groupEditor()
    {
        click(find("catalogTab1"));
        QTRY_VERIFY(find("groupEntry0") && find("groupEntry0")->isVisible());
        click(find("groupEntry0"));
        QTRY_VERIFY(find("optionGroupEditor")->isVisible());
        QCOMPARE(find("editorTitle")->property("text").toString(), QString("Editar grupo"));
        shoot("group-editor");

        // A new group: optional, up to 1; down to "Sem limite", where minus stops.
        click(find("newGroupButton"));
        QTRY_COMPARE(find("editorTitle")->property("text").toString(), QString("Novo grupo de complementos"));
        // From here on some steps go through the editor object and others through clicks, so the
        // texts on the page and the C++ state behind them are both checked.
        OptionGroupEditor *editor = m_catalogUi->editor();
        QCOMPARE(editor->maximumText(), QString("1"));
        QVERIFY(!find("optionMaxField")->isVisible()); // "Máximo" 1 hides the column
        click(find("maxStepperMinus"));
        QTRY_COMPARE(find("maxStepperValue")->property("text").toString(), QString("Sem limite"));
        QVERIFY(!find("maxStepperMinus")->isEnabled());
        QTRY_VERIFY(find("optionMaxField")->isVisible());
        // The empty "Máx." field shows its whole hint.
        QQuickItem *maxInput = QuickItems::find(find("optionMaxField"), "textInput");
        // Emptied because a hint is only drawn while its field has no text.
        maxInput->setProperty("text", QString());
        // The hint is a child of the text input and is picked out by its text. Its position among
        // the children does not matter.
        const QList<QQuickItem *> shownHint = maxInput->childItems();
        const auto hint = std::find_if(shownHint.begin(), shownHint.end(), [](QQuickItem *child) {
            return child->property("text").toString() == "Sem limite";
        });
        QVERIFY(hint != shownHint.end());
        QTRY_VERIFY((*hint)->isVisible());
        QVERIFY(!(*hint)->property("truncated").toBool());
        // With room to spare: glyphs come out a little wider on some screens.
        QVERIFY(maxInput->width() >=
                1.08 *
                    QFontMetricsF(maxInput->property("font").value<QFont>()).horizontalAdvance("Sem limite"));
        editor->setRequired(true);
        QCOMPARE(editor->minimum(), 1); // the switch raises the minimum to 1
        // The maximum was 0, meaning no limit, and one step up makes it 1. The group is now
        // required with both limits at 1, so the minimum has no room left in either direction and
        // both of its buttons are off.
        editor->stepMaximum(1);
        QCOMPARE(editor->maximum(), 1);
        QVERIFY(!editor->minDownEnabled());
        QVERIFY(!editor->minUpEnabled());

        // Saving an empty name is refused with its message.
        click(find("saveGroupButton"));
        QTRY_COMPARE(find("groupNameField")->property("errorText").toString(), QString("Informe o nome"));
        click(find("addOptionButton"));
        click(find("addOptionButton"));
        // The two added rows make three options, and two steps take the maximum from 1 to 3.
        editor->stepMaximum(1);
        editor->stepMaximum(1);
        QCOMPARE(editor->maximum(), 3);
        // The higher index goes first, so index 1 still names the intended row afterwards. With a
        // single option left, the maximum comes down from 3 to 1 by itself, since no more than
        // that could be chosen.
        editor->removeOption(2);
        editor->removeOption(1);
        QCOMPARE(editor->maximum(), 1); // one row left
        editor->setName("Molho extra");
        editor->setOptionName(0, "Barbecue");
        editor->setOptionPrice(0, "R$ 2,50");
        m_catalogUi->saveGroup();
        QTRY_VERIFY_WITH_TIMEOUT(!editor->shown(), 10000);
        CatalogController fresh;
        runTask(fresh.doGetCatalog());
        const auto groups = fresh.catalog().value()->optionGroups;
        const auto saved = std::find_if(groups.begin(), groups.end(), [](const CatalogOptionGroup &group) {
            return group.name == "Molho extra";
        });
        QVERIFY(saved != groups.end());
        // "R$ 2,50" was stored as 250 cents. The rule text confirms the limits too: a minimum and
        // a maximum of 1 read as "Escolha 1, obrigatório".
        QCOMPARE(saved->options.first().priceCents, 250);
        QCOMPARE(saved->ruleLabel(), QString("Escolha 1, obrigatório"));
        click(find("catalogTab0"));
    }

    void cashierSeesItReadOnly()
    {
        // Signing in as another user is followed by a full rebuild of the page, so nothing from
        // the owner's page is left in the checks below.
        signIn("caixa@quintova.dev", "caixa1234");
        openPage();
        QVERIFY(!m_catalogUi->canEdit());
        QVERIFY(!find("newCategoryButton")->isVisible());
        QVERIFY(!handleOf("productRow1")->isVisible());
        QVERIFY(!find("addProductRow2") && !find("addProductRow3"));
        QVERIFY(!find("toggleProduct")->isVisible());
        click(find("productRow1"));
        // A fixed wait is needed here: there is no signal for a form that does not open, and
        // checking at once would pass before it had the chance to.
        QTest::qWait(200);
        QVERIFY(!formShown());
        // A drag does nothing either.
        const QList<qint64> before = productIdsOfFirstCategory();
        // Calls the drop directly, past the hidden handle, so this checks that the UI object
        // itself refuses the change and does not rely on the page hiding its controls.
        m_catalogUi->dropRow(1, 3);
        QCOMPARE(productIdsOfFirstCategory(), before);
        shoot("products-readonly");

        click(find("catalogTab1"));
        QTRY_VERIFY(find("groupEntry0") && find("groupEntry0")->isVisible());
        QVERIFY(!find("newGroupButton")->isVisible());
        click(find("groupEntry0"));
        QTRY_VERIFY(find("optionGroupView")->isVisible());
        QVERIFY(!find("optionGroupEditor")->isVisible());
        // The read-only view takes its lines from the same editor object, so a chosen group must
        // fill it even though the editing form stays hidden.
        QVERIFY(m_catalogUi->editor()->viewLines().size() > 0);
        shoot("group-view-readonly");
    }
};

// Needs a full GUI application, unlike the other catalog tests, because real windows are opened
// and grabbed.
QTEST_MAIN(TestCatalogPage)
#include "tst_catalog_page.moc"
