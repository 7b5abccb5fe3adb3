#include "kit/money_entry.h"

#include "kit/app_prices.h"
#include "kit/input_digits.h"
#include "kit/money.h"

namespace MoneyEntry {

namespace {
// Thirteen digits keep every amount well inside qint64.
constexpr qsizetype maxDigits = 13;
} // namespace

QString text(qint64 cents)
{
    return AppPrices::centsToString(cents);
}

QString edit(const QString &previous, const QString &edited)
{
    // What the edit took out and put in, between the unchanged start and end.
    qsizetype head = 0;
    while (head < previous.size() && head < edited.size() && previous.at(head) == edited.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < previous.size() - head && tail < edited.size() - head &&
           previous.at(previous.size() - 1 - tail) == edited.at(edited.size() - 1 - tail))
        ++tail;
    const QString removed = previous.mid(head, previous.size() - head - tail);
    const QString inserted = edited.mid(head, edited.size() - head - tail);

    QString digits = inputDigits(previous, previous.size());
    const QString removedDigits = inputDigits(removed, removed.size());
    if (!removedDigits.isEmpty()) {
        // A deletion or replacement of digits: keep what is left where it is.
        digits = inputDigits(edited, edited.size());
    } else if (inserted.isEmpty() && !removed.isEmpty()) {
        // Deleting only the "R$ ", a full stop or the comma takes the last digit, as a
        // register's back key does.
        digits.chop(1);
    } else {
        // Typed or pasted digits enter from the right wherever the cursor was.
        digits += inputDigits(inserted, inserted.size());
    }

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
