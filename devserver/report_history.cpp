/*
 * Fills one shop with generated past orders and the customers who placed them. fill() checks the
 * request, lists the shop's sales channels with their weights, creates customers for each channel,
 * and then draws the orders one by one. One random generator feeds every draw in sequence, so
 * adding, removing or moving a draw changes all the data after it. The inserts run in one
 * transaction, and each stored order also fires the insert trigger from reports_api, which reads
 * its figures out of the order's JSON document.
 */
#include "report_history.h"

#include "database.h"
#include "demo_seed.h"
#include "providers_api.h"
#include "server_context.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTimeZone>

#include <random>

namespace report_history {
namespace {

// Prices are whole centavos, so line sums stay exact; they become decimal text only in money().
// Names are UTF-8 and must be read with fromUtf8.
struct Dish
{
    const char *name;
    int cents;
};

const Dish kMenu[] = {
    {"X-Tudo", 3290},
    {"Marmitex de Frango Grelhado", 2490},
    {"Pizza Calabresa Grande", 5490},
    {"Açaí 500 ml", 2200},
    {"Pastel de Carne", 950},
    {"Feijoada Individual", 3800},
    {"Coxinha de Frango", 750},
    {"Guaraná Antarctica 2 L", 1200},
    {"Suco de Laranja 500 ml", 1000},
    {"Pão de Queijo (6 un.)", 1400},
    {"Parmegiana de Carne", 4290},
    {"Prato Feito", 2290},
};

const char *const kFirst[] = {"Ana",      "João",   "Maria",   "Pedro",   "Juliana", "Lucas",   "Fernanda",
                              "Rafael",   "Camila", "Gustavo", "Beatriz", "Thiago",  "Larissa", "Bruno",
                              "Patrícia", "Marcos", "Aline",   "Diego",   "Renata",  "Felipe"};
const char *const kLast[] = {"Silva",    "Santos",   "Oliveira", "Souza",  "Lima",    "Pereira",
                             "Carvalho", "Ferreira", "Almeida",  "Costa",  "Ribeiro", "Gomes",
                             "Martins",  "Rocha",    "Barbosa",  "Araújo", "Cardoso", "Teixeira"};

// Weighted choices: the weights of each entry, in order.
template<size_t N> int weighted(std::mt19937 &random, const int (&weights)[N])
{
    // Draws a number below the sum and walks the entries, taking each weight off until the rest
    // fits. With weights 55, 25, 12, 8 and a pick of 60, the first entry leaves 5, which is below
    // 25, so the result is 1. An entry of weight 0 is never chosen, and the sum must be above 0.
    int sum = 0;
    for (int w : weights)
        sum += w;
    int pick = std::uniform_int_distribution<int>(0, sum - 1)(random);
    for (size_t i = 0; i < N; ++i) {
        if (pick < weights[i])
            return int(i);
        pick -= weights[i];
    }
    // The pick is below the sum, so the loop has returned before this point; the function still
    // needs a value at its end.
    return int(N) - 1;
}

// A place the shop sells through. The id is bound as NULL in the database when it is 0, which is
// how storefront rows are told apart.
struct Channel
{
    QString name;  // the marketplace, "storefront" for the shop's own
    qint64 id = 0; // 0 for the storefront
    // Relative to the other channels in the list, not a percentage.
    int weight = 0;
    // Row ids in order of creation; the order matters, since earlier entries are picked more
    // often.
    QList<qint64> customers;
};

QString money(qint64 cents)
{
    // The remainder is padded to two digits: 1205 becomes 12.05 and 950 becomes 9.50. Expects
    // amounts of zero or more.
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

ApiReply fill(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const QJsonObject body = request.jsonObject();
    // The defaults also apply to a value of the wrong type: "orders" sent as text counts as 20000.
    const int count = body.value(QStringLiteral("orders")).toInt(20000);
    const int days = body.value(QStringLiteral("days")).toInt(90);
    if (count < 1 || count > 200000 || days < 1 || days > 730)
        return ApiReply::error(422,
                               QStringLiteral("orders deve estar entre 1 e 200000 e days entre 1 e 730."));
    const qint64 shop = body.value(QStringLiteral("shop_id")).toInteger(demo_seed::shopId(db));
    if (shop <= 0 || !db.scalar(QStringLiteral("SELECT 1 FROM stores WHERE shop_id = ?"), {shop}).isValid())
        return ApiReply::error(404, QStringLiteral("Loja não encontrada."));
    // The same seed repeats the same draws, but dates are counted back from the current day, and
    // the set of active connections decides how the draws are used.
    std::mt19937 random(static_cast<unsigned>(body.value(QStringLiteral("seed")).toInt(18)));
    // The shop's name on the marketplaces; storefront orders carry none.
    const QString merchant =
        body.value(QStringLiteral("merchant_name")).toString(QStringLiteral("Sabor da Vila"));

    // The shop's own storefront and each active connection, iFood the busiest.
    const QHash<QString, int> weights{{QStringLiteral("storefront"), 20},   {QStringLiteral("ifood"), 40},
                                      {QStringLiteral("deliverymuch"), 12}, {QStringLiteral("anotaai"), 10},
                                      {QStringLiteral("aipede"), 6},        {QStringLiteral("uairango"), 6},
                                      {QStringLiteral("maisdelivery"), 6}};
    QList<Channel> channels{
        {QStringLiteral("storefront"), 0, weights.value(QStringLiteral("storefront")), {}}};
    for (const QString &name : providers::marketplaces()) {
        // A marketplace without an active connection gets no customers and no orders. One that is
        // missing from the weights above takes part with weight 5.
        if (const auto id = providers::activeOf(db, shop, name))
            channels.append({name, *id, weights.value(name, 5), {}});
    }
    // The sum covers just the channels present, so shares adapt: with only storefront (20) and
    // ifood (40) the sum is 60 and ifood gets two thirds of the orders.
    int channelWeight = 0;
    for (const Channel &channel : channels)
        channelWeight += channel.weight;

    // A single commit for all rows; separate commits would make SQLite finish a write to disk for
    // each of the many inserts.
    db.transaction();
    // Regular customers: about one for every 25 orders, spread over the channels by their weight.
    const int pool = std::max(20, count / 25);
    for (Channel &channel : channels) {
        // For 20000 orders the pool is 800; with weights 20 and 40 the shares are 266 and 533. The
        // minimum of 5 also keeps every customer list non-empty, which the pick per order relies
        // on.
        const int share = std::max(5, pool * channel.weight / channelWeight);
        for (int i = 0; i < share; ++i) {
            const QString name = QStringLiteral("%1 %2").arg(
                QString::fromUtf8(
                    kFirst[std::uniform_int_distribution<int>(0, std::size(kFirst) - 1)(random)]),
                QString::fromUtf8(
                    kLast[std::uniform_int_distribution<int>(0, std::size(kLast) - 1)(random)]));
            // Both halves start at 1000, so each has four digits without padding.
            const QString phone = QStringLiteral("(31) 9%1-%2")
                                      .arg(std::uniform_int_distribution<int>(1000, 9999)(random))
                                      .arg(std::uniform_int_distribution<int>(1000, 9999)(random));
            // Storefront customers have neither a connection nor an outside id, so both columns
            // are bound as NULL.
            channel.customers.append(db.insert(
                QStringLiteral(
                    "INSERT INTO customers (shop_id, provider_id, provider_customer_id, name, phone) "
                    "VALUES (?, ?, ?, ?, ?)"),
                {shop, channel.id > 0 ? QVariant(channel.id) : QVariant(),
                 channel.id > 0 ? QVariant(QStringLiteral("h-%1-%2").arg(channel.id).arg(i)) : QVariant(),
                 name, phone}));
        }
    }

    // The same fixed offset, three hours behind UTC, with which the reports cut days and hours; a
    // different one here would move the lunch and dinner peaks in their hourly figures.
    const QTimeZone shopZone = QTimeZone(-3 * 3600);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate today = now.toTimeZone(shopZone).date();
    int displayNumber =
        1001 + db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE shop_id = ?"), {shop}).toInt();

    // Hours of the shop's day by how busy they are: lunch and dinner.
    const int hourWeights[24] = {1,  1,  0, 0, 0, 0, 0,  1,  2,  3,  6, 14,
                                 18, 12, 5, 3, 3, 5, 11, 17, 16, 11, 6, 3};
    // Each weight list runs parallel to the names declared after it, so the two must change
    // together. Both lists add up to 100 and can be read as percentages.
    const int typeWeights[] = {55, 25, 12, 8};
    const char *const types[] = {"delivery", "takeout", "indoor", "dine_in"};
    const int paymentWeights[] = {35, 30, 18, 10, 7};
    const char *const payments[] = {"Pix", "Cartão de crédito", "Cartão de débito", "Dinheiro",
                                    "Vale-refeição"};
    const char *const openStages[] = {"confirmed", "finishing_preparation", "ready_pickup", "dispatched"};
    QList<int> channelWeights;
    for (const Channel &channel : channels)
        channelWeights.append(channel.weight);

    QString first;
    QString last;
    for (int n = 0; n < count; ++n) {
        // A day (weekends busier), an hour by the day's peaks and a minute.
        QDateTime local;
        // Draws again until the moment is not in the future. For today only the hours already past
        // can succeed, so today ends up with fewer orders than a full day.
        do {
            const QDate day = today.addDays(-std::uniform_int_distribution<int>(0, days - 1)(random));
            // Monday to Thursday are dropped a quarter of the time. The continue jumps to the loop
            // condition, where local is either still invalid or a future moment from an earlier
            // round, so another draw follows.
            if (day.dayOfWeek() < 5 && std::uniform_int_distribution<int>(0, 99)(random) < 25)
                continue;
            const int hour = weighted(random, hourWeights);
            local = QDateTime(day,
                              QTime(hour, std::uniform_int_distribution<int>(0, 59)(random),
                                    std::uniform_int_distribution<int>(0, 59)(random)),
                              shopZone);
        } while (!local.isValid() || local.toUTC() > now);
        const QDateTime created = local.toUTC();

        // The same walk as weighted(), written out because the number of channels is known only at
        // run time. The pick is below the sum of the weights, so c stays inside the list.
        int pick = std::uniform_int_distribution<int>(0, channelWeight - 1)(random);
        qsizetype c = 0;
        while (pick >= channelWeights.at(c))
            pick -= channelWeights.at(c++);
        Channel &channel = channels[c];
        // Regulars: the first customers of a channel come back most often.
        const double u = std::uniform_real_distribution<double>(0, 1)(random);
        // Cubing pulls the index towards 0: u = 0.5 gives 0.125, so half of the orders go to the
        // first eighth of the customers. As u is below 1, the index stays below the size.
        const qint64 customer = channel.customers.at(qsizetype(u * u * u * channel.customers.size()));

        const bool recent = created.secsTo(now) < 2 * 3600;
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        // The one roll decides both cases. In the last two hours 60 of 100 orders are still open,
        // 15 in each stage, and the rest are concluded; older orders are cancelled in 8 of 100
        // cases. A roll of 5 is finishing_preparation when recent, cancelled when older.
        const QString status = recent && roll < 60 ? QString::fromLatin1(openStages[roll % 4])
                               : roll < 8          ? QStringLiteral("cancelled")
                                                   : QStringLiteral("concluded");
        const QString type = QString::fromLatin1(types[weighted(random, typeWeights)]);

        QJsonArray products;
        qint64 subTotal = 0;
        const int lines = std::uniform_int_distribution<int>(1, 3)(random);
        for (int line = 0; line < lines; ++line) {
            const Dish &dish = kMenu[std::uniform_int_distribution<int>(0, std::size(kMenu) - 1)(random)];
            // Seven lines in ten have one unit, the others two.
            const int quantity = std::uniform_int_distribution<int>(0, 9)(random) < 7 ? 1 : 2;
            subTotal += qint64(dish.cents) * quantity;
            products.append(QJsonObject{{QStringLiteral("product"),
                                         QJsonObject{{QStringLiteral("name"), QString::fromUtf8(dish.name)},
                                                     {QStringLiteral("price"), money(dish.cents)}}},
                                        {QStringLiteral("quantity"), quantity},
                                        {QStringLiteral("unit_price"), money(dish.cents)},
                                        {QStringLiteral("options"), QJsonArray()}});
        }
        // From 5.00 to 11.00 in steps of 0.50; other order types pay nothing.
        const qint64 delivery = type == QLatin1String("delivery")
                                    ? 500 + 50 * std::uniform_int_distribution<int>(0, 12)(random)
                                    : 0;
        const int discountRoll = std::uniform_int_distribution<int>(0, 99)(random);
        // Eight orders in 100 get 5.00 off and six get a tenth of the subtotal, rounded down to a
        // whole centavo.
        const qint64 benefits = discountRoll < 8 ? 500 : discountRoll < 14 ? subTotal / 10 : 0;
        const qint64 additional = std::uniform_int_distribution<int>(0, 99)(random) < 10 ? 99 : 0;
        // Stays positive: the cheapest order is 750 centavos and the fixed discount is 500. For
        // example 3290 + 600 + 99 - 500 gives 3489.
        const qint64 total = subTotal + delivery + additional - benefits;
        const QString payment = QString::fromUtf8(payments[weighted(random, paymentWeights)]);

        // The keys for amounts, time, order type and payment are those that factsFrom() in
        // reports_api extracts; a renamed key would arrive there as 0 or NULL.
        const QJsonObject document{
            {QStringLiteral("merchant_name"), channel.id > 0 ? QJsonValue(merchant) : QJsonValue()},
            {QStringLiteral("products"), products},
            {QStringLiteral("benefits"), money(benefits)},
            {QStringLiteral("sub_total"), money(subTotal)},
            {QStringLiteral("delivery_fee"), money(delivery)},
            {QStringLiteral("additional_fees"), money(additional)},
            {QStringLiteral("total"), money(total)},
            {QStringLiteral("payment_method_description"), payment},
            {QStringLiteral("benefit_description"),
             benefits > 0 ? QJsonValue(QStringLiteral("Cupom da casa")) : QJsonValue()},
            {QStringLiteral("observation"), QJsonValue()},
            {QStringLiteral("provider_created_at"), iso(created)},
            {QStringLiteral("order_type"), type},
            {QStringLiteral("is_scheduled"), false},
        };
        const QString at = iso(created);
        db.exec(
            QStringLiteral(
                "INSERT INTO orders (shop_id, provider_id, customer_id, display_id, provider_order_id, "
                "status, cancellation_reason, document, created_at, updated_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {shop, channel.id > 0 ? QVariant(channel.id) : QVariant(), customer,
             QString::number(displayNumber++),
             channel.id > 0 ? QVariant(QString::number(100000000 + n)) : QVariant(), status,
             status == QLatin1String("cancelled") ? QVariant(QStringLiteral("Cliente desistiu")) : QVariant(),
             QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)), at, at});
        // The dates are compared as text, which relies on iso() writing every moment in one
        // fixed-width form.
        if (first.isEmpty() || at < first)
            first = at;
        if (last.isEmpty() || at > last)
            last = at;
    }
    db.commit();
    return ApiReply::json(QJsonObject{{QStringLiteral("orders"), count},
                                      {QStringLiteral("shop_id"), shop},
                                      {QStringLiteral("from"), first},
                                      {QStringLiteral("until"), last}},
                          201);
}

} // namespace report_history
