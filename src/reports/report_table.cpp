/*
 * Defines the orders table once for both outputs: which columns exist, what each cell says and how
 * the totals add up. The column list drives the rest: `visible` filters it by label, `accumulate`
 * keeps one sum per entry, and `footer` picks the sums of the visible columns. Amounts stay in
 * centavos until they are turned into text.
 */
#include "reports/report_table.h"

#include "kit/app_dates.h"
#include "kit/app_prices.h"

namespace ReportTable {

namespace {

// The entries must stand in the order of the `Column` enum, because sums are stored by position in
// this list and read back by enum value. The numbers are screen width, PDF weight and maximum
// lines. Labels also serve as keys for hiding columns, so they must stay unique.
const QList<ColumnSpec> kColumns{
    {Column::pedido, QStringLiteral("Pedido"), 90, 10, 1},
    {Column::data, QStringLiteral("Data"), 140, 14, 1},
    {Column::cliente, QStringLiteral("Cliente"), 180, 15, 1},
    {Column::tipo, QStringLiteral("Tipo"), 80, 10, 1},
    {Column::integracao, QStringLiteral("Integração"), 150, 14, 2},
    {Column::status, QStringLiteral("Status"), 100, 12, 1},
    {Column::subtotal, QStringLiteral("Subtotal"), 90, 12, 1},
    {Column::entrega, QStringLiteral("Entrega"), 90, 10, 1},
    {Column::desconto, QStringLiteral("Desc."), 90, 10, 1},
    {Column::adicional, QStringLiteral("Adic."), 90, 10, 1},
    {Column::pagamento, QStringLiteral("Pagamento"), 120, 12, 2},
    {Column::total, QStringLiteral("Total"), 110, 12, 1},
};

} // namespace

const QList<ColumnSpec> &columns()
{
    return kColumns;
}

QStringList allLabels()
{
    QStringList labels;
    for (const ColumnSpec &spec : columns())
        labels.append(spec.label);
    return labels;
}

QStringList defaultHidden()
{
    // These must match the labels in the column list exactly; a text that matches none hides
    // nothing.
    return {QStringLiteral("Subtotal"), QStringLiteral("Entrega"), QStringLiteral("Desc."),
            QStringLiteral("Adic."), QStringLiteral("Pagamento")};
}

QList<ColumnSpec> visible(const QStringList &hidden)
{
    QList<ColumnSpec> shown;
    for (const ColumnSpec &spec : columns()) {
        if (!hidden.contains(spec.label))
            shown.append(spec);
    }
    return shown;
}

// Also decides what counts as a money column: a zero amount still has a value, while a text column
// gives none.
std::optional<qint64> amount(const OrderReport &order, Column column)
{
    switch (column) {
    case Column::subtotal:
        return order.subTotal;
    case Column::entrega:
        return order.deliveryFee;
    case Column::desconto:
        return order.benefits;
    case Column::adicional:
        return order.additionalFees;
    case Column::total:
        return order.total;
    default:
        return std::nullopt;
    }
}

QString screenText(const OrderReport &order, Column column)
{
    // Money columns are answered here, so the switch below handles only the others.
    if (const auto cents = amount(order, column))
        return AppPrices::centsToString(*cents);
    switch (column) {
    case Column::pedido:
        return order.displayId;
    case Column::data:
        return AppDates::dateTimeToString(order.providerCreatedAt);
    case Column::cliente:
        return order.customer.name;
    case Column::tipo:
        return OrderTypes::label(order.orderType);
    case Column::integracao:
        return Providers::label(order.provider.provider);
    case Column::status:
        return OrderStatuses::label(order.status);
    case Column::pagamento:
        return order.paymentMethodDescription.value_or(QStringLiteral("-"));
    default:
        return {};
    }
}

QString pdfText(const OrderReport &order, Column column)
{
    if (column == Column::integracao && order.merchantName && !order.merchantName->isEmpty())
        return Providers::label(order.provider.provider) + QStringLiteral(" - ") + *order.merchantName;
    return screenText(order, column);
}

QString merchantLine(const OrderReport &order)
{
    return order.merchantName.value_or(QString());
}

void accumulate(Totals &totals, const QList<OrderReport> &orders)
{
    // Fresh totals have no sums yet and get one zero per column. On later calls the size matches,
    // so further pages add to what is there.
    if (totals.sums.size() != columns().size())
        totals.sums = QList<qint64>(columns().size(), 0);
    for (const OrderReport &order : orders) {
        for (qsizetype i = 0; i < columns().size(); ++i) {
            if (const auto cents = amount(order, columns().at(i).column))
                totals.sums[i] += *cents;
        }
    }
    totals.count += orders.size();
}

Totals totals(const QList<OrderReport> &orders)
{
    Totals result;
    accumulate(result, orders);
    return result;
}

QStringList footer(const Totals &totals, const QList<ColumnSpec> &visibleColumns)
{
    QStringList cells;
    for (qsizetype i = 0; i < visibleColumns.size(); ++i) {
        if (i == 0) {
            cells.append(QStringLiteral("Total: %1 pedidos").arg(totals.count));
            continue;
        }
        // Hidden columns shift the visible position but not the sum's: with the default columns
        // "Total" is at position 6, while its sum is at index 11.
        const auto index = qsizetype(visibleColumns.at(i).column); // the fixed order
        // An empty order is enough for this test, since only the column decides whether there is
        // an amount.
        const bool money = amount(OrderReport{}, visibleColumns.at(i).column).has_value();
        // The position counts before the kind: a money column among the first three visible ones
        // shows no sum.
        if (i < 3 || !money || index < 0 || index >= totals.sums.size()) {
            cells.append(QString());
            continue;
        }
        cells.append(AppPrices::centsToString(totals.sums.at(index)));
    }
    return cells;
}

} // namespace ReportTable
