#pragma once

#include <cstddef>
#include <cstdio>

#include "toolkit/core/CCTypes.h"

// The longest display text of a device parameter class, terminator included.
constexpr std::size_t PARAM_DISPLAY_TEXT_SIZE = 13;

// "OFF" for step 0, else the step number right-aligned in two places.
inline void FormatStepOrOff(char* out, u8 step)
{
    if (step == 0)
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "OFF");
    else
        std::snprintf(out, PARAM_DISPLAY_TEXT_SIZE, "%2d", step);
}
