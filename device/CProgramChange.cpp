#include "device/CProgramChange.h"

#include <cstdio>

#include "device/DisplayText.h"
#include "toolkit/CCNumberText.h"

void CProgramChange::GetDisplayText(char* out, u8, u8)
{
    const u8 n = RoundScaled(128, value);
    if (n == 0)
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "OFF");
    else
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "%2d", n);
}

f32 CProgramChange::ParseText(const char* text) { return Ratio(static_cast<u8>(CCParseInt(text)), 128); }
