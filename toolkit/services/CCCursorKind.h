#pragma once

#include "toolkit/core/CCTypes.h"

// The cursor kind every clickable control asks for: the pointing hand.
constexpr u32 CCCURSOR_KIND_POINTING_HAND = 300;
