#pragma once

#include <cstddef>

#include "device/SettingsFileHeader.h"
#include "device/ZoneBlock.h"
#include "toolkit/core/CCTypes.h"

// Where each value sits in the version-4 bodies, counted from the end of the
// header. Every byte of the all-settings body not named here is zero.
constexpr size_t SETTINGS_ALL_BODY_SIZE = 457;
constexpr size_t SETTINGS_ALL_VOLUME = 0;
constexpr size_t SETTINGS_ALL_CONFIG = 1;
constexpr size_t SETTINGS_ALL_CONFIG_STRIDE = 12;
constexpr size_t SETTINGS_ALL_HOLD = 49;
constexpr size_t SETTINGS_ALL_SUS = 53;
constexpr size_t SETTINGS_ALL_ZONES = 61;
constexpr size_t SETTINGS_ALL_FLAGS = 449;
constexpr size_t SETTINGS_ALL_CONTROLLER_MESSAGE = 453;

// Offsets inside one configuration's block of the all-settings body.
constexpr size_t SETTINGS_CFG_INSTRUMENT = 0;
constexpr size_t SETTINGS_CFG_OPTION = 1;
constexpr size_t SETTINGS_CFG_CHOICE = 2;
constexpr size_t SETTINGS_CFG_CC_ENABLE = 3;
constexpr size_t SETTINGS_CFG_PROGRAM_CHANGE = 4;
constexpr size_t SETTINGS_CFG_CC_NUMBER = 5;
constexpr size_t SETTINGS_CFG_VELOCITY_FILTER = 6;
constexpr size_t SETTINGS_CFG_CURVE_A = 7;
constexpr size_t SETTINGS_CFG_CURVE_B = 8;

constexpr size_t SETTINGS_ZONE_ROW_COUNT = 6;
constexpr size_t SETTINGS_MIDI_BODY_SIZE = SETTINGS_ZONE_ROW_COUNT * ZONE_BLOCK_SIZE;
// Version-1 files keep only the first half of every zone record.
constexpr size_t SETTINGS_V1_ZONE_RECORD_SIZE = 8;

constexpr size_t SETTINGS_ALL_FILE_SIZE = SETTINGS_FILE_HEADER_SIZE + SETTINGS_ALL_BODY_SIZE;
constexpr size_t SETTINGS_MIDI_FILE_SIZE = SETTINGS_FILE_HEADER_SIZE + SETTINGS_MIDI_BODY_SIZE;
// No valid file of any version or kind is longer.
constexpr size_t SETTINGS_FILE_MAX_SIZE = SETTINGS_ALL_FILE_SIZE;

constexpr size_t SettingsAllConfigOffset(u32 config, size_t field)
{
    return SETTINGS_ALL_CONFIG + SETTINGS_ALL_CONFIG_STRIDE * config + field;
}

constexpr size_t SettingsAllZoneOffset(u32 config, u32 row)
{
    return SETTINGS_ALL_ZONES + ZONE_BLOCK_SIZE * (SETTINGS_ZONE_ROW_COUNT * config + row);
}
