/*
 * Lays out the orders report on landscape A4 pages and returns the finished PDF as bytes. `render`
 * reads the fonts and the logo first, so an unreadable asset fails before a page is begun, then
 * drives one `Writer` from top to bottom: heading, period, filters, column header, a row per order
 * and the totals. The `Writer` keeps a single vertical cursor, `m_y`, which the drawing calls
 * advance. Text is laid out before it is painted, because its height decides whether it still fits
 * on the page.
 */
#include "reports/report_pdf.h"

#include "kit/app_dates.h"
#include "reports/report_table.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <memory>

namespace ReportPdf {

namespace {

// Lengths are written in points; the writer counts ten units per point.
constexpr int kResolution = 720;
constexpr qreal kUnit = kResolution / 72.0;

// Turns points into the writer's units: pt(60) is 600 and pt(0.5) is 5. Font sizes do not go
// through it, since QFont takes points itself.
constexpr qreal pt(qreal points)
{
    return points * kUnit;
}

const QColor kHeaderFill(239, 239, 239);
const QColor kTotalsFill(245, 245, 245);
const QColor kRule(220, 220, 220);
// Padding in points on each side of a cell: the 4 takes 80 units off the width the text may use,
// and the 3 adds 60 units to the row's height.
constexpr qreal kCellPadX = 4;
constexpr qreal kCellPadY = 3;
constexpr qreal kTotalsPadY = 6;

// The family a font file registers; the file is added only once per process.
QString familyOf(const QString &path, const QString &style)
{
    // A family counts only if it also offers the wanted style, so having the regular face
    // registered does not keep the bold file from being loaded.
    for (const QString &family : QFontDatabase::families()) {
        if (family.startsWith(QLatin1String("Poppins")) && QFontDatabase::styles(family).contains(style))
            return family;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("não foi possível ler %1: %2").arg(path, file.errorString()).toStdString());
    // A rejected font gives a negative id, which becomes an empty list here, so it ends in the
    // same Error as a file that registers no family.
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw Error(QStringLiteral("fonte inválida: %1").arg(path).toStdString());
    return families.first();
}

// Paints down the pages of a QPdfWriter that it only borrows, so the writer must outlive it. Width
// and height are read once, which holds as long as the page layout is not changed afterwards.
class Writer
{
public:
    Writer(QPdfWriter &writer, const QString &family)
        : m_writer(writer), m_painter(&writer), m_family(family), m_width(writer.width()),
          m_height(writer.height())
    {
        // The painter's constructor already begins painting on the device; an inactive painter
        // means that this failed.
        if (!m_painter.isActive())
            throw Error("não foi possível escrever o documento");
        m_painter.setRenderHint(QPainter::Antialiasing);
    }

    QFont font(qreal points, bool bold) const
    {
        QFont font(m_family);
        font.setPointSizeF(points);
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

    qreal width() const { return m_width; }
    // Turns negative once the cursor has passed the bottom, for instance after `space`; the next
    // `line` or `row` then finds no room and starts a page.
    qreal remaining() const { return m_height - m_y; }
    void space(qreal points) { m_y += pt(points); }

    void newPage()
    {
        m_writer.newPage();
        m_y = 0;
    }

    // A text laid out in the width; its height in device units.
    std::unique_ptr<QTextLayout> layout(const QString &text, const QFont &font, qreal width) const
    {
        // Giving the writer as the device measures the text at the PDF's resolution, so the
        // heights match what is painted.
        auto layout = std::make_unique<QTextLayout>(text, font, &m_writer);
        QTextOption option(Qt::AlignLeft);
        // A long word without spaces is broken inside its cell instead of running into the next
        // column.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        qreal y = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // A column narrower than its padding leaves a width of zero or less; the line still
            // gets one unit.
            line.setLineWidth(std::max<qreal>(width, 1));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        return layout;
    }

    // An amount is never broken across lines: a sum too wide for its cell
    // is set smaller instead, down to 6 points.
    QFont fitted(const QString &text, const QFont &font, qreal width) const
    {
        if (!text.startsWith(QLatin1String("R$")))
            return font;
        QFont smaller = font;
        // Shrinks in half-point steps: a 9-point amount is tried at 8.5, then 8, and after six
        // steps the loop stops at 6 whether or not it fits.
        while (smaller.pointSizeF() > 6 && QFontMetricsF(smaller, &m_writer).horizontalAdvance(text) > width)
            smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        return smaller;
    }

    static qreal heightOf(const QTextLayout &layout)
    {
        return layout.lineCount() == 0 ? 0 : layout.boundingRect().height();
    }

    // Draws a paragraph in one piece: its whole height is compared with the room left, so it is
    // not split between two pages.
    void line(const QString &text, qreal points, bool bold)
    {
        auto laid = layout(text, font(points, bold), m_width);
        if (heightOf(*laid) > remaining())
            newPage();
        m_painter.setPen(Qt::black);
        laid->draw(&m_painter, QPointF(0, m_y));
        m_y += heightOf(*laid);
    }

    // The logo in a 60-point square and the title 12 points to its right.
    void heading(const QImage &logo)
    {
        const qreal side = pt(60);
        if (!logo.isNull()) {
            // The logo keeps its proportions and is centred vertically: one of 200 by 100 becomes
            // 600 by 300 units and starts 150 below the top of the square.
            const QSizeF size = QSizeF(logo.size()).scaled(side, side, Qt::KeepAspectRatio);
            const QRectF target(QPointF(0, m_y + (side - size.height()) / 2), size);
            m_painter.drawImage(target, logo);
        }
        auto title = layout(QStringLiteral("Relatório de Pedidos"), font(18, true), m_width - side - pt(12));
        title->draw(&m_painter, QPointF(side + pt(12), m_y + (side - heightOf(*title)) / 2));
        // The cursor moves by the square alone; the title's height is not counted.
        m_y += side;
    }

    // One row of cells; a row that does not fit starts a new page, which
    // repeats the header when one is given.
    // With `span`, the first cell's text may run over that many cells (the
    // ones after it stay empty).
    void row(const QStringList &cells, const QList<qreal> &widths, const QFont &font, const QColor &fill,
             qreal padY, const std::function<void()> &onNewPage = {}, int span = 1)
    {
        // Works in two passes, since the tallest cell sets the row's height and a page break must
        // come before anything is painted.
        std::vector<std::unique_ptr<QTextLayout>> laid;
        laid.reserve(cells.size());
        qreal height = 0;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            qreal width = widths.at(i);
            // Only the first cell is widened. A span of 3 adds the widths of the second and third
            // columns, or of as many as there are.
            for (qsizetype j = 1; i == 0 && j < std::min<qsizetype>(span, widths.size()); ++j)
                width += widths.at(j);
            width -= 2 * pt(kCellPadX);
            laid.push_back(layout(cells.at(i), fitted(cells.at(i), font, width), width));
            height = std::max(height, heightOf(*laid.back()));
        }
        height += 2 * pt(padY);
        // The check on `m_y` keeps a row taller than a page from leaving an empty page before it.
        // The callback draws the header through `row` and moves `m_y`, so the row's own position
        // must be read after it.
        if (height > remaining() && m_y > 0) {
            newPage();
            if (onNewPage)
                onNewPage();
        }
        // An invalid colour, as the order rows pass, means no background. The fill comes before
        // the text, which it would otherwise cover.
        if (fill.isValid())
            m_painter.fillRect(QRectF(0, m_y, m_width, height), fill);
        qreal x = 0;
        // The previous row left the pen in the rule's grey, so it is set back to black for the
        // text.
        m_painter.setPen(Qt::black);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            laid.at(i)->draw(&m_painter, QPointF(x + pt(kCellPadX), m_y + pt(padY)));
            // Moves by the column's own width even after a spanning cell, which keeps the later
            // cells under their headers.
            x += widths.at(i);
        }
        m_y += height;
        m_painter.setPen(QPen(kRule, pt(0.5)));
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
    }

    // Ending the painter completes the PDF in the buffer, so nothing may be drawn after this.
    void finish() { m_painter.end(); }

private:
    QPdfWriter &m_writer;
    QPainter m_painter;
    QString m_family;
    qreal m_width;
    qreal m_height;
    // Distance from the top of the printable area to the next item; 0 means nothing has been
    // placed on the page yet.
    qreal m_y = 0;
};

QStringList filterLines(const ReportFilters &filters)
{
    QStringList lines;
    if (filters.status)
        lines << QStringLiteral("Status: ") + OrderStatuses::label(*filters.status);
    if (filters.orderType)
        lines << QStringLiteral("Tipo: ") + OrderTypes::label(*filters.orderType);
    if (filters.provider)
        lines << QStringLiteral("Integração: ") + Providers::label(*filters.provider);
    if (filters.customerId)
        lines << QStringLiteral("Cliente: ") + filters.customerName;
    return lines;
}

} // namespace

// Only the regular face's family is returned. The bold file is loaded for its effect on the font
// database, and `Writer::font` then asks for bold by weight within that one family.
QString loadFonts(const Assets &assets)
{
    const QString regular = familyOf(assets.regularFont, QStringLiteral("Regular"));
    familyOf(assets.boldFont, QStringLiteral("Bold"));
    return regular;
}

QByteArray render(const QList<OrderReport> &orders, const ReportFilters &filters, const QStringList &hidden,
                  const Assets &assets)
{
    const QString family = loadFonts(assets);
    QImage logo;
    if (!logo.load(assets.logo))
        throw Error(QStringLiteral("não foi possível ler %1").arg(assets.logo).toStdString());

    // The bytes are declared outside the block because they must outlive the buffer, the PDF
    // writer and the painter, which are destroyed in reverse order at its end.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QStringLiteral("Relatório de Pedidos"));
        pdf.setCreator(QStringLiteral("Quintova"));
        pdf.setResolution(kResolution);
        // Margins of 20 mm leave 257 by 170 mm of the sheet for content.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));

        Writer writer(pdf, family);
        writer.heading(logo);
        writer.space(8);
        writer.line(QStringLiteral("Período: %1 - %2")
                        .arg(AppDates::dateToString(filters.start), AppDates::dateToString(filters.end)),
                    10, false);
        writer.space(2);
        for (const QString &line : filterLines(filters))
            writer.line(line, 10, false);
        writer.space(8);

        const QList<ReportTable::ColumnSpec> shown = ReportTable::visible(hidden);
        // Each column gets its share of the weights on show: with the default columns they add up
        // to 87, so "Pedido" takes 10/87 of the width, and with all twelve 10/141. If no column is
        // visible the loop below does not run, and nothing is divided by zero.
        qreal weights = 0;
        for (const auto &spec : shown)
            weights += spec.pdfWeight;
        QList<qreal> widths;
        QStringList labels;
        for (const auto &spec : shown) {
            widths << writer.width() * spec.pdfWeight / weights;
            labels << spec.label;
        }
        const QFont headerFont = writer.font(10, true);
        const QFont cellFont = writer.font(9, false);
        // Drawn once here and again by `row` after each page break among the orders. It passes no
        // callback of its own, so it cannot call itself.
        const std::function<void()> header = [&] {
            writer.row(labels, widths, headerFont, kHeaderFill, kCellPadY);
        };
        header();
        QStringList cells;
        for (const OrderReport &order : orders) {
            cells.clear();
            for (const auto &spec : shown)
                cells << ReportTable::pdfText(order, spec.column);
            writer.row(cells, widths, cellFont, QColor(), kCellPadY, header);
        }
        // The totals row gets no header callback, so if it moves to a new page it stands there
        // without the column labels.
        writer.space(4);
        // The count's cell runs over the two empty cells after it, as on screen.
        writer.row(ReportTable::footer(ReportTable::totals(orders), shown), widths, writer.font(9, true),
                   kTotalsFill, kTotalsPadY, {}, 3);
        writer.finish();
    }
    if (bytes.isEmpty())
        throw Error("arquivo vazio");
    return bytes;
}

} // namespace ReportPdf
