/*
 * Serves the web form through which a shop's counter staff enter an order, opened by a link whose
 * token stands in the path. Both routes resolve the token with linkOf first, so the shop comes
 * from the link and never from the form. The GET builds the page from the shop's menu; the POST
 * reads the same menu again, takes names and prices from it and only quantities and customer
 * details from the browser. After storing the order it redirects back to the GET, which shows the
 * notice.
 */
#include "balcao_page.h"

#include "database.h"
#include "order_factory.h"
#include "order_store.h"
#include "router.h"
#include "security.h"
#include "server_context.h"

#include <QJsonArray>
#include <QSqlQuery>

namespace balcao {
namespace {
// Holds plain literals, so the table below needs no construction at start; menuOf turns the names
// from UTF-8 into QString.
struct MenuItem
{
    const char *name;
    double price;
};
// Offered by a shop that has no product on sale in its catalog yet.
const MenuItem fallbackMenu[] = {{"X-Tudo", 32.90},
                                 {"Marmitex de Frango Grelhado", 24.90},
                                 {"Pastel de Carne", 9.50},
                                 {"Coxinha de Frango com Catupiry", 7.50},
                                 {"Guaraná Antarctica 2 L", 12.00},
                                 {"Suco de Laranja 500 ml", 10.00}};

// One row of the form and, on the post, the source of the name and price that go into the order.
// For the fallback menu the key is the position in that table, from 0 to 5.
struct MenuEntry
{
    qint64 key = 0; // the field "item_{key}": the catalog product's id
    QString name;
    double price = 0;
};

// The shop's catalog products on sale, in the catalog's order.
QList<MenuEntry> menuOf(Database &db, qint64 shopId)
{
    QList<MenuEntry> menu;
    // A product is listed only when its category is available too, so pausing a category hides all
    // of its products. Prices are stored in cents: 3290 becomes 32.90.
    QSqlQuery rows = db.exec(QStringLiteral("SELECT i.id, i.name, i.price_cents FROM catalog_items i "
                                            "JOIN catalog_categories c ON c.id = i.category_id "
                                            "WHERE i.shop_id = ? AND i.status = 'available' "
                                            "AND c.status = 'available' "
                                            "ORDER BY c.position, c.id, i.position, i.id"),
                             {shopId});
    while (rows.next())
        menu.append(
            {rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toLongLong() / 100.0});
    // Also reached when the shop has products but all of them, or their categories, are paused.
    if (menu.isEmpty()) {
        for (size_t i = 0; i < std::size(fallbackMenu); ++i)
            menu.append({qint64(i), QString::fromUtf8(fallbackMenu[i].name), fallbackMenu[i].price});
    }
    return menu;
}

// What a valid token stands for: the shop that gets the order and the look of the page.
struct Link
{
    qint64 shopId = 0;
    QString theme;
};

// The table holds the digest of the token, so the text from the path is digested before the
// lookup.
Link linkOf(Database &db, const QString &token)
{
    QSqlQuery row =
        db.exec(QStringLiteral("SELECT shop_id, theme, expires_at FROM balcao_links WHERE token_hash = ?"),
                {security::tokenDigest(token)});
    // Unknown and expired links share one 404. The post checks again, so a form left open past the
    // link's end can no longer place an order.
    if (!row.next() ||
        QDateTime::fromString(row.value(2).toString(), Qt::ISODateWithMs) < QDateTime::currentDateTimeUtc())
        throw HttpError(404, QStringLiteral("Link de lançamento inválido ou expirado."));
    return {row.value(0).toLongLong(), row.value(1).toString()};
}

// Product names, error texts and order numbers pass through here before they are set into markup;
// without it a name with < or & would break the page.
QString escape(const QString &text)
{
    return text.toHtmlEscaped();
}

// Sets content in as ready markup, so callers must have escaped any text inside it.
QString page(const Link &link, const QString &content)
{
    // Any theme other than "escuro" gives the light page. The stored text itself is never written
    // into the markup, only one of two fixed words.
    const bool dark = link.theme == QLatin1String("escuro");
    // All six values go into one arg call, which fills the markers in a single pass; with chained
    // calls, a %1 inside the content would be taken for a marker.
    return QStringLiteral(
               "<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>Novo pedido</title>"
               "<style>:root{color-scheme:%6}"
               "body{font-family:sans-serif;margin:24px;background:%1;color:%2}label{display:block}"
               "input,select,textarea{font-size:1em;margin:4px 0 "
               "12px;padding:6px;width:100%;box-sizing:border-box}"
               "td input{width:5em}button{font-size:1em;padding:10px "
               "24px;background:#ea1d2c;color:#fff;border:0;"
               "border-radius:6px}.msg{padding:12px;border-radius:6px;background:%3}</style></head>"
               "<body data-theme=\"%4\">%5</body></html>")
        .arg(dark ? QStringLiteral("#1e1e1e") : QStringLiteral("#ffffff"),
             dark ? QStringLiteral("#f2f2f2") : QStringLiteral("#1e1e1e"),
             dark ? QStringLiteral("#2e4d32") : QStringLiteral("#e3f5e6"),
             dark ? QStringLiteral("escuro") : QStringLiteral("claro"), content,
             dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

// The notice of an order placed through this link, shown on the page the
// browser is sent to after the post; a number that is not one of the shop's
// counter orders shows nothing.
QString placedNotice(Database &db, const Link &link, const QString &displayId)
{
    // The number comes from the address bar and can be anything, so it is looked up within the
    // link's shop before it is shown.
    if (displayId.isEmpty())
        return {};
    QSqlQuery row = db.exec(QStringLiteral("SELECT COUNT(*) FROM orders WHERE shop_id = ? AND display_id = ? "
                                           "AND provider_id IS NULL"),
                            {link.shopId, displayId});
    if (!row.next() || row.value(0).toInt() == 0)
        return {};
    return QStringLiteral("<p class=\"msg\">Pedido #%1 lançado.</p>").arg(escape(displayId));
}

// A shop without a store row gives an empty name, and the order is still placed.
QString storeName(Database &db, qint64 shopId)
{
    QSqlQuery row = db.exec(QStringLiteral("SELECT name FROM stores WHERE shop_id = ?"), {shopId});
    return row.next() ? row.value(0).toString() : QString();
}

// The form names no action, so the browser posts to the address of the page itself, which carries
// the token. An error is shown above the fields.
QString form(const QList<MenuEntry> &menu, const QString &error)
{
    QString rows;
    // Each quantity field is named after the entry's key, which is how the post finds it again.
    // The price is written the Brazilian way, 32.9 as "32,90".
    for (const MenuEntry &entry : menu)
        rows +=
            QStringLiteral("<tr><td>%1</td><td>R$ %2</td><td><input type=\"number\" min=\"0\" value=\"0\" "
                           "name=\"item_%3\"></td></tr>")
                .arg(escape(entry.name),
                     QString::number(entry.price, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))
                .arg(entry.key);
    return QStringLiteral(
               "<h1>Novo pedido</h1>%1<form method=\"post\">"
               "<label>Nome do cliente<input name=\"name\" required></label>"
               "<label>Telefone<input name=\"phone\"></label>"
               "<label>Tipo<select name=\"type\"><option value=\"takeout\">Retirada</option>"
               "<option value=\"dine_in\">Consumo no local</option><option "
               "value=\"delivery\">Delivery</option>"
               "</select></label><label>Endereço (delivery)<input name=\"address\"></label>"
               "<table><tr><th>Produto</th><th>Preço</th><th>Qtd.</th></tr>%2</table>"
               "<label>Pagamento<select name=\"payment\"><option>Dinheiro</option><option>Pix</option>"
               "<option>Cartão de crédito</option><option>Cartão de débito</option></select></label>"
               "<label>Observação<textarea name=\"observation\"></textarea></label>"
               "<button type=\"submit\">Lançar pedido</button></form>")
        .arg(error.isEmpty() ? QString() : QStringLiteral("<p class=\"msg\">%1</p>").arg(escape(error)),
             rows);
}
} // namespace

// The handlers keep references to the context and its database, which must therefore outlive the
// router. The paths are public: the token in the path takes the place of a signed-in user.
void registerRoutes(Router &router, ServerContext &context)
{
    Database &db = *context.db;
    router.add(QStringLiteral("GET"), QStringLiteral("/balcao/{}"), Access::Public, [&db](ApiRequest &r) {
        const Link link = linkOf(db, r.captures.value(0));
        return ApiReply::html(
            page(link, placedNotice(db, link, r.query.queryItemValue(QStringLiteral("pedido"))) +
                           form(menuOf(db, link.shopId), {})));
    });
    router.add(
        QStringLiteral("POST"), QStringLiteral("/balcao/{}"), Access::Public, [&context, &db](ApiRequest &r) {
            const Link link = linkOf(db, r.captures.value(0));
            // A form body writes a space as + and a real plus as %2B. Replacing before the
            // decoding keeps the two apart: "Ana+Maria%2B" becomes "Ana Maria+". After decoding,
            // every plus would turn into a space.
            const QUrlQuery fields(QString::fromUtf8(r.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
            // A field that is missing reads as empty text, the same as one left blank or filled
            // with spaces.
            auto field = [&fields](const QString &name) {
                return fields.queryItemValue(name, QUrl::FullyDecoded).trimmed();
            };
            const QList<MenuEntry> menu = menuOf(db, link.shopId);
            QJsonArray products;
            double subTotal = 0;
            // Walks the menu and not the posted fields, so an item the shop does not sell is
            // ignored and a price sent by the browser has no effect. A product paused since the
            // page was loaded drops out as well.
            for (const MenuEntry &entry : menu) {
                // A missing field or one that is not a number gives 0 and is skipped like an
                // untouched row.
                const int quantity = field(QStringLiteral("item_%1").arg(entry.key)).toInt();
                if (quantity <= 0)
                    continue;
                // A single quantity over the limit refuses the whole order; nothing has been
                // stored at this point. The limit has to be checked here, since the form's input
                // sets only a minimum.
                if (quantity > 99)
                    return ApiReply::html(
                        page(link, form(menu, QStringLiteral("Até 99 unidades por produto."))), 422);
                const QString price = order_factory::money(entry.price);
                products.append(QJsonObject{
                    {QStringLiteral("product"),
                     QJsonObject{{QStringLiteral("name"), entry.name}, {QStringLiteral("price"), price}}},
                    {QStringLiteral("quantity"), quantity},
                    {QStringLiteral("unit_price"), price},
                    {QStringLiteral("options"), QJsonArray()},
                });
                // Two pastéis at 9.50 and one Guaraná at 12.00 add up to 31.00.
                subTotal += entry.price * quantity;
            }
            const QString name = field(QStringLiteral("name"));
            QString type = field(QStringLiteral("type"));
            // An unknown or missing type is taken as pickup rather than refused, so the order
            // always has one of the three types.
            if (!QStringList{QStringLiteral("takeout"), QStringLiteral("dine_in"), QStringLiteral("delivery")}
                     .contains(type))
                type = QStringLiteral("takeout");
            // Checked on the products collected above, so a form with every quantity at 0 is
            // refused as well.
            if (name.isEmpty() || products.isEmpty())
                return ApiReply::html(
                    page(link, form(menu, QStringLiteral("Informe o cliente e pelo menos um produto."))),
                    422);
            // The browser does not require the address, because it depends on the chosen type;
            // only a delivery is refused without it.
            if (type == QLatin1String("delivery") && field(QStringLiteral("address")).isEmpty())
                return ApiReply::html(
                    page(link, form(menu, QStringLiteral("Informe o endereço da entrega."))), 422);
            // The order starts as confirmed, as the shop itself enters it. The total equals the
            // subtotal: no delivery fee or discount is added on this path.
            QJsonObject order{
                {QStringLiteral("merchant_name"), storeName(db, link.shopId)},
                {QStringLiteral("status"), QStringLiteral("confirmed")},
                {QStringLiteral("products"), products},
                {QStringLiteral("customer"),
                 QJsonObject{{QStringLiteral("name"), name},
                             {QStringLiteral("phone"), field(QStringLiteral("phone"))}}},
                {QStringLiteral("sub_total"), subTotal},
                {QStringLiteral("total"), subTotal},
                {QStringLiteral("payment_method_description"), field(QStringLiteral("payment"))},
                {QStringLiteral("observation"), field(QStringLiteral("observation"))},
                {QStringLiteral("provider_created_at"), isoNow()},
                {QStringLiteral("order_type"), type},
                {QStringLiteral("is_scheduled"), false},
            };
            // An address typed for another type is dropped. The single line of text fills both
            // address fields, as the form does not split it into street and number.
            if (type == QLatin1String("delivery"))
                order.insert(
                    QStringLiteral("delivery_address"),
                    QJsonObject{{QStringLiteral("street_name"), field(QStringLiteral("address"))},
                                {QStringLiteral("formatted_address"), field(QStringLiteral("address"))}});
            const qint64 id = context.orders->create(link.shopId, 0, order);
            // create returns only the row's id, so the number the staff know the order by is read
            // back from the stored order.
            const QString displayId = context.orders->json(id).value(QStringLiteral("display_id")).toString();
            // Sent on to the form again, so that reloading the page shows it
            // anew instead of posting the same order twice.
            ApiReply reply = ApiReply::html({}, 303);
            // Status 303 makes the browser fetch this address with GET. The number is
            // percent-encoded, so that a character such as & or # cannot cut the query short; the
            // GET route reads it as "pedido" and passes it to placedNotice.
            reply.headers.append(
                {QByteArrayLiteral("Location"),
                 (QStringLiteral("/balcao/") + r.captures.value(0) + QStringLiteral("?pedido=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(displayId)))
                     .toUtf8()});
            return reply;
        });
}
} // namespace balcao
