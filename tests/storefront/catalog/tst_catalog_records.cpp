/*
 * Checks the catalog records in both directions: JSON text becomes groups, products and whole
 * catalogs, and records or form input become the bodies sent to the backend. Single records are
 * read leniently, with defaults standing in for odd values, while a whole document read through
 * Catalog::fromJson throws JsonParseError on the first group of faults listed here. Literals enter
 * through parse for one record or through body, which wraps categories and groups in a complete
 * document. The later tests go the other way and compare written JSON and multipart fields
 * exactly, key order included. The tests share no state, so they can run in any order.
 */
#include "core/errors.h"
#include "storefront/catalog/catalog_records.h"
#include "storefront/catalog/catalog_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Invalid text gives an empty object here, not an error, so a typo in a literal shows up as
// default values in the record under test. For that reason the strict tests hand their raw text to
// Catalog::fromJson instead.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A catalog body around the given categories and option groups.
QByteArray body(const QByteArray &categories, const QByteArray &groups = "[]", const QByteArray &extra = "")
{
    // The arguments are pasted in as raw text, which lets a caller pass a broken list on purpose.
    // The extra text lands after the merchant object, so it has to bring its own leading comma, as
    // in ,"available_tags":[...].
    return QByteArray("{\"catalog\":{\"id\":1,\"name\":\"Cardápio\",\"categories\":") + categories +
           ",\"option_groups\":" + groups + "},\"merchant\":{\"id\":9,\"name\":\"Sabor\"}" + extra + "}";
}

// Reduces products to their names in list order, so one string list comparison checks both which
// products came back and their order.
QStringList names(const QList<CatalogProduct> &products)
{
    QStringList out;
    for (const CatalogProduct &product : products) {
        out.append(product.name);
    }
    return out;
}

} // namespace

// How the catalog is read from the backend and written back to it.
class TestCatalogRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A minimum of 0 reads as "opcional" and a higher one as "obrigatório". Equal limits such as 1
    // and 1 give "Escolha 1", a range such as 2 and 4 gives "De 2 a 4", and a minimum of 0 gives
    // "Até" with the maximum.
    void groupLimitsAndRule_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<QString>("rule");

        QTest::newRow("no limits") << QByteArray("{\"name\":\"Borda\"}") << 0LL << 1LL << "Até 1, opcional";
        QTest::newRow("one and one") << QByteArray("{\"min_permitted\":1,\"max_permitted\":1}") << 1LL << 1LL
                                     << "Escolha 1, obrigatório";
        QTest::newRow("two to four") << QByteArray("{\"min_permitted\":2,\"max_permitted\":4}") << 2LL << 4LL
                                     << "De 2 a 4, obrigatório";
        QTest::newRow("up to three") << QByteArray("{\"min_permitted\":0,\"max_permitted\":3}") << 0LL << 3LL
                                     << "Até 3, opcional";
        // An explicit maximum of 0 stays 0, while a missing or null maximum becomes 1. Treating 0
        // as "not given" would turn a group without a limit into one that accepts a single option.
        QTest::newRow("no limit") << QByteArray("{\"min_permitted\":0,\"max_permitted\":0}") << 0LL << 0LL
                                  << "Até 0, opcional";
        QTest::newRow("nulls take the defaults")
            << QByteArray("{\"min_permitted\":null,\"max_permitted\":null}") << 0LL << 1LL
            << "Até 1, opcional";
    }
    void groupLimitsAndRule()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(QString, rule);
        // The bytes are parsed directly and not through parse, since the column already holds a
        // QByteArray.
        const CatalogOptionGroup group = CatalogOptionGroup::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(group.minPermitted, min);
        QCOMPARE(group.maxPermitted, max);
        QCOMPARE(group.ruleLabel(), rule);
    }

    // Values of the wrong kind do not make a single product or group fail. The unknown status
    // "paused" reads as available, the text "true" is not taken for a boolean and leaves suggested
    // false, and the number 7 in the tags becomes the text "7". Of several images, the first one's
    // address is kept.
    void lenientValues()
    {
        const CatalogProduct product = CatalogProduct::fromJson(parse(
            R"({"id":5,"category_id":2,"status":"paused","suggested":"true","tags":[7,"vegano"],
                "images":[{"url":"a.png"},{"url":"b.png"}]})"));
        QCOMPARE(product.status, CatalogStatusEnum::available);
        QCOMPARE(product.suggested, false);
        QCOMPARE(product.tags, QStringList({"7", "vegano"}));
        QCOMPARE(product.imageUrl, std::optional<QString>("a.png"));

        // The image address is taken from a list of objects. An empty list, a bare text and a lone
        // object outside a list each leave it unset. The fragment doubles as the failure message,
        // so a failed run shows which shape was at fault.
        for (const char *images : {"[]", "\"a.png\"", "{\"url\":\"a.png\"}"}) {
            const QByteArray json = QByteArray("{\"id\":5,\"category_id\":2,\"images\":") + images + "}";
            QVERIFY2(!CatalogProduct::fromJson(QJsonDocument::fromJson(json).object()).imageUrl, images);
        }
        // The unknown method "min" falls back to sum. The "avg" check beside it proves that the
        // key is really read, since a reader that returned sum every time would pass the first
        // comparison too.
        const CatalogOptionGroup group = CatalogOptionGroup::fromJson(parse("{\"price_method\":\"min\"}"));
        QCOMPARE(group.priceMethod, OptionGroupPriceMethodEnum::sum);
        QCOMPARE(CatalogOptionGroup::fromJson(parse("{\"price_method\":\"avg\"}")).priceMethod,
                 OptionGroupPriceMethodEnum::avg);
    }

    // A broken required key or a mistyped value fails the whole document.
    void strictDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("product without id")
            << body("[{\"id\":1,\"items\":[{\"category_id\":1,\"name\":\"X\"}]}]");
        // The missing id sits one level down, so this row passes only if the checks descend into
        // child categories.
        QTest::newRow("child category without id")
            << body("[{\"id\":1,\"children\":[{\"name\":\"Filha\"}]}]");
        QTest::newRow("price as text")
            << body("[{\"id\":1,\"items\":[{\"id\":2,\"category_id\":1,\"price_cents\":\"12,50\"}]}]");
        QTest::newRow("name as number") << body("[{\"id\":1,\"name\":5}]");
        QTest::newRow("option groups not a list") << body("[]", "{\"id\":1}");
        QTest::newRow("tag without label") << body("[]", "[]", ",\"available_tags\":[{\"value\":\"x\"}]");
        QTest::newRow("no merchant") << QByteArray("{\"catalog\":{\"id\":1}}");
        QTest::newRow("catalog without id") << QByteArray("{\"catalog\":{},\"merchant\":{\"id\":1}}");
        QTest::newRow("not json") << QByteArray("<html>");
        // Dropping the last byte removes the brace that closes the document. The categories inside
        // are still complete, so reading must not stop as soon as it has what it needs.
        QTest::newRow("cut short") << body("[{\"id\":1,\"items\":[]}]").chopped(1);
        QTest::newRow("trailing comma") << body("[{\"id\":1,},]");
        // The id is a JSON number but not a whole one, so it must be refused and not cut down to
        // 1.
        QTest::newRow("fractional id") << body("[{\"id\":1.5}]");
        QTest::newRow("catalog null") << QByteArray("{\"catalog\":null,\"merchant\":{\"id\":1}}");
        // Here the faulty element is inside a product's own group list, a different place from the
        // catalog's list tested above.
        QTest::newRow("group element not an object")
            << body("[{\"id\":1,\"items\":[{\"id\":2,\"category_id\":1,\"option_groups\":[3]}]}]");
        // The value is a number under a key that the records in these tests never expose. It still
        // fails the document, so leaving a key out of the record does not free it from its type
        // check.
        QTest::newRow("mistyped key ignored but checked") << body("[{\"id\":1,\"uuid\":5}]");
    }
    void strictDocument()
    {
        QFETCH(QByteArray, json);
        // The exception type matters: a row that threw something other than JsonParseError would
        // fail this check as well.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, Catalog::fromJson(json));
    }

    // Products are flattened depth first: a category's own items, then those of its children in
    // order, then the next top category. Category 1 has two items of its own and two children with
    // one each, so its count is 2 + 1 + 1 = 4, and d1 from category 4 comes last in the whole
    // catalog.
    void treeAndVocabulary()
    {
        const Catalog catalog = Catalog::fromJson(body(
            R"([{"id":1,"name":"A","items":[{"id":11,"category_id":1,"name":"a1"},{"id":12,"category_id":1,"name":"a2"}],
                 "children":[{"id":2,"name":"B","items":[{"id":21,"category_id":2,"name":"b1"}]},
                             {"id":3,"name":"C","items":[{"id":31,"category_id":3,"name":"c1"}]}]},
                {"id":4,"name":"D","items":[{"id":41,"category_id":4,"name":"d1"}]}])",
            "[]",
            R"(,"available_tags":[{"value":"vegano","label":"Vegano"},{"value":"novo","label":"Novo"},
                                  {"value":"vegano","label":"Sem carne"}])"));
        QCOMPARE(names(catalog.allProducts()), QStringList({"a1", "a2", "b1", "c1", "d1"}));
        QCOMPARE(names(catalog.categories.first().allProducts()), QStringList({"a1", "a2", "b1", "c1"}));
        QCOMPARE(catalog.categories.first().allProductsCount(), 4);
        // The value "vegano" is listed twice. It keeps the place of its first appearance, so the
        // values stay "vegano", "novo", but its label is the one given last, "Sem carne".
        QCOMPARE(catalog.tags.values(), QStringList({"vegano", "novo"}));
        QCOMPARE(catalog.tags.label("vegano"), QString("Sem carne"));
        QCOMPARE(catalog.merchant.name, QString("Sabor"));
        QVERIFY(!catalog.merchant.storefrontUrl);
    }

    // A group written out under every product that uses it is read once per
    // distinct text; each copy still reads as its own text says. Groups
    // whose texts share long beginnings (ids 1, 10, 100; a name changed at
    // the end) must not be taken for one another.
    void repeatedGroupsReadAsWritten()
    {
        // The texts differ from the first one in small ways: the id grows by a digit, the price at
        // the far end becomes 900, used_in is added after the options, or one space follows a
        // comma. The last one holds a JSON escape, which the raw string leaves for the parser to
        // decode. The index in this list is what the attached lists below refer to.
        const QList<QByteArray> groups{
            R"({"id":1,"name":"Borda","min_permitted":1,"max_permitted":1,"options":[{"id":11,"name":"Catupiry","price_cents":800}]})",
            R"({"id":10,"name":"Borda","min_permitted":1,"max_permitted":1,"options":[{"id":11,"name":"Catupiry","price_cents":800}]})",
            R"({"id":100,"name":"Borda","min_permitted":1,"max_permitted":1,"options":[{"id":11,"name":"Catupiry","price_cents":800}]})",
            R"({"id":1,"name":"Borda","min_permitted":1,"max_permitted":1,"options":[{"id":11,"name":"Catupiry","price_cents":900}]})",
            R"({"id":1,"name":"Borda","min_permitted":1,"max_permitted":1,"options":[{"id":11,"name":"Catupiry","price_cents":800}],"used_in":3})",
            R"({"id":1, "name":"Borda","min_permitted":1,"max_permitted":1,"options":[{"id":11,"name":"Catupiry","price_cents":800}]})",
            R"({"id":2,"name":"Extras \u00e7","max_permitted":3,"options":[]})",
        };
        // Each product carries a different run of the groups, repeats included.
        const QList<QList<int>> attached{{0, 1}, {2, 0}, {3, 4, 5}, {6, 0, 6}, {1, 2, 3, 4, 5, 6, 0}, {}};
        QByteArray items;
        for (int p = 0; p < attached.size(); ++p) {
            QByteArrayList texts;
            for (int g : attached.at(p)) {
                texts.append(groups.at(g));
            }
            // Product ids are p + 1 and the comma is put before every product but the first. The
            // last product has no groups, so its list is written as [] and an empty run is covered
            // too.
            items += (p ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(p + 1) +
                     ",\"category_id\":1,\"option_groups\":[" + texts.join(',') + "]}";
        }
        // The catalog's own list carries each text once in the same order, so position g in the
        // result can be checked against position g here.
        QByteArrayList all(groups.begin(), groups.end());
        const Catalog catalog =
            Catalog::fromJson(body("[{\"id\":1,\"items\":[" + items + "]}]", "[" + all.join(',') + "]"));

        // Reading the text alone gives the reference, with no other group around that it could be
        // confused with. The id and usedIn are compared separately, so the check does not depend
        // on the written form carrying them.
        auto same = [](const CatalogOptionGroup &read, const QByteArray &text) {
            const CatalogOptionGroup alone = CatalogOptionGroup::fromJson(parse(text.constData()));
            return read.id == alone.id && read.usedIn == alone.usedIn &&
                   read.toJson().toJson() == alone.toJson().toJson();
        };
        QCOMPARE(catalog.optionGroups.size(), groups.size());
        // The group's text is the failure message, which tells apart groups that share the same
        // name.
        for (int g = 0; g < groups.size(); ++g) {
            QVERIFY2(same(catalog.optionGroups.at(g), groups.at(g)), groups.at(g));
        }
        const QList<CatalogProduct> products = catalog.allProducts();
        QCOMPARE(products.size(), attached.size());
        for (int p = 0; p < attached.size(); ++p) {
            QCOMPARE(products.at(p).optionGroups.size(), attached.at(p).size());
            for (int k = 0; k < attached.at(p).size(); ++k) {
                QVERIFY2(same(products.at(p).optionGroups.at(k), groups.at(attached.at(p).at(k))),
                         qPrintable(QString("product %1, group %2").arg(p + 1).arg(k)));
            }
        }
        QCOMPARE(products.at(3).optionGroups.first().name, QString("Extras ç"));

        // A later copy that breaks a type is read, not recognised: the body fails.
        const QByteArray broken =
            R"({"id":1,"name":"Borda","min_permitted":1,"max_permitted":"1","options":[]})";
        // This text differs from the broken one only in the maximum, 1 against "1". It goes into
        // the first product so that a well-formed group with the same id has already been read
        // when the broken one comes.
        const QByteArray good = R"({"id":1,"name":"Borda","min_permitted":1,"max_permitted":1,"options":[]})";
        QVERIFY_THROWS_EXCEPTION(
            JsonParseError,
            Catalog::fromJson(body("[{\"id\":1,\"items\":[{\"id\":1,\"category_id\":1,\"option_groups\":[" +
                                   good + "]},{\"id\":2,\"category_id\":1,\"option_groups\":[" + broken +
                                   "]}]}]")));
    }

    // A duplicate has to be saved as something new, so the ids of the group and its options and
    // the usage count are dropped. What describes the group is kept: price method, type, status
    // and options.
    void duplicateIsUnsaved()
    {
        CatalogOptionGroup group = CatalogOptionGroup::fromJson(parse(
            R"({"id":8,"name":"Bebidas","used_in":3,"min_permitted":1,"max_permitted":2,"price_method":"max",
                "group_type":"pizza","status":"unavailable",
                "options":[{"id":81,"item_id":500,"name":"Suco","price_cents":700,"default_quantity":1,
                            "max_permitted":2,"image_url":"s.png"}]})"));
        // Both image edits are set on the source first. Without them, the checks that the copy
        // carries neither would pass on a plain option anyway.
        group.options[0].pendingImageBytes = QByteArray("bytes");
        group.options[0].removeImage = true;
        const CatalogOptionGroup copy = group.duplicate();
        QCOMPARE(copy.name, QString("Bebidas (cópia)"));
        QVERIFY(!copy.id);
        QVERIFY(!copy.usedIn);
        QCOMPARE(copy.priceMethod, OptionGroupPriceMethodEnum::max);
        QCOMPARE(copy.groupType, QString("pizza"));
        QCOMPARE(copy.status, CatalogStatusEnum::unavailable);
        QCOMPARE(copy.options.size(), 1);
        const CatalogOption &option = copy.options.first();
        QVERIFY(!option.id);
        // The link to item 500 and the stored image address survive, unlike the option's own id:
        // the copied option still stands for the same item.
        QCOMPARE(option.itemId, std::optional<qint64>(500));
        QCOMPARE(option.imageUrl, std::optional<QString>("s.png"));
        QVERIFY(!option.pendingImageBytes);
        QVERIFY(!option.removeImage);
        QCOMPARE(group.name, QString("Bebidas")); // the source is untouched
    }

    // The bodies as the backend reads them, byte for byte.
    void writeForms()
    {
        // A blank group already holds one option, which is why options[0] can be filled in without
        // adding it. Its limits of 0 and 1 appear in the expected text below.
        CatalogOptionGroup group = CatalogOptionGroup::blank();
        group.name = "Borda";
        group.options[0].name = "Catupiry";
        group.options[0].priceCents = 800;
        // This option has an id and a removal mark, while the first has neither. In the result, id
        // and remove_image appear for this one alone, whereas an unset item_id or image_url is
        // written as null.
        CatalogOption saved;
        saved.id = 4;
        saved.itemId = 40;
        saved.name = "Cheddar";
        saved.imageUrl = "c.png";
        saved.removeImage = true;
        group.options.append(saved);
        // The comparison covers the order of the keys. A plain QJsonObject would sort them by
        // name, so the expected text also shows that the form keeps the order in which keys were
        // added.
        QCOMPARE(
            group.toJson().toJson(),
            QByteArray(
                "{\"name\":\"Borda\",\"description\":null,\"min_permitted\":0,\"max_permitted\":1,"
                "\"price_method\":\"sum\",\"group_type\":\"default\",\"status\":\"available\",\"options\":["
                "{\"item_id\":null,\"name\":\"Catupiry\",\"price_cents\":800,\"default_quantity\":0,"
                "\"max_permitted\":1,\"status\":\"available\",\"image_url\":null},"
                "{\"id\":4,\"item_id\":40,\"name\":\"Cheddar\",\"price_cents\":0,\"default_quantity\":0,"
                "\"max_permitted\":1,\"status\":\"available\",\"image_url\":\"c.png\",\"remove_image\":true}]"
                "}"));

        // The name is trimmed, a description of one space becomes an empty text and not null, and
        // a missing availability is written as null.
        QCOMPARE(CatalogWriteForms::category("  Pizzas ", " ", std::nullopt).toJson(),
                 QByteArray("{\"name\":\"Pizzas\",\"description\":\"\",\"availability_id\":null}"));

        // The input holds texts as typed. "R$ 58,90" becomes 5890 cents, an empty full price
        // becomes null, and "abc" is no number, so the serving becomes null too. The name and the
        // image link lose their outer spaces.
        CatalogWriteForms::ProductInput input;
        input.categoryId = 3;
        input.name = " Pizza portuguesa ";
        input.description = "";
        input.priceText = "R$ 58,90";
        input.fullPriceText = "";
        input.optionGroupIds = {7, 9};
        input.tags = {"mais_pedido"};
        input.servingText = "abc";
        input.suggested = true;
        input.availabilityId = 2;
        input.removeImage = true;
        input.imageLink = "  https://fotos/p.png ";
        QCOMPARE(
            CatalogWriteForms::product(input).toJson(),
            QByteArray(
                "{\"category_id\":3,\"name\":\"Pizza portuguesa\",\"description\":\"\",\"price_cents\":5890,"
                "\"original_price_cents\":null,\"option_group_ids\":[7,9],\"tags\":[\"mais_pedido\"],"
                "\"serving\":null,\"suggested\":true,\"availability_id\":2,\"remove_image\":true,"
                "\"image_url\":\"https://fotos/p.png\"}"));
        // The second pass swaps the cases: an empty price gives null, "R$ 64,90" gives 6490 and
        // "3" gives the number 3. With no removal and a blank link, both image keys are left out
        // altogether, not written as null, so the body says nothing about the image.
        input.priceText = "";
        input.fullPriceText = "R$ 64,90";
        input.servingText = "3";
        input.removeImage = false;
        input.imageLink = " ";
        const WriteForm plain = CatalogWriteForms::product(input);
        QCOMPARE(plain.value("price_cents"), QJsonValue(QJsonValue::Null));
        QCOMPARE(plain.value("original_price_cents"), QJsonValue(6490));
        QCOMPARE(plain.value("serving"), QJsonValue(3));
        QVERIFY(!plain.contains("remove_image"));
        QVERIFY(!plain.contains("image_url"));
    }

    void multipartBodies()
    {
        CatalogWriteForms::ProductInput input;
        input.categoryId = 3;
        input.name = "X";
        input.priceText = "1,00";
        input.tags = {"vegano"};
        input.suggested = true;
        // The last argument marks an update, which adds the _method field with PUT to the body.
        const MultipartBody product =
            CatalogService::productMultipart(CatalogWriteForms::product(input), "PNG", "foto.png", true);
        // Multipart fields are plain text, so values change shape: 100 becomes "100", true becomes
        // "1" and a list becomes indexed names such as tags[0]. Keys that are null in the JSON
        // form, here the full price, the serving and the availability, have no field at all, and
        // neither has the empty group list. The empty description does keep its field.
        const FormFields expected{{"category_id", "3"},   {"name", "X"},         {"description", ""},
                                  {"price_cents", "100"}, {"tags[0]", "vegano"}, {"suggested", "1"},
                                  {"_method", "PUT"}};
        QCOMPARE(product.fields, expected);
        QCOMPARE(product.files.size(), 1);
        QCOMPARE(product.files.first().name, QString("image"));
        QCOMPARE(product.files.first().fileName, QString("foto.png"));

        CatalogOptionGroup group = CatalogOptionGroup::blank();
        group.name = "G";
        group.options.append(CatalogOption());
        QVERIFY(!CatalogService::optionGroupMultipart(group, false)); // no picked image: JSON
        // The picture goes to the second option, so the index in the part's name is tested with
        // something other than 0.
        group.options[1].pendingImageBytes = QByteArray("\x89PNG");
        const auto multipart = CatalogService::optionGroupMultipart(group, false);
        QVERIFY(multipart);
        QCOMPARE(multipart->files.size(), 1);
        // The index is the option's place in the group, not the place of the file among the files:
        // the only file belongs to option 1. Its name is fixed as "foto.jpg", although the bytes
        // here begin like a PNG.
        QCOMPARE(multipart->files.first().name, QString("options[1][image]"));
        QCOMPARE(multipart->files.first().fileName, QString("foto.jpg"));
        QVERIFY(multipart->fields.contains(qMakePair(QString("options[1][max_permitted]"), QString("1"))));
        QVERIFY(!multipart->fields.contains(qMakePair(QString("_method"), QString("PUT"))));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file included below is required
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogRecords)
#include "tst_catalog_records.moc"
