#pragma once

#include <QList>
#include <QString>

// The papers a ticket is laid out for: A4 and the two thermal roll widths.
enum class PageFormatEnum
{
    mm80,
    mm57,
    a4
};

// A format's measures in PostScript points. A roll has no height: its page
// is as long as the ticket.
struct PageFormat
{
    qreal width = 0;
    qreal height = 0; // 0 on a roll
    qreal margin = 0; // all four sides
    qreal baseFontSize = 0;
    qreal ruleWidth = 0;

    bool isRoll() const { return height <= 0; }
};

namespace PageFormats {

PageFormat measures(PageFormatEnum format);
// "80mm", "57mm" or "a4".
QString name(PageFormatEnum format);
// Compared in lower case; anything but "a4" and "57mm" is a roll of 80 mm.
PageFormatEnum fromName(const QString &name);
// The formats in the order the printer form offers them.
QList<PageFormatEnum> all();

} // namespace PageFormats
