#include "kit/input_digits.h"

QString inputDigits(const QString &text, qsizetype limit)
{
    QString digits;
    for (const QChar c : text) {
        if (digits.size() >= limit)
            break;
        // Only ASCII: other scripts' digits would reach the backend as non-numeric text.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}
