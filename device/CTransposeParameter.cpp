/*
 * Shows the transposition as the step out of 72 minus 36, and parses by adding 36 back, so "-5"
 * becomes 31 / 72.
 */
#include "device/CTransposeParameter.h"

#include <cstdio>

#include "device/DisplayText.h"
#include "toolkit/text/CCNumberText.h"

void CTransposeParameter::GetDisplayText(char* out, u8, u8)
{
    const int semitones = static_cast<i8>(RoundScaled(72, value)) - 36;
    std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "%2d", semitones);
}

f32 CTransposeParameter::ParseText(const char* text)
{
    const u8 n = static_cast<u8>(static_cast<i64>(CCParseInt(text)) + 36);
    return Ratio(n, 72);
}
