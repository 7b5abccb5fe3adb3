#pragma once

#include <QString>
#include <QtGlobal>

// Amounts written with a full stop between thousands: "R$ 1.234,50".
namespace AppPrices {

// A decimal number of reais: "R$ 1.234,50", or "R$1.234,50" when compact.
QString doubleToString(double value, bool compact = false);

// The same form for an integer number of centavos, exact at any size
// (123456 gives "R$ 1.234,56").
QString centsToString(qint64 cents, bool compact = false);

} // namespace AppPrices
