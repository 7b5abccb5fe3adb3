/*
 * Drives the settings page through real mouse and key events in an exposed window, then checks the
 * outcome both on screen and in the store controller. initTestCase starts the backend, signs in
 * over HTTP, and only then creates the controller and loads the QML that uses it. The test slots
 * run in declaration order and share that one backend, controller and window, so what one saves,
 * the next one finds. Saves are asynchronous: a slot sets up a signal spy, clicks, and waits for
 * saveFinished, whose second argument tells whether the save went through.
 */
#include "accounts/current_user.h"
#include "backend_fixture.h"
#include "qml_singletons.h"
#include "quick_items.h"
#include "recording_ui_port.h"
#include "store_controller.h"
#include "test_users.h"
#include "theme.h"

#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>

// The modules are linked in statically, so their plugins must be imported by name: the module URI
// with its dots as underscores, then "Plugin", as Quintova.Kit gives Quintova_KitPlugin.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorePlugin)

// "Minha loja" drawn for real against the reference backend: every section
// opens and saves what it shows, the coupon and schedule dialogs stay open
// with the backend's message when it refuses them. With QUINTOVA_SCREENSHOTS
// set to a folder, every section is also written there, light and dark.
class TestStoreUi : public QObject
{
    Q_OBJECT

private:
    BackendFixture m_server;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    std::unique_ptr<StoreController> m_store;
    std::unique_ptr<RecordingUiPort> m_ui;
    QString m_shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");

    QQuickItem *find(const QString &name) const
    {
        // Climbs to the item without a parent, so that the search takes in the whole window, with
        // the contents of open dialogs, and not just the page.
        QQuickItem *root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return QuickItems::find(root, name);
    }
    QList<QQuickItem *> findAll(const QString &name) const
    {
        QQuickItem *root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return QuickItems::findAll(root, name);
    }
    // A pop-up is no item: it is found among the QObject children of the items.
    QObject *findObject(const QString &name) const
    {
        QQuickItem *root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        QList<QQuickItem *> items{root};
        // Breadth-first over the visual tree. The list grows while it is walked, so the loop goes
        // by index and asks for the size each time; appending could invalidate iterators.
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (QObject *found = items[i]->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
                return found;
            items += items[i]->childItems();
        }
        return nullptr;
    }
    // Scrolls the page until the item is on screen.
    static void reveal(QQuickItem *item)
    {
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            auto *content = p->property("contentItem").value<QQuickItem *>();
            // Measured in the content's own coordinates, so y does not depend on how far the page
            // is scrolled and can be compared with contentY.
            const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
            const qreal top = p->property("contentY").toReal();
            if (y >= top && y + item->height() <= top + p->height())
                return;
            // The floor of 0 keeps the range valid when the content is shorter than the view. With
            // content of 1600 in a view of 800, maxY is 800: an item at y 500 scrolls to 420,
            // leaving 80 above it, one at 1000 stops at 800 and one at 50 at 0.
            const qreal maxY = std::max(0.0, p->property("contentHeight").toReal() - p->height());
            p->setProperty("contentY", std::clamp(y - 80, 0.0, maxY));
            return;
        }
    }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        // An item just created may still have no size, and its centre would then be wrong. A
        // failed check here ends this helper only, not the slot that called it.
        QTRY_VERIFY(item->isVisible() && item->width() > 0);
        reveal(item);
        // Taken after reveal(), which may have moved the item.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    void type(QQuickItem *field, const QString &text)
    {
        QQuickItem *input = QuickItems::find(field, "textInput");
        QVERIFY(input);
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        // Clears what is there, so the text typed replaces the old value. It goes in key by key,
        // through the field's own filtering, and must be Latin-1, since toLatin1() gives 0 for
        // other characters.
        QTest::keySequence(m_window, QKeySequence::SelectAll);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    void shoot(const QString &name)
    {
        if (m_shots.isEmpty())
            return;
        QTest::qWait(400);
        QDir().mkpath(m_shots);
        QVERIFY(m_window->grabWindow().save(m_shots + "/" + name + ".png"));
    }
    void choose(const QString &section)
    {
        // Calls the screen's QML function by name. The form may not exist yet on return, so
        // callers wait for "storeForm_" plus the section before using it.
        QMetaObject::invokeMethod(find("storeSettingsScreen"), "choose", Q_ARG(QString, section));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN)))
            QSKIP("the reference backend is not built");
        // The port is known only once the backend listens, and the configuration has to name it
        // before the controller is created.
        m_server.pointAppConfig();
        int status = 0;
        const QJsonObject login = m_server.post(
            "/api/login",
            {{"email", BackendFixture::kOwnerEmail}, {"password", BackendFixture::kOwnerPassword}}, &status);
        QCOMPARE(status, 200);
        User user = signedInUser();
        user.apiToken = login.value("data").toObject().value("api_token").toString();
        currentUser().set(user);
        installSessionBearer();

        QDirIterator fonts(":/assets/fonts");
        while (fonts.hasNext())
            QFontDatabase::addApplicationFont(fonts.next());
        // Set before the QML loads, and after the fonts are registered, so the text is laid out in
        // Inter from the start.
        QGuiApplication::setFont(QFont("Inter", 16));
        m_ui = std::make_unique<RecordingUiPort>();
        m_store = std::make_unique<StoreController>(StoreController::Options{"cardapio.example", {}, {}});

        m_engine = new QQmlApplicationEngine(this);
        m_engine->addImportPath("qrc:/qt/qml");
        // The singletons must be in place before loadData(), whose QML refers to them as it is
        // created.
        QmlSingletons::provide(m_engine, m_store.get());
        m_engine->loadData(R"(
            import QtQuick
            import QtQuick.Controls.Basic
            import Quintova.Kit
            import Quintova.Store
            ApplicationWindow {
                width: 1280; height: 900; visible: true
                color: Theme.background
                StoreSettingsScreen { anchors.fill: parent; anchors.margins: 24 }
            }
        )");
        // A QML error leaves no root object, so this is where a page that fails to load shows up.
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        // The engine goes first, as its QML uses the controller. Being a child of the test object,
        // it would otherwise be deleted by the QObject base, after the members are gone. After a
        // skipped start all three are null, which delete and reset() accept.
        delete m_engine;
        m_store.reset();
        m_ui.reset();
    }

    void everySectionSavesWhatItShows()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_store->hasSettings(), 10000);
        QTRY_VERIFY(find("storeSectionList"));
        QCOMPARE(find("storeSubtitle")->property("text").toString(),
                 QString("Tudo configurado. O cardápio está no ar."));
        for (const char *section : {"identidade", "local", "entrega", "retirada", "pagamento", "aviso"}) {
            choose(section);
            QTRY_VERIFY(find(QString("storeForm_") + section));
            // A fresh spy for each section, made before the click, so that index 0 is this
            // section's save.
            QSignalSpy finished(m_store.get(), &StoreController::saveFinished);
            click(find("saveSection"));
            QVERIFY2(finished.wait(10000), section);
            QVERIFY2(finished[0][1].toBool(),
                     qPrintable(section + QString(": ") +
                                (m_ui->toasts.isEmpty() ? QString()
                                                        : m_ui->toasts.last().description.value_or(""))));
        }
    }

    void identityEditsReachTheBackend()
    {
        choose("identidade");
        QTRY_VERIFY(find("storeForm_identidade"));
        type(find("storeName"), "Sabor da Vila Centro");
        click(find("swatch_#0F766E"));
        QSignalSpy finished(m_store.get(), &StoreController::saveFinished);
        click(find("saveSection"));
        QVERIFY(finished.wait(10000));
        QVERIFY(finished[0][1].toBool());
        QCOMPARE(m_store->storeSettings()->name, QString("Sabor da Vila Centro"));
        QCOMPARE(m_store->storeSettings()->brandColor, std::optional<QString>("#0F766E"));

        // A colour code of three digits is refused on screen; nothing is sent.
        type(find("colorCode"), "#abc");
        // Forgets the earlier successful save, so the size below counts only this click.
        finished.clear();
        click(find("saveSection"));
        // Nothing signals a save that is not sent, so a fixed wait has to do.
        QTest::qWait(300);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(find("colorCode")->property("errorText").toString(), QString("Use o formato #RRGGBB"));
        click(find("defaultSwatch"));
    }

    void addressFoundThroughThePicker()
    {
        choose("local");
        QTRY_VERIFY(find("storeForm_local"));
        QQuickItem *search = find("addressSearch");
        type(search, "rua augusta");
        QTRY_VERIFY_WITH_TIMEOUT(!findAll("suggestion").isEmpty(), 5000);
        shoot("store-local-suggestions-light");
        click(findAll("suggestion").first());
        // A street without a number waits for it.
        QTRY_VERIFY(find("numberStep")->isVisible());
        QCOMPARE(find("addressStatus")->property("text").toString(),
                 QString("Informe o número para confirmar o endereço."));
        // Typing the number sets off the confirmation by itself; no button is pressed.
        type(find("numberField"), "1500");
        QTRY_COMPARE_WITH_TIMEOUT(find("addressStatus")->property("text").toString(),
                                  QString("Endereço confirmado."), 5000);
        shoot("store-local-confirmed-light");
        QSignalSpy finished(m_store.get(), &StoreController::saveFinished);
        click(find("saveSection"));
        QVERIFY(finished.wait(10000));
        QVERIFY(finished[0][1].toBool());
        QVERIFY(m_store->storeSettings()->formattedAddress->startsWith("Rua Augusta, 1500"));
        // The latitude has to lie within 0.01 degree of -23.55: -23.556 passes with a difference
        // of 0.006.
        QVERIFY(qAbs(*m_store->storeSettings()->latitude + 23.55) < 0.01);
    }

    void deliveryHoursEditor()
    {
        choose("entrega");
        QTRY_VERIFY(find("storeForm_entrega"));
        QTRY_VERIFY(find("openingLine"));
        QVERIFY(!find("openingLine")->property("text").toString().isEmpty());
        // The lookups below start from this row, since a name such as startTime is not tied to a
        // day.
        QQuickItem *sunday = find("hoursDay_sunday");
        QVERIFY(sunday);
        // 18:00 to 02:00 runs into the next day; a start of 01:00 does not.
        QQuickItem *start = QuickItems::find(sunday, "startTime");
        QQuickItem *end = QuickItems::find(sunday, "endTime");
        type(end, "0200");
        type(start, "1800");
        QTRY_VERIFY(QuickItems::find(sunday, "nextDayLabel")->isVisible());
        type(start, "0100");
        QTRY_VERIFY(!QuickItems::find(sunday, "nextDayLabel")->isVisible());
        type(start, "123"); // "12:3"
        QCOMPARE(start->property("errorText").toString(), QString("hh:mm"));
        type(start, "1100");
        type(end, "2300");
    }

    void screenshots()
    {
        if (m_shots.isEmpty())
            QSKIP("QUINTOVA_SCREENSHOTS is not set");
        for (const char *mode : {"light", "dark"}) {
            // The theme instance is shared, so light is put back after the loop for what follows.
            Theme::instance()->setMode(mode);
            for (const char *section :
                 {"identidade", "local", "entrega", "retirada", "pagamento", "aviso", "cupons", "agendas"}) {
                choose(section);
                QTest::qWait(500);
                shoot(QString("store-%1-%2").arg(section, mode));
            }
        }
        Theme::instance()->setMode("light");

        // Distance bands, then a narrow window: the list alone, then a section
        // under its back button.
        choose("entrega");
        QTRY_VERIFY(find("storeForm_entrega"));
        QTest::qWait(500); // laid out
        click(find("modeChip_distance"));
        QTRY_VERIFY(find("addBand")->isVisible());
        shoot("store-entrega-distance-light");
        m_window->setWidth(800);
        find("storeSettingsScreen")->setProperty("selected", QString());
        QTRY_VERIFY(find("storeSectionList")->isVisible());
        shoot("store-narrow-list-light");
        choose("retirada");
        QTRY_VERIFY(find("backToList") && find("backToList")->isVisible());
        shoot("store-narrow-retirada-light");
        click(find("backToList"));
        QTRY_VERIFY(find("storeSectionList")->isVisible());
        // Later slots reuse this window, so its width is put back.
        m_window->setWidth(1280);
    }

    void refusedCouponKeepsItsDialog()
    {
        choose("cupons");
        QTRY_VERIFY_WITH_TIMEOUT(!findAll("couponEntry").isEmpty(), 10000);
        click(find("newCoupon"));
        QObject *dialog = findObject("couponForm");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(find("couponFormTitle")->property("text").toString(), QString("Novo cupom"));
        // Letters, digits, ".", "_" and "-" only.
        type(find("couponCode"), "prime ira10!");
        QCOMPARE(find("couponCode")->property("text").toString(), QString("primeira10"));
        type(find("couponValue"), "500");
        shoot("store-coupon-form-light");
        QSignalSpy finished(m_store.get(), &StoreController::saveFinished);
        click(find("couponSave"));
        QVERIFY(finished.wait(10000));
        QVERIFY(!finished[0][1].toBool());
        QCOMPARE(m_ui->toasts.last().description,
                 std::optional<QString>("Já existe um cupom com o código primeira10."));
        // A dialog on its way out can stay visible during its closing transition; the pause keeps
        // the next check from passing too early.
        QTest::qWait(200);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(find("couponCode")->property("text").toString(), QString("primeira10"));

        // Only the code changes; the value 500 is still there from the refused attempt.
        type(find("couponCode"), "CINCO");
        finished.clear();
        click(find("couponSave"));
        QVERIFY(finished.wait(10000));
        QVERIFY(finished[0][1].toBool());
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_VERIFY(findAll("couponEntry").size() >= 2);
    }

    void refusedScheduleKeepsItsDialog()
    {
        choose("agendas");
        QTRY_VERIFY_WITH_TIMEOUT(!findAll("availabilityEntry").isEmpty(), 10000);
        click(find("newAvailability"));
        QObject *dialog = findObject("availabilityForm");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        type(find("availabilityName"), QString(70, QChar('x')));
        click(QuickItems::find(QuickItems::find(find("availabilityHours"), "hoursDay_monday"), "daySwitch"));
        QSignalSpy finished(m_store.get(), &StoreController::saveFinished);
        click(find("availabilitySave"));
        QVERIFY(finished.wait(10000));
        QVERIFY(!finished[0][1].toBool());
        QCOMPARE(m_ui->toasts.last().description,
                 std::optional<QString>("O nome da agenda pode ter até 60 caracteres."));
        QVERIFY(dialog->property("visible").toBool());

        // The day switch clicked above is not touched again: a shorter name alone makes the second
        // attempt succeed.
        type(find("availabilityName"), "Jantar");
        finished.clear();
        click(find("availabilitySave"));
        QVERIFY(finished.wait(10000));
        QVERIFY(finished[0][1].toBool());
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // One entry from the start plus the new one; the refused attempt must not have added any.
        QTRY_COMPARE(findAll("availabilityEntry").size(), 2);
    }
};

// The class is defined in a .cpp file, so the moc output has to be included below for its
// meta-object code to be compiled.
QTEST_MAIN(TestStoreUi)
#include "tst_store_ui.moc"
