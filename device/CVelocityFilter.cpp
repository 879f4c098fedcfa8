/*
 * Shows the velocity filter as OFF or a step out of 127; parsing puts the typed number over 127.
 */
#include "device/CVelocityFilter.h"

#include "device/DisplayText.h"
#include "toolkit/text/CCNumberText.h"

void CVelocityFilter::GetDisplayText(char* out, u8, u8)
{
    FormatStepOrOff(out, RoundScaled(127, value));
}

f32 CVelocityFilter::ParseText(const char* text) { return Ratio(static_cast<u8>(CCParseInt(text)), 127); }
