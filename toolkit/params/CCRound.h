#pragma once

#include <cmath>
#include <limits>

#include "toolkit/core/CCTypes.h"

// The rounding rule of every float-to-integer conversion of values: only a
// fraction strictly beyond one half moves away from zero, so 2.5 gives 2 and
// 2.6 gives 3. NaN gives 0 and values beyond the i32 range saturate, since
// a typed or device-derived number must never reach an undefined conversion.
inline i32 CCRound(f64 x)
{
    if (std::isnan(x))
        return 0;
    f64 whole = std::trunc(x);
    const f64 fraction = x - whole;
    if (fraction > 0.5)
        whole += 1.0;
    else if (fraction < -0.5)
        whole -= 1.0;
    constexpr f64 lowest = std::numeric_limits<i32>::min();
    constexpr f64 highest = std::numeric_limits<i32>::max();
    if (whole <= lowest)
        return std::numeric_limits<i32>::min();
    if (whole >= highest)
        return std::numeric_limits<i32>::max();
    return static_cast<i32>(whole);
}

// Truncation toward zero with the same guards as CCRound.
inline i32 CCTruncate(f64 x)
{
    if (std::isnan(x))
        return 0;
    constexpr f64 lowest = std::numeric_limits<i32>::min();
    constexpr f64 highest = std::numeric_limits<i32>::max();
    if (x <= lowest)
        return std::numeric_limits<i32>::min();
    if (x >= highest)
        return std::numeric_limits<i32>::max();
    return static_cast<i32>(x);
}
