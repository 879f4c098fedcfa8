/*
 * Shows program change as OFF or a step out of 128; parsing puts the typed number over 128.
 */
#include "device/CProgramChange.h"

#include "device/DisplayText.h"
#include "toolkit/text/CCNumberText.h"

void CProgramChange::GetDisplayText(char* out, u8, u8)
{
    FormatStepOrOff(out, RoundScaled(128, value));
}

f32 CProgramChange::ParseText(const char* text) { return Ratio(static_cast<u8>(CCParseInt(text)), 128); }
