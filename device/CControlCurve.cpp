/*
 * Turns a control-curve value into display text and back: the value is read as n / 12 and shown as
 * k = n - 6, and parsed text is clamped to -6..6 before it becomes a value again.
 */
#include "device/CControlCurve.h"

#include <algorithm>
#include <cstdio>

#include "device/DisplayText.h"
#include "toolkit/text/CCNumberText.h"
#include "toolkit/params/CCRound.h"

void CControlCurve::GetDisplayText(char* out, u8, u8)
{
    // Before the device is read a curve holds -1, which names no curve.
    if (!(value >= 0.0f && value <= 1.0f))
    {
        out[0] = '\0';
        return;
    }
    // For value 0.25, 12 × 0.25 = 3 and k = 3 - 6 = -3, shown as "Compress  3".
    const int k = static_cast<i8>(static_cast<i64>(CCRound(12.0 * static_cast<f64>(value))) - 6);
    if (k == 0)
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "Linear");
    else if (k < 0)
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "Compress %2d", -k);
    else
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "Expand %2d", k);
}

f32 CControlCurve::ParseText(const char* text)
{
    const int k = std::clamp<int>(static_cast<i8>(CCParseInt(text)), -6, 6);
    return Ratio(k + 6, 12);
}

void CControlCurve::SetValue(f32 v)
{
    value = v;
    UpdateByte();
}
