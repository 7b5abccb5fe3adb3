/*
 * Builds the JSON of a made-up shop catalog in memory, as one compact byte array. groupJson makes
 * one option group; catalogBody makes them all, copies two into each product, fills the
 * categories, hangs some of them under others and wraps the tree with the merchant and tag lists.
 * Nothing is random, so the same flag gives the same bytes. body and leanBody each keep one
 * finished result, with and without the groups inside the products.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The catalog body of the benchmarks: a shop of 5,000 products in 200
// categories (a quarter of them children) sharing 300 option groups.
namespace CatalogBench {

constexpr int kCategories = 200;
constexpr int kProducts = 5000;
constexpr int kGroups = 300;
constexpr int kOptionsPerGroup = 5;
constexpr int kGroupsPerProduct = 2;

inline QJsonObject groupJson(int id)
{
    QJsonArray options;
    for (int o = 0; o < kOptionsPerGroup; ++o) {
        // Ten ids are set aside per group: group 12 has options 120 to 124. More than ten options
        // per group would run into the next group's ids.
        options.append(QJsonObject{{"id", id * 10 + o},
                                   {"item_id", QJsonValue()},
                                   {"name", QStringLiteral("Opção %1").arg(o)},
                                   {"price_cents", 150 * o},
                                   {"default_quantity", 0},
                                   {"max_permitted", 1},
                                   {"status", "available"},
                                   {"image_url", QJsonValue()}});
    }
    return QJsonObject{{"id", id},
                       {"uuid", QStringLiteral("g-%1").arg(id)},
                       {"name", QStringLiteral("Grupo %1").arg(id)},
                       {"description", "Escolha do cliente"},
                       {"index", id},
                       {"status", "available"},
                       {"min_permitted", 0},
                       {"max_permitted", 2},
                       {"price_method", "sum"},
                       {"group_type", "default"},
                       {"used_in", 33},
                       {"options", options}};
}

// A shop of 5,000 products in 200 categories (a quarter of them children)
// sharing 300 option groups, each product carrying its two groups in full, as
// the backend sends them.
inline QByteArray catalogBody(bool groupsInProducts)
{
    // The same groups are held twice: the list for picking by index, the JSON array for the
    // catalog's own option_groups.
    QList<QJsonObject> groups;
    QJsonArray groupList;
    for (int g = 1; g <= kGroups; ++g) {
        groups.append(groupJson(g));
        groupList.append(groups.last());
    }
    QList<QJsonObject> categories;
    for (int c = 1; c <= kCategories; ++c) {
        QJsonArray items;
        // An integer division: 5000 / 200 gives 25 products per category, and a remainder would be
        // dropped.
        for (int p = 0; p < kProducts / kCategories; ++p) {
            // The fourth product of category 7 (p = 3) gets id 7003; ids stay unique while a
            // category has at most 1000 products.
            const int id = c * 1000 + p;
            QJsonArray attached;
            for (int k = 0; k < kGroupsPerProduct; ++k) {
                // Product 1000 takes indexes 100 and 107, which are groups 101 and 108, since
                // group ids start at 1. The step of 7 keeps a product's two groups different.
                attached.append(groups.at((id + k * 7) % kGroups));
            }
            // The position p sets the variety: of 25 products, three are unavailable (0, 9, 18),
            // five carry an original price (0, 5, 10, 15, 20) and the first is suggested.
            items.append(QJsonObject{
                {"id", id},
                {"uuid", QStringLiteral("p-%1").arg(id)},
                {"item_id", id},
                {"category_id", c},
                {"name", QStringLiteral("Produto %1").arg(id)},
                {"description", "Molho de tomate, muçarela, manjericão e azeite"},
                {"price_cents", 2990 + p},
                {"original_price_cents", p % 5 == 0 ? QJsonValue(3490) : QJsonValue()},
                {"index", p},
                {"status", p % 9 == 0 ? "unavailable" : "available"},
                {"type", "default"},
                {"images", QJsonArray{QJsonObject{{"url", QStringLiteral("https://img/p/%1.png").arg(id)}}}},
                {"external_code", QJsonValue()},
                {"serving", 2},
                {"suggested", p == 0},
                {"availability_id", QJsonValue()},
                {"tags", QJsonArray{"vegano", "mais_pedido"}},
                {"option_groups", groupsInProducts ? attached : QJsonArray()},
            });
        }
        categories.append(QJsonObject{{"id", c},
                                      {"uuid", QStringLiteral("c-%1").arg(c)},
                                      {"name", QStringLiteral("Categoria %1").arg(c)},
                                      {"description", QJsonValue()},
                                      {"index", c},
                                      {"status", "available"},
                                      {"items", items},
                                      {"children", QJsonArray()}});
    }
    // Every fourth category is the child of the one before it.
    QJsonArray tree;
    // Indexes start at 0 and ids at 1: index 3 (category 4) goes under index 2 (category 3). The
    // parent is changed as a copy, so it has to be written back to the list.
    for (int c = kCategories - 1; c >= 0; --c) {
        if (c % 4 == 3) {
            QJsonObject parent = categories.at(c - 1);
            parent.insert("children", QJsonArray{categories.at(c)});
            categories[c - 1] = parent;
        }
    }
    // Children already sit inside their parents and are passed over here, which leaves 150 of the
    // 200 categories at the top level.
    for (int c = 0; c < kCategories; ++c) {
        if (c % 4 != 3) {
            tree.append(categories.at(c));
        }
    }
    const QJsonObject body{
        {"catalog",
         QJsonObject{{"id", 1}, {"name", "Cardápio"}, {"categories", tree}, {"option_groups", groupList}}},
        {"merchant", QJsonObject{{"id", 1}, {"name", "Sabor da Vila"}}},
        {"available_tags", QJsonArray{QJsonObject{{"value", "vegano"}, {"label", "Vegano"}},
                                      QJsonObject{{"value", "mais_pedido"}, {"label", "Mais pedido"}}}},
        {"availabilities", QJsonArray()},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Built at the first call and kept until the program ends, so the reference stays valid. Call it
// once before timing starts, or the first pass includes the build.
inline const QByteArray &body()
{
    static const QByteArray bytes = catalogBody(true);
    return bytes;
}

// The same shop with the products' own copies of their groups left out: how
// much of the time those copies take.
inline const QByteArray &leanBody()
{
    static const QByteArray bytes = catalogBody(false);
    return bytes;
}

} // namespace CatalogBench
