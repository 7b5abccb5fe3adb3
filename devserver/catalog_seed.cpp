/*
 * Fills one shop's catalog tables with a fixed demo menu: option groups and their options first,
 * then categories, the items in them, and the links from items to groups. The menu is written as
 * nested aggregates that refer to each other by text, and the row ids handed out on insert are
 * kept in two hashes that resolve those references. That sets the order of the work: a group must
 * be stored before an item names it, and a parent category before its children. Each picture is
 * drawn and stored as a row of its own just before the row that carries its URL. Nothing here
 * removes earlier rows or opens a transaction.
 */
#include "catalog_api.h"
#include "catalog_images.h"
#include "database.h"
#include "server_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace catalog_api {
namespace {
using catalog_images::Dish;

// One choice inside a group. The tables below fill these structs by position, so a new field
// belongs at the end with a default value, or the entries shift.
struct Option
{
    const char *name;
    // In cents: 800 is 8.00. Zero is a free choice, which also goes without a picture.
    qint64 price;
    // How many of this option are chosen beforehand. The tables keep each group's defaults within
    // its limits: "Arroz" and "Feijão" have 1 each, which makes 2, the most "guarnicao" takes.
    qint64 defaultQuantity = 0;
};

// A set of options that products share: it is stored once per shop and linked to each item that
// lists its key.
struct Group
{
    // Used only while seeding, to find the group's row id from a product's list. It is not written
    // to the database.
    const char *key;
    const char *name;
    // May be nullptr, which is stored as NULL and not as an empty text.
    const char *description;
    // Zero makes the group optional. With min and max both 1, as in "ponto", exactly one choice is
    // called for.
    qint64 min;
    qint64 max;
    // Stored as written; the groups below use "max", "sum" and "avg". It is read as Latin-1, so
    // keep it plain ASCII.
    const char *priceMethod;
    QList<Option> options;
    // Asks for pictures, but only options with a price above zero get one.
    bool withImages = false;
};

// One item of the menu. The last three fields have defaults, but an entry that sets one must also
// spell out those before it: "Pizza banana com canela" writes 2, false, true just to be paused.
struct Product
{
    const char *name;
    const char *description;
    qint64 price;
    // In cents, and above price wherever it is set, as in 5890 against 6490. Zero becomes NULL in
    // original_price_cents.
    qint64 fullPrice; // 0: none
    Dish dish;
    // Keys of the groups above, in the order they should appear on the item. A misspelt key would
    // not stop the seeding: its lookup yields id 0.
    QStringList groups;
    QStringList tags;
    // Zero is stored as NULL, as for the canned drinks.
    qint64 serving = 0;
    bool suggested = false;
    // Turns the item's status from "available" to "unavailable"; the item is still stored.
    bool paused = false;
};

// A category with its items. Nesting is expressed by naming the parent, so the list itself stays
// flat.
struct Category
{
    const char *name;
    const char *description;
    // Must equal the name of a category that stands earlier in the list, because its id is looked
    // up while the list is being stored.
    const char *parent; // nullptr: top level
    QList<Product> products;
};

QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Draws the picture, stores its bytes under the shop and returns the path to serve it from. The
// path has no host, and it is built from the new row's id, so two pictures with the same name
// still get different paths.
QString storeImage(Database &db, const ServerContext &context, qint64 shopId, const QString &name, Dish dish,
                   int variant)
{
    const qint64 id = db.insert(
        QStringLiteral("INSERT INTO catalog_images (shop_id, name, content_type, bytes) VALUES (?, ?, ?, ?)"),
        {shopId, name, QStringLiteral("image/png"), catalog_images::draw(dish, variant)});
    Q_UNUSED(context);
    return QStringLiteral("/media/catalog/%1.png").arg(id);
}
} // namespace

// Expects the shop's row in stores to exist already, since the name is set by an UPDATE, which
// changes nothing when no row matches. Meant to run once per shop: a second run would try to
// insert the whole menu again.
void seedDemo(ServerContext &context, qint64 shopId)
{
    Database &db = *context.db;
    // The storefront shows the shop's trading name.
    db.exec(QStringLiteral("UPDATE stores SET name = ? WHERE shop_id = ?"),
            {QStringLiteral("Sabor da Vila"), shopId});
    // The order of this list becomes each group's position, and the same holds for the options
    // inside it. Texts pass through fromUtf8, so this source must stay in UTF-8 for the accents to
    // survive.
    const QList<Group> groups{
        {"borda",
         "Escolha a borda",
         "Borda recheada para a sua pizza",
         0,
         1,
         "max",
         {{"Catupiry", 800}, {"Cheddar", 800}, {"Chocolate", 1000}, {"Sem borda recheada", 0}},
         true},
        {"adicionais",
         "Adicionais",
         "Deixe do seu jeito",
         0,
         5,
         "sum",
         {{"Bacon", 500}, {"Ovo", 300}, {"Queijo extra", 400}, {"Cebola caramelizada", 350}, {"Picles", 200}},
         true},
        {"ponto",
         "Ponto da carne",
         nullptr,
         1,
         1,
         "sum",
         {{"Mal passado", 0}, {"Ao ponto", 0, 1}, {"Bem passado", 0}}},
        {"molhos",
         "Molhos",
         "Até três sachês",
         0,
         3,
         "sum",
         {{"Maionese da casa", 0}, {"Barbecue", 150}, {"Mostarda e mel", 150}, {"Pimenta", 0}}},
        {"guarnicao",
         "Guarnição",
         nullptr,
         1,
         2,
         "sum",
         {{"Arroz", 0, 1}, {"Feijão", 0, 1}, {"Farofa", 0}, {"Salada", 0}, {"Batata frita", 600}}},
        {"gelo", "Gelo e limão", nullptr, 0, 2, "sum", {{"Com gelo", 0}, {"Com limão", 0}}},
        {"tamanho_suco", "Tamanho", nullptr, 1, 1, "max", {{"300 ml", 0, 1}, {"500 ml", 400}}},
        {"cobertura",
         "Cobertura",
         nullptr,
         0,
         2,
         "avg",
         {{"Calda de chocolate", 300}, {"Calda de morango", 300}, {"Granulado", 200}}},
    };
    // Leads from a group's key to its row id. It is filled completely before the first item is
    // stored.
    QHash<QString, qint64> groupIds;
    // Loops by index because the index itself is stored as the position.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const Group &group = groups.at(g);
        const qint64 id = db.insert(
            QStringLiteral(
                "INSERT INTO catalog_option_groups (shop_id, uuid, name, description, min_permitted, "
                "max_permitted, price_method, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {shopId, uuid(), QString::fromUtf8(group.name),
             group.description ? QVariant(QString::fromUtf8(group.description)) : QVariant(), group.min,
             group.max, QString::fromLatin1(group.priceMethod), g});
        groupIds.insert(QString::fromLatin1(group.key), id);
        for (qsizetype o = 0; o < group.options.size(); ++o) {
            const Option &option = group.options.at(o);
            // Free options are left without a picture even in a group with images: "Sem borda
            // recheada" gets NULL. Adding the group's index shifts the colours between groups, so
            // "Catupiry" is drawn with variant 0 and "Bacon", first in the second group, with 1.
            const QVariant image =
                group.withImages && option.price > 0
                    ? QVariant(storeImage(db, context, shopId, QString::fromUtf8(option.name), Dish::Topping,
                                          int(o + g)))
                    : QVariant();
            // The limit on a single option follows from the group's: 1 where the group takes one
            // choice, otherwise 2. "Molhos" takes three in all, but no more than two of the same
            // sauce.
            db.exec(
                QStringLiteral("INSERT INTO catalog_options (group_id, name, price_cents, default_quantity, "
                               "max_permitted, image_url, position) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {id, QString::fromUtf8(option.name), option.price, option.defaultQuantity,
                 group.max == 1 ? 1 : 2, image, o});
        }
    }

    // Subcategories come after their parents here: "Pizzas doces" after "Pizzas", "Pastéis" after
    // "Lanches", "Sucos" after "Bebidas". Moving one ahead of its parent would leave it with
    // parent id 0.
    const QList<Category> categories{
        {"Pizzas",
         "Massa de fermentação natural, forno a lenha",
         nullptr,
         {
             {"Pizza margherita",
              "Molho de tomate, muçarela, manjericão e azeite",
              5490,
              0,
              Dish::Pizza,
              {"borda"},
              {"vegetariano", "mais_pedido"},
              2},
             {"Pizza calabresa",
              "Calabresa fatiada, cebola e azeitonas",
              5290,
              0,
              Dish::Pizza,
              {"borda"},
              {"mais_pedido"},
              2},
             {"Pizza portuguesa",
              "Presunto, ovo, cebola e ervilha",
              5890,
              6490,
              Dish::Pizza,
              {"borda"},
              {},
              3},
             {"Pizza quatro queijos",
              "Muçarela, provolone, parmesão e gorgonzola",
              6190,
              0,
              Dish::Pizza,
              {"borda"},
              {"vegetariano"},
              2},
             {"Pizza frango com catupiry",
              "Frango desfiado e catupiry original",
              5990,
              0,
              Dish::Pizza,
              {"borda"},
              {},
              2},
             {"Pizza pepperoni",
              "Pepperoni fatiado e muçarela",
              6490,
              0,
              Dish::Pizza,
              {"borda"},
              {"picante", "novidade"},
              2},
             {"Pizza vegana de legumes",
              "Abobrinha, berinjela, pimentão e queijo vegetal",
              5790,
              0,
              Dish::Pizza,
              {"borda"},
              {"vegano", "sem_lactose"},
              2},
         }},
        {"Pizzas doces",
         nullptr,
         "Pizzas",
         {
             {"Pizza de chocolate", "Chocolate ao leite e morangos", 4990, 0, Dish::SweetPizza, {}, {}, 2},
             {"Pizza romeu e julieta", "Goiabada cascão e muçarela", 4790, 0, Dish::SweetPizza, {}, {}, 2},
             {"Pizza banana com canela",
              "Banana, açúcar e canela",
              4590,
              0,
              Dish::SweetPizza,
              {},
              {},
              2,
              false,
              true},
         }},
        {"Lanches",
         "Feitos na hora",
         nullptr,
         {
             {"Combo do dia",
              "Lanche, batata e refrigerante",
              3990,
              4590,
              Dish::Burger,
              {"molhos"},
              {"mais_pedido"},
              1},
             {"X-burguer",
              "Pão brioche, hambúrguer de 150 g e queijo",
              2890,
              0,
              Dish::Burger,
              {"ponto", "adicionais", "molhos"},
              {},
              1},
             {"X-bacon",
              "Hambúrguer de 150 g, queijo e bacon crocante",
              3290,
              0,
              Dish::Burger,
              {"ponto", "adicionais", "molhos"},
              {"mais_pedido"},
              1},
             {"X-salada",
              "Hambúrguer, queijo, alface e tomate",
              2990,
              0,
              Dish::Burger,
              {"ponto", "adicionais", "molhos"},
              {},
              1},
             {"Smash duplo",
              "Dois smash de 90 g, cheddar e cebola",
              3490,
              0,
              Dish::Burger,
              {"adicionais", "molhos"},
              {"novidade"},
              1},
             {"Burger de grão-de-bico",
              "Hambúrguer vegetal, rúcula e tomate",
              3190,
              0,
              Dish::Burger,
              {"adicionais", "molhos"},
              {"vegano"},
              1},
         }},
        {"Pastéis",
         nullptr,
         "Lanches",
         {
             {"Pastel de carne", "Carne moída temperada", 1290, 0, Dish::Pastel, {}, {}, 1},
             {"Pastel de queijo", "Muçarela derretida", 1190, 0, Dish::Pastel, {}, {"vegetariano"}, 1},
             {"Pastel de palmito", "Palmito e requeijão", 1390, 0, Dish::Pastel, {}, {"vegetariano"}, 1},
             {"Pastel de frango", "Frango com catupiry", 1390, 0, Dish::Pastel, {}, {}, 1},
         }},
        {"Pratos executivos",
         "Servidos no almoço",
         nullptr,
         {
             {"Filé acebolado",
              "Filé bovino com cebolas douradas",
              3890,
              0,
              Dish::Plate,
              {"guarnicao", "ponto"},
              {"mais_pedido", "sem_gluten"},
              1},
             {"Frango grelhado",
              "Peito de frango grelhado com ervas",
              3290,
              0,
              Dish::Plate,
              {"guarnicao"},
              {"sem_gluten"},
              1},
             {"Feijoada completa",
              "Com couve, farofa, laranja e torresmo",
              4490,
              4990,
              Dish::Plate,
              {},
              {},
              2},
             {"Strogonoff de carne",
              "Com arroz branco e batata palha",
              3590,
              0,
              Dish::Plate,
              {"guarnicao"},
              {},
              1},
             {"Moqueca de peixe", "Peixe, leite de coco e dendê", 4890, 0, Dish::Plate, {}, {"picante"}, 2},
         }},
        {"Bebidas",
         nullptr,
         nullptr,
         {
             {"Refrigerante lata", "350 ml", 650, 0, Dish::Soda, {"gelo"}, {}, 0, true},
             {"Refrigerante 2 litros", "Para a família", 1390, 0, Dish::Soda, {}, {}, 4},
             {"Guaraná lata", "350 ml", 600, 0, Dish::Soda, {"gelo"}, {}, 0},
             {"Água com gás", "500 ml", 450, 0, Dish::Soda, {"gelo"}, {}, 0},
         }},
        {"Sucos",
         "Fruta fresca, batido na hora",
         "Bebidas",
         {
             {"Suco de laranja", nullptr, 890, 0, Dish::Juice, {"tamanho_suco"}, {"vegano"}, 0, true},
             {"Suco de maracujá", nullptr, 890, 0, Dish::Juice, {"tamanho_suco"}, {"vegano"}, 0},
             {"Limonada suíça",
              "Limão batido com leite condensado",
              990,
              0,
              Dish::Juice,
              {"tamanho_suco"},
              {},
              0},
         }},
        {"Sobremesas",
         nullptr,
         nullptr,
         {
             {"Pudim de leite", "Receita da vó", 1290, 0, Dish::Cake, {}, {}, 1, true},
             {"Bolo de chocolate",
              "Fatia generosa com brigadeiro",
              1490,
              0,
              Dish::Cake,
              {"cobertura"},
              {},
              1},
             {"Sorvete duas bolas",
              "Creme e chocolate",
              1190,
              1390,
              Dish::IceCream,
              {"cobertura"},
              {"sem_gluten"},
              1},
             {"Açaí 500 ml", "Com granola e banana", 1890, 0, Dish::IceCream, {"cobertura"}, {"vegano"}, 1},
         }},
    };

    // Keyed by the visible name, so two categories of the same name would overwrite each other
    // here and children would attach to the later one.
    QHash<QString, qint64> categoryIds;
    // Runs on across categories, so products that share a dish still differ in colour. The seven
    // pizzas take 0 to 6 and "Pizza de chocolate" takes 7.
    int variant = 0;
    qint64 topPosition = 0;
    // The next free position under each parent id. Children are numbered apart from the top level,
    // so "Lanches" is 1 among the top categories while "Pastéis" is 0 inside it.
    QHash<qint64, qint64> childPositions;
    for (const Category &category : categories) {
        const QString name = QString::fromUtf8(category.name);
        // A top-level category stores NULL as its parent, not 0.
        const QVariant parent =
            category.parent ? QVariant(categoryIds.value(QString::fromUtf8(category.parent))) : QVariant();
        // The index operator creates a missing counter as 0, so a parent's first child gets
        // position 0 without any setup.
        const qint64 position = category.parent ? childPositions[parent.toLongLong()]++ : topPosition++;
        const qint64 id = db.insert(
            QStringLiteral(
                "INSERT INTO catalog_categories (shop_id, parent_id, uuid, name, description, position) "
                "VALUES (?, ?, ?, ?, ?, ?)"),
            {shopId, parent, uuid(), name,
             category.description ? QVariant(QString::fromUtf8(category.description)) : QVariant(),
             position});
        // Recorded right after the insert, so that categories further down can name this one as
        // their parent.
        categoryIds.insert(name, id);
        // Item positions start again from 0 in every category.
        for (qsizetype p = 0; p < category.products.size(); ++p) {
            const Product &product = category.products.at(p);
            const QString productName = QString::fromUtf8(product.name);
            // Tags are kept in one text column as compact JSON; a product without tags stores an
            // empty array, not NULL.
            QJsonArray tagList;
            for (const QString &tag : product.tags)
                tagList.append(tag);
            // The picture is stored while the argument list is being built, so its row exists
            // before the item that points to it. The same call moves the variant on, once per
            // product.
            const qint64 item = db.insert(
                QStringLiteral(
                    "INSERT INTO catalog_items (shop_id, category_id, uuid, name, description, "
                    "price_cents, original_price_cents, status, image_url, serving, suggested, tags, "
                    "position) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {shopId, id, uuid(), productName,
                 product.description ? QVariant(QString::fromUtf8(product.description)) : QVariant(),
                 product.price, product.fullPrice > 0 ? QVariant(product.fullPrice) : QVariant(),
                 product.paused ? QStringLiteral("unavailable") : QStringLiteral("available"),
                 storeImage(db, context, shopId, productName, product.dish, variant++),
                 product.serving > 0 ? QVariant(product.serving) : QVariant(), product.suggested ? 1 : 0,
                 QString::fromUtf8(QJsonDocument(tagList).toJson(QJsonDocument::Compact)), p});
            // One link row per group, with the position counted per item: "X-burguer" shows
            // "ponto" at 0, "adicionais" at 1 and "molhos" at 2, whatever order the groups have in
            // the shop.
            for (qsizetype g = 0; g < product.groups.size(); ++g)
                db.exec(QStringLiteral(
                            "INSERT INTO catalog_item_groups (item_id, group_id, position) VALUES (?, ?, ?)"),
                        {item, groupIds.value(product.groups.at(g)), g});
        }
    }
}
} // namespace catalog_api
