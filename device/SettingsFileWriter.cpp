/*
 * Builds settings files from the process's current parameter values, the reverse of
 * SettingsFileApply. Each writer zero-fills a vector of the file's full size, writes the header,
 * then fills the body at its version-4 offsets. Zone rows come from the process's block encoder,
 * so the file carries whatever that encoder produces.
 */
#include "device/SettingsFileWriter.h"

#include "device/HidRequests.h"
#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "device/SettingsFileHeader.h"
#include "device/SettingsFileLayout.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
void FillAllSettings(Rq5Process& process, u8* body)
{
    const PARAMETER_TABLE& table = *process.table;
    // Converts a parameter's value to one byte with HidIntegerByte, for the fields kept as whole
    // numbers.
    auto integer = [&](u32 index) { return HidIntegerByte(table.GetValue(index)); };

    body[SETTINGS_ALL_VOLUME] = static_cast<u8>(table.GetInt(PARAM_GLOBAL_VOLUME));
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
    {
        u8* config = body + SettingsAllConfigOffset(k, 0);
        config[SETTINGS_CFG_INSTRUMENT] = integer(PARAM_INSTRUMENT + k);
        config[SETTINGS_CFG_OPTION] = table.GetByte(PARAM_CONFIG_OPTION + k);
        config[SETTINGS_CFG_CHOICE] = table.GetByte(PARAM_CONFIG_CHOICE + k);
        config[SETTINGS_CFG_CC_ENABLE] = table.GetByte(PARAM_CC_ENABLE + k);
        config[SETTINGS_CFG_PROGRAM_CHANGE] = table.GetByte(PARAM_PROGRAM_CHANGE + k);
        config[SETTINGS_CFG_CC_NUMBER] = integer(PARAM_CC_NUMBER + k);
        config[SETTINGS_CFG_VELOCITY_FILTER] = table.GetByte(PARAM_VELOCITY_FILTER + k);
        // 6 minus the curve, the inverse of the loader: curve 2 is written as 4.
        config[SETTINGS_CFG_CURVE_A] = static_cast<u8>(6 - table.GetByte(PARAM_CURVE_A + k));
        config[SETTINGS_CFG_CURVE_B] = static_cast<u8>(6 - table.GetByte(PARAM_CURVE_B + k));
    }

    u8* hold = body + SETTINGS_ALL_HOLD;
    hold[0] = integer(PARAM_HOLD_CHANNEL);
    hold[1] = integer(PARAM_HOLD_CC);
    hold[2] = integer(PARAM_HOLD_ENABLE);
    u8* sus = body + SETTINGS_ALL_SUS;
    sus[0] = integer(PARAM_SUS_CHANNEL);
    sus[1] = integer(PARAM_SUS_CC);
    sus[2] = integer(PARAM_SUS_ENABLE);

    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
        for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
            process.EncodeBlock(k, r, body + SettingsAllZoneOffset(k, r));

    // HidMakeFlagsData fills a whole report buffer; only its byte 4 goes into the file.
    u8 flags[HID_REPORT_SIZE];
    HidMakeFlagsData(table.GetValue(PARAM_GLOBAL_OPTION_0), table.GetValue(PARAM_GLOBAL_OPTION_1),
                     table.GetValue(PARAM_GLOBAL_OPTION_2), flags);
    body[SETTINGS_ALL_FLAGS] = flags[4];
    body[SETTINGS_ALL_CONTROLLER_MESSAGE] = integer(PARAM_CONTROLLER_MESSAGE);
}
}

std::vector<u8> SettingsFileWriteAllSettings(Rq5Process& process)
{
    // Starting from zeros keeps every body byte the layout does not name at 0.
    std::vector<u8> file(SETTINGS_ALL_FILE_SIZE, 0);
    SettingsFileHeaderWrite(SettingsFileKind::kAllSettings, file.data());
    // Without a table the body stays all zero behind the header.
    if (process.table != nullptr)
        FillAllSettings(process, file.data() + SETTINGS_FILE_HEADER_SIZE);
    return file;
}

std::vector<u8> SettingsFileWriteMidiConfig(Rq5Process& process, u32 config)
{
    std::vector<u8> file(SETTINGS_MIDI_FILE_SIZE, 0);
    SettingsFileHeaderWrite(SettingsFileKind::kMidiConfig, file.data());
    // Row r fills file bytes from 16 + 16 * r, e.g. row 5 takes 96..111, the last 16 of the 112.
    for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
        process.EncodeBlock(config, r, file.data() + SETTINGS_FILE_HEADER_SIZE + ZONE_BLOCK_SIZE * r);
    return file;
}
