/*
 * Turns an AnalyticReport into nested maps and lists of ready-made texts, colours, bar fills and
 * column heights. build assembles the whole view and hands the grouped figures to breakdownEntries
 * and paymentEntries, while the label functions turn wire names into display texts and fall back
 * to the name received. Bars and columns are sized relative to the other entries of their own
 * group, and a group whose maximum or sum is zero gets zero sizes instead of a division by zero.
 * Nothing is kept between calls, so the same report gives the same view.
 */
#include "reports/analytic_view.h"

#include "kit/app_prices.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace AnalyticView {

namespace {

// barColor picks from these by position with a fixed 8. Adding or removing a colour means changing
// that number too, and reordering them gives existing labels other colours.
const QColor kPalette[] = {
    QColor(0x21, 0x96, 0xF3), // blue
    QColor(0x4C, 0xAF, 0x50), // green
    QColor(0xFF, 0x98, 0x00), // orange
    QColor(0x9C, 0x27, 0xB0), // purple
    QColor(0xF4, 0x43, 0x36), // red
    QColor(0x00, 0x96, 0x88), // teal
    QColor(0xE9, 0x1E, 0x63), // pink
    QColor(0xFF, 0xC1, 0x07), // amber
};

QString money(double reais)
{
    return AppPrices::doubleToString(reais);
}

// QString::number ignores the locale, so 12.34 reads "12.3" with a point.
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// Gives "1 pedido", "2 pedidos" and "0 pedidos". It fits only words whose plural just adds an s.
QString plural(qint64 count, const QString &word)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(word, count == 1 ? QString() : QStringLiteral("s"));
}

QVariantMap card(const QString &icon, const QString &caption, const QString &value)
{
    return {{QStringLiteral("icon"), icon},
            {QStringLiteral("caption"), caption},
            {QStringLiteral("value"), value}};
}

// No growth at all counts as up, which matches the plus sign growthText puts before it.
QVariantMap growthItem(const QString &caption, const QString &value, double growth)
{
    return {{QStringLiteral("caption"), caption},
            {QStringLiteral("value"), value},
            {QStringLiteral("up"), growth >= 0},
            {QStringLiteral("growth"), growthText(growth)}};
}

// "dd/MM" of a "yyyy-MM-dd" date, the text as received otherwise.
QString shortDate(const QString &date, const char *format)
{
    // Only the first ten characters are parsed, so a time after the date does no harm.
    const QDate day = QDate::fromString(date.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(QLatin1String(format)) : date;
}

} // namespace

QString growthText(double growth)
{
    // Rounded first, so that -0.004 does not read "-0.00%".
    const double rounded = std::round(growth * 100.0) / 100.0;
    // Rounding -0.004 gives a negative zero, which compares equal to 0 and is replaced by a plain
    // one.
    const QString digits = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
    // The plus depends on the growth before rounding, and a minus comes with the digits: 0.004
    // gives "+0.00%", -0.004 gives "0.00%" and -3.456 gives "-3.46%".
    return (growth >= 0 ? QStringLiteral("+") : QString()) + digits + QLatin1Char('%');
}

QColor barColor(const QString &label)
{
    // FNV-1a over the UTF-16 units: the same label gets the same colour in
    // every run.
    quint32 hash = 2166136261u;
    for (const QChar c : label) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    // The multiplication wraps at 32 bits, as the hash intends. The remainder by 8 depends only on
    // the low three bits at each step: for "A" (65) they go from 5 to 4 by the xor, then 4 times 3
    // is 12, which leaves 4, the red. Different labels can share a colour.
    return kPalette[hash % 8];
}

// The limits belong to the narrower layout: 1400 still gives 4 and 1000 gives 2. Widths above 350
// and up to 1000 all give 2, so only the narrowest drop to one card.
int cardsPerRow(qreal width)
{
    if (width > 1400)
        return 6;
    if (width > 1000)
        return 4;
    if (width > 600)
        return 2;
    if (width <= 350)
        return 1;
    return 2;
}

// As with the cards, the limits are exclusive: 1000 gives 1 chart, 1001 gives 2 and 1401 gives 3.
int chartsPerRow(qreal width)
{
    if (width > 1400)
        return 3;
    if (width > 1000)
        return 2;
    return 1;
}

// A status this program does not know is shown by its wire name rather than left out.
QString statusLabel(const QString &wireName)
{
    const auto status = OrderStatuses::fromName(wireName);
    return status ? OrderStatuses::label(*status) : wireName;
}

QString orderTypeLabel(const QString &name)
{
    const auto type = OrderTypes::fromName(name);
    return type ? OrderTypes::label(*type) : name;
}

QString providerLabel(const QString &name)
{
    // Relies on the providers being numbered from 0 without gaps and on storefront being the last.
    // One added after it would be shown by its bare name.
    for (int i = 0; i <= int(ProviderEnum::storefront); ++i) {
        if (Providers::name(ProviderEnum(i)) == name)
            return Providers::label(ProviderEnum(i));
    }
    return name;
}

// Bars are measured against the largest count, not the total: counts of 8 and 2 give fills of 1
// and 0.25. The percentage in the text is the report's own figure.
QVariantList breakdownEntries(const QList<AnalyticBreakdown> &entries, QString (*label)(const QString &))
{
    qint64 largest = 0;
    for (const auto &entry : entries)
        largest = std::max(largest, entry.count);
    QVariantList list;
    for (const auto &entry : entries) {
        // The colour is taken from this display text, so changing a label's wording can change its
        // bar's colour.
        const QString text = label(entry.name);
        list.append(QVariantMap{
            {QStringLiteral("label"), text},
            {QStringLiteral("right"),
             QStringLiteral("%1 (%2%)").arg(entry.count).arg(oneDecimal(entry.percentage))},
            {QStringLiteral("fill"), largest < 1 ? 0.0 : double(entry.count) / double(largest)},
            {QStringLiteral("sub"), money(entry.revenue)},
            {QStringLiteral("color"), barColor(text)},
        });
    }
    return list;
}

// Unlike the breakdowns, shares are worked out here from the revenue: 30 and 10 give 75.0% and
// 25.0%, with fills of 0.75 and 0.25.
QVariantList paymentEntries(const QList<AnalyticByPaymentMethod> &entries)
{
    double sum = 0;
    for (const auto &entry : entries)
        sum += entry.revenue;
    QVariantList list;
    for (const auto &entry : entries) {
        // A negative revenue can push shares outside 0 to 100: 30 and -10 sum to 20 and give 150%
        // and -50%. The fill is clamped to 1 and 0, while the text keeps the computed share.
        const double share = sum == 0 ? 0 : entry.revenue / sum * 100.0;
        list.append(QVariantMap{
            {QStringLiteral("label"), entry.name},
            {QStringLiteral("right"),
             QStringLiteral("%1 (%2%)").arg(money(entry.revenue), oneDecimal(share))},
            {QStringLiteral("fill"), std::clamp(share / 100.0, 0.0, 1.0)},
            {QStringLiteral("sub"), plural(entry.count, QStringLiteral("pedido"))},
            {QStringLiteral("color"), barColor(entry.name)},
        });
    }
    return list;
}

QVariantMap build(const AnalyticReport &report)
{
    QVariantMap view;
    const AnalyticSummary &s = report.summary;
    view.insert(
        QStringLiteral("cards"),
        QVariantList{
            card(QStringLiteral("receipt"), QStringLiteral("Total de Pedidos"),
                 QString::number(s.totalOrders)),
            card(QStringLiteral("hand-coins"), QStringLiteral("Receita Total"), money(s.totalRevenue)),
            card(QStringLiteral("shopping-basket"), QStringLiteral("Ticket Médio"), money(s.averageTicket)),
            card(QStringLiteral("bike"), QStringLiteral("Taxas de Entrega"), money(s.totalDeliveryFees)),
            card(QStringLiteral("gift"), QStringLiteral("Descontos"), money(s.totalBenefits)),
            card(QStringLiteral("circle-plus"), QStringLiteral("Taxas Adicionais"),
                 money(s.totalAdditionalFees)),
            card(QStringLiteral("circle-alert"), QStringLiteral("Taxa de Cancelamento"),
                 QString::number(report.performanceMetrics.cancellationRate, 'f', 2) + QLatin1Char('%')),
        });
    // This key is missing when the report has no comparison. The other keys are always there, if
    // need be with an empty list.
    if (report.comparison) {
        const AnalyticPreviousPeriod &p = report.comparison->previousPeriod;
        view.insert(QStringLiteral("comparison"),
                    QVariantList{
                        growthItem(QStringLiteral("Pedidos"), QString::number(p.totalOrders), p.growthOrders),
                        growthItem(QStringLiteral("Receita"), money(p.totalRevenue), p.growthRevenue)});
    }

    QVariantList charts;
    // A group without entries gets no chart, so the list holds from none to three, in the order of
    // the calls below.
    const auto chart = [&charts](const QString &title, const QVariantList &entries) {
        if (!entries.isEmpty())
            charts.append(
                QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("entries"), entries}});
    };
    chart(QStringLiteral("Por Status"), breakdownEntries(report.byStatus, statusLabel));
    chart(QStringLiteral("Por Tipo de Pedido"), breakdownEntries(report.byOrderType, orderTypeLabel));
    chart(QStringLiteral("Por Integração"), breakdownEntries(report.byProvider, providerLabel));
    view.insert(QStringLiteral("charts"), charts);
    view.insert(QStringLiteral("payments"), paymentEntries(report.byPaymentMethod));

    QVariantList customers;
    // Customers keep the report's order, and the rank is simply the position counted from 1.
    for (qsizetype i = 0; i < report.topCustomers.size(); ++i) {
        const AnalyticTopCustomer &c = report.topCustomers.at(i);
        QString logo;
        QString provider;
        bool shopIcon = false;
        // Without a provider the logo, the icon and the text all stay empty. A known provider
        // shows its logo, and an unknown one the shop icon beside its name as received.
        if (c.provider) {
            provider = providerLabel(*c.provider);
            // Assumed unknown until the loop finds the name.
            shopIcon = true;
            for (int p = 0; p <= int(ProviderEnum::storefront); ++p) {
                if (Providers::name(ProviderEnum(p)) == *c.provider) {
                    logo = Providers::logoAsset(ProviderEnum(p));
                    shopIcon = false;
                }
            }
        }
        customers.append(QVariantMap{
            {QStringLiteral("rank"), int(i + 1)},
            {QStringLiteral("name"), c.customerName},
            {QStringLiteral("logo"), logo},
            {QStringLiteral("shopIcon"), shopIcon},
            {QStringLiteral("provider"), provider},
            {QStringLiteral("line"),
             QStringLiteral("%1 pedidos \u2022 %2").arg(c.ordersCount).arg(money(c.totalRevenue))},
            {QStringLiteral("average"), money(c.averageTicket)},
        });
    }
    view.insert(QStringLiteral("customers"), customers);

    double topRevenue = 0;
    for (const auto &day : report.dailyEvolution)
        topRevenue = std::max(topRevenue, day.revenue);
    QVariantList days;
    for (const auto &day : report.dailyEvolution) {
        // The best day is 170 high and the others are in proportion, so 500 against a best of 1000
        // gives 85. The figure inside appears only above a height of 30: with that best day, 177
        // (30.09) shows it and 176 (29.92) does not. The tip carries the amount for every day.
        const double height = topRevenue > 0 ? day.revenue / topRevenue * 170.0 : 0;
        days.append(QVariantMap{
            {QStringLiteral("height"), height},
            {QStringLiteral("inside"), height > 30 ? QString::number(qRound64(day.revenue)) : QString()},
            {QStringLiteral("label"), shortDate(day.date, "dd/MM")},
            {QStringLiteral("tip"), QStringLiteral("%1\n%2 pedidos\n%3")
                                        .arg(shortDate(day.date, "dd/MM/yyyy"))
                                        .arg(day.ordersCount)
                                        .arg(money(day.revenue))},
        });
    }
    view.insert(QStringLiteral("days"), days);

    qint64 topOrders = 0;
    for (const auto &hour : report.hourlyDistribution)
        topOrders = std::max(topOrders, hour.ordersCount);
    QVariantList hours;
    for (const auto &hour : report.hourlyDistribution) {
        // Hours are scaled by their orders, not their revenue, up to 160: 5 orders against a top
        // of 20 give 40. Without the casts to double, 5 / 20 would be an integer division and give
        // 0.
        const double height = topOrders > 0 ? double(hour.ordersCount) / double(topOrders) * 160.0 : 0;
        hours.append(QVariantMap{
            {QStringLiteral("height"), height},
            {QStringLiteral("inside"), height > 30 ? QString::number(hour.ordersCount) : QString()},
            {QStringLiteral("label"), QStringLiteral("%1h").arg(hour.hour)},
            {QStringLiteral("tip"), QStringLiteral("%1h\n%2 pedidos\n%3")
                                        .arg(hour.hour)
                                        .arg(hour.ordersCount)
                                        .arg(money(hour.revenue))},
        });
    }
    view.insert(QStringLiteral("hours"), hours);
    return view;
}

} // namespace AnalyticView
