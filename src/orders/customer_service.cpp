/*
 * Fetches the shop's customers one page at a time. getCustomers builds the query, awaits the
 * response, checks for status 200 and leaves the body to readPage, which accepts two shapes.
 */
#include "orders/customer_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QList<Customer> readList(const QJsonArray &array)
{
    QList<Customer> customers;
    for (const QJsonValue &item : array) {
        // Items that are not objects are passed over, so a page may hold fewer customers than the
        // array has entries.
        if (item.isObject()) {
            customers.append(Customer::fromJson(item.toObject()));
        }
    }
    return customers;
}

} // namespace

CustomerPage CustomerService::readPage(const QJsonValue &body)
{
    CustomerPage page;
    if (body.isArray()) {
        page.customers = readList(body.toArray());
    } else if (body.isObject()) {
        const QJsonObject object = body.toObject();
        // toArray gives an empty array when "data" is missing or is not a list, so such a page
        // simply has no customers.
        page.customers = readList(object.value(QStringLiteral("data")).toArray());
        const QJsonValue next = object.value(QStringLiteral("next_page_url"));
        // Only the presence of a value counts; the address in it is not used, since callers ask by
        // page number.
        page.hasNextPage = !next.isUndefined() && !next.isNull();
    }
    return page;
}

QCoro::Task<CustomerPage> CustomerService::getCustomers(int page, std::optional<ProviderEnum> provider,
                                                        QString search)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("per_page"), QString::number(kPerPage));
    if (!search.isEmpty()) {
        // Encoded before it enters the query, so that "A&B" travels as "A%26B" and the & does not
        // start another parameter.
        query.addQueryItem(QStringLiteral("search"), QString::fromUtf8(QUrl::toPercentEncoding(search)));
    }
    if (provider) {
        query.addQueryItem(QStringLiteral("provider"), Providers::name(*provider));
    }
    const HttpResponse response = co_await get(QStringLiteral("customers"), query);
    ensureStatus(response, {200});
    co_return readPage(response.json());
}
