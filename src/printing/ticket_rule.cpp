/*
 * Reserves room for a ticket rule in the text layout and paints it there. Both steps take their
 * measures from the same format properties, so the drawn line falls inside the reserved height.
 */
#include "printing/ticket_rule.h"

#include "printing/order_ticket.h"

#include <QPainter>
#include <QTextDocument>

QSizeF TicketRule::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const qreal width =
        document->pageSize().width() > 0 ? document->pageSize().width() : document->textWidth();
    return {width, format.doubleProperty(kAboveProperty) + format.doubleProperty(kWidthProperty) +
                       format.doubleProperty(kBelowProperty)};
}

void TicketRule::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                            const QTextFormat &format)
{
    const qreal width = format.doubleProperty(kWidthProperty);
    const auto style = OrderTicket::Rule(format.intProperty(kStyleProperty));
    // Flat caps keep each dash at its exact length; square ones would lengthen it into the gaps.
    QPen pen(Qt::black, width, Qt::CustomDashLine, Qt::FlatCap);
    // Dash patterns are counted in pen widths.
    const qreal dash = (style == OrderTicket::Rule::dashed ? 3 : 1) / width;
    // A dashed rule 0.5 wide gets 3 / 0.5 = 6 pen widths, which is 3 points.
    pen.setDashPattern({dash, dash});
    painter->save();
    painter->setPen(pen);
    // The pen straddles its path, so half the width is added: with 4 above and a width of 1, the
    // centre lies 4.5 below the top.
    const qreal y = rect.top() + format.doubleProperty(kAboveProperty) + width / 2;
    painter->drawLine(QLineF(rect.left(), y, rect.right(), y));
    painter->restore();
}
