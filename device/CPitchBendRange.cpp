/*
 * Shows the pitch-bend range as the scaled step plus one, and parses text back by subtracting one,
 * so "12" becomes 11 / 35.
 */
#include "device/CPitchBendRange.h"

#include <cstdio>

#include "device/DisplayText.h"
#include "toolkit/text/CCNumberText.h"

void CPitchBendRange::GetDisplayText(char* out, u8, u8)
{
    std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "%2d", RoundScaled(35, value) + 1);
}

f32 CPitchBendRange::ParseText(const char* text)
{
    const u8 n = static_cast<u8>(static_cast<i64>(CCParseInt(text)) - 1);
    return Ratio(n, 35);
}
