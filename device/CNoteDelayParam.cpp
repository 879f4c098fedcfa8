/*
 * Shows and parses the note delay, stored as a count of 4 ms steps: the display multiplies steps
 * by 4, and parsing divides milliseconds by 4.
 */
#include "device/CNoteDelayParam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "device/DisplayText.h"
#include "toolkit/text/CCNumberText.h"

namespace
{
constexpr int kMaxSteps = 249;
constexpr int kMillisecondsPerStep = 4;
}

void CNoteDelayParam::GetDisplayText(char* out, u8, u8)
{
    // NaN shows as OFF, and 3.7 truncates to 3 steps, shown as 12.
    const f32 steps = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, static_cast<f32>(kMaxSteps));
    const int n = static_cast<int>(steps);
    if (n == 0)
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "OFF");
    else
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "%2d", n * kMillisecondsPerStep);
}

f32 CNoteDelayParam::ParseText(const char* text)
{
    const int ms = std::clamp(CCParseInt(text), 0, kMaxSteps * kMillisecondsPerStep);
    // Integer division drops the remainder, so "10" gives 2 steps.
    return static_cast<f32>(ms / kMillisecondsPerStep);
}
