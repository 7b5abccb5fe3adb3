#pragma once

#include "reports/report_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The orders report's table: its twelve columns in their fixed order, the
// text of each cell and the totals row, shared by the screen and the PDF.
namespace ReportTable {

enum class Column
{
    pedido,
    data,
    cliente,
    tipo,
    integracao,
    status,
    subtotal,
    entrega,
    desconto,
    adicional,
    pagamento,
    total
};

struct ColumnSpec
{
    Column column;
    QString label;
    int screenWidth = 0;
    int pdfWeight = 0;
    // Cells wrap onto a second line before they shrink.
    int maxLines = 1;
};

const QList<ColumnSpec> &columns();
QStringList allLabels();
QStringList defaultHidden();
// The columns whose label is not hidden, in the fixed order.
QList<ColumnSpec> visible(const QStringList &hidden);

// The centavos a money column adds up; none for the other columns.
std::optional<qint64> amount(const OrderReport &order, Column column);

// The cell as the screen shows it (the marketplace without its shop, which
// goes on a second line) and as the PDF prints it.
QString screenText(const OrderReport &order, Column column);
QString pdfText(const OrderReport &order, Column column);
// The shop's name under the marketplace on screen; empty when none.
QString merchantLine(const OrderReport &order);

struct Totals
{
    qint64 count = 0;
    // Per column, in the fixed order.
    QList<qint64> sums;
};
Totals totals(const QList<OrderReport> &orders);
// Adds one page's rows.
void accumulate(Totals &totals, const QList<OrderReport> &orders);

// The totals row over the visible columns: "Total: {n} pedidos" in the
// first, the next two empty, and from the fourth on the sum of each money
// column (empty for the others).
QStringList footer(const Totals &totals, const QList<ColumnSpec> &visibleColumns);

} // namespace ReportTable
