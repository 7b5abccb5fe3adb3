/*
 * Answers the order list and the analytic report out of report_facts, a flat table with one row
 * per order that triggers on the orders table keep current. createSchema() has to run after the
 * orders table exists and before either report is asked for. Both handlers turn the requested shop
 * days into UTC bounds, limit every query to the signed-in user's shop, and work in whole centavos
 * until the reply is written. Invalid dates leave through HttpError, while other bad filters
 * return an error reply directly. The control route passes on to report_history, whose inserts
 * reach the reports through the same triggers.
 */
#include "reports_api.h"

#include "database.h"
#include "order_store.h"
#include "providers_api.h"
#include "report_history.h"
#include "router.h"
#include "server_context.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTimeZone>

#include <cmath>

namespace reports_api {
namespace {

// The shop's offset from UTC, in hours.
constexpr int kShopOffsetHours = -3;
// Becomes '-3 hours', quotes included, because it is put straight into the SQL as a strftime
// modifier. The offset is fixed, with no daylight saving time.
const QString kShift = QStringLiteral("'%1 hours'").arg(kShopOffsetHours);

// One order's figures in centavos, the moment in UTC and its names, from the order's document.
QString factsFrom(const QString &row)
{
    // The document keeps amounts as decimal text or numbers in reais. ROUND comes before the cast
    // because binary fractions fall short: 19.99 * 100 is 1998.9999999999998, which a bare cast
    // would cut to 1998. A missing or null amount counts as 0.
    auto cents = [&row](const char *key) {
        return QStringLiteral(
                   "CAST(ROUND(COALESCE(CAST(json_extract(%1.document, '$.%2') AS REAL), 0) * 100) "
                   "AS INTEGER)")
            .arg(row, QLatin1String(key));
    };
    // The row is NEW inside the triggers and orders in the first fill, so one expression serves
    // both. strftime brings any offset to UTC with milliseconds: 2024-05-01T15:00:00-03:00 becomes
    // 2024-05-01T18:00:00.000Z. That fixed form is what lets dates be compared as text. If the
    // document has no readable date, strftime gives NULL and the row's own created_at is taken as
    // it stands.
    return QStringLiteral(
               "SELECT %1.id, %1.shop_id, %1.provider_id, %1.customer_id, %1.status, "
               "COALESCE(strftime('%Y-%m-%dT%H:%M:%fZ', json_extract(%1.document, '$.provider_created_at')), "
               "%1.created_at), json_extract(%1.document, '$.order_type'), "
               "json_extract(%1.document, '$.payment_method_description'), ")
               .arg(row) +
           QStringList{cents("sub_total"), cents("delivery_fee"), cents("benefits"), cents("additional_fees"),
                       cents("total")}
               .join(QStringLiteral(", "));
}

// Values are matched to these columns by position, so this list and the SELECT in factsFrom() must
// keep the same order.
const QString kFactColumns =
    QStringLiteral("(order_id, shop_id, provider_id, customer_id, status, created_at, order_type, payment, "
                   "sub_total, delivery_fee, benefits, additional_fees, total)");

QString money(qint64 cents)
{
    // The sign is handled apart because integer division loses it for small amounts: -50 / 100 is
    // 0, and the result must read -0.50.
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = std::llabs(cents);
    return sign + QStringLiteral("%1.%2").arg(magnitude / 100).arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// For the analytic report, which sends amounts as JSON numbers; the order list sends them as text
// through money().
double reais(qint64 cents)
{
    return double(cents) / 100.0;
}

// Keeps two decimals, with halves rounded away from zero.
double rounded(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// A percentage with two decimals: 1 of 3 gives 33.33. An empty whole gives 0 instead of a division
// by zero.
double share(qint64 part, qint64 whole)
{
    return whole > 0 ? rounded(double(part) * 100.0 / double(whole)) : 0.0;
}

// The shop's days as UTC bounds: [first day 00:00, day after the last 00:00) in shop time.
struct Period
{
    // The first and last day are both part of the period, as dates of the shop's calendar.
    QDate first;
    QDate last;
    // The bounds are text in the layout of report_facts.created_at, ready to be bound in a query.
    QString from;
    QString until;
    // Counts both ends: 1 May to 31 May is 30 + 1 = 31 days.
    qint64 days() const { return first.daysTo(last) + 1; }
};

Period period(QDate first, QDate last)
{
    // Midnight in the shop is 03:00 UTC, so 2024-05-01 becomes 2024-05-01T03:00:00.000Z. The
    // layout must match the one strftime writes in factsFrom(), milliseconds and Z included, or
    // the text comparison would go wrong at the edges.
    auto bound = [](QDate day) {
        return QDateTime(day, QTime(0, 0), QTimeZone(kShopOffsetHours * 3600))
            .toUTC()
            .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    };
    // The end is the start of the following day and is excluded, so the last day counts up to its
    // final millisecond without being named.
    return {first, last, bound(first), bound(last.addDays(1))};
}

Period requestedPeriod(const ApiRequest &request)
{
    const QDate first =
        QDate::fromString(request.query.queryItemValue(QStringLiteral("start_date")), Qt::ISODate);
    const QDate last =
        QDate::fromString(request.query.queryItemValue(QStringLiteral("end_date")), Qt::ISODate);
    // A missing parameter is empty text, which parses to an invalid date, so this covers absent
    // and malformed dates alike.
    if (!first.isValid() || !last.isValid())
        throw HttpError(422, QStringLiteral("Informe start_date e end_date no formato AAAA-MM-DD."));
    if (last < first)
        throw HttpError(422, QStringLiteral("A data de fim deve ser igual ou posterior à de início."));
    // The difference may be 366, which lets the same date one year later through even across a
    // leap day: 2024-01-01 to 2025-01-01 is accepted.
    if (first.daysTo(last) > 366)
        throw HttpError(422, QStringLiteral("O período pode ter no máximo um ano."));
    return period(first, last);
}

// Keeps NULL apart from empty text, which toString() alone would merge.
QJsonValue textOrNull(const QVariant &value)
{
    return value.isNull() ? QJsonValue() : QJsonValue(value.toString());
}

ApiReply ordersReport(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const Period range = requestedPeriod(request);
    // Placeholders are bound by position, so each condition added below must append its value at
    // the same point. Request values are only bound, and the SQL text is built from constants.
    QString where = QStringLiteral(" WHERE f.shop_id = ? AND f.created_at >= ? AND f.created_at < ?");
    QVariantList values{request.user().shopId, range.from, range.until};

    const QString provider = request.query.queryItemValue(QStringLiteral("provider"));
    // Orders of the shop's own storefront have no connection. The condition has no placeholder, so
    // nothing is added to values.
    if (provider == QLatin1String("storefront")) {
        where += QStringLiteral(" AND f.provider_id IS NULL");
    } else if (!provider.isEmpty()) {
        // Checked against the known names, so a misspelt marketplace gives a 422 instead of an
        // empty list. The condition uses the alias p from the providers join in the page query.
        if (!providers::marketplaces().contains(provider))
            return ApiReply::error(422, QStringLiteral("Marketplace desconhecido."));
        where += QStringLiteral(" AND p.provider = ?");
        values << provider;
    }
    const QString customer = request.query.queryItemValue(QStringLiteral("customer_id"));
    if (!customer.isEmpty()) {
        bool ok = false;
        const qint64 id = customer.toLongLong(&ok);
        if (!ok)
            return ApiReply::error(422, QStringLiteral("customer_id deve ser um número."));
        where += QStringLiteral(" AND f.customer_id = ?");
        values << id;
    }
    const QString status = request.query.queryItemValue(QStringLiteral("status"));
    if (!status.isEmpty()) {
        // The facts hold the stored status name, so the requested one is translated first. A name
        // that translates to empty text is refused like an unknown one.
        const auto wire = order_status::fromAnyName(status);
        if (!wire || wire->isEmpty())
            return ApiReply::error(422, QStringLiteral("Status desconhecido."));
        where += QStringLiteral(" AND f.status = ?");
        values << *wire;
    }
    const QString type = request.query.queryItemValue(QStringLiteral("order_type"));
    if (!type.isEmpty()) {
        static const QStringList types{QStringLiteral("delivery"), QStringLiteral("indoor"),
                                       QStringLiteral("takeout"), QStringLiteral("dine_in")};
        if (!types.contains(type))
            return ApiReply::error(422, QStringLiteral("Tipo de pedido desconhecido."));
        where += QStringLiteral(" AND f.order_type = ?");
        values << type;
    }
    // Pages are counted from 0.
    bool pageOk = true;
    const QString pageText = request.query.queryItemValue(QStringLiteral("page"));
    // pageOk stays true when the parameter is absent; given text must be a whole number.
    const int page = pageText.isEmpty() ? 0 : pageText.toInt(&pageOk);
    if (!pageOk || page < 0)
        return ApiReply::error(422, QStringLiteral("page deve ser um número a partir de 0."));
    const QString perPageText = request.query.queryItemValue(QStringLiteral("per_page"));
    // Anything out of range is pulled in instead of refused: 5000 becomes 1000, and text that is
    // no number reads as 0 and becomes 1. The query below sorts twice because the join need not
    // keep the order of the page rows; order_id settles equal times, so that pages do not overlap.
    const int perPage = perPageText.isEmpty() ? 200 : std::clamp(perPageText.toInt(), 1, 1000);

    // The page's orders first, so that their documents are read only for the rows sent.
    QSqlQuery rows = db.exec(
        QStringLiteral("WITH page AS (SELECT f.order_id FROM report_facts f LEFT JOIN providers p ON p.id = "
                       "f.provider_id") +
            where +
            QStringLiteral(
                " ORDER BY f.created_at, f.order_id LIMIT ? OFFSET ?) "
                "SELECT f.order_id, o.display_id, o.provider_order_id, json_extract(o.document, "
                "'$.merchant_name'), "
                "f.provider_id, p.provider, p.status, f.status, c.id, c.provider_id, c.name, c.phone, "
                "c.phone_localizer, c.document, f.benefits, f.sub_total, f.delivery_fee, f.additional_fees, "
                "f.total, f.payment, f.created_at, f.order_type, json_extract(o.document, "
                "'$.benefit_description'), "
                "json_extract(o.document, '$.observation') FROM page JOIN report_facts f ON f.order_id = "
                "page.order_id JOIN orders o ON o.id = f.order_id LEFT JOIN customers c ON c.id = "
                "f.customer_id "
                "LEFT JOIN providers p ON p.id = f.provider_id ORDER BY f.created_at, f.order_id"),
        values + QVariantList{perPage + 1, qint64(page) * perPage});

    // One entry per connection id, so publicJson() runs once for each connection on the page and
    // not once per row.
    QHash<qint64, QJsonObject> connections;
    auto connection = [&](const QVariant &id) -> QJsonValue {
        if (id.isNull())
            return QJsonValue();
        const qint64 key = id.toLongLong();
        if (!connections.contains(key))
            connections.insert(key, providers::publicJson(db, key));
        return connections.value(key);
    };
    // Shown as the provider of orders that have no connection.
    const QJsonObject storefront{{QStringLiteral("id"), 0},
                                 {QStringLiteral("provider"), QStringLiteral("storefront")},
                                 {QStringLiteral("status"), QStringLiteral("active")}};
    QJsonArray data;
    // The query asks for one row more than the page holds. With per_page 200, a 201st row is not
    // sent; it only proves that another page exists, which saves a separate count.
    bool more = false;
    while (rows.next()) {
        if (data.size() == perPage) {
            more = true;
            break;
        }
        // Columns are read by number, so a change to the SELECT list has to be carried through
        // every rows.value() below. Column 4 is the order's connection and column 9 the
        // customer's.
        const QJsonValue orderProvider = connection(rows.value(4));
        // Absent values are filled in here: the display number stands for a missing provider order
        // id, Consumidor for a missing customer name and takeout for a missing order type. The
        // customer's own provider stays null when it has no connection.
        data.append(QJsonObject{
            {QStringLiteral("id"), rows.value(0).toLongLong()},
            {QStringLiteral("display_id"), rows.value(1).toString()},
            {QStringLiteral("provider_order_id"),
             rows.value(2).isNull() ? rows.value(1).toString() : rows.value(2).toString()},
            {QStringLiteral("merchant_name"), textOrNull(rows.value(3))},
            {QStringLiteral("provider"), orderProvider.isObject() ? orderProvider : QJsonValue(storefront)},
            {QStringLiteral("status"), rows.value(7).toString()},
            {QStringLiteral("customer"),
             QJsonObject{{QStringLiteral("id"),
                          rows.value(8).isNull() ? QJsonValue() : QJsonValue(rows.value(8).toLongLong())},
                         {QStringLiteral("provider_id"),
                          rows.value(9).isNull() ? QJsonValue() : QJsonValue(rows.value(9).toLongLong())},
                         {QStringLiteral("name"),
                          rows.value(10).isNull() ? QStringLiteral("Consumidor") : rows.value(10).toString()},
                         {QStringLiteral("phone"), textOrNull(rows.value(11))},
                         {QStringLiteral("phone_localizer"), textOrNull(rows.value(12))},
                         {QStringLiteral("document"), textOrNull(rows.value(13))},
                         {QStringLiteral("provider"), connection(rows.value(9))}}},
            {QStringLiteral("benefits"), money(rows.value(14).toLongLong())},
            {QStringLiteral("sub_total"), money(rows.value(15).toLongLong())},
            {QStringLiteral("delivery_fee"), money(rows.value(16).toLongLong())},
            {QStringLiteral("additional_fees"), money(rows.value(17).toLongLong())},
            {QStringLiteral("total"), money(rows.value(18).toLongLong())},
            {QStringLiteral("payment_method_description"), textOrNull(rows.value(19))},
            {QStringLiteral("provider_created_at"), rows.value(20).toString()},
            {QStringLiteral("order_type"),
             rows.value(21).isNull() ? QStringLiteral("takeout") : rows.value(21).toString()},
            {QStringLiteral("benefit_description"), textOrNull(rows.value(22))},
            {QStringLiteral("observation"), textOrNull(rows.value(23))},
        });
    }
    QJsonValue next;
    // The link repeats the request's filters with the page raised by one. The old page item is
    // removed first, or the query would carry two. On the last page the value stays null.
    if (more) {
        QUrlQuery query = request.query;
        query.removeAllQueryItems(QStringLiteral("page"));
        query.addQueryItem(QStringLiteral("page"), QString::number(page + 1));
        next = context.baseUrl + QStringLiteral("/api/reports/orders?") + query.toString(QUrl::FullyEncoded);
    }
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), data},
                                      {QStringLiteral("current_page"), page},
                                      {QStringLiteral("per_page"), perPage},
                                      {QStringLiteral("next_page_url"), next}});
}

// Revenue counts the orders that were not cancelled; the counts take every order.
const QString kRevenue = QStringLiteral("SUM(CASE WHEN f.status != 'cancelled' THEN f.total ELSE 0 END)");
// The divisor for average tickets, so that cancelled orders do not pull the average down. Like
// kRevenue it needs report_facts under the alias f, and gives NULL over no rows, which
// toLongLong() reads as 0.
const QString kKept = QStringLiteral("SUM(CASE WHEN f.status != 'cancelled' THEN 1 ELSE 0 END)");

// The totals used for comparing one period with another.
struct Headline
{
    // Counts every order, cancelled ones included.
    qint64 orders = 0;
    // Counts the orders that were not cancelled.
    qint64 kept = 0;
    // Centavos, from the orders that were not cancelled.
    qint64 revenue = 0;
};

Headline headline(Database &db, qint64 shop, const Period &range)
{
    QSqlQuery row =
        db.exec(QStringLiteral("SELECT COUNT(*), %1, %2 FROM report_facts f WHERE f.shop_id = ? AND "
                               "f.created_at >= ? AND f.created_at < ?")
                    .arg(kKept, kRevenue),
                {shop, range.from, range.until});
    // An aggregate without GROUP BY gives exactly one row even when nothing matches, so the result
    // of next() need not be checked.
    row.next();
    return {row.value(0).toLongLong(), row.value(1).toLongLong(), row.value(2).toLongLong()};
}

// Groups the period's orders by one expression and lists the groups by size, with ties in name
// order so that the output is stable. The key is the JSON field for the group's name, while name
// and revenue are SQL put directly into the statement and must come from constants in the code.
// The percentage is of total, the count of all orders in the period: 30 of 120 gives 25.
QJsonArray breakdown(Database &db, const QString &key, const QString &name, const QString &revenue,
                     qint64 shop, const Period &range, qint64 total)
{
    QSqlQuery rows = db.exec(QStringLiteral("SELECT %1 AS name, COUNT(*), %2 FROM report_facts f LEFT JOIN "
                                            "providers p ON p.id = f.provider_id WHERE f.shop_id = ? AND "
                                            "f.created_at >= ? AND f.created_at < ? GROUP BY name "
                                            "ORDER BY COUNT(*) DESC, name")
                                 .arg(name, revenue),
                             {shop, range.from, range.until});
    QJsonArray list;
    while (rows.next()) {
        const qint64 count = rows.value(1).toLongLong();
        list.append(QJsonObject{{key, rows.value(0).toString()},
                                {QStringLiteral("count"), count},
                                {QStringLiteral("revenue"), reais(rows.value(2).toLongLong())},
                                {QStringLiteral("percentage"), share(count, total)}});
    }
    return list;
}

ApiReply analyticReport(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const qint64 shop = request.user().shopId;
    const Period range = requestedPeriod(request);
    const QVariantList bounds{shop, range.from, range.until};
    // Shared by the queries below that read only report_facts; its three placeholders take bounds
    // in order. Text put in front of it must not add placeholders of its own.
    const QString inPeriod =
        QStringLiteral(" FROM report_facts f WHERE f.shop_id = ? AND f.created_at >= ? AND f.created_at < ?");

    // All totals come from one pass. The columns are read by number below: 0 all orders, 1 kept, 2
    // revenue, 3 to 6 the amounts of kept orders, 7 cancelled, 8 concluded.
    QSqlQuery sums =
        db.exec(QStringLiteral("SELECT COUNT(*), %1, %2, "
                               "SUM(CASE WHEN f.status != 'cancelled' THEN f.sub_total ELSE 0 END), "
                               "SUM(CASE WHEN f.status != 'cancelled' THEN f.delivery_fee ELSE 0 END), "
                               "SUM(CASE WHEN f.status != 'cancelled' THEN f.benefits ELSE 0 END), "
                               "SUM(CASE WHEN f.status != 'cancelled' THEN f.additional_fees ELSE 0 END), "
                               "SUM(CASE WHEN f.status = 'cancelled' THEN 1 ELSE 0 END), "
                               "SUM(CASE WHEN f.status = 'concluded' THEN 1 ELSE 0 END)")
                        .arg(kKept, kRevenue) +
                    inPeriod,
                bounds);
    sums.next();
    const qint64 total = sums.value(0).toLongLong();
    const qint64 kept = sums.value(1).toLongLong();
    const qint64 revenue = sums.value(2).toLongLong();
    // The average divides by kept orders, not by all: orders of 10.00, 20.00 and a cancelled 30.00
    // give 30.00 / 2 = 15.00, while total_orders is 3.
    const QJsonObject summary{
        {QStringLiteral("total_orders"), total},
        {QStringLiteral("total_revenue"), reais(revenue)},
        {QStringLiteral("average_ticket"), kept > 0 ? rounded(reais(revenue) / double(kept)) : 0.0},
        {QStringLiteral("total_subtotal"), reais(sums.value(3).toLongLong())},
        {QStringLiteral("total_delivery_fees"), reais(sums.value(4).toLongLong())},
        {QStringLiteral("total_benefits"), reais(sums.value(5).toLongLong())},
        {QStringLiteral("total_additional_fees"), reais(sums.value(6).toLongLong())},
    };
    // Both rates are shares of all orders, so open orders lower them: 1 cancelled and 6 concluded
    // of 8 give 12.5 and 75. The facts hold no delivery times, so that field is null.
    const QJsonObject metrics{{QStringLiteral("cancellation_rate"), share(sums.value(7).toLongLong(), total)},
                              {QStringLiteral("conversion_rate"), share(sums.value(8).toLongLong(), total)},
                              {QStringLiteral("average_delivery_time_minutes"), QJsonValue()}};

    // A stage's revenue is the value of its orders, cancelled ones included.
    const QJsonArray byStatus = breakdown(db, QStringLiteral("status"), QStringLiteral("f.status"),
                                          QStringLiteral("SUM(f.total)"), shop, range, total);
    // Orders without a type are grouped as takeout, the same name the order list gives them.
    const QJsonArray byType =
        breakdown(db, QStringLiteral("order_type"), QStringLiteral("COALESCE(f.order_type, 'takeout')"),
                  kRevenue, shop, range, total);
    const QJsonArray byProvider =
        breakdown(db, QStringLiteral("provider"), QStringLiteral("COALESCE(p.provider, 'storefront')"),
                  kRevenue, shop, range, total);
    const QJsonArray byPayment =
        breakdown(db, QStringLiteral("payment_method"),
                  QStringLiteral("COALESCE(f.payment, 'Não informado')"), kRevenue, shop, range, total);

    // Every day of the period, those without orders too.
    QHash<QString, QPair<qint64, QPair<qint64, qint64>>> perDay;
    // The shift moves the moment to shop time before the date is cut off: 2024-05-02T01:30:00.000Z
    // belongs to 1 May. Without it late evening orders would fall on the next day, or even outside
    // the period's dates.
    QSqlQuery days =
        db.exec(QStringLiteral("SELECT strftime('%Y-%m-%d', f.created_at, %1) AS day, COUNT(*), %2, %3")
                        .arg(kShift, kKept, kRevenue) +
                    inPeriod + QStringLiteral(" GROUP BY day"),
                bounds);
    // The nested pairs hold all orders, then kept orders and revenue in centavos.
    while (days.next())
        perDay.insert(days.value(0).toString(),
                      {days.value(1).toLongLong(), {days.value(2).toLongLong(), days.value(3).toLongLong()}});
    QJsonArray daily;
    // Walks the calendar and not the query's rows, so days without orders appear too: value()
    // gives zeros for an absent key. The ISO key must look exactly like the '%Y-%m-%d' text from
    // the query.
    for (QDate day = range.first; day <= range.last; day = day.addDays(1)) {
        const QString key = day.toString(Qt::ISODate);
        const auto entry = perDay.value(key);
        daily.append(QJsonObject{{QStringLiteral("date"), key},
                                 {QStringLiteral("orders_count"), entry.first},
                                 {QStringLiteral("revenue"), reais(entry.second.second)},
                                 {QStringLiteral("average_ticket"),
                                  entry.second.first > 0
                                      ? rounded(reais(entry.second.second) / double(entry.second.first))
                                      : 0.0}});
    }

    QJsonArray hourly;
    // Hours are shop time, and the cast turns 09 into 9. Unlike the daily list, an hour without
    // orders has no entry.
    QSqlQuery hours = db.exec(
        QStringLiteral("SELECT CAST(strftime('%H', f.created_at, %1) AS INTEGER) AS hour, COUNT(*), %2")
                .arg(kShift, kRevenue) +
            inPeriod + QStringLiteral(" GROUP BY hour ORDER BY hour"),
        bounds);
    while (hours.next())
        hourly.append(QJsonObject{{QStringLiteral("hour"), hours.value(0).toInt()},
                                  {QStringLiteral("orders_count"), hours.value(1).toLongLong()},
                                  {QStringLiteral("revenue"), reais(hours.value(2).toLongLong())}});

    QJsonArray top;
    // The inner join leaves out orders without a customer, and cancelled orders do not count.
    // Grouping is by customer id, so two customers with the same name stay apart. Equal revenue is
    // ordered by number of orders, then by id, which keeps the ten chosen the same on each call.
    QSqlQuery customers = db.exec(
        QStringLiteral(
            "SELECT c.id, c.name, COUNT(*), SUM(f.total), p.provider, c.provider_id FROM report_facts f "
            "JOIN customers c ON c.id = f.customer_id LEFT JOIN providers p ON p.id = c.provider_id "
            "WHERE f.shop_id = ? AND f.created_at >= ? AND f.created_at < ? AND f.status != 'cancelled' "
            "GROUP BY c.id ORDER BY SUM(f.total) DESC, COUNT(*) DESC, c.id LIMIT 10"),
        bounds);
    while (customers.next()) {
        const qint64 count = customers.value(2).toLongLong();
        const qint64 spent = customers.value(3).toLongLong();
        // A customer without a connection is listed under storefront.
        top.append(QJsonObject{
            {QStringLiteral("customer_id"), customers.value(0).toLongLong()},
            {QStringLiteral("customer_name"), customers.value(1).toString()},
            {QStringLiteral("orders_count"), count},
            {QStringLiteral("total_revenue"), reais(spent)},
            {QStringLiteral("average_ticket"), count > 0 ? rounded(reais(spent) / double(count)) : 0.0},
            {QStringLiteral("provider"), customers.value(5).isNull()
                                             ? QJsonValue(QStringLiteral("storefront"))
                                             : textOrNull(customers.value(4))}});
    }

    QJsonObject report{{QStringLiteral("summary"), summary},
                       {QStringLiteral("by_status"), byStatus},
                       {QStringLiteral("by_order_type"), byType},
                       {QStringLiteral("by_provider"), byProvider},
                       {QStringLiteral("by_payment_method"), byPayment},
                       {QStringLiteral("daily_evolution"), daily},
                       {QStringLiteral("hourly_distribution"), hourly},
                       {QStringLiteral("top_customers"), top},
                       {QStringLiteral("performance_metrics"), metrics}};

    // The period of equal length just before; no comparison when it had no orders.
    const Period before = period(range.first.addDays(-range.days()), range.first.addDays(-1));
    // For 11 to 20 May, ten days, the earlier period is 1 to 10 May: it starts days() before the
    // first day and ends the day before it, so the two never overlap.
    const Headline previous = headline(db, shop, before);
    if (previous.orders > 0) {
        // The change in percent: from 80 to 100 is 25. The earlier revenue can be 0 even though
        // orders exist, when all of them were cancelled; the growth is then given as 0.
        auto growth = [](double now, double then) {
            return then > 0 ? rounded((now - then) / then * 100.0) : 0.0;
        };
        report.insert(
            QStringLiteral("comparison"),
            QJsonObject{{QStringLiteral("previous_period"),
                         QJsonObject{{QStringLiteral("start_date"), before.first.toString(Qt::ISODate)},
                                     {QStringLiteral("end_date"), before.last.toString(Qt::ISODate)},
                                     {QStringLiteral("total_orders"), previous.orders},
                                     {QStringLiteral("total_revenue"), reais(previous.revenue)},
                                     {QStringLiteral("growth_orders"),
                                      growth(double(total), double(previous.orders))},
                                     {QStringLiteral("growth_revenue"),
                                      growth(double(revenue), double(previous.revenue))}}}});
    }
    return ApiReply::json(report);
}

} // namespace

// Prepares the table, its index, the triggers and the first fill, in this order because each step
// needs the table. It can run on every start: existing objects are kept, and the fill at the end
// ignores orders that already have a row.
void createSchema(Database &db)
{
    db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS report_facts ("
        "order_id INTEGER PRIMARY KEY, shop_id INTEGER NOT NULL, provider_id INTEGER, "
        "customer_id INTEGER, status TEXT NOT NULL, created_at TEXT NOT NULL, order_type TEXT, "
        "payment TEXT, sub_total INTEGER NOT NULL, delivery_fee INTEGER NOT NULL, "
        "benefits INTEGER NOT NULL, additional_fees INTEGER NOT NULL, total INTEGER NOT NULL)"));
    // The shop comes first and the time second, matching the equality and the range that the
    // reports filter on.
    db.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS report_facts_period ON report_facts(shop_id, created_at)"));
    // Inserts and updates of orders share this statement. order_id is the primary key, so REPLACE
    // swaps the old row for a freshly derived one when an order changes.
    const QString upsert = QStringLiteral("INSERT OR REPLACE INTO report_facts ") + kFactColumns +
                           QLatin1Char(' ') + factsFrom(QStringLiteral("NEW")) + QStringLiteral(";");
    // IF NOT EXISTS keeps a trigger that is already in the database, with its old text. After a
    // change to factsFrom() an existing database needs its triggers dropped and its facts rebuilt.
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS report_facts_insert AFTER INSERT ON orders BEGIN ") +
            upsert + QStringLiteral(" END"));
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS report_facts_update AFTER UPDATE ON orders BEGIN ") +
            upsert + QStringLiteral(" END"));
    // Without this a deleted order would go on counting in the reports.
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS report_facts_delete AFTER DELETE ON orders BEGIN "
                           "DELETE FROM report_facts WHERE order_id = OLD.id; END"));
    // Orders stored before the table existed.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO report_facts ") + kFactColumns + QLatin1Char(' ') +
            factsFrom(QStringLiteral("orders")) + QStringLiteral(" FROM orders"));
}

// The handlers hold the context by reference, so it must outlive the router. They read the shop
// from request.user(), which is why both routes are registered with Access::Bearer.
void registerRoutes(Router &router, ServerContext &context)
{
    router.add(
        QStringLiteral("GET"), QStringLiteral("/api/reports/orders"), Access::Bearer,
        [&context](ApiRequest &r) { return ordersReport(context, r); }, QStringLiteral("reports.view"));
    router.add(
        QStringLiteral("GET"), QStringLiteral("/api/reports/analytic"), Access::Bearer,
        [&context](ApiRequest &r) { return analyticReport(context, r); }, QStringLiteral("reports.view"));
}

void registerControlRoutes(Router &router, ServerContext &context)
{
    // Registered apart from the report routes. fill() takes the shop from the request body, or the
    // demo shop when none is given, and uses no signed-in user.
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/reports/history"), Access::Public,
               [&context](ApiRequest &r) { return report_history::fill(context, r); });
}

} // namespace reports_api
