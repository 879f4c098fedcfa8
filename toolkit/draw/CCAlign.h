#pragma once

#include "toolkit/core/CCTypes.h"

// Text alignment inside a rectangle; a page object's alignment holds one of these.
constexpr u32 CCALIGN_LEFT = 0;
constexpr u32 CCALIGN_RIGHT = 1;
constexpr u32 CCALIGN_CENTER = 2;
// Centred; text wider than the rectangle loses its middle to "...".
constexpr u32 CCALIGN_CENTER_ELLIPSIS = 3;
