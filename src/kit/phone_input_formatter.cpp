/*
 * Rebuilds the whole phone text from its digits on each call, so earlier punctuation does not
 * matter.
 */
#include "kit/phone_input_formatter.h"

#include "kit/input_digits.h"

namespace PhoneInputFormatter {

QString format(const QString &text)
{
    const QString digits = inputDigits(text, 11);
    const qsizetype count = digits.size();
    if (count <= 2)
        return digits;
    const QString area = QLatin1Char('(') + digits.left(2) + QStringLiteral(") ");
    if (count <= 6)
        return area + digits.mid(2);
    // Ten digits split 4-4: "1187654321" gives "(11) 8765-4321". The eleventh moves the dash.
    if (count <= 10)
        return area + digits.mid(2, 4) + QLatin1Char('-') + digits.mid(6);
    return area + digits.mid(2, 5) + QLatin1Char('-') + digits.mid(7);
}

} // namespace PhoneInputFormatter
