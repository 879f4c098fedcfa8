#pragma once

#include "toolkit/core/CCTypes.h"

// How a two-state button turns presses and releases into values.
constexpr u32 CCBUTTON_PUSH = 0;
constexpr u32 CCBUTTON_TOGGLE = 1;
constexpr u32 CCBUTTON_CLICK = 2;
constexpr u32 CCBUTTON_LATCH = 3;
constexpr u32 CCBUTTON_CLICK_HOVER = 4;
