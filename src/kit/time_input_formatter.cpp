#include "kit/time_input_formatter.h"

#include "kit/input_digits.h"

#include <algorithm>

namespace TimeInputFormatter {

QString format(const QString &text)
{
    const QString digits = inputDigits(text, 4);
    if (digits.size() <= 2)
        return digits;
    const int hours = std::min(digits.left(2).toInt(), 23);
    const int minutes = std::min(digits.mid(2).leftJustified(2, QLatin1Char('0')).toInt(), 59);
    const QString full =
        QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
    // With three digits the user is still typing the minutes: show only the first one.
    return digits.size() == 3 ? full.left(4) : full;
}

} // namespace TimeInputFormatter
