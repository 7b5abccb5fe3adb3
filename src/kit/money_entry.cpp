#include "kit/money_entry.h"

#include "kit/input_digits.h"
#include "kit/money.h"

namespace MoneyEntry {

namespace {
// Thirteen digits keep every amount well inside qint64.
constexpr qsizetype maxDigits = 13;
} // namespace

QString text(qint64 cents)
{
    const bool negative = cents < 0;
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    const QString whole = QString::number(magnitude / 100);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped.append(QLatin1Char('.'));
        grouped.append(whole.at(i));
    }
    return QStringLiteral("R$ ") + (negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char(',') +
           QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
}

QString edit(const QString &previous, const QString &edited)
{
    QString digits = inputDigits(edited, edited.size());
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // A digit typed into a full field is refused rather than pushing the first one out.
    if (digits.size() > maxDigits)
        return previous;
    const bool removing = edited.size() < previous.size();
    if (digits.isEmpty() && (removing || inputDigits(edited, 1).isEmpty()))
        return QString();
    return text(digits.isEmpty() ? 0 : digits.toLongLong());
}

std::optional<QString> required(const QString &text)
{
    const auto cents = Money::parse(text);
    if (!cents || *cents <= 0)
        return QStringLiteral("Informe o preço");
    return std::nullopt;
}

} // namespace MoneyEntry
