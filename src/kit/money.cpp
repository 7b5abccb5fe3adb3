#include "kit/money.h"

#include <QStringList>
#include <QtNumeric>

namespace Money {

QString format(qint64 cents)
{
    const bool negative = cents < 0;
    // Unsigned so that the most negative amount does not overflow when negated.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    return QStringLiteral("R$ ") + (negative ? QStringLiteral("-") : QString()) +
           QString::number(magnitude / 100) + QLatin1Char(',') +
           QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
}

std::optional<qint64> parse(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') ||
            c == QLatin1Char('.'))
            kept.append(c);
    }
    // With a comma present the full stops can only be thousands separators (the money
    // field writes "1.234,56"); without one, a full stop is the decimal point.
    if (kept.contains(QLatin1Char(',')))
        kept.remove(QLatin1Char('.'));
    else
        kept.replace(QLatin1Char('.'), QLatin1Char(','));
    if (kept.isEmpty())
        return std::nullopt;

    const QStringList pieces = kept.split(QLatin1Char(','));
    bool ok = false;
    const qint64 reais = (pieces.first().isEmpty() ? QStringLiteral("0") : pieces.first()).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    qint64 cents = 0;
    if (qMulOverflow<qint64>(reais, 100, &cents))
        return std::nullopt;
    if (pieces.size() == 1)
        return cents;

    const qint64 fraction = pieces.at(1).leftJustified(2, QLatin1Char('0'), true).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (qAddOverflow<qint64>(cents, fraction, &cents))
        return std::nullopt;
    return cents;
}

} // namespace Money
