/*
 * Writes a parsed settings file into the process's parameter table. SettingsFileApply branches on
 * the file kind: an all-settings body is spread over the global, per-configuration, pedal, flag
 * and zone parameters, while a one-configuration body only feeds its six zone records to the
 * process's block decoder. Every offset is a version-4 offset, so the content must already be
 * upgraded, as SettingsFileRead leaves it.
 */
#include "device/SettingsFileApply.h"

#include <cstring>

#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
f32 Flag(bool on) { return on ? 1.0f : 0.0f; }

void DecodeRow(const u8* record, u32 config, u32 row, Rq5Process& process)
{
    // The decoder corrects the record it is given.
    u8 block[ZONE_BLOCK_SIZE];
    // The copy takes that correction, so the const file content stays as it was read.
    std::memcpy(block, record, ZONE_BLOCK_SIZE);
    process.DecodeBlock(block, config, row);
}

void ApplyAllSettings(const u8* body, Rq5Process& process)
{
    PARAMETER_TABLE& table = *process.table;
    table.SetFromByte(PARAM_GLOBAL_VOLUME, body[SETTINGS_ALL_VOLUME]);
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
    {
        const u8* config = body + SettingsAllConfigOffset(k, 0);
        table.SetValue(PARAM_INSTRUMENT + k, config[SETTINGS_CFG_INSTRUMENT]);
        table.SetFromByte(PARAM_CONFIG_OPTION + k, config[SETTINGS_CFG_OPTION]);
        table.SetFromByte(PARAM_CONFIG_CHOICE + k, config[SETTINGS_CFG_CHOICE]);
        table.SetFromByte(PARAM_CC_ENABLE + k, config[SETTINGS_CFG_CC_ENABLE]);
        table.SetFromByte(PARAM_PROGRAM_CHANGE + k, config[SETTINGS_CFG_PROGRAM_CHANGE]);
        table.SetValue(PARAM_CC_NUMBER + k, config[SETTINGS_CFG_CC_NUMBER]);
        table.SetFromByte(PARAM_VELOCITY_FILTER + k, config[SETTINGS_CFG_VELOCITY_FILTER]);
        // The file keeps each curve mirrored about 6, as the writer stores 6 minus the value: a
        // stored 4 sets curve 2, and a stored byte above 6 wraps through the u8 cast, e.g. 7 gives
        // 255.
        table.SetFromByte(PARAM_CURVE_A + k, static_cast<u8>(6 - config[SETTINGS_CFG_CURVE_A]));
        table.SetFromByte(PARAM_CURVE_B + k, static_cast<u8>(6 - config[SETTINGS_CFG_CURVE_B]));
    }

    const u8* hold = body + SETTINGS_ALL_HOLD;
    table.SetValue(PARAM_HOLD_CHANNEL, hold[0]);
    table.SetValue(PARAM_HOLD_CC, hold[1]);
    // Any nonzero enable byte counts as on.
    table.SetValue(PARAM_HOLD_ENABLE, Flag(hold[2] != 0));
    const u8* sus = body + SETTINGS_ALL_SUS;
    table.SetValue(PARAM_SUS_CHANNEL, sus[0]);
    table.SetValue(PARAM_SUS_CC, sus[1]);
    table.SetValue(PARAM_SUS_ENABLE, Flag(sus[2] != 0));

    // Bits 0, 1 and 2 give the three global options; the other bits of the byte are ignored.
    const u8 flags = body[SETTINGS_ALL_FLAGS];
    table.SetValue(PARAM_GLOBAL_OPTION_0, Flag((flags & 1) != 0));
    table.SetValue(PARAM_GLOBAL_OPTION_1, Flag((flags & 2) != 0));
    table.SetValue(PARAM_GLOBAL_OPTION_2, Flag((flags & 4) != 0));

    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
        for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
            DecodeRow(body + SettingsAllZoneOffset(k, r), k, r, process);

    table.SetValue(PARAM_CONTROLLER_MESSAGE, body[SETTINGS_ALL_CONTROLLER_MESSAGE]);
}
}

// target only matters for a one-configuration file. A null table makes the call do nothing, and
// kUnknown content or a target outside 1..4 leaves the table untouched.
void SettingsFileApply(const SettingsFileContent& content, u32 target, Rq5Process& process)
{
    if (process.table == nullptr)
        return;
    if (content.kind == SettingsFileKind::kAllSettings)
    {
        ApplyAllSettings(content.body, process);
        return;
    }
    if (content.kind != SettingsFileKind::kMidiConfig || target == 0 || target > PARAM_CONFIG_COUNT)
        return;
    // Row r's record sits at body offset 16 * r, e.g. row 5 at bytes 80..95.
    for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
        DecodeRow(content.body + ZONE_BLOCK_SIZE * r, target - 1, r, process);
}
