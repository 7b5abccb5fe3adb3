/*
 * Drives the catalog controller and the store service against a scripted HTTP server and checks
 * both ends: the request that arrives and what the user is shown for the reply. A test sets a
 * route, runs a task to its end with runTask, then looks up the recorded request by path and the
 * toasts and wait events in the recording port. The server and the signed-in user are set up once,
 * while routes, requests, port and controller are renewed before each test. A route must therefore
 * be set inside the test that needs it, except for the default catalog reply.
 */
#include "accounts/current_user.h"
#include "core/controllers_manager.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "storefront/catalog/catalog_controller.h"
#include "storefront/store_service.h"
#include "test_users.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The toggle test depends on this order and these statuses: position 0 is product 10, available,
// and position 1 is product 11, unavailable. The category name "Pizzas" is what shows later that
// an earlier catalog was kept.
const QByteArray kCatalog = R"({"catalog":{"id":1,"categories":[{"id":3,"name":"Pizzas","items":[
    {"id":10,"category_id":3,"name":"Margherita","status":"available"},
    {"id":11,"category_id":3,"name":"Calabresa","status":"unavailable"}]}],"option_groups":[]},
    "merchant":{"id":1,"name":"Sabor"}})";
const QByteArray kProduct = "{\"id\":10,\"category_id\":3,\"name\":\"Margherita\"}";
const QByteArray kGroup = "{\"id\":8,\"name\":\"Borda\"}";

// Title and description are joined into one text, and a missing one becomes empty. A toast with a
// title alone therefore reads "Produto criado! | ", with the separator still there.
QStringList toastTitles(const RecordingUiPort &ui)
{
    QStringList out;
    for (const Toast &toast : ui.toasts) {
        out.append(toast.title.value_or(QString()) + " | " + toast.description.value_or(QString()));
    }
    return out;
}

} // namespace

// The catalog requests as they leave the desk, and the controller's answer to
// each reply, against a scripted backend.
class TestCatalogService : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    std::unique_ptr<RecordingUiPort> m_ui;
    std::unique_ptr<CatalogController> m_controller;

    // Searches backwards, so a path requested several times gives the latest request. The method
    // is not part of the match and has to be checked by the caller. Without a match, an empty
    // request comes back and the comparison fails in the ordinary way. The reference points into
    // the server's list, so read it before sending the next request.
    const ScriptedHttpServer::Request &last(const QByteArray &path)
    {
        for (qsizetype i = m_server.requests().size() - 1; i >= 0; --i) {
            if (m_server.requests().at(i).path == path) {
                return m_server.requests().at(i);
            }
        }
        static ScriptedHttpServer::Request none;
        return none;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        installSessionBearer();
        currentUser().set(signedInUser());
    }

    void init()
    {
        m_server.clearRoutes();
        m_server.clearRequests();
        m_server.route("GET", "/api/catalog", 200, kCatalog);
        m_ui.reset(); // the port goes before the next one binds itself
        m_ui = std::make_unique<RecordingUiPort>();
        // The controller is created after the new port is in place. Being fresh, it has no catalog
        // yet, and later tests rely on that to show that a reload took place.
        m_controller = std::make_unique<CatalogController>();
    }

    void newProductIsJsonAndExistingWithImageIsMultipart()
    {
        m_server.route("POST", "/api/catalog/items", 201, kProduct);
        WriteForm form;
        form.add("category_id", 3).add("name", "Margherita").add("suggested", true);
        // The three empty arguments are the image bytes, the file name and the product id. Without
        // an id the save creates a product with POST.
        QVERIFY(runTask(m_controller->doSaveProduct(form, std::nullopt, std::nullopt, std::nullopt)));
        const auto &created = last("/api/catalog/items");
        QCOMPARE(created.method, QByteArray("POST"));
        QCOMPARE(created.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(created.body, QByteArray("{\"category_id\":3,\"name\":\"Margherita\",\"suggested\":true}"));
        QCOMPARE(created.headers.value("authorization"), QByteArray("Bearer ") + kTestUserToken);
        // The waiting message has to open and close exactly once in a save that succeeds.
        QCOMPARE(m_ui->events, QStringList({"open:Salvando produto, por favor aguarde...", "close"}));
        QCOMPARE(toastTitles(*m_ui), QStringList({"Produto criado! | "}));
        QVERIFY(m_controller->catalog().value()); // reloaded after the save

        // Bytes without a file name travel as JSON.
        m_server.route("PUT", "/api/catalog/items/10", 200, kProduct);
        // With id 10 the save becomes an update. The bytes alone do not switch it to multipart;
        // that takes a file name as well.
        QVERIFY(runTask(m_controller->doSaveProduct(form, QByteArray("png"), std::nullopt, 10)));
        QCOMPARE(last("/api/catalog/items/10").method, QByteArray("PUT"));

        // An update with a file goes out as POST to the same address, with PUT carried in the
        // _method field, so this path needs a second route for the other method.
        m_server.route("POST", "/api/catalog/items/10", 200, kProduct);
        QVERIFY(
            runTask(m_controller->doSaveProduct(form, QByteArray("\x89PNG\r\n"), QString("foto.png"), 10)));
        const auto &updated = last("/api/catalog/items/10");
        QCOMPARE(updated.method, QByteArray("POST"));
        QVERIFY(updated.headers.value("content-type").startsWith("multipart/form-data; boundary="));
        // In a multipart body an empty line separates a part's headers from its value. Matching
        // that line as well ties the value PUT to this field and not to some other part of the
        // body.
        QVERIFY(updated.body.contains("name=\"_method\"\r\n\r\nPUT\r\n"));
        QVERIFY(updated.body.contains("name=\"suggested\"\r\n\r\n1\r\n"));
        QVERIFY(updated.body.contains("name=\"image\"; filename=\"foto.png\""));
        QCOMPARE(toastTitles(*m_ui).last(), QString("Produto atualizado! | "));
    }

    void successStatuses()
    {
        // 201 counts for a save; a delete answered 204 is a failure.
        m_server.route("DELETE", "/api/catalog/items/10", 204, "");
        CatalogProduct product;
        product.id = 10;
        QVERIFY(!runTask(m_controller->doDeleteProduct(product)));
        QCOMPARE(m_ui->toasts.size(), 1);
        QCOMPARE(m_ui->toasts.first().kind, Toast::Kind::Error);
        QCOMPARE(m_ui->toasts.first().title, std::optional<QString>(CustomException::kDefaultTitle));
        QCOMPARE(m_server.countTo("/api/catalog"), 0); // nothing reloaded

        // The message from a refused save reaches the user as the toast's description, and the
        // waiting message is closed on failure too. The save reports the refusal by returning
        // false, not by throwing.
        m_server.route("POST", "/api/catalog/categories", 422, "{\"message\":\"Nome repetido.\"}");
        QVERIFY(!runTask(m_controller->doSaveCategory("Pizzas", "", std::nullopt, std::nullopt)));
        QCOMPARE(m_ui->toasts.last().description, std::optional<QString>("Nome repetido."));
        QCOMPARE(m_ui->events.last(), QString("close"));
    }

    void optionGroupImagesAsFileParts()
    {
        m_server.route("POST", "/api/catalog/option-groups", 201, kGroup);
        CatalogOptionGroup group = CatalogOptionGroup::blank();
        group.name = "Borda";
        group.options.append(CatalogOption());
        group.options[1].pendingImageBytes = QByteArray("\xff\xd8\xff");
        QVERIFY(runTask(m_controller->doSaveOptionGroup(group)));
        const auto &request = last("/api/catalog/option-groups");
        QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data"));
        // Of the two options only the second has a picture, so exactly one file part may appear,
        // and its name must carry index 1. The group has no id, so no _method field is expected.
        QCOMPARE(request.body.count("filename="), 1);
        QVERIFY(request.body.contains("name=\"options[1][image]\"; filename=\"foto.jpg\""));
        QVERIFY(!request.body.contains("name=\"_method\""));
        QCOMPARE(toastTitles(*m_ui), QStringList({"Complementos salvos! | "}));
    }

    void toggleSendsTheOtherStatus()
    {
        m_server.route("PATCH", "/api/catalog/items/11", 200, "{\"id\":11,\"category_id\":3}");
        // The catalog is loaded first because the status to send is the opposite of the one the
        // product holds: product 11 is unavailable, so "available" goes out.
        runTask(m_controller->doGetCatalog());
        const CatalogProduct paused = m_controller->catalog().value()->allProducts().at(1);
        runTask(m_controller->doToggleProduct(paused));
        QCOMPARE(last("/api/catalog/items/11").body, QByteArray("{\"status\":\"available\"}"));
        QVERIFY(m_ui->toasts.isEmpty());

        m_server.route("PATCH", "/api/catalog/items/10", 500, "{\"message\":\"Falhou.\"}");
        const CatalogProduct available = m_controller->catalog().value()->allProducts().at(0);
        // Unlike a save or a delete, a failed toggle lets the exception through to the caller, and
        // it still shows one toast.
        QVERIFY_THROWS_EXCEPTION(CustomException, runTask(m_controller->doToggleProduct(available)));
        QCOMPARE(last("/api/catalog/items/10").body, QByteArray("{\"status\":\"unavailable\"}"));
        QCOMPARE(m_ui->toasts.size(), 1);
    }

    void failedReorderReloads()
    {
        m_server.route("POST", "/api/catalog/items/reorder", 500, "{\"message\":\"Não deu.\"}");
        // The refused order does not throw. No catalog was loaded before in this test, so a value
        // appearing afterwards can only come from the reload, which may still be running when the
        // task ends; hence the waiting checks below.
        runTask(m_controller->doReorderProducts(3, {11, 10}));
        QCOMPARE(last("/api/catalog/items/reorder").body, QByteArray("{\"category_id\":3,\"ids\":[11,10]}"));
        QCOMPARE(toastTitles(*m_ui), QStringList({CustomException::kDefaultTitle + " | Não deu."}));
        QTRY_VERIFY(m_controller->catalog().value()); // the stored order comes back
        QTRY_VERIFY(!m_controller->catalogLoading());

        m_server.route("POST", "/api/catalog/categories/reorder", 200, "{}");
        runTask(m_controller->doReorderCategories({5, 3}));
        QCOMPARE(last("/api/catalog/categories/reorder").body, QByteArray("{\"ids\":[5,3]}"));
        // Still the single toast from the failure above: an accepted order is saved without a
        // message.
        QCOMPARE(m_ui->toasts.size(), 1);
    }

    void unreadableCatalogKeepsThePrevious()
    {
        runTask(m_controller->doGetCatalog());
        QVERIFY(m_controller->catalog().value());
        // The reply has status 200 but its category lacks an id, so reading it fails after the
        // request itself succeeded.
        m_server.route("GET", "/api/catalog", 200,
                       "{\"catalog\":{\"id\":1,\"categories\":[{\"name\":\"x\"}]},\"merchant\":{\"id\":1}}");
        runTask(m_controller->doGetCatalog());
        QCOMPARE(m_controller->catalog().value()->categories.first().name, QString("Pizzas"));
        QCOMPARE(m_ui->toasts.size(), 1);
        QVERIFY(!m_ui->toasts.first().title); // not the backend's exception: the default title
        QVERIFY(!m_controller->catalogLoading());
    }

    // The store's own paths are StoreService's, beside the catalog's.
    void storeAndPlaces()
    {
        StoreService store("cardapio.example");
        m_server.route("POST", "/api/catalog/store", 422, "{\"errors\":{\"name\":[\"obrigatório\"]}}");
        try {
            // The reply has no message, only an errors object, and that object's compact JSON
            // becomes the exception's text. QFAIL stands right after the call, so a save that
            // wrongly succeeds cannot pass unnoticed.
            runTask(store.saveStore(QJsonObject{{"name", ""}}, std::nullopt, std::nullopt));
            QFAIL("a refused save must fail");
        } catch (const CustomException &error) {
            QCOMPARE(error.message(), QString("{\"name\":[\"obrigatório\"]}"));
        }

        m_server.route("GET", "/api/catalog/places/search", 500, "{\"message\":\"x\"}");
        // A failed search gives an empty list and no exception, unlike the save above. The query
        // check shows the space in "Rua A" sent as %20.
        QVERIFY(runTask(store.searchPlaces("Rua A", "tok")).isEmpty());
        QCOMPARE(last("/api/catalog/places/search").query, QByteArray("q=Rua%20A&session_token=tok"));
        m_server.route("GET", "/api/catalog/places/geocode", 200,
                       "{\"formatted_address\":\"Rua A, 10\",\"latitude\":1,\"longitude\":2}");
        const auto place = runTask(store.geocode("Rua A, 10"));
        QVERIFY(place);
        // The reply has no key for this flag. With "Rua A, 10" both asked for and returned, it
        // must come out true.
        QVERIFY(place->hasNumber);
    }

    void resetDropsTheCatalog()
    {
        runTask(m_controller->doGetCatalog());
        QVERIFY(m_controller->catalog().value());
        // The controller is not passed in, so the reset has to reach it through the manager's own
        // record of controllers.
        ControllersManager::resetAll();
        QVERIFY(!m_controller->catalog().value());
    }
};

QTEST_GUILESS_MAIN(TestCatalogService)
#include "tst_catalog_service.moc"
