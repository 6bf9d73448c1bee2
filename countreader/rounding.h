#pragma once

#include "generation/int16.h"

#include <cmath>
#include <optional>

namespace tombola {

// The nearest whole number, halves to the even neighbour. Worked out
// explicitly so that it does not depend on the floating-point rounding mode.
inline double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below; // exact: below is within one unit of value
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// The value rounded as above, when it fits 16 bits.
inline std::optional<Int16> roundedInt16(double value)
{
    const double whole = roundHalfEven(value);
    if (!(whole >= Int16::kMin && whole <= Int16::kMax)) // also rejects NaN
        return std::nullopt;
    return Int16(static_cast<long long>(whole));
}

} // namespace tombola
