#pragma once

#include <QString>

// Amounts held as a decimal number of reais.
namespace AppPrices {

// "R$ 1.234,50", or "R$1.234,50" when compact.
QString doubleToString(double value, bool compact = false);

} // namespace AppPrices
