#include "kit/app_prices.h"

#include <cmath>

namespace AppPrices {

namespace {

// "R$ " (or "R$"), the sign, the integer digits grouped by three with full
// stops, a comma and the decimals.
QString write(const QString &integer, const QString &decimals, bool negative, bool compact)
{
    QString grouped;
    grouped.reserve(integer.size() + integer.size() / 3);
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped.append(QLatin1Char('.'));
        grouped.append(integer.at(i));
    }

    QString result = compact ? QStringLiteral("R$") : QStringLiteral("R$ ");
    if (negative)
        result.append(QLatin1Char('-'));
    result.append(grouped);
    if (!decimals.isEmpty())
        result.append(QLatin1Char(',') + decimals);
    return result;
}

} // namespace

QString doubleToString(double value, bool compact)
{
    // Formatting the magnitude and adding the sign ourselves keeps a value that rounds
    // to zero (-0.001) from showing as "-0,00".
    const QString fixed = QString::number(std::abs(value), 'f', 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? fixed : fixed.left(point);
    const QString decimals = point < 0 ? QString() : fixed.mid(point + 1);
    const bool negative = value < 0 && fixed != QLatin1String("0.00");
    return write(integer, decimals, negative, compact);
}

QString centsToString(qint64 cents, bool compact)
{
    const bool negative = cents < 0;
    // Unsigned so that the most negative amount does not overflow when negated.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    return write(QString::number(magnitude / 100),
                 QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0')), negative, compact);
}

} // namespace AppPrices
