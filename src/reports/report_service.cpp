/*
 * Requests the two backend reports and turns their JSON into the report models. Both methods
 * follow the same path: build the query, await the response, insist on status 200, and only then
 * read the body as an object.
 */
#include "reports/report_service.h"

#include "core/json_reader.h"

// Converting to UTC can change the day: 22:00 on the 10th at UTC-3 is sent as the 11th. An invalid
// moment gives an empty text.
QString ReportService::wireDate(const QDateTime &moment)
{
    const QString iso = moment.toUTC().toString(Qt::ISODate);
    return iso.left(iso.indexOf(QLatin1Char('T')));
}

// A filter that is not set is left out of the query instead of being sent empty.
QUrlQuery ReportService::ordersQuery(const ReportFilters &filters, qint64 page)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("start_date"), wireDate(filters.start));
    query.addQueryItem(QStringLiteral("end_date"), wireDate(filters.end));
    if (filters.provider)
        query.addQueryItem(QStringLiteral("provider"), Providers::name(*filters.provider));
    if (filters.customerId)
        query.addQueryItem(QStringLiteral("customer_id"), QString::number(*filters.customerId));
    if (filters.status)
        query.addQueryItem(QStringLiteral("status"), OrderStatuses::name(*filters.status));
    if (filters.orderType)
        query.addQueryItem(QStringLiteral("order_type"), OrderTypes::name(*filters.orderType));
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    return query;
}

// The filters are taken by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<Report> ReportService::getOrdersReport(ReportFilters filters, qint64 page)
{
    const QUrlQuery query = ordersQuery(filters, page);
    const HttpResponse response = co_await get(QStringLiteral("reports/orders"), query);
    // Checked before the body is parsed, so an error response is not read as a report.
    ensureStatus(response, {200});
    const QJsonValue body = response.requireJson();
    Report report = Report::fromJson(JsonRead::object(body, QStringLiteral("reports/orders")));
    co_return report;
}

QCoro::Task<AnalyticReport> ReportService::getAnalyticReport(QDateTime start, QDateTime end)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("start_date"), wireDate(start));
    query.addQueryItem(QStringLiteral("end_date"), wireDate(end));
    const HttpResponse response = co_await get(QStringLiteral("reports/analytic"), query);
    ensureStatus(response, {200});
    const QJsonValue body = response.requireJson();
    AnalyticReport report =
        AnalyticReport::fromJson(JsonRead::object(body, QStringLiteral("reports/analytic")));
    co_return report;
}
