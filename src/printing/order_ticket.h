#pragma once

#include "orders/order.h"
#include "printing/impressora.h"
#include "printing/page_format.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>

#include <memory>
#include <stdexcept>

// The printed ticket of an order: one PDF page (A4, or a roll page exactly as
// long as the ticket) laid out with Qt's text layout in the Poppins faces.
namespace OrderTicket {

inline const QString kFontDir = QStringLiteral(":/assets/fonts");

class TicketError : public std::runtime_error
{
public:
    explicit TicketError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

enum class Rule
{
    dashed = 1,
    dotted = 2
};
// Marks a block that holds nothing but a Rule (its value).
constexpr int kRuleProperty = QTextFormat::UserProperty + 1;
// Marks a table drawn in a dotted box.
constexpr int kBoxProperty = QTextFormat::UserProperty + 2;

// The ticket of one order laid out for one paper, ready to paint. Throws
// TicketError with the user-facing text when a font cannot be loaded.
class Ticket
{
public:
    Ticket(const Order &order, PageFormatEnum format, const QString &fontDir = kFontDir);
    ~Ticket();

    // Laid out in points (72 per inch), one column as wide as the page's
    // text area less 5 points on the right.
    const QTextDocument &document() const { return *m_document; }
    // The page in points: a roll's is as long as the content and its margins.
    QSizeF pageSize() const;
    // Throws TicketError when the PDF comes out empty.
    QByteArray toPdf();

private:
    PageFormat m_format;
    std::unique_ptr<QBuffer> m_output;
    std::unique_ptr<QPdfWriter> m_writer; // the layout's paint device
    std::unique_ptr<QTextDocument> m_document;
};

// The PDF bytes of the order's ticket for this printer's paper.
QByteArray generatePdf(const Order &order, const Impressora &printer);
QByteArray generatePdf(const Order &order, PageFormatEnum format, const QString &fontDir = kFontDir);

} // namespace OrderTicket
