#pragma once

#include <QtGlobal>

#include <limits>

// Arithmetic on centavos read from outside (a quantity times a price, sums
// of lines): a result that does not fit in 64 bits stops at the largest
// amount of its sign instead of wrapping round to a wrong one, and never
// reaches the one value whose negation overflows.
namespace CheckedMoney {

inline constexpr qint64 kLimit = std::numeric_limits<qint64>::max();

inline qint64 clamp(qint64 cents)
{
    return cents < -kLimit ? -kLimit : cents;
}

inline qint64 times(qint64 cents, qint64 factor)
{
    qint64 result = 0;
    if (__builtin_mul_overflow(cents, factor, &result)) {
        return (cents < 0) != (factor < 0) ? -kLimit : kLimit;
    }
    return clamp(result);
}

inline qint64 plus(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        return a < 0 ? -kLimit : kLimit;
    }
    return clamp(result);
}

} // namespace CheckedMoney
