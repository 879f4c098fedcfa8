/*
 * Knows the all-settings and one-configuration body sizes of versions 1 to 4 and rebuilds older
 * bodies in the version-4 layout. Each older version has a converter that copies the fields it
 * shares with version 4 to their new offsets and fills in fields it lacks. The public functions
 * zero the output first, so any byte a converter does not write stays 0.
 */
#include "device/SettingsFileUpgrade.h"

#include <cstring>

namespace
{
constexpr u32 kConfigs = 4;
constexpr size_t kZoneRecords = kConfigs * SETTINGS_ZONE_ROW_COUNT;

// Bytes 445-452 of version 4 (flags among them) close the older bodies too.
constexpr size_t kTailV4 = 445;
constexpr size_t kTailSize = 8;

// Version 1 has no controller enable; instrument 3 loads with it on.
constexpr u8 kVoiceInstrument = 3;
// Version 2 has no controller number; every configuration loads with 2.
constexpr u8 kV2ControllerNumber = 2;
// Version 3 has no controller message; it loads as 129.
constexpr u8 kV3ControllerMessage = 129;

void UpgradeV3(const u8* body, u8* out)
{
    // Version 3 is version 4 without its last four bytes: its 453 bytes copy across unchanged and
    // only the controller message is added.
    std::memcpy(out, body, 453);
    out[SETTINGS_ALL_CONTROLLER_MESSAGE] = kV3ControllerMessage;
}

// Version-2 layout: volume at 0, four 8-byte configurations at 1..32, 12 pedal bytes at 33..44, 24
// zone records at 45..428 and the 8-byte tail at 429..436, 437 bytes in all. Each configuration
// fills offsets 0..7 of its 12-byte block, offset 5 is then overwritten, and offsets 8..11 stay
// zero.
void UpgradeV2(const u8* body, u8* out)
{
    out[SETTINGS_ALL_VOLUME] = body[0];
    for (u32 k = 0; k < kConfigs; ++k)
    {
        std::memcpy(out + SettingsAllConfigOffset(k, 0), body + 1 + 8 * k, 8);
        out[SettingsAllConfigOffset(k, SETTINGS_CFG_CC_NUMBER)] = kV2ControllerNumber;
    }
    std::memcpy(out + SETTINGS_ALL_HOLD, body + 33, 12);
    std::memcpy(out + SETTINGS_ALL_ZONES, body + 45, kZoneRecords * ZONE_BLOCK_SIZE);
    std::memcpy(out + kTailV4, body + 429, kTailSize);
}

// Version-1 layout: volume at 0, four 4-byte configurations at 1..16, 4 pedal bytes at 17..20, 24
// half-size zone records at 21..212 and the tail at 213..220, 221 bytes in all.
void UpgradeV1(const u8* body, u8* out)
{
    out[SETTINGS_ALL_VOLUME] = body[0];
    for (u32 k = 0; k < kConfigs; ++k)
    {
        u8* config = out + SettingsAllConfigOffset(k, 0);
        std::memcpy(config, body + 1 + 4 * k, 4);
        if (config[SETTINGS_CFG_INSTRUMENT] == kVoiceInstrument)
            config[SETTINGS_CFG_CC_ENABLE] = 1;
    }
    std::memcpy(out + SETTINGS_ALL_HOLD, body + 17, 4);
    // Record n lands at the start of its 16-byte slot, e.g. record 1 goes from body bytes 29..36
    // to out bytes 77..84.
    for (size_t n = 0; n < kZoneRecords; ++n)
        std::memcpy(out + SETTINGS_ALL_ZONES + ZONE_BLOCK_SIZE * n, body + 21 + SETTINGS_V1_ZONE_RECORD_SIZE * n,
                    SETTINGS_V1_ZONE_RECORD_SIZE);
    std::memcpy(out + kTailV4, body + 213, kTailSize);
}
}

size_t SettingsFileAllSettingsBodySize(u32 version)
{
    switch (version)
    {
    case 1: return 221;
    case 2: return 437;
    case 3: return 453;
    case 4: return SETTINGS_ALL_BODY_SIZE;
    default: return 0;
    }
}

size_t SettingsFileMidiConfigBodySize(u32 version)
{
    if (version == 1)
        return SETTINGS_ZONE_ROW_COUNT * SETTINGS_V1_ZONE_RECORD_SIZE;
    if (version >= 2 && version <= 4)
        return SETTINGS_MIDI_BODY_SIZE;
    return 0;
}

bool SettingsFileUpgradeAllSettings(u32 version, const u8* body, u8 out[SETTINGS_ALL_BODY_SIZE])
{
    if (SettingsFileAllSettingsBodySize(version) == 0)
        return false;
    // Zeroing first gives each field an older version lacks the value 0, unless its converter sets
    // another.
    std::memset(out, 0, SETTINGS_ALL_BODY_SIZE);
    switch (version)
    {
    case 1: UpgradeV1(body, out); break;
    case 2: UpgradeV2(body, out); break;
    case 3: UpgradeV3(body, out); break;
    // Only version 4 reaches the default, since the size check has already turned every other
    // version away.
    default: std::memcpy(out, body, SETTINGS_ALL_BODY_SIZE); break;
    }
    return true;
}

bool SettingsFileUpgradeMidiConfig(u32 version, const u8* body, u8 out[SETTINGS_MIDI_BODY_SIZE])
{
    if (SettingsFileMidiConfigBodySize(version) == 0)
        return false;
    // Versions 2 to 4 share the 96-byte body, so it is copied whole.
    if (version >= 2)
    {
        std::memcpy(out, body, SETTINGS_MIDI_BODY_SIZE);
        return true;
    }
    std::memset(out, 0, SETTINGS_MIDI_BODY_SIZE);
    for (size_t r = 0; r < SETTINGS_ZONE_ROW_COUNT; ++r)
        std::memcpy(out + ZONE_BLOCK_SIZE * r, body + SETTINGS_V1_ZONE_RECORD_SIZE * r, SETTINGS_V1_ZONE_RECORD_SIZE);
    return true;
}
