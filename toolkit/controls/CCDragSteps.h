#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>

#include "toolkit/core/CCPoint.h"
#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"

// The arithmetic of knob and slider drags, apart from the controls so that each
// rule can be checked on its own. The precisions are deliberate: a drag must step
// exactly as it always has, so the float and double stages are kept as they are.

// The strip frame a knob shows; the divisor is max - min, not the range.
inline u32 CCPotFrame(u16 frameCount, i32 value, i32 min, i32 max)
{
    if (max == min)
        return 0;
    return static_cast<u32>(i64(frameCount) * (i64(value) - min) / (i64(max) - min));
}

// The angle in turns of the vector v from a point to a knob's centre: 0 (and 1) with
// the point below the centre, 0.25 left of it, 0.5 above, 0.75 right. A point on the
// centre has no angle and gives NaN.
inline f32 CCPotTurn(i32 vx, i32 vy)
{
    const f32 x = static_cast<f32>(vx);
    const f32 y = static_cast<f32>(vy);
    const f32 length = std::sqrt(x * x + y * y);
    if (length == 0.0f)
        return std::numeric_limits<f32>::quiet_NaN();
    constexpr f32 pi = 3.14159265f;
    const f32 theta = std::acos(x / length);
    const f32 phi = vy > 0 ? theta : (vx > 0 ? -theta : 2.0f * pi - theta);
    return static_cast<f32>(static_cast<f64>(phi) / 6.283185307) + 0.25f;
}

// Whether a rotary move turns the knob down. Crossing the dead zone from the maximum
// side to the minimum side counts as turning up, the other way as turning down.
inline bool CCPotIsDecreasing(f32 angle, f32 previous)
{
    if (angle < 0.0f)
        return angle <= previous && previous <= 1.0f;
    if (angle > 1.0f)
        return angle <= previous || previous < 0.0f;
    return angle <= previous;
}

// The rotary end guard: once the pointer has passed an end into the dead zone the
// knob stays at that end until the pointer is back well inside the sweep, so it never
// jumps across the dead zone. guardState is 0 free, 1 held at the maximum, 2 held at
// the minimum. Returns whether the move may set the value.
inline bool CCPotGuardAllows(u32& guardState, f32 turn, bool decreasing, f32 sweepStart, f32 sweepEnd)
{
    constexpr f32 releaseAfterMaximum = 0.25f;
    constexpr f32 releaseAfterMinimum = 0.75f;
    if (guardState == 0 && (turn < sweepStart || turn > sweepEnd))
        guardState = decreasing ? 2 : 1;
    if (guardState == 1)
    {
        if (turn > sweepEnd)
            return true;
        if (turn < releaseAfterMaximum)
            return false;
        guardState = 0;
    }
    else if (guardState == 2)
    {
        if (turn < sweepStart)
            return true;
        if (turn > releaseAfterMinimum)
            return false;
        guardState = 0;
    }
    return true;
}

// A vertical knob drag: 100 pixels upward cross the whole range; a mostly sideways
// movement of at least 7 pixels makes one fine step. 0 means the movement is kept.
inline i32 CCVerticalDragStep(i32 range, const CCPoint& d)
{
    constexpr i32 fineStepDistance = 7;
    if (std::abs(d.x) <= std::abs(d.y))
    {
        const f64 perPixel = static_cast<f64>(static_cast<f32>(range)) / -100.0;
        return static_cast<i32>(perPixel * static_cast<f64>(static_cast<f32>(d.y)));
    }
    if (std::abs(d.x) < fineStepDistance)
        return 0;
    return d.x > 0 ? 1 : -1;
}

// A horizontal knob drag: one step once the movement exceeds the threshold.
inline i32 CCHorizontalDragStep(const CCPoint& d, i32 threshold)
{
    if (std::abs(d.x) <= threshold)
        return 0;
    return d.x > 0 ? 1 : -1;
}

// A slider drag: 200 pixels cross the whole range.
inline i32 CCSliderDragStep(i32 range, i32 dx)
{
    return static_cast<i32>(static_cast<f32>(range) * static_cast<f32>(dx) / 200.0f);
}

// The thumb's left edge: its centre travels from the track's left edge at the
// minimum to its right edge at the maximum.
inline i32 CCSliderThumbX(const CCRect& track, i32 thumbWidth, i32 value, i32 min, i32 range)
{
    const f32 fraction = static_cast<f32>(value - min) / static_cast<f32>(range);
    return track.left +
           static_cast<i32>(static_cast<f32>(track.Width()) * fraction - static_cast<f32>(thumbWidth / 2));
}
