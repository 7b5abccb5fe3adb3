#pragma once

#include <QObject>
#include <QTextObjectInterface>

// Draws the ticket's rules: a line across the text width in the rule width,
// dashed (3 points on, 3 off) or dotted (1 on, 1 off), with its space above
// and below. The rule is an inline object alone in its block, so the text
// layout places it like any line (block margins next to tables collapse).
class TicketRule : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int kObjectType = QTextFormat::UserObject + 1;
    static constexpr int kWidthProperty = QTextFormat::UserProperty + 10;
    static constexpr int kStyleProperty = QTextFormat::UserProperty + 11;
    static constexpr int kAboveProperty = QTextFormat::UserProperty + 12;
    static constexpr int kBelowProperty = QTextFormat::UserProperty + 13;

    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *document, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int posInDocument,
                    const QTextFormat &format) override;
};
