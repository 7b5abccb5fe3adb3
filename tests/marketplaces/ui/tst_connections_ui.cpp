/*
 * Drives the connections page in a window through simulated mouse and keyboard input while a
 * reference backend answers its requests. initTestCase starts the backend, loads the QML window
 * and hands it m_connections; the test slots then run in declaration order on that one window and
 * the one global currentUser(). The order matters: deliveryMuchStores and expressDeliveryToken do
 * not sign in themselves but use the session left by cardsFollowTheirState, and the last slot
 * signs the demo shop in again after a new shop has taken its place. A step typically finds an
 * item by name, clicks or types, then waits for the screen, currentUser() or the backend to show
 * the result.
 */
#include "accounts/current_user.h"
#include "accounts/user_controller.h"
#include "backend_fixture.h"
#include "connections_ui.h"
#include "core/app_config.h"
#include "core/json_reader.h"
#include "kit/qml/qml_singletons.h"
#include "kit/qml/qml_ui_port.h"
#include "kit/qml/theme.h"
#include "orders/order_service.h"
#include "quick_items.h"
#include "run_task.h"
#include "storage/app_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The QML modules are linked in statically. Without these imports the linker may drop their plugin
// classes, and the QML that imports the modules would fail to load.
Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ConnectionsPlugin)

namespace {

// Builds a connection in memory, without a request to the backend. Only these four fields are set;
// the others keep their defaults.
Provider connection(qint64 id, ProviderEnum marketplace, ProviderStatusEnum status, QJsonObject authData = {})
{
    Provider provider;
    provider.id = id;
    provider.provider = marketplace;
    provider.status = status;
    provider.authData = std::move(authData);
    return provider;
}

} // namespace

// The connections page driven the way the user drives it, against the
// reference backend: cards by state, a new shop connecting every
// marketplace through its own form, the Delivery Much stores and the
// express-delivery token.
class TestConnectionsUi : public QObject
{
    Q_OBJECT

private:
    // One backend serves the whole run, so what a slot changes there, such as a closed store, a
    // saved token or a removed connection, stays changed for the slots after it.
    BackendFixture m_server;
    // Handed to the engine by pointer. As a member it outlives the engine, which cleanupTestCase
    // deletes.
    ConnectionsUi m_connections;
    QQmlApplicationEngine *m_engine = nullptr;
    // The engine's root object and owned by it: never delete it here, and do not use it once
    // m_engine is gone.
    QQuickWindow *m_window = nullptr;
    // Directory for the screenshots. It is empty when the variable is not set, and shoot() then
    // does nothing.
    QString m_shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");

    QQuickItem *root() const { return m_window->contentItem(); }

    // The first visible item of that name, pop-ups included.
    QQuickItem *item(const QString &name) const
    {
        // Several items can carry the same name. isVisible() is false as well when a parent is
        // hidden, so an item in a hidden part of the page is passed over.
        for (QQuickItem *found : QuickItems::findAll(root(), name)) {
            if (found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
    // A pop-up is a QObject and not a QQuickItem, so it is looked up in the object tree instead of
    // the visual one. A closed pop-up that still exists is found too; waiting for !popup(name)
    // therefore means waiting until the object is destroyed.
    QObject *popup(const char *name) const
    {
        return m_window->findChild<QObject *>(QString::fromLatin1(name));
    }
    // Searches only beneath the pop-up's contentItem, so an item of the same name on the page or
    // in another pop-up is not taken for it.
    QQuickItem *inPopup(QObject *popup, const QString &name) const
    {
        auto *content = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
        for (QQuickItem *found : QuickItems::findAll(content, name)) {
            if (found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }

    void click(QQuickItem *target)
    {
        // By default a failed check in a helper returns from the helper alone: the test counts as
        // failed, but the calling slot carries on with its next line.
        QVERIFY(target);
        // mouseClick wants window coordinates, so the item's centre is mapped to the scene. An
        // unscaled item of 100 by 40 with its corner at (20, 300) is clicked at (70, 320).
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
        // Runs the event loop for a moment so that handlers and bindings set off by the click get
        // their turn before the caller looks.
        QTest::qWait(30);
    }

    // Types into a text field of the kit, as the keyboard does.
    void typeInto(QQuickItem *field, const QString &text)
    {
        QVERIFY(field);
        // The named field wraps the real input, and that inner item is the one that must take the
        // keys. Existing text is not cleared, so callers empty the field first when they need an
        // exact value.
        QQuickItem *input = QuickItems::find(field, QStringLiteral("textInput"));
        QVERIFY(input);
        click(input);
        // The keys below go to the window, which passes them to the item with active focus;
        // without it they would end up elsewhere.
        input->forceActiveFocus();
        for (const QChar key : text) {
            // toLatin1() gives 0 for a character outside Latin-1, so the texts typed by these
            // tests have to stay within it.
            QTest::keyClick(m_window, key.toLatin1());
        }
    }

    // A missing field reads as empty text, the same as an empty one; callers that need to tell
    // them apart check the pointer themselves.
    QString fieldText(QQuickItem *field) const
    {
        return field ? field->property("text").toString() : QString();
    }

    // Saves the window as a PNG named after the step: "page-light" becomes
    // connections-page-light.png. A picture that cannot be written fails the test.
    void shoot(const QString &name)
    {
        if (m_shots.isEmpty()) {
            return;
        }
        // Leaves time for transitions and a change of theme to settle. It is spent only when
        // screenshots were asked for.
        QTest::qWait(400);
        QDir().mkpath(m_shots);
        QVERIFY(m_window->grabWindow().save(m_shots + QStringLiteral("/connections-") + name +
                                            QStringLiteral(".png")));
    }

    // Unloads the page and loads it anew, so each slot starts from a freshly built page instead of
    // the state the previous one left.
    void openPage()
    {
        QObject *loader = m_window->findChild<QObject *>(QStringLiteral("pageLoader"));
        loader->setProperty("active", false);
        // The event loop has to run for the old page to be deleted before the new one is built.
        QTest::qWait(20);
        loader->setProperty("active", true);
        QTRY_VERIFY(item(QStringLiteral("providersScreen")));
        // The page can be on screen before its list has arrived, and checks on the cards would
        // then run too early.
        QTRY_VERIFY_WITH_TIMEOUT(!m_connections.loading(), 10000);
        QTest::qWait(200); // the cards follow the list
    }

    // Signs in through UserController, not through a form on screen. Afterwards currentUser()
    // holds the shop that the cards and connectionOf() work from.
    void signIn(const QString &email, const QString &password)
    {
        UserController users;
        QVERIFY(runTask(users.doLogin(email, password)));
        QVERIFY(currentUser().value() && currentUser().value()->authenticated);
    }

    // Asks the backend directly over its own network manager, so that a check does not rest on
    // what the client believes. An answer that is not a JSON object comes back as an empty one, in
    // which every value() is undefined.
    QJsonObject backendGet(const QString &path, const QString &token = {}) const
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_server.baseUrl() + path));
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        QNetworkReply *reply = network.get(request);
        // get() returns at once; qWaitFor keeps the event loop running so that the reply can
        // arrive. After ten seconds it only warns and goes on with whatever was read.
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000)) {
            qWarning("no answer from %s", qPrintable(path));
        }
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return answer;
    }

    // Reads the client's own list and not the backend's, and returns a copy of the first match.
    // Somebody must be signed in, as the user is dereferenced without a check.
    std::optional<Provider> connectionOf(ProviderEnum marketplace) const
    {
        for (const Provider &provider : currentUser().value()->providers) {
            if (provider.provider == marketplace) {
                return provider;
            }
        }
        return std::nullopt;
    }

    // Waits up to ten seconds for the pop-up to exist and to be fully open. "opened" turns true
    // only after the enter transition, so positions worked out for clicks no longer move.
    QObject *waitForPopup(const char *name)
    {
        QObject *found = nullptr;
        QTest::qWaitFor(
            [&] {
                found = popup(name);
                return found && found->property("opened").toBool();
            },
            10000);
        // Checked again after the wait, so a pop-up that exists but never finished opening also
        // comes back as null.
        return found && found->property("opened").toBool() ? found : nullptr;
    }

private Q_SLOTS:
    // Qt Test runs this before the first test slot. The backend must be up and the app
    // configuration pointed at it before the QML is loaded, since the page sends requests.
    void initTestCase()
    {
        // Skipping here skips every test of the class, so a build without the backend binary does
        // not count as a failure.
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN))) {
            QSKIP("the reference backend is not built");
        }
        m_server.pointAppConfig();
        QDirIterator fonts(QStringLiteral(":/assets/fonts"));
        // The bundled fonts have to be registered before a font is requested by family name below.
        while (fonts.hasNext()) {
            QFontDatabase::addApplicationFont(fonts.next());
        }
        QGuiApplication::setFont(QFont(QStringLiteral("Inter"), 16));
        setUiPort(QmlUiPort::instance());
        installSessionBearer();
        // Retries follow after 200 ms, which keeps a repeated request well within the ten-second
        // waits of the tests.
        ProviderController::setRetryDelay(std::chrono::milliseconds(200));

        m_engine = new QQmlApplicationEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Has to come before load(), because the QML looks up the singletons while it is being
        // created.
        QmlSingletons::provide(m_engine, &m_connections);
        m_engine->load(QUrl::fromLocalFile(QStringLiteral(CONNECTIONS_UI_DIR "/ConnectionsTestWindow.qml")));
        // load() has no return value; a QML error shows as an empty list of root objects, on which
        // first() must not be called.
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        // An unexposed window may not be rendered or take input as the clicks and screenshots
        // need.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        // Takes the window and the page with it while the backend and m_connections still exist.
        // Deleting a child also removes it from its parent, so this object does not delete the
        // engine a second time.
        delete m_engine;
        m_server.stop();
    }

    // The demo shop: every card with its badge; Delivery Much's stores are
    // one click away. Then each state's actions on a list of our own.
    void cardsFollowTheirState()
    {
        signIn(QString::fromLatin1(BackendFixture::kOwnerEmail),
               QString::fromLatin1(BackendFixture::kOwnerPassword));
        openPage();
        QVERIFY(!item(QStringLiteral("firstConnectionBanner")));
        QVERIFY(item(QStringLiteral("expressDeliveryCard")));
        QVERIFY(item(QStringLiteral("addConnectionCard")));
        QQuickItem *dm = item(QStringLiteral("connectionCard_deliverymuch"));
        QVERIFY(dm);
        // The badge text is what the user reads, so the state is checked there and not on the data
        // behind it.
        QCOMPARE(QuickItems::find(dm, QStringLiteral("pillText"))->property("text").toString(),
                 QStringLiteral("Ativa"));
        shoot(QStringLiteral("page-light"));
        Theme::instance()->setMode(QStringLiteral("dark"));
        shoot(QStringLiteral("page-dark"));
        Theme::instance()->setMode(QStringLiteral("light"));

        // The changes are made on a copy, and the cards follow once it is put back with set(). The
        // backend is not told, so the made-up ids exist only in the client.
        User user = *currentUser().value();
        // The shop's own connections, restored at the end because the next slot opens the Delivery
        // Much one among them.
        const QList<Provider> kept = user.providers;
        user.providers = {connection(1, ProviderEnum::deliverymuch, ProviderStatusEnum::active),
                          connection(2, ProviderEnum::aipede, ProviderStatusEnum::inactive),
                          connection(3, ProviderEnum::ifood, ProviderStatusEnum::expired),
                          connection(4, ProviderEnum::uairango, ProviderStatusEnum::pending)};
        currentUser().set(user);
        // False both when the card or the button is missing and when it is merely hidden, so the
        // negative checks do not depend on how the page leaves a button out.
        const auto visibleIn = [this](const char *card, const char *name) {
            QQuickItem *found = item(QString::fromLatin1(card));
            QQuickItem *child = found ? QuickItems::find(found, QString::fromLatin1(name)) : nullptr;
            return child && child->isVisible();
        };
        // Only this first check waits for the cards to be rebuilt; the ones after it look at cards
        // made from the same set().
        QTRY_VERIFY(visibleIn("connectionCard_deliverymuch", "showStores"));
        QVERIFY(visibleIn("connectionCard_deliverymuch", "disconnectButton"));
        QVERIFY(!visibleIn("connectionCard_deliverymuch", "deleteConnection"));
        // Of the buttons checked here, an inactive connection offers only deletion, an expired one
        // reconnecting or deletion, and a pending one its first sign-in.
        QVERIFY(visibleIn("connectionCard_aipede", "deleteConnection"));
        QVERIFY(!visibleIn("connectionCard_aipede", "disconnectButton"));
        QVERIFY(!visibleIn("connectionCard_aipede", "connectButton"));
        QVERIFY(!visibleIn("connectionCard_aipede", "reconnectButton"));
        QVERIFY(visibleIn("connectionCard_ifood", "reconnectButton"));
        QVERIFY(visibleIn("connectionCard_ifood", "deleteConnection"));
        QVERIFY(visibleIn("connectionCard_uairango", "connectButton"));
        QCOMPARE(QuickItems::find(item("connectionCard_ifood"), "pillText")->property("text").toString(),
                 QStringLiteral("Expirada"));
        shoot(QStringLiteral("states-light"));
        // Not one of them active: the banner asks for the first connection.
        user.providers = {connection(2, ProviderEnum::aipede, ProviderStatusEnum::inactive)};
        currentUser().set(user);
        QTRY_VERIFY(item(QStringLiteral("firstConnectionBanner")));
        user.providers = kept;
        currentUser().set(user);
    }

    // "Ver lojas": the stores of the demo Delivery Much connection; a store
    // is closed with its switch, and a time of 0 is refused without a request.
    void deliveryMuchStores()
    {
        openPage();
        click(QuickItems::find(item(QStringLiteral("connectionCard_deliverymuch")),
                               QStringLiteral("showStores")));
        QObject *dialog = waitForPopup("deliveryMuchCompanies");
        QVERIFY(dialog);
        // The stores arrive after the dialog has opened. Cards count from 0, so storeCard1 shows
        // that at least two have come.
        QTRY_VERIFY_WITH_TIMEOUT(inPopup(dialog, QStringLiteral("storeCard1")), 10000);
        shoot(QStringLiteral("stores-light"));

        const std::optional<Provider> dm = connectionOf(ProviderEnum::deliverymuch);
        // The first id in "companies" is taken to be the store on storeCard0, so the backend is
        // asked about the same store whose switch is clicked.
        const QString uuid = JsonRead::textList(dm->authData.value("companies").toArray()).first();
        QQuickItem *card = inPopup(dialog, QStringLiteral("storeCard0"));
        QQuickItem *open = QuickItems::find(card, QStringLiteral("storeOpen"));
        // Read and not assumed, so the test holds whether the store starts open or closed.
        const bool wasOnline = open->property("value").toBool();
        click(open);
        QTRY_COMPARE(open->property("value").toBool(), !wasOnline);
        QTRY_VERIFY(open->isVisible()); // the spinner went
        // Delivery Much has it too.
        QCOMPARE(backendGet(QStringLiteral("/deliverymuch/companies/") + uuid, dm->token.value_or(QString()))
                     .value("is_online")
                     .toBool(),
                 !wasOnline);

        QQuickItem *delivery = QuickItems::find(card, QStringLiteral("deliveryTime"));
        QQuickItem *input = QuickItems::find(delivery, QStringLiteral("textInput"));
        // typeInto() adds to what is there: with 30 left in the field, a typed 0 could make 300, a
        // valid time, and the refusal would not be tested.
        input->setProperty("text", QString());
        typeInto(delivery, QStringLiteral("0"));
        click(QuickItems::find(card, QStringLiteral("storeSave")));
        // Compared without waiting, since the message has to be there as soon as the click is
        // handled.
        QCOMPARE(delivery->property("errorText").toString(),
                 QStringLiteral("Informe um tempo válido em minutos"));
        // Closes the dialog from code with an empty answer, then waits until it is destroyed so
        // that the next slot does not meet it.
        QMetaObject::invokeMethod(dialog, "reply", Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(!popup("deliveryMuchCompanies"));
    }

    // The token of the courier service: empty saves at once, three
    // characters are refused, a good token is tested, and an edit asks for
    // a new test.
    void expressDeliveryToken()
    {
        openPage();
        click(item(QStringLiteral("expressEdit")));
        QObject *dialog = waitForPopup("configEntregasExpressas");
        QVERIFY(dialog);
        QQuickItem *field = inPopup(dialog, QStringLiteral("expressTokenField"));
        QVERIFY(field);
        // The shop's token is there; a typed one must be tested, an empty one saves.
        QCOMPARE(fieldText(field), currentUser().value()->entregasExpressasToken.value_or(QString()));
        // The field must start with a token, or emptying it below would change nothing and prove
        // nothing.
        QVERIFY(!fieldText(field).isEmpty());
        QVERIFY(inPopup(dialog, QStringLiteral("expressTest")));
        // Both the inner input and the field's own text are emptied, so neither keeps the old
        // token.
        QuickItems::find(field, QStringLiteral("textInput"))->setProperty("text", QString());
        field->setProperty("text", QString());
        QTRY_VERIFY(inPopup(dialog, QStringLiteral("expressSave")));
        QVERIFY(!inPopup(dialog, QStringLiteral("expressTest")));

        typeInto(field, QStringLiteral("abc"));
        QTRY_VERIFY(inPopup(dialog, QStringLiteral("expressTest")));
        click(inPopup(dialog, QStringLiteral("expressTest")));
        // A token this short is refused on the spot, so there is no answer to wait for.
        QCOMPARE(field->property("errorText").toString(), QStringLiteral("Informe um token válido"));

        QuickItems::find(field, QStringLiteral("textInput"))->setProperty("text", QString());
        field->setProperty("text", QString());
        typeInto(field, QStringLiteral("token-que-nao-existe"));
        click(inPopup(dialog, QStringLiteral("expressTest")));
        // A refused token brings nothing new on screen to wait for. The fixed pause gives the
        // answer time to come; waiting for "expressValid" to be absent would succeed at once,
        // before any answer.
        QTest::qWait(1500);
        QVERIFY(!inPopup(dialog, QStringLiteral("expressValid")));
        QVERIFY(inPopup(dialog, QStringLiteral("expressTest")));

        // The service knows this one: "Salvar" replaces "Testar" until the next edit.
        QuickItems::find(field, QStringLiteral("textInput"))->setProperty("text", QString());
        field->setProperty("text", QString());
        typeInto(field, QStringLiteral("entregas-demo-4f7d2c9a"));
        click(inPopup(dialog, QStringLiteral("expressTest")));
        QTRY_VERIFY_WITH_TIMEOUT(inPopup(dialog, QStringLiteral("expressValid")), 5000);
        QVERIFY(inPopup(dialog, QStringLiteral("expressSave")));
        shoot(QStringLiteral("express-light"));
        // One more character makes it a different token, so the earlier good test must no longer
        // count.
        typeInto(field, QStringLiteral("x"));
        QTRY_VERIFY(!inPopup(dialog, QStringLiteral("expressValid")));
        QVERIFY(inPopup(dialog, QStringLiteral("expressTest")));
        QuickItems::find(field, QStringLiteral("textInput"))->setProperty("text", QString());
        field->setProperty("text", QString());
        typeInto(field, QStringLiteral("entregas-demo-4f7d2c9a"));
        click(inPopup(dialog, QStringLiteral("expressTest")));
        QTRY_VERIFY_WITH_TIMEOUT(inPopup(dialog, QStringLiteral("expressSave")), 5000);
        click(inPopup(dialog, QStringLiteral("expressSave")));
        // The dialog goes only after the save, hence the long wait; the new token is then expected
        // in currentUser() without a reload of the page.
        QTRY_VERIFY_WITH_TIMEOUT(!popup("configEntregasExpressas"), 10000);
        QCOMPARE(currentUser().value()->entregasExpressasToken.value_or(QString()),
                 QStringLiteral("entregas-demo-4f7d2c9a"));
        QTRY_VERIFY(m_connections.expressActive());
        QCOMPARE(QuickItems::find(item(QStringLiteral("expressDeliveryCard")), QStringLiteral("pillText"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Ativa"));
    }

    // A shop without connections lands on the banner; each marketplace is
    // created through "Nova conexão" and signed in through its own form
    // until its card is active.
    void newShopConnectsEveryMarketplace()
    {
        int status = 0;
        // The shop is registered directly at the backend, so it starts with no connections at all,
        // unlike the demo shop.
        m_server.post(
            QStringLiteral("/api/register"),
            QJsonObject{{"name", "Padaria Nova"}, {"email", "nova@padaria.dev"}, {"password", "segredo1"}},
            &status);
        QCOMPARE(status, 201);
        signIn(QStringLiteral("nova@padaria.dev"), QStringLiteral("segredo1"));
        openPage();
        QVERIFY(item(QStringLiteral("firstConnectionBanner")));
        QVERIFY(!item(QStringLiteral("connectionCard_ifood")));
        shoot(QStringLiteral("new-shop-light"));

        // One marketplace and what is typed into its sign-in form. The key is also the end of the
        // field's object name: "token" is typed into signInField_token.
        struct Case
        {
            ProviderEnum marketplace;
            QList<QPair<QString, QString>> fields; // field key, typed text
        };
        // iFood lists no fields because its code is only known once the connection exists; the
        // loop fetches it from the backend.
        const QList<Case> cases{
            {ProviderEnum::ifood, {}},
            {ProviderEnum::deliverymuch, {{"username", "padarianova"}, {"password", "segredo"}}},
            {ProviderEnum::anotaai, {{"merchant_id", "66a1f0c2"}, {"merchant_token", "anota-1234"}}},
            {ProviderEnum::aipede, {{"token", "aipede-0123456789"}}},
            {ProviderEnum::maisdelivery, {{"id_restaurante", "4410"}}},
            {ProviderEnum::uairango, {{"token_estabelecimento", "uai-55821"}}},
        };
        for (const Case &test : cases) {
            const QString name = Providers::name(test.marketplace);
            click(item(QStringLiteral("addConnectionCard")));
            QObject *form = waitForPopup("newConnectionDialog");
            QVERIFY(form);
            // The dialog opens with iFood already chosen, so that case goes straight on. The
            // options are looked up in the whole window, as they are not searched for inside the
            // form.
            if (test.marketplace != ProviderEnum::ifood) {
                click(inPopup(form, QStringLiteral("providerSelect")));
                QTRY_VERIFY(item(QStringLiteral("providerOption_") + name));
                click(item(QStringLiteral("providerOption_") + name));
                QTRY_COMPARE(inPopup(form, QStringLiteral("providerSelectText"))->property("text").toString(),
                             Providers::label(test.marketplace));
            }
            if (test.marketplace == ProviderEnum::deliverymuch) {
                shoot(QStringLiteral("new-connection-light"));
            }
            click(inPopup(form, QStringLiteral("newConnectionContinue")));
            QObject *dialog = waitForPopup("signInDialog");
            // The name goes into the failure message, which would otherwise not tell which round
            // of the loop failed.
            QVERIFY2(dialog, qPrintable(name));
            QTRY_VERIFY(!popup("newConnectionDialog"));

            // This sign-in has two steps: the first confirm only brings up the field for the
            // restaurant id, and the confirm further down sends it.
            if (test.marketplace == ProviderEnum::maisdelivery) {
                QVERIFY(!inPopup(dialog, QStringLiteral("signInField_id_restaurante")));
                shoot(QStringLiteral("signin-maisdelivery-step1-light"));
                click(inPopup(dialog, QStringLiteral("signInConfirm")));
                QTRY_VERIFY(inPopup(dialog, QStringLiteral("signInField_id_restaurante")));
            }
            if (test.marketplace == ProviderEnum::ifood) {
                // The second section waits five seconds.
                QTest::qWait(1000);
                QVERIFY(!inPopup(dialog, QStringLiteral("authorizationCode")));
                QVERIFY(!inPopup(dialog, QStringLiteral("activationCode"))
                             ->property("text")
                             .toString()
                             .isEmpty());
                // The activation address reads from its start.
                QQuickItem *address = QuickItems::find(inPopup(dialog, QStringLiteral("ifoodUrl")),
                                                       QStringLiteral("textInput"));
                QVERIFY(address->property("text").toString().startsWith(QStringLiteral("http://")));
                QRectF first;
                // Asks the input where its first character is drawn. Text scrolled to the left
                // would give a negative x.
                QMetaObject::invokeMethod(address, "positionToRectangle", Q_RETURN_ARG(QRectF, first),
                                          Q_ARG(int, 0));
                QCOMPARE(first.x(), 0.0); // not scrolled out to the left
                // One second has already passed, so six more allow seven in all for a section that
                // waits five.
                QTRY_VERIFY_WITH_TIMEOUT(inPopup(dialog, QStringLiteral("authorizationCode")), 6000);
                QQuickItem *code = inPopup(dialog, QStringLiteral("authorizationCode"));
                // Thirteen letters are typed and twelve may stay; the cut value also serves as the
                // wrong code for the next step.
                typeInto(code, QStringLiteral("ABCDEFGHIJKLM"));
                QCOMPARE(fieldText(code), QStringLiteral("ABCDEFGHIJKL")); // no thirteenth character
                // A wrong code keeps the dialog open with the backend's message.
                click(inPopup(dialog, QStringLiteral("signInConfirm")));
                // A dialog that stays open gives no signal, so the refusal gets a fixed time to
                // arrive before the check.
                QTest::qWait(1500);
                QVERIFY(dialog->property("opened").toBool());
                // The connection is already in the list although its sign-in is not finished, and
                // its id is what the backend needs to find the code.
                const qint64 id = connectionOf(ProviderEnum::ifood)->id;
                const QString real =
                    backendGet(QStringLiteral("/dev/ifood/authorization-code?provider_id=%1").arg(id))
                        .value("code")
                        .toString();
                QVERIFY(!real.isEmpty());
                // The field is full at twelve characters; without emptying it the real code could
                // not be typed.
                QuickItems::find(code, QStringLiteral("textInput"))->setProperty("text", QString());
                code->setProperty("text", QString());
                typeInto(code, real);
            }
            for (const auto &[key, text] : test.fields) {
                QQuickItem *field = inPopup(dialog, QStringLiteral("signInField_") + key);
                QVERIFY2(field, qPrintable(key));
                typeInto(field, text);
            }
            shoot(QStringLiteral("signin-") + name + QStringLiteral("-light"));
            Theme::instance()->setMode(QStringLiteral("dark"));
            shoot(QStringLiteral("signin-") + name + QStringLiteral("-dark"));
            Theme::instance()->setMode(QStringLiteral("light"));
            click(inPopup(dialog, QStringLiteral("signInConfirm")));
            QTRY_VERIFY2_WITH_TIMEOUT(!popup("signInDialog"), qPrintable(name), 10000);
            // The first call guards the second: the list may not hold the connection yet, and an
            // empty optional must not be dereferenced.
            QTRY_VERIFY_WITH_TIMEOUT(connectionOf(test.marketplace) &&
                                         connectionOf(test.marketplace)->status == ProviderStatusEnum::active,
                                     10000);
            QTRY_COMPARE(
                QuickItems::find(item(QStringLiteral("connectionCard_") + name), QStringLiteral("pillText"))
                    ->property("text")
                    .toString(),
                QStringLiteral("Ativa"));
            if (test.marketplace != ProviderEnum::deliverymuch) {
                continue;
            }
            // The list has to be at rest first: one that arrives later could overwrite the expired
            // state set below.
            QTRY_VERIFY_WITH_TIMEOUT(!m_connections.loading(), 10000);
            QTest::qWait(300);
            // The Delivery Much connection now knows its user name: signing it
            // in again shows it locked and sends it unchanged.
            const std::optional<Provider> dm = connectionOf(ProviderEnum::deliverymuch);
            QCOMPARE(dm->authData.value("username").toString(), QStringLiteral("padarianova"));
            // Seen as expired here, its card offers "Reconectar".
            User seen = *currentUser().value();
            // Only the client's copy is marked as expired; for the backend the connection stays
            // active. It is matched by id, so the other connections keep their state.
            for (Provider &provider : seen.providers) {
                if (provider.id == dm->id) {
                    provider.status = ProviderStatusEnum::expired;
                }
            }
            currentUser().set(seen);
            QTRY_VERIFY(item(QStringLiteral("connectionCard_deliverymuch")) &&
                        QuickItems::find(item(QStringLiteral("connectionCard_deliverymuch")),
                                         QStringLiteral("reconnectButton")));
            click(QuickItems::find(item(QStringLiteral("connectionCard_deliverymuch")),
                                   QStringLiteral("reconnectButton")));
            QObject *again = waitForPopup("signInDialog");
            QVERIFY(again);
            QQuickItem *user = inPopup(again, QStringLiteral("signInField_username"));
            QCOMPARE(fieldText(user), QStringLiteral("padarianova"));
            QVERIFY(!user->isEnabled());
            // The user name is locked and already filled in, so only the password is typed; a
            // different one from before is used.
            typeInto(inPopup(again, QStringLiteral("signInField_password")), QStringLiteral("outrasenha"));
            click(inPopup(again, QStringLiteral("signInConfirm")));
            QTRY_VERIFY_WITH_TIMEOUT(!popup("signInDialog"), 10000);
        }
        QVERIFY(!item(QStringLiteral("firstConnectionBanner")));
        shoot(QStringLiteral("connected-light"));
    }

    // "Desconectar" on the demo shop's Anota AI card: the card goes, and the
    // shop's orders, that connection's among them, still read as the board
    // reads them (a connection state outside the four made the whole list
    // unreadable, and the board stayed empty after a restart).
    void disconnectedMarketplaceKeepsItsOrders()
    {
        // The previous slot left the new shop signed in, and this one needs the demo shop with its
        // orders.
        signIn(QString::fromLatin1(BackendFixture::kOwnerEmail),
               QString::fromLatin1(BackendFixture::kOwnerPassword));
        openPage();
        // A copy taken before disconnecting, because its id is needed later to recognise the
        // orders, when the connection is no longer in the list.
        const std::optional<Provider> anota = connectionOf(ProviderEnum::anotaai);
        QVERIFY(anota);
        click(QuickItems::find(item(QStringLiteral("connectionCard_anotaai")),
                               QStringLiteral("disconnectButton")));
        QObject *confirm = waitForPopup("confirmDialog");
        QVERIFY(confirm);
        click(inPopup(confirm, QStringLiteral("confirmAccept")));
        QTRY_VERIFY_WITH_TIMEOUT(!connectionOf(ProviderEnum::anotaai), 10000);
        QTRY_VERIFY(!item(QStringLiteral("connectionCard_anotaai")));

        OrderService orders;
        // The orders are fetched and parsed anew through the client's own service, so a connection
        // state it could not read would show here.
        const QList<Order> board = runTask(orders.getOrders());
        const auto kept = std::find_if(board.begin(), board.end(), [&anota](const Order &order) {
            // An order may have no connection, so that is checked before its id is read.
            return order.provider && order.provider->id == anota->id;
        });
        QVERIFY(kept != board.end());
        // The order still carries its connection, now as inactive, although the connection itself
        // has left the user's list.
        QCOMPARE(kept->provider->status, ProviderStatusEnum::inactive);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc code has to be included at the
// end, after the class is complete.
QTEST_MAIN(TestConnectionsUi)
#include "tst_connections_ui.moc"
