/*
 * Runs catalog reads and writes through CatalogController against a live reference backend and
 * checks what is stored and served back. The test slots share one backend process, so what one
 * slot saves, reorders or deletes is still there for the next, and Qt Test runs them in
 * declaration order. Start-up launches the backend, points the configuration at it and signs the
 * owner in. A typical check saves through one controller, then reads the result either from that
 * controller's refreshed catalog or from a brand-new controller that holds no earlier state.
 */
#include "accounts/current_user.h"
#include "backend_fixture.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "storefront/catalog/catalog_controller.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// Encoding the same colour twice must give identical bytes: callers compare the result with a
// download byte for byte, and one of them calls this again for the expected value.
QByteArray pngOf(QColor color)
{
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Blocks in a local event loop until the reply finishes, failures included. With no HTTP response
// the status attribute is empty, so *status becomes 0.
QByteArray download(const QString &url, int *status)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    // The body has to be read before this. The reply is also a child of the local manager, so it
    // goes no later than the manager does on return.
    reply->deleteLater();
    return bytes;
}

// Exact, case-sensitive match; the first hit wins. It returns a copy, so the result outlives a
// temporary catalog such as the one from reloaded().
std::optional<CatalogProduct> productNamed(const Catalog &catalog, const QString &name)
{
    for (const CatalogProduct &product : catalog.allProducts()) {
        if (product.name == name) {
            return product;
        }
    }
    return std::nullopt;
}

std::optional<CatalogOptionGroup> groupNamed(const Catalog &catalog, const QString &name)
{
    for (const CatalogOptionGroup &group : catalog.optionGroups) {
        if (group.name == name) {
            return group;
        }
    }
    return std::nullopt;
}

} // namespace

// The desk's catalog requests against the reference backend: what the desk
// writes is what the backend stores and serves back.
class TestCatalogBackend : public QObject
{
    Q_OBJECT

private:
    // One server for the whole class: its data is not reset between slots.
    BackendFixture m_backend;
    // Toasts pile up here across slots, so a test compares the count before and after, or looks at
    // the last entry.
    RecordingUiPort m_ui;

    void signIn(const QString &email, const QString &password)
    {
        int status = 0;
        const QJsonObject body =
            m_backend.post("/api/login", {{"email", email}, {"password", password}}, &status);
        // On a mismatch QCOMPARE leaves just this helper: the previous user stays current and the
        // calling slot carries on, already marked as failed.
        QCOMPARE(status, 200);
        User user = User::fromJson(body.value("data").toObject());
        user.authenticated = true; // as the sign-in marks it
        currentUser().set(user);
    }

    // A fresh controller's view of the backend, as after a restart.
    Catalog reloaded()
    {
        CatalogController fresh;
        runTask(fresh.doGetCatalog());
        // A failed load yields an empty catalog, which then shows up in the callers' checks as
        // missing names or wrong counts.
        return fresh.catalog().value().value_or(Catalog());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_backend.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN))) {
            // A skip raised in initTestCase skips every test slot, not just this function.
            QSKIP("the reference backend is not available");
        }
        m_backend.pointAppConfig();
        installSessionBearer();
        signIn(BackendFixture::kOwnerEmail, BackendFixture::kOwnerPassword);
    }

    void demoMenu()
    {
        const Catalog catalog = reloaded();
        QVERIFY(catalog.categories.size() >= 4);
        QVERIFY(std::any_of(catalog.categories.begin(), catalog.categories.end(),
                            [](const CatalogCategory &category) { return !category.children.isEmpty(); }));
        QVERIFY(catalog.allProducts().size() >= 30);
        QVERIFY(catalog.optionGroups.size() >= 4);
        QVERIFY(!catalog.tags.isEmpty());
        const auto borda = groupNamed(catalog, "Escolha a borda");
        QVERIFY(borda && borda->usedIn.value_or(0) > 1);
        int status = 0;
        const QByteArray photo = download(*catalog.allProducts().first().imageUrl, &status);
        QCOMPARE(status, 200);
        // The escape ends at 9 because P is no hex digit, so this compares the first four bytes of
        // the PNG signature.
        QVERIFY(photo.startsWith("\x89PNG"));
    }

    void categoryProductAndUpload()
    {
        CatalogController controller;
        // No load comes first: a successful save must itself leave the controller's catalog
        // filled, as the lookup below reads it directly. The padded " Massas " has to come back
        // trimmed for the exact match to succeed.
        QVERIFY(
            runTask(controller.doSaveCategory(" Massas ", " Feitas na casa ", std::nullopt, std::nullopt)));
        const auto massas = std::find_if(controller.catalog().value()->categories.begin(),
                                         controller.catalog().value()->categories.end(),
                                         [](const CatalogCategory &c) { return c.name == "Massas"; });
        QVERIFY(massas != controller.catalog().value()->categories.end());
        QCOMPARE(massas->description, std::optional<QString>("Feitas na casa"));
        // Copied out because the saves below refresh the catalog this iterator points into.
        const qint64 categoryId = massas->id;
        // The arrow binds before the star, so this dereferences the group's optional id, not the
        // group.
        const qint64 bordaId = *groupNamed(*controller.catalog().value(), "Escolha a borda")->id;

        // A photo from disk travels as a file part and comes back at its address.
        CatalogWriteForms::ProductInput input;
        input.categoryId = categoryId;
        input.name = "Lasanha";
        // Prices go in as typed text and come back as whole cents: "R$ 42,50" is expected as 4250
        // and the full price "R$ 49,90" as 4990.
        input.priceText = "R$ 42,50";
        input.fullPriceText = "R$ 49,90";
        input.optionGroupIds = {bordaId};
        input.tags = {"vegetariano"};
        input.servingText = "2";
        input.suggested = true;
        const QByteArray red = pngOf(Qt::red);
        // The last argument picks the operation: nullopt creates a product, an existing id updates
        // that one.
        QVERIFY(runTask(controller.doSaveProduct(CatalogWriteForms::product(input), red,
                                                 QString("lasanha.png"), std::nullopt)));
        CatalogProduct lasanha = *productNamed(*controller.catalog().value(), "Lasanha");
        QCOMPARE(lasanha.priceCents, 4250);
        QCOMPARE(lasanha.originalPriceCents, std::optional<qint64>(4990));
        QCOMPARE(lasanha.serving, std::optional<qint64>(2));
        QVERIFY(lasanha.suggested);
        QCOMPARE(lasanha.tags, QStringList({"vegetariano"}));
        QCOMPARE(lasanha.optionGroups.size(), 1);
        int status = 0;
        QCOMPARE(download(*lasanha.imageUrl, &status), red);

        // A new photo on an existing product: multipart with "_method" PUT.
        const QByteArray blue = pngOf(Qt::blue);
        // The same input is sent again with one field emptied; an empty serving text must clear
        // the stored 2 rather than keep it.
        input.servingText = "";
        QVERIFY(runTask(controller.doSaveProduct(CatalogWriteForms::product(input), blue, QString("nova.png"),
                                                 lasanha.id)));
        lasanha = *productNamed(*controller.catalog().value(), "Lasanha");
        QCOMPARE(download(*lasanha.imageUrl, &status), blue);
        QVERIFY(!lasanha.serving);

        // Removing the photo, by JSON.
        input.removeImage = true;
        QVERIFY(runTask(controller.doSaveProduct(CatalogWriteForms::product(input), std::nullopt,
                                                 std::nullopt, lasanha.id)));
        QVERIFY(!productNamed(reloaded(), "Lasanha")->imageUrl);

        // Pausing survives a reload.
        runTask(controller.doToggleProduct(lasanha));
        QCOMPARE(productNamed(reloaded(), "Lasanha")->status, CatalogStatusEnum::unavailable);
        QCOMPARE(groupNamed(reloaded(), "Escolha a borda")->usedIn, std::optional<qint64>(8));
    }

    void optionGroupsWithImagesAndCopies()
    {
        CatalogController controller;
        CatalogOptionGroup group = CatalogOptionGroup::blank();
        group.name = "Bebidas";
        group.minPermitted = 1;
        group.maxPermitted = 2;
        // Writing to index 0 relies on blank() supplying a first option; the soda appended below
        // becomes index 1.
        group.options[0].name = "Suco";
        group.options[0].priceCents = 700;
        CatalogOption soda;
        soda.name = "Refrigerante";
        soda.pendingImageBytes = pngOf(Qt::green);
        group.options.append(soda);
        QVERIFY(runTask(controller.doSaveOptionGroup(group)));
        CatalogOptionGroup saved = *groupNamed(*controller.catalog().value(), "Bebidas");
        // No product uses the new group, and the backend must report that as an explicit 0, not as
        // an absent count.
        QCOMPARE(saved.usedIn, std::optional<qint64>(0));
        QCOMPARE(saved.ruleLabel(), QString("De 1 a 2, obrigatório"));
        QVERIFY(!saved.options.at(0).imageUrl);
        int status = 0;
        QCOMPARE(download(*saved.options.at(1).imageUrl, &status), pngOf(Qt::green));

        // An update keeps the saved options by their identifiers.
        saved.options[0].removeImage = true;
        // Neither new image bytes nor removeImage is set on this option, so the rename must leave
        // its picture in place.
        saved.options[1].name = "Refri";
        QVERIFY(runTask(controller.doSaveOptionGroup(saved)));
        const CatalogOptionGroup updated = *groupNamed(reloaded(), "Bebidas");
        QCOMPARE(updated.options.at(1).id, saved.options.at(1).id);
        QCOMPARE(updated.options.at(1).name, QString("Refri"));
        QVERIFY(updated.options.at(1).imageUrl);

        // A copy is created anew; the source stays.
        QVERIFY(runTask(controller.doSaveOptionGroup(updated.duplicate())));
        const Catalog after = reloaded();
        const auto copy = groupNamed(after, "Bebidas (cópia)");
        QVERIFY(copy);
        QVERIFY(copy->id != updated.id);
        QVERIFY(copy->options.at(0).id != updated.options.at(0).id);
        QVERIFY(groupNamed(after, "Bebidas"));

        QVERIFY(runTask(controller.doDeleteOptionGroup(*copy->id)));
        QVERIFY(!groupNamed(reloaded(), "Bebidas (cópia)"));
    }

    void reorderSurvivesReload()
    {
        CatalogController controller;
        runTask(controller.doGetCatalog());
        const Catalog before = *controller.catalog().value();
        const qsizetype toasts = m_ui.toasts.size();
        QList<qint64> categories;
        for (const CatalogCategory &category : before.categories) {
            // Prepending reverses the order: ids 1, 2, 3 are sent as 3, 2, 1.
            categories.prepend(category.id);
        }
        runTask(controller.doReorderCategories(categories));
        // Refers into the local snapshot, so the controller's own reordering does not change it.
        const CatalogCategory &first = before.categories.first();
        QList<qint64> products;
        for (const CatalogProduct &product : first.items) {
            products.prepend(product.id);
        }
        runTask(controller.doReorderProducts(first.id, products));
        // The results of both reorder calls are discarded, so an unchanged toast count stands in
        // for success.
        QCOMPARE(m_ui.toasts.size(), toasts); // no failure shown

        const Catalog after = reloaded();
        QList<qint64> categoriesAfter;
        for (const CatalogCategory &category : after.categories) {
            categoriesAfter.append(category.id);
        }
        QCOMPARE(categoriesAfter, categories);
        QList<qint64> productsAfter;
        // The category that was first is now last, so its reversed products are looked up there.
        for (const CatalogProduct &product : after.categories.last().items) {
            productsAfter.append(product.id);
        }
        QCOMPARE(productsAfter, products);
        // Children keep their parent.
        QCOMPARE(after.allProducts().size(), before.allProducts().size());
    }

    void cashierReadsButCannotEdit()
    {
        signIn("caixa@quintova.dev", "caixa1234");
        QVERIFY(!currentUser().value()->pode(Permissao::editarCardapio));
        CatalogController controller;
        runTask(controller.doGetCatalog());
        QVERIFY(controller.catalog().value());
        QVERIFY(controller.catalog().value()->allProducts().size() >= 30);
        QVERIFY(!runTask(controller.doSaveCategory("Proibida", "", std::nullopt, std::nullopt)));
        QCOMPARE(m_ui.toasts.last().description,
                 std::optional<QString>("Você não tem permissão para esta ação."));
        // The next slot deletes a category, which needs the owner's session back.
        signIn(BackendFixture::kOwnerEmail, BackendFixture::kOwnerPassword);
    }

    void deletingACategoryTakesItsChildren()
    {
        CatalogController controller;
        runTask(controller.doGetCatalog());
        const Catalog before = *controller.catalog().value();
        const auto parent = std::find_if(before.categories.begin(), before.categories.end(),
                                         [](const CatalogCategory &c) { return !c.children.isEmpty(); });
        QVERIFY(parent != before.categories.end());
        QVERIFY(runTask(controller.doDeleteCategory(parent->id)));
        // The expected total comes from the snapshot taken before the deletion: with 30 products
        // and 6 under the parent, 24 must remain.
        QCOMPARE(reloaded().allProducts().size(), before.allProducts().size() - parent->allProductsCount());
    }
};

// Runs on QCoreApplication, which gives networking its event loop without a display; QImage needs
// no GUI application for the PNG work here.
QTEST_GUILESS_MAIN(TestCatalogBackend)
#include "tst_catalog_backend.moc"
