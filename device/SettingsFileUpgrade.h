#pragma once

#include <cstddef>

#include "device/SettingsFileLayout.h"
#include "toolkit/core/CCTypes.h"

// Body sizes by version (1 to 4); 0 for any other version.
size_t SettingsFileAllSettingsBodySize(u32 version);
size_t SettingsFileMidiConfigBodySize(u32 version);

// Converts an all-settings body of an older version (or copies a version-4
// one) into the version-4 layout. body holds at least the version's size;
// false, with out untouched, for a version outside 1 to 4.
bool SettingsFileUpgradeAllSettings(u32 version, const u8* body, u8 out[SETTINGS_ALL_BODY_SIZE]);
// Converts the zone records of a one-configuration body into six full
// records; version 1 leaves bytes 8-15 of each at zero.
bool SettingsFileUpgradeMidiConfig(u32 version, const u8* body, u8 out[SETTINGS_MIDI_BODY_SIZE]);
