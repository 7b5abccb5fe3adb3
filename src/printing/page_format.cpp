/*
 * Turns a paper format into its measures and its name, and a name back into a format; name() and
 * fromName() undo each other for the three formats.
 */
#include "printing/page_format.h"

namespace PageFormats {

PageFormat measures(PageFormatEnum format)
{
    switch (format) {
    case PageFormatEnum::a4:
        return {595.2756, 841.8898, 56.6929, 12, 1};
    case PageFormatEnum::mm57:
        return {161.5748, 0, 14.1732, 7, 2};
    // 80 mm takes the final return, which also answers for a value outside the enum. Roll widths
    // are millimetres x 72 / 25.4: 80 gives 226.7717.
    case PageFormatEnum::mm80:
        break;
    }
    return {226.7717, 0, 14.1732, 9, 2};
}

QString name(PageFormatEnum format)
{
    switch (format) {
    case PageFormatEnum::a4:
        return QStringLiteral("a4");
    case PageFormatEnum::mm57:
        return QStringLiteral("57mm");
    case PageFormatEnum::mm80:
        break;
    }
    return QStringLiteral("80mm");
}

PageFormatEnum fromName(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("a4"))
        return PageFormatEnum::a4;
    if (lower == QLatin1String("57mm"))
        return PageFormatEnum::mm57;
    return PageFormatEnum::mm80;
}

QList<PageFormatEnum> all()
{
    return {PageFormatEnum::mm80, PageFormatEnum::mm57, PageFormatEnum::a4};
}

} // namespace PageFormats
