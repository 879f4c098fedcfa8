#pragma once

#include "toolkit/core/CCTypes.h"

// The device model's parameter indices; each is also the id of the control
// that shows it. Per-configuration indices add the configuration k (0..3).
constexpr u32 PARAM_COUNT = 440;
constexpr u32 PARAM_ZONE_BASE = 55;
constexpr u32 PARAM_CONFIG_COUNT = 4;
constexpr u32 PARAM_ZONE_ROWS = 6;
constexpr u32 PARAM_ZONE_SIZE = 16;
constexpr u32 PARAM_CONFIG_ZONE_SPAN = PARAM_ZONE_ROWS * PARAM_ZONE_SIZE;

constexpr u32 PARAM_ACTIVE_CONFIG = 3;
constexpr u32 PARAM_INSTRUMENT = 4;
constexpr u32 PARAM_CONFIG_OPTION = 8;
constexpr u32 PARAM_CONFIG_CHOICE = 12;
constexpr u32 PARAM_CC_ENABLE = 16;
constexpr u32 PARAM_PROGRAM_CHANGE = 20;
constexpr u32 PARAM_CC_NUMBER = 24;
constexpr u32 PARAM_VELOCITY_FILTER = 28;
constexpr u32 PARAM_CURVE_A = 32;
constexpr u32 PARAM_CURVE_B = 36;
constexpr u32 PARAM_DEVICE_NAME = 40;
constexpr u32 PARAM_DEVICE_SELECT = 41;
constexpr u32 PARAM_GLOBAL_VOLUME = 42;
constexpr u32 PARAM_GLOBAL_OPTION_1 = 43;
// Inside the parameter range but carries no setting: the pedal-group selector.
constexpr u32 CCID_PEDAL_VIEW = 44;
constexpr u32 PARAM_HOLD_CHANNEL = 45;
constexpr u32 PARAM_HOLD_CC = 46;
constexpr u32 PARAM_HOLD_ENABLE = 47;
constexpr u32 PARAM_SUS_CHANNEL = 48;
constexpr u32 PARAM_SUS_CC = 49;
constexpr u32 PARAM_SUS_ENABLE = 50;
constexpr u32 PARAM_CONTROLLER_MESSAGE = 51;
constexpr u32 PARAM_GLOBAL_OPTION_0 = 52;
constexpr u32 PARAM_GLOBAL_OPTION_2 = 53;
constexpr u32 PARAM_LATENCY_TEST = 54;

// Offsets within one zone row.
constexpr u32 ZONE_ENABLE = 0;
constexpr u32 ZONE_NOTE_RANGE = 1;
constexpr u32 ZONE_OPTION_2 = 2;
constexpr u32 ZONE_MODE = 3;
constexpr u32 ZONE_PITCH_BEND_RANGE = 4;
constexpr u32 ZONE_OPTION_5 = 5;
constexpr u32 ZONE_SCALE_ENABLE = 6;
constexpr u32 ZONE_SCALE = 7;
constexpr u32 ZONE_KEY = 8;
constexpr u32 ZONE_OPTION_9 = 9;
constexpr u32 ZONE_TRANSPOSE = 10;
constexpr u32 ZONE_NOTE_RANGE_2_ENABLE = 11;
constexpr u32 ZONE_NOTE_RANGE_2 = 12;
constexpr u32 ZONE_CHANNEL = 13;
constexpr u32 ZONE_NOTE_DELAY = 14;
constexpr u32 ZONE_OPTION_15 = 15;

constexpr u16 PARAM_STRING_LENGTH = 16;

// The index of a zone parameter of configuration k, row r.
constexpr u32 ZoneParameterIndex(u32 config, u32 row, u32 offset)
{
    return PARAM_ZONE_BASE + PARAM_CONFIG_ZONE_SPAN * config + PARAM_ZONE_SIZE * row + offset;
}
