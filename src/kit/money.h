#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Amounts held as an integer number of centavos.
namespace Money {

// "R$ 1234,56": two decimals, comma, no thousands separator.
QString format(qint64 cents);

// Reads what a user typed ("R$ 1.234,56", "12,5", "12.5") into cents; none when
// nothing usable is left or the amount does not fit.
std::optional<qint64> parse(const QString &text);

} // namespace Money
