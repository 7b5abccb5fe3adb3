#include "printing/order_ticket.h"

#include "kit/app_prices.h"
#include "orders/order_type_enum.h"
#include "printing/ticket_rule.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <cmath>
#include <optional>
#include <utility>

// The resolution the text layout counts its lengths in (QtGui's own).
Q_GUI_EXPORT int qt_defaultDpiY();

namespace OrderTicket {

namespace {

const QString kFontError =
    QStringLiteral("Erro ao carregar fontes Poppins: %1. Certifique-se de que os arquivos "
                   "de fonte estão presentes em assets/fonts/");
const QString kEmptyPdf = QStringLiteral("Erro ao gerar PDF: arquivo vazio");

constexpr qreal kRightPadding = 5;
constexpr qreal kQuantityColumn = 15;

// Tickets are made on the renderer's thread and, in tests, on the main one.
QBasicMutex fontsLock;

// The family a font file registers, loaded into the application's fonts
// once per process (loading a file again would only add a copy).
QString loadFamily(const QString &path)
{
    const QMutexLocker locker(&fontsLock);
    static QHash<QString, QString> loaded;
    if (const auto found = loaded.constFind(path); found != loaded.constEnd())
        return *found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TicketError(kFontError.arg(path + QStringLiteral(": ") + file.errorString()));
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw TicketError(kFontError.arg(path + QStringLiteral(": arquivo de fonte inválido")));
    loaded.insert(path, families.first());
    return families.first();
}

struct Fonts
{
    QString regular; // the Medium face is the ticket's regular text
    QString bold;
};

Fonts loadFonts(const QString &dir)
{
    return {loadFamily(dir + QStringLiteral("/Poppins-Medium.ttf")),
            loadFamily(dir + QStringLiteral("/Poppins-Bold.ttf"))};
}

// Widths and heights the text layout gave before, kept for the process:
// tickets are made on the renderer's thread and, in tests, on the main one.
namespace Measures {

QBasicMutex lock;
QHash<QString, qreal> &known()
{
    static QHash<QString, qreal> measures;
    return measures;
}

std::optional<qreal> find(const QString &key)
{
    const QMutexLocker locker(&lock);
    const auto found = known().constFind(key);
    return found == known().constEnd() ? std::nullopt : std::optional<qreal>(*found);
}

void insert(const QString &key, qreal value)
{
    const QMutexLocker locker(&lock);
    // Counts and styles are few; a bound keeps an odd run from growing it.
    if (known().size() > 4096)
        known().clear();
    known().insert(key, value);
}

} // namespace Measures

QString money(qint64 cents)
{
    return AppPrices::doubleToString(double(cents) / 100.0);
}

QString compactMoney(qint64 cents)
{
    return AppPrices::doubleToString(double(cents) / 100.0, true);
}

// How one piece of text looks: a multiple of the base size, the face and the
// alignment.
struct Style
{
    qreal size = 1.0;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
};

const Style kCentred{1.0, false, Qt::AlignHCenter};
const Style kHeading{0.9, false, Qt::AlignHCenter};

// One row of a product table: quantity, the text in the middle, the price.
struct ItemRow
{
    QString quantity;
    QString text;
    Style textStyle;
    QString price;
};

// Writes the ticket top to bottom into a document: lines, spaces, rules,
// boxes and product tables. Spaces accumulate and become the top margin of
// whatever comes next.
class TicketWriter
{
public:
    TicketWriter(QTextDocument &document, const PageFormat &format, const Fonts &fonts)
        : m_document(document), m_cursor(&document), m_format(format), m_fonts(fonts),
          m_device(document.documentLayout()->paintDevice()),
          m_lengthScale(qreal(qt_defaultDpiY()) / m_device->logicalDpiY())
    {
        m_document.setDefaultFont(font(Style{}));
    }

    void space(qreal points) { m_pendingSpace += points; }

    // 15 points hold "9x" on a roll; larger counts, and A4's larger type,
    // widen the quantity column of every product table alike rather than
    // break a count in two.
    void fitQuantities(const QStringList &quantities)
    {
        m_quantityWidth = kQuantityColumn;
        for (const QString &quantity : quantities)
            m_quantityWidth =
                std::max(m_quantityWidth, naturalWidth(quantity, Style{}) + m_format.baseFontSize / 3);
    }

    void text(const QString &text, const Style &style = {})
    {
        QTextBlockFormat block;
        block.setAlignment(style.align);
        beginBlock(block, charFormat(style));
        m_cursor.insertText(text, charFormat(style));
    }

    void rule(Rule kind, qreal above = 0, qreal below = 0)
    {
        // The spaces belong to the rule's own height.
        above += takeSpace();
        QTextBlockFormat block;
        block.setProperty(kRuleProperty, int(kind));
        beginBlock(block, spacerCharFormat());
        QTextCharFormat object = spacerCharFormat();
        object.setObjectType(TicketRule::kObjectType);
        object.setProperty(TicketRule::kWidthProperty, m_format.ruleWidth);
        object.setProperty(TicketRule::kStyleProperty, int(kind));
        object.setProperty(TicketRule::kAboveProperty, above);
        object.setProperty(TicketRule::kBelowProperty, below);
        m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }

    // The dotted box of two columns: labels on the left, amounts on the
    // right; a row whose label is bold.
    struct BoxRow
    {
        QString label;
        QString amount;
        bool boldLabel = false;
    };

    void box(const QList<BoxRow> &rows)
    {
        const bool amounts =
            std::any_of(rows.begin(), rows.end(), [](const BoxRow &row) { return !row.amount.isEmpty(); });
        QTextTable *table = beginTable(rows.size(), amounts ? 2 : 1, boxFormat());
        for (int r = 0; r < rows.size(); ++r) {
            writeCell(table, r, 0, rows[r].label, Style{1.0, rows[r].boldLabel});
            if (amounts)
                writeCell(table, r, 1, rows[r].amount, Style{1.0, false, Qt::AlignRight}, Wrap::never);
        }
        boxCells(table);
        endTable();
    }

    // A table across the width: 15 points for the quantity, the rest for the
    // text and, last, a column as wide as its widest price.
    void itemTable(const QList<ItemRow> &rows)
    {
        const Style priceStyle{0.9, true, Qt::AlignRight};
        // A variable column is never narrower than its longest word, and a
        // price is one word: the last column keeps its content's width.
        QTextTableFormat format = tableFormat();
        format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, length(m_quantityWidth)),
                                          QTextLength(QTextLength::VariableLength, 0),
                                          QTextLength(QTextLength::VariableLength, 0)});
        QTextTable *table = beginTable(rows.size(), 3, format);
        for (int r = 0; r < rows.size(); ++r) {
            // The cells of a row share their first line's height, so that a
            // row that meets the end of an A4 sheet moves on as a whole.
            const qreal line =
                std::max({lineHeight(Style{}), lineHeight(rows[r].textStyle), lineHeight(priceStyle)});
            writeCell(table, r, 0, rows[r].quantity, Style{}, Wrap::never, line);
            writeCell(table, r, 1, rows[r].text, rows[r].textStyle, Wrap::words, line);
            writeCell(table, r, 2, rows[r].price, priceStyle, Wrap::never, line);
        }
        endTable();
    }

private:
    QFont font(const Style &style) const
    {
        QFont font(style.bold ? m_fonts.bold : m_fonts.regular);
        font.setWeight(style.bold ? QFont::Bold : QFont::Medium);
        font.setPointSizeF(m_format.baseFontSize * style.size);
        return font;
    }

    // Made once per style and ticket: a format is shared, not built again,
    // by every piece of text that uses it.
    QTextCharFormat charFormat(const Style &style)
    {
        const StyleKey key = styleKey(style);
        if (const auto found = m_charFormats.constFind(key); found != m_charFormats.constEnd())
            return *found;
        QTextCharFormat format;
        format.setFont(font(style));
        format.setForeground(Qt::black);
        m_charFormats.insert(key, format);
        return format;
    }

    // The face and size of a style (its alignment does not change its text).
    using StyleKey = quint64;
    static StyleKey styleKey(const Style &style)
    {
        return (quint64(qRound64(style.size * 1000)) << 1) | quint64(style.bold);
    }

    // Empty blocks that hold a rule, or stand between two tables, take no
    // height of their own.
    QTextCharFormat spacerCharFormat() const
    {
        QTextCharFormat format;
        QFont tiny = font(Style{});
        tiny.setPointSizeF(0.1);
        // No face loads at this size and Qt settles for an empty box. Named
        // after a family, the font would first be tried in every family
        // installed, once per thread: most of the first ticket's time.
        tiny.setFamilies(QStringList());
        format.setFont(tiny);
        return format;
    }

    // The width the document's own layout gives a text on one line; the same
    // text in the same face and size measures the same on every ticket.
    qreal naturalWidth(const QString &text, const Style &style)
    {
        const QString key = measureKey(style) + text;
        if (const auto known = Measures::find(key))
            return *known;
        QTextDocument probe;
        probe.documentLayout()->setPaintDevice(m_device);
        probe.setUseDesignMetrics(true);
        probe.setDocumentMargin(0);
        QTextCursor(&probe).insertText(text, charFormat(style));
        const qreal width = std::ceil(probe.idealWidth());
        Measures::insert(key, width);
        return width;
    }

    // One line's height in a style; measured once per style and ticket.
    qreal lineHeight(const Style &style)
    {
        const StyleKey key = styleKey(style);
        if (const auto found = m_lineHeights.constFind(key); found != m_lineHeights.constEnd())
            return *found;
        // "\n" never ends a ticket's text, so this key is no text's.
        const QString measure = measureKey(style) + QLatin1Char('\n');
        if (const auto known = Measures::find(measure)) {
            m_lineHeights.insert(key, *known);
            return *known;
        }
        QTextDocument probe;
        probe.documentLayout()->setPaintDevice(m_device);
        probe.setUseDesignMetrics(true);
        probe.setDocumentMargin(0);
        QTextCursor(&probe).insertText(QStringLiteral("X"), charFormat(style));
        const qreal height = probe.documentLayout()->documentSize().height();
        m_lineHeights.insert(key, height);
        Measures::insert(measure, height);
        return height;
    }

    // What a measure depends on besides its text: the faces, the size and
    // the device's resolution.
    QString measureKey(const Style &style) const
    {
        return QStringLiteral("%1|%2|%3|%4|")
            .arg(style.bold ? m_fonts.bold : m_fonts.regular)
            .arg(m_format.baseFontSize * style.size)
            .arg(m_device->logicalDpiY())
            .arg(int(style.bold));
    }

    QTextTableFormat tableFormat() const
    {
        QTextTableFormat format;
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setBorder(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setCellPadding(0);
        format.setCellSpacing(0);
        format.setMargin(0);
        return format;
    }

    QTextTableFormat boxFormat() const
    {
        QTextTableFormat format = tableFormat();
        format.setProperty(kBoxProperty, true);
        format.setBorder(length(m_format.ruleWidth));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Dotted);
        format.setBorderBrush(Qt::black);
        format.setBorderCollapse(true);
        format.setTopMargin(length(5));
        format.setBottomMargin(length(5));
        return format;
    }

    void beginBlock(QTextBlockFormat block, const QTextCharFormat &chars)
    {
        block.setTopMargin(block.topMargin() + length(takeSpace()));
        if (m_freshBlock) {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(chars);
            m_freshBlock = false;
        } else {
            m_cursor.insertBlock(block, chars);
        }
    }

    QTextTable *beginTable(int rows, int columns, QTextTableFormat format)
    {
        if (m_freshBlock) {
            // The empty block a table leaves behind it stays between the two.
            QTextBlockFormat spacer;
            spacer.setLineHeight(0, QTextBlockFormat::FixedHeight);
            m_cursor.setBlockFormat(spacer);
            m_cursor.setBlockCharFormat(spacerCharFormat());
        }
        format.setTopMargin(format.topMargin() + length(takeSpace()));
        return m_cursor.insertTable(rows, columns, format);
    }

    void endTable()
    {
        m_cursor.movePosition(QTextCursor::End);
        m_freshBlock = true;
    }

    // Margins, paddings, borders and fixed widths of a text document are
    // counted in pixels of the screen's resolution and scaled to the paint
    // device; points are turned into those pixels here. (Fonts, the text
    // width and inline objects are already in the device's points.)
    qreal length(qreal points) const { return points * m_lengthScale; }

    // A collapsed table draws every cell's edges: a box keeps its outline,
    // and its 5 points of padding inside it.
    void boxCells(QTextTable *table)
    {
        const auto none = QTextFrameFormat::BorderStyle_None;
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                const bool top = r == 0, bottom = r + 1 == table->rows();
                const bool left = c == 0, right = c + 1 == table->columns();
                if (!top)
                    format.setTopBorderStyle(none);
                if (!bottom)
                    format.setBottomBorderStyle(none);
                if (!left)
                    format.setLeftBorderStyle(none);
                if (!right)
                    format.setRightBorderStyle(none);
                format.setTopPadding(top ? length(5) : 0);
                format.setBottomPadding(bottom ? length(5) : 0);
                format.setLeftPadding(left ? length(5) : 0);
                format.setRightPadding(right ? length(5) : 0);
                cell.setFormat(format);
            }
        }
    }

    // Counts and amounts are never broken over two lines.
    enum class Wrap
    {
        words,
        never
    };

    void writeCell(QTextTable *table, int row, int column, const QString &text, const Style &style,
                   Wrap wrap = Wrap::words, qreal minimumLineHeight = 0)
    {
        QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(style.align);
        block.setNonBreakableLines(wrap == Wrap::never);
        if (minimumLineHeight > 0)
            block.setLineHeight(length(minimumLineHeight), QTextBlockFormat::MinimumHeight);
        cell.setBlockFormat(block);
        cell.setBlockCharFormat(charFormat(style));
        cell.insertText(text, charFormat(style));
    }

    qreal takeSpace() { return std::exchange(m_pendingSpace, 0); }

    QTextDocument &m_document;
    QTextCursor m_cursor;
    PageFormat m_format;
    Fonts m_fonts;
    QPaintDevice *m_device;
    qreal m_lengthScale;
    qreal m_quantityWidth = kQuantityColumn;
    qreal m_pendingSpace = 0;
    QHash<StyleKey, qreal> m_lineHeights;
    QHash<StyleKey, QTextCharFormat> m_charFormats;
    bool m_freshBlock = true; // the cursor sits in an empty block nobody wrote yet
};

QString quantityText(qint64 quantity)
{
    return QStringLiteral("%1x").arg(quantity);
}

void writeProduct(TicketWriter &out, const Order &order, const ProductOrder &line)
{
    const bool deliveryMuch = order.provider && order.provider->provider == ProviderEnum::deliverymuch;

    QString name = line.product.name;
    if (line.size && !line.size->isEmpty())
        name += QStringLiteral(" (%1)").arg(*line.size);
    QList<ItemRow> rows{{quantityText(line.quantity), name, Style{}, compactMoney(line.unitPriceCents)}};

    for (qsizetype i = 0; i < line.options.size(); ++i) {
        const OptionOrder &option = line.options[i];
        const bool newGroup = option.group && (i == 0 || !line.options[i - 1].group ||
                                               line.options[i - 1].group->id != option.group->id);
        if (newGroup)
            rows.append({QString(), option.group->name, Style{1.0, true}, QString()});
        // Delivery Much sends single options with quantity 1 or 0: the count
        // means nothing there.
        const QString quantity =
            deliveryMuch && option.quantity < 2 ? QString() : QStringLiteral("%1x").arg(option.quantity);
        rows.append({QString(), quantity + QLatin1Char(' ') + option.option.name, Style{0.9},
                     compactMoney(option.unitPriceCents)});
    }
    out.itemTable(rows);

    if (line.observation && !line.observation->isEmpty())
        out.text(QStringLiteral("Obs: ") + *line.observation, Style{0.85});

    out.itemTable(
        {{QString(), QStringLiteral("Total do item:"), Style{}, compactMoney(line.totalPriceCents())}});
}

void writeTicket(TicketWriter &out, const Order &order)
{
    out.text(QStringLiteral("**** PEDIDO #%1 ****").arg(order.displayId), Style{1.3, true, Qt::AlignHCenter});
    out.space(5);
    out.text(OrderTypes::label(order.orderType), kCentred);
    out.space(2);
    if (order.merchantName && !order.merchantName->isEmpty())
        out.text(*order.merchantName, kCentred);
    out.text(QStringLiteral("Data do Pedido: ") +
             order.providerCreatedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    out.text(QStringLiteral("Cliente: ") + order.customer.name);
    if (order.customer.phone && !order.customer.phone->isEmpty())
        out.text(QStringLiteral("Telefone: %1 ").arg(*order.customer.phone));
    if (order.customer.phoneLocalizer && !order.customer.phoneLocalizer->isEmpty())
        out.text(QStringLiteral("Localizador: ") + *order.customer.phoneLocalizer);
    out.text(order.ordersCount > 1 ? QStringLiteral("%1 pedidos na sua loja").arg(order.ordersCount)
                                   : QStringLiteral("Primeiro pedido na sua loja"));
    out.rule(Rule::dashed, 5, 5);

    out.text(QStringLiteral("ITENS DO PEDIDO"), kHeading);
    out.space(5);
    QStringList quantities;
    for (const ProductOrder &line : order.products)
        quantities.append(quantityText(line.quantity));
    out.fitQuantities(quantities);
    for (qsizetype i = 0; i < order.products.size(); ++i) {
        if (i > 0)
            out.rule(Rule::dotted, 5, 5);
        writeProduct(out, order, order.products[i]);
    }
    out.rule(Rule::dotted, 2, 2);

    out.space(7);
    out.text(QStringLiteral("VALORES"), kHeading);
    QList<TicketWriter::BoxRow> values{{QStringLiteral("Valor total itens"), money(order.subTotalCents)}};
    if (order.deliveryFeeCents > 0)
        values.append({QStringLiteral("Taxa de Entrega"), money(order.deliveryFeeCents)});
    if (order.additionalFeesCents > 0)
        values.append({QStringLiteral("Taxa Adicional"), money(order.additionalFeesCents)});
    if (order.benefitsCents != 0)
        values.append({QStringLiteral("Desconto"), QLatin1Char('-') + money(order.benefitsCents)});
    values.append({QStringLiteral("VALOR TOTAL"), money(order.totalCents), true});
    out.box(values);

    if (order.paymentMethodDescription && !order.paymentMethodDescription->isEmpty()) {
        out.space(7);
        out.text(QStringLiteral("FORMAS DE PAGAMENTO"), kHeading);
        QString payment = *order.paymentMethodDescription;
        if (order.trocoCents.value_or(0) > 0)
            payment += QStringLiteral(" - Troco para ") + money(*order.trocoCents);
        out.box({{payment, QString()}});
    }

    if (order.customer.document && !order.customer.document->isEmpty()) {
        out.text(QStringLiteral("Informações Adicionais:"));
        out.text(QStringLiteral("Incluir CPF na nota fiscal: ") + *order.customer.document);
    }

    if (const auto &address = order.deliveryAddress) {
        out.rule(Rule::dashed);
        out.space(5);
        out.text(QStringLiteral("ENTREGA PEDIDO #%1").arg(order.displayId),
                 Style{1.0, true, Qt::AlignHCenter});
        out.space(5);
        out.text(QStringLiteral("Cliente: ") + order.customer.name);
        out.text(QStringLiteral("Endereço: %1, %2")
                     .arg(address->streetName, address->streetNumber.value_or(QString())));
        if (address->complement && !address->complement->isEmpty())
            out.text(QStringLiteral("Comp: ") + *address->complement);
        out.text(QStringLiteral("Bairro: ") + address->neighborhood.value_or(QString()));
        if (address->city && !address->city->isEmpty())
            out.text(QStringLiteral("Cidade: ") + *address->city);
        if (address->postalCode && !address->postalCode->isEmpty())
            out.text(QStringLiteral("CEP: ") + *address->postalCode);
    }

    out.rule(Rule::dashed);
    out.text(QStringLiteral("Impresso por: Quintova"), kCentred);
}

} // namespace

Ticket::Ticket(const Order &order, PageFormatEnum format, const QString &fontDir)
    : m_format(PageFormats::measures(format)), m_output(std::make_unique<QBuffer>()),
      m_writer(std::make_unique<QPdfWriter>(m_output.get())), m_document(std::make_unique<QTextDocument>())
{
    const Fonts fonts = loadFonts(fontDir);
    m_output->open(QIODevice::WriteOnly);

    // One device unit is one point, so the layout's measures are the page's.
    m_writer->setResolution(72);
    m_writer->setCreator(QStringLiteral("Quintova"));
    m_writer->setTitle(QStringLiteral("Pedido #%1").arg(order.displayId));

    m_document->documentLayout()->setPaintDevice(m_writer.get());
    m_document->documentLayout()->registerHandler(TicketRule::kObjectType, new TicketRule(m_document.get()));
    m_document->setUseDesignMetrics(true);
    m_document->setDocumentMargin(0);
    const qreal textWidth = m_format.width - 2 * m_format.margin - kRightPadding;
    if (m_format.isRoll()) {
        m_document->setTextWidth(textWidth);
    } else {
        // Too long for one sheet: the ticket goes on to further sheets.
        m_document->setPageSize(QSizeF(textWidth, m_format.height - 2 * m_format.margin));
    }

    // One edit block: the document is laid out once, when the ticket is
    // written, rather than again after every piece of it.
    QTextCursor edit(m_document.get());
    edit.beginEditBlock();
    TicketWriter writer(*m_document, m_format, fonts);
    writeTicket(writer, order);
    edit.endEditBlock();
}

Ticket::~Ticket() = default;

QSizeF Ticket::pageSize() const
{
    if (!m_format.isRoll())
        return {m_format.width, m_format.height};
    const qreal content = std::ceil(m_document->documentLayout()->documentSize().height());
    return {m_format.width, content + 2 * m_format.margin};
}

QByteArray Ticket::toPdf()
{
    const QSizeF page = pageSize();
    // PDF pages are whole points: a roll's width is rounded to the nearest.
    m_writer->setPageLayout(QPageLayout(
        QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
        QMarginsF(m_format.margin, m_format.margin, m_format.margin, m_format.margin), QPageLayout::Point));

    const qreal sheet = page.height() - 2 * m_format.margin;
    const int sheets = m_format.isRoll() ? 1 : m_document->pageCount();

    QPainter painter;
    if (!painter.begin(m_writer.get()))
        throw TicketError(kEmptyPdf);
    for (int i = 0; i < sheets; ++i) {
        if (i > 0)
            m_writer->newPage();
        painter.save();
        const QRectF visible(0, i * sheet, m_document->textWidth() + kRightPadding, sheet);
        painter.translate(0, -visible.top());
        painter.setClipRect(visible);
        // A line that starts a sheet touches the previous one's edge; it is
        // left out there rather than drawn clipped.
        m_document->drawContents(&painter, visible.adjusted(0, 0, 0, -0.5));
        painter.restore();
    }
    painter.end();

    QByteArray bytes = m_output->data();
    if (bytes.isEmpty())
        throw TicketError(kEmptyPdf);
    return bytes;
}

QByteArray generatePdf(const Order &order, const Impressora &printer)
{
    return generatePdf(order, printer.pageFormat);
}

QByteArray generatePdf(const Order &order, PageFormatEnum format, const QString &fontDir)
{
    Ticket ticket(order, format, fontDir);
    return ticket.toPdf();
}

} // namespace OrderTicket
