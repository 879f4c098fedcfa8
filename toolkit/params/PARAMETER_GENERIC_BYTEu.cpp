/*
 * Keeps the device byte as intValue and byte / scale as the value: with scale 128, byte 200 gives
 * 1.5625.
 */
#include "toolkit/params/PARAMETER_GENERIC_BYTEu.h"

#include <algorithm>

#include "toolkit/text/CCNumberText.h"

void PARAMETER_GENERIC_BYTEu::SetValue(f32 v)
{
    value = v;
    intValue = RoundScaled(scale, v);
}

f32 PARAMETER_GENERIC_BYTEu::ParseText(const char* text)
{
    const i32 typed = CCParseInt(text);
    // max below min would make std::clamp undefined; min wins then.
    const i32 n = std::max(std::min(typed, max), min);
    return Ratio(n, scale);
}

void PARAMETER_GENERIC_BYTEu::SetFromByte(u8 b)
{
    deviceByte = b;
    // SetValue then recomputes intValue from the ratio: 1.5625 x 128 gives 200 again.
    intValue = b;
    SetValue(Ratio(b, scale));
}

void PARAMETER_GENERIC_BYTEu::UpdateByte() { deviceByte = 0; }
