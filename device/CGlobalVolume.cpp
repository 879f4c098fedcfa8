/*
 * Shows the global volume as one of ten decibel texts, from -12dB to 15dB in 3 dB steps, picked by
 * the level scaled out of 9.
 */
#include "device/CGlobalVolume.h"

#include <cstdio>

#include "device/DisplayText.h"

namespace
{
constexpr const char* kLevelTexts[] = {"-12dB", "-9dB", "-6dB", "-3dB", "0dB", "3dB", "6dB", "9dB", "12dB", "15dB"};
constexpr int kLevelCount = static_cast<int>(sizeof(kLevelTexts) / sizeof(kLevelTexts[0]));
}

CGlobalVolume::CGlobalVolume(i64 index, PARAMETER_TABLE* table, i32 min, i32 max, i32 step, u8 kind,
                             f32 defaultValue)
    : PARAMETER_GENERIC_BYTEu(index, table, min, max, step, kind, defaultValue)
{
    scale = 9;
    intValue = 0;
}

void CGlobalVolume::GetDisplayText(char* out, u8, u8)
{
    const int level = RoundScaled(9, value);
    // A level of 10 or more prints an empty text.
    std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "%s", level < kLevelCount ? kLevelTexts[level] : "");
}
