#include "kit/app_prices.h"

#include <cmath>

namespace AppPrices {

QString doubleToString(double value, bool compact)
{
    // Formatting the magnitude and adding the sign ourselves keeps a value that rounds
    // to zero (-0.001) from showing as "-0,00".
    const QString fixed = QString::number(std::abs(value), 'f', 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? fixed : fixed.left(point);
    const QString decimals = point < 0 ? QString() : fixed.mid(point + 1);
    const bool negative = value < 0 && fixed != QLatin1String("0.00");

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

} // namespace AppPrices
