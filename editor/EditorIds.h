#pragma once

#include "toolkit/core/CCTypes.h"

// The editor's own control and preference ids, above the parameter range.
constexpr u32 CCID_PASSIVE = 442;
constexpr u16 CCPREF_POT_CONTROL = 444;
constexpr u16 CCPREF_DISPLAY_NOTES = 445;
constexpr u16 CCPREF_TOPMOST = 446;
constexpr u32 CCID_VIEW_SELECTOR = 449;
constexpr u32 CCID_WEB_LINK = 452;
constexpr u32 CCID_QUIT = 455;
constexpr u32 CCID_ALWAYS_ON_TOP = 456;
constexpr u32 CCID_MINIMISE = 457;
constexpr u32 CCID_SAVE = 458;
constexpr u32 CCID_LOAD = 459;
constexpr u32 CCID_ERASE = 460;
constexpr u32 CCID_FIRMWARE_UPDATE = 461;
