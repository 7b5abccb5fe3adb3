/*
 * Puts slashes into typed digits and reads the finished text back as a day. format() does not
 * check the date; parse() does.
 */
#include "kit/date_entry.h"

#include "kit/input_digits.h"

#include <QRegularExpression>

namespace DateEntry {

QString format(const QString &text)
{
    const QString digits = inputDigits(text, 8);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A slash waits for the digit after it. "12" stays "12", so backspacing never meets a
        // slash that would reappear.
        if (i == 2 || i == 4)
            out.append(QLatin1Char('/'));
        out.append(digits.at(i));
    }
    return out;
}

std::optional<QDate> parse(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const auto match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace DateEntry
