/*
 * Turns the backend's JSON into report structures and throws JsonParseError where a checked field
 * has the wrong type. The orders report is read in two steps: Report::fromJson takes the page's
 * envelope and leaves the rows as raw JSON, and OrderReport::fromJson then reads one row, with
 * amounts as whole cents. The analytic report is read in one go through small readers that share a
 * rule: absent or null gives an empty value, a wrong type is an error. Its amounts stay doubles.
 */
#include "reports/report_models.h"

#include "core/errors.h"
#include "core/json_reader.h"

#include <cmath>

namespace {

// Does not return, so the readers below can use the value right after their type check.
[[noreturn]] void fail(const QString &key, const char *expected)
{
    throw JsonParseError(
        QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)").arg(key, QLatin1String(expected)));
}

// Exact for the decimal text the backend writes ("1234.56", "-0.5", "12");
// anything else (exponents) goes through a double.
std::optional<qint64> decimalTextCents(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype at = 0;
    // The sign is set aside and applied at the end, so that rounding works on the magnitude:
    // "-0.005" becomes -1 cent, as "0.005" becomes 1.
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')) {
        negative = text.at(0) == QLatin1Char('-');
        at = 1;
    }
    // Without a point, the length -1 makes mid() take the rest of the text. Either side may be
    // empty, so ".5" is 50 cents and "12." is 1200.
    const qsizetype point = text.indexOf(QLatin1Char('.'), at);
    const QString whole = text.mid(at, point < 0 ? -1 : point - at);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    auto digitsOnly = [](const QString &part) {
        for (const QChar c : part) {
            // isDigit() also accepts digits of other scripts, which the ASCII limit keeps out.
            if (!c.isDigit() || c.unicode() > 127)
                return false;
        }
        return true;
    };
    // Up to 15 whole digits, times 100, fit well into a qint64. Longer numbers, exponents and text
    // that is no number take the branch below: "1e3" gives 100000 cents, while "-" or "1.2.3"
    // gives none.
    if ((whole.isEmpty() && fraction.isEmpty()) || !digitsOnly(whole) || !digitsOnly(fraction) ||
        whole.size() > 15) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        // The limit keeps the cents at or below 9.0e15, within the range where a double still
        // holds every whole number.
        if (!ok || !std::isfinite(value) || std::fabs(value) > 9.0e13)
            return std::nullopt;
        return qint64(std::llround(value * 100.0));
    }
    qint64 cents = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Padding to three digits gives two for the cents and one to round by. "1234.565" gives 123400
    // + 56, and the third digit 5 adds 1: 123457. "0.5" is padded to "500" and gives 50. Digits
    // after the third are ignored, so "0.3449" gives 34.
    const QString padded = (fraction + QStringLiteral("000")).left(3);
    cents += padded.left(2).toLongLong();
    if (padded.at(2).digitValue() >= 5)
        cents += 1; // half away from zero
    return negative ? -cents : cents;
}

// A number of the analytic report: 0 when absent or null; a number
// otherwise, or the document is broken.
double number(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    // A number sent as text is refused here, unlike in reportCents(), which accepts both forms.
    if (!value.isDouble())
        fail(key, "um número");
    return value.toDouble();
}

qint64 integer(const QJsonObject &json, const QString &key)
{
    const double value = number(json, key);
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > 9.0e15)
        fail(key, "um número inteiro");
    return qint64(value);
}

// An absent field and an empty text look the same afterwards; optionalText() is for callers that
// have to tell them apart.
QString text(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        fail(key, "um texto");
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        fail(key, "um texto");
    return value.toString();
}

// Read for their type only.
void checkNumber(const QJsonObject &json, const QString &key)
{
    number(json, key);
}

void checkText(const QJsonObject &json, const QString &key)
{
    text(json, key);
}

// A list of objects; absent or null gives none.
template<class T, class Read> QList<T> list(const QJsonObject &json, const QString &key, Read read)
{
    // The read function is called once per element, in the array's order; an exception from it
    // abandons the whole list.
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        fail(key, "uma lista");
    QList<T> entries;
    entries.reserve(value.toArray().size());
    for (const QJsonValue &entry : value.toArray())
        entries.append(read(JsonRead::object(entry, key)));
    return entries;
}

// Shared by the status, order type, provider and payment method lists, which differ only in the
// key that holds the name.
AnalyticBreakdown breakdown(const QJsonObject &json, const QString &nameKey)
{
    AnalyticBreakdown entry;
    entry.name = text(json, nameKey);
    entry.count = integer(json, QStringLiteral("count"));
    entry.revenue = number(json, QStringLiteral("revenue"));
    entry.percentage = number(json, QStringLiteral("percentage"));
    return entry;
}

} // namespace

// Takes an amount as text or as a number and gives none for any other type, null and absent
// included. It does not throw: what an unreadable amount means is left to the caller.
std::optional<qint64> reportCents(const QJsonValue &value)
{
    if (value.isString())
        return decimalTextCents(value.toString());
    if (value.isDouble()) {
        // Six decimals undo the binary form's error (12.35 is 12.3499999…)
        // before the rounding to centavos.
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        // 12.35 becomes "12.350000" and then 1235 cents. Cutting the binary value 12.3499999…
        // after two decimals would give 1234.
        return decimalTextCents(QString::number(number, 'f', 6));
    }
    return std::nullopt;
}

// Only some fields are strict. An unknown status is read as concluded, an unknown order type as
// takeout, and an amount that cannot be read as 0, so that one odd value does not stop the report.
OrderReport OrderReport::fromJson(const QJsonObject &json, const QDateTime &now)
{
    OrderReport r;
    r.id = JsonRead::optInt(json, QStringLiteral("id"));
    r.displayId = JsonRead::requireString(json, QStringLiteral("display_id"));
    r.providerOrderId = JsonRead::requireString(json, QStringLiteral("provider_order_id"));
    r.merchantName = JsonRead::optString(json, QStringLiteral("merchant_name"));
    r.provider = Provider::fromJson(
        JsonRead::object(json.value(QStringLiteral("provider")), QStringLiteral("provider")));
    r.status = OrderStatuses::fromName(JsonRead::requireString(json, QStringLiteral("status")))
                   .value_or(OrderStatusEnum::concluded);
    r.customer = Customer::fromJson(
        JsonRead::object(json.value(QStringLiteral("customer")), QStringLiteral("customer")));
    auto amount = [&json](const char *key) {
        return reportCents(json.value(QLatin1String(key))).value_or(0);
    };
    r.benefits = amount("benefits");
    r.subTotal = amount("sub_total");
    r.deliveryFee = amount("delivery_fee");
    r.additionalFees = amount("additional_fees");
    r.total = amount("total");
    // Checked for their type but not kept: a value that is neither text nor null makes the row
    // fail.
    for (const QString key : {QStringLiteral("benefit_description"), QStringLiteral("observation")}) {
        const QJsonValue value = json.value(key);
        if (!value.isUndefined() && !value.isNull() && !value.isString())
            fail(key, "um texto");
    }
    r.paymentMethodDescription = JsonRead::optString(json, QStringLiteral("payment_method_description"));
    const QString created = JsonRead::requireString(json, QStringLiteral("provider_created_at"));
    // Tried with milliseconds first, then without. A text that neither form can read gives the
    // moment 30 seconds before `now`, which the caller passes in so that all rows of a page share
    // it.
    QDateTime moment = QDateTime::fromString(created, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(created, Qt::ISODate);
    r.providerCreatedAt = moment.isValid() ? moment.toLocalTime() : now.toLocalTime().addSecs(-30);
    r.orderType = OrderTypes::fromName(JsonRead::requireString(json, QStringLiteral("order_type")))
                      .value_or(OrderTypeEnum::takeout);
    return r;
}

// Writes a short form with the provider's id alone; fromJson() cannot read it back, as it requires
// fields that are missing here. An order without an id gets an explicit null.
QJsonObject OrderReport::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), id ? QJsonValue(*id) : QJsonValue());
    json.insert(QStringLiteral("provider_order_id"), providerOrderId);
    json.insert(QStringLiteral("provider_id"), provider.id);
    json.insert(QStringLiteral("status"), OrderStatuses::name(status));
    return json;
}

Report Report::fromJson(const QJsonObject &json)
{
    const QJsonValue data = json.value(QStringLiteral("data"));
    if (!data.isArray())
        fail(QStringLiteral("data"), "uma lista");
    Report report;
    // The rows stay raw because reading them needs the current time, which the caller supplies per
    // row.
    report.data = data.toArray();
    report.currentPage = JsonRead::requireInt(json, QStringLiteral("current_page"));
    const QJsonValue next = json.value(QStringLiteral("next_page_url"));
    // Only the presence of the next page's address matters; the caller counts the page number up
    // itself.
    report.hasNextPage = !next.isUndefined() && !next.isNull();
    return report;
}

// An exception from any part leaves no report at all, so a caller never gets one that is partly
// filled.
AnalyticReport AnalyticReport::fromJson(const QJsonObject &json)
{
    AnalyticReport report;
    const QJsonObject summary =
        JsonRead::object(json.value(QStringLiteral("summary")), QStringLiteral("summary"));
    report.summary.totalOrders = integer(summary, QStringLiteral("total_orders"));
    report.summary.totalRevenue = number(summary, QStringLiteral("total_revenue"));
    report.summary.averageTicket = number(summary, QStringLiteral("average_ticket"));
    report.summary.totalDeliveryFees = number(summary, QStringLiteral("total_delivery_fees"));
    report.summary.totalBenefits = number(summary, QStringLiteral("total_benefits"));
    report.summary.totalAdditionalFees = number(summary, QStringLiteral("total_additional_fees"));
    checkNumber(summary, QStringLiteral("total_subtotal"));

    report.byStatus = list<AnalyticByStatus>(json, QStringLiteral("by_status"), [](const QJsonObject &entry) {
        return breakdown(entry, QStringLiteral("status"));
    });
    report.byOrderType =
        list<AnalyticByOrderType>(json, QStringLiteral("by_order_type"), [](const QJsonObject &entry) {
            return breakdown(entry, QStringLiteral("order_type"));
        });
    report.byProvider =
        list<AnalyticByProvider>(json, QStringLiteral("by_provider"), [](const QJsonObject &entry) {
            return breakdown(entry, QStringLiteral("provider"));
        });
    report.byPaymentMethod = list<AnalyticByPaymentMethod>(
        json, QStringLiteral("by_payment_method"),
        [](const QJsonObject &entry) { return breakdown(entry, QStringLiteral("payment_method")); });
    report.dailyEvolution =
        list<AnalyticDailyEvolution>(json, QStringLiteral("daily_evolution"), [](const QJsonObject &entry) {
            AnalyticDailyEvolution day;
            // The date is kept as the text received and is not checked to be a date.
            day.date = text(entry, QStringLiteral("date"));
            day.ordersCount = integer(entry, QStringLiteral("orders_count"));
            day.revenue = number(entry, QStringLiteral("revenue"));
            day.averageTicket = number(entry, QStringLiteral("average_ticket"));
            return day;
        });
    report.hourlyDistribution = list<AnalyticHourlyDistribution>(
        json, QStringLiteral("hourly_distribution"), [](const QJsonObject &entry) {
            AnalyticHourlyDistribution hour;
            hour.hour = integer(entry, QStringLiteral("hour"));
            hour.ordersCount = integer(entry, QStringLiteral("orders_count"));
            hour.revenue = number(entry, QStringLiteral("revenue"));
            return hour;
        });
    report.topCustomers =
        list<AnalyticTopCustomer>(json, QStringLiteral("top_customers"), [](const QJsonObject &entry) {
            AnalyticTopCustomer customer;
            // The id has to be a number when present, but is not stored.
            checkNumber(entry, QStringLiteral("customer_id"));
            customer.customerName = text(entry, QStringLiteral("customer_name"));
            customer.ordersCount = integer(entry, QStringLiteral("orders_count"));
            customer.totalRevenue = number(entry, QStringLiteral("total_revenue"));
            customer.averageTicket = number(entry, QStringLiteral("average_ticket"));
            customer.provider = optionalText(entry, QStringLiteral("provider"));
            return customer;
        });

    const QJsonObject metrics = JsonRead::object(json.value(QStringLiteral("performance_metrics")),
                                                 QStringLiteral("performance_metrics"));
    report.performanceMetrics.cancellationRate = number(metrics, QStringLiteral("cancellation_rate"));
    checkNumber(metrics, QStringLiteral("conversion_rate"));
    checkNumber(metrics, QStringLiteral("average_delivery_time_minutes"));

    // Without a comparison the field stays unset, which differs from a previous period whose
    // figures are all 0.
    const QJsonValue comparison = json.value(QStringLiteral("comparison"));
    if (!comparison.isUndefined() && !comparison.isNull()) {
        const QJsonObject previous =
            JsonRead::object(JsonRead::object(comparison, QStringLiteral("comparison"))
                                 .value(QStringLiteral("previous_period")),
                             QStringLiteral("previous_period"));
        AnalyticComparison read;
        read.previousPeriod.totalOrders = integer(previous, QStringLiteral("total_orders"));
        read.previousPeriod.totalRevenue = number(previous, QStringLiteral("total_revenue"));
        read.previousPeriod.growthOrders = number(previous, QStringLiteral("growth_orders"));
        read.previousPeriod.growthRevenue = number(previous, QStringLiteral("growth_revenue"));
        checkText(previous, QStringLiteral("start_date"));
        checkText(previous, QStringLiteral("end_date"));
        report.comparison = read;
    }
    return report;
}
