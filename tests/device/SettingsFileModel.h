#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "device/SettingsFileHeader.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// Shared by the settings-file tests: a model with a distinct value in every
// stored setting, small file builders, and a whole-model comparison.
namespace settings_file_test
{
// A record that survives decoding and encoding unchanged, different for each
// n; the alternate record differs from it in every field.
inline void DistinctRecord(u32 n, u8 out[ZONE_BLOCK_SIZE], bool alternate = false)
{
    std::memset(out, 0, ZONE_BLOCK_SIZE);
    out[0] = static_cast<u8>(((n * 37) & 0x7F) ^ (alternate ? 0x7F : 0));
    if (alternate)
        n += 24;
    out[1] = static_cast<u8>(0x20 + n);
    out[2] = static_cast<u8>(0x60 - n);
    out[3] = static_cast<u8>(static_cast<i8>(static_cast<int>(n) - 12));
    out[4] = static_cast<u8>(0x30 + n);
    out[5] = static_cast<u8>(0x50 + n);
    out[6] = static_cast<u8>(n % 16 + (alternate ? 1 : 0));
    out[7] = static_cast<u8>(1 + n % 35);
    if ((n % 2 == 0) != alternate)
    {
        out[8] = 0x2A; // Lydian in key 7
        out[9] = 0x75;
    }
    out[10] = static_cast<u8>(n * 5 + 1);
}

// Every stored setting set to a value of its own; the alternate fill differs
// from the plain one in every stored setting.
inline void FillDistinct(Rq5Process& process, bool alternate = false)
{
    PARAMETER_TABLE& t = *process.table;
    const u8 a = alternate ? 1 : 0;
    const f32 on = alternate ? 0.0f : 1.0f;
    t.SetFromByte(PARAM_GLOBAL_VOLUME, static_cast<u8>(7 + a));
    for (u32 k = 0; k < 4; ++k)
    {
        t.SetValue(PARAM_INSTRUMENT + k, static_cast<f32>((k + 1 + a) % 5));
        t.SetFromByte(PARAM_CONFIG_OPTION + k, static_cast<u8>(1 - a));
        t.SetFromByte(PARAM_CONFIG_CHOICE + k, static_cast<u8>((3 - k % 3 + a) % 4));
        t.SetFromByte(PARAM_CC_ENABLE + k, static_cast<u8>(1 - a));
        t.SetFromByte(PARAM_PROGRAM_CHANGE + k, static_cast<u8>(10 + 30 * k + a));
        t.SetValue(PARAM_CC_NUMBER + k, static_cast<f32>(100 + k + a));
        t.SetFromByte(PARAM_VELOCITY_FILTER + k, static_cast<u8>(5 + 40 * k + a));
        t.SetFromByte(PARAM_CURVE_A + k, static_cast<u8>(k + a));
        t.SetFromByte(PARAM_CURVE_B + k, static_cast<u8>(12 - k - a));
    }
    t.SetValue(PARAM_HOLD_CHANNEL, 17.0f - a);
    t.SetValue(PARAM_HOLD_CC, 64.0f + a);
    t.SetValue(PARAM_HOLD_ENABLE, on);
    t.SetValue(PARAM_SUS_CHANNEL, 3.0f + a);
    t.SetValue(PARAM_SUS_CC, 66.0f + a);
    t.SetValue(PARAM_SUS_ENABLE, on);
    t.SetValue(PARAM_GLOBAL_OPTION_0, on);
    t.SetValue(PARAM_GLOBAL_OPTION_1, on);
    t.SetValue(PARAM_GLOBAL_OPTION_2, on);
    t.SetValue(PARAM_CONTROLLER_MESSAGE, 150.0f + a);
    for (u32 k = 0; k < 4; ++k)
        for (u32 r = 0; r < 6; ++r)
        {
            u8 record[ZONE_BLOCK_SIZE];
            DistinctRecord(6 * k + r, record, alternate);
            process.DecodeBlock(record, k, r);
        }
    // Values set as a loaded file sets them: the model holds them as the device's.
    for (u32 record = 0; record < RECORD_COUNT; ++record)
        process.SetRecordKnown(record);
}

inline bool IsStored(u32 index)
{
    return index != PARAM_ACTIVE_CONFIG && index != PARAM_DEVICE_NAME && index != PARAM_DEVICE_SELECT &&
           index != PARAM_LATENCY_TEST;
}

// Indices whose value or text differs between the two models.
inline std::vector<u32> Differences(Rq5Process& a, Rq5Process& b)
{
    std::vector<u32> out;
    for (u32 i = 0; i < PARAM_COUNT; ++i)
    {
        const void* da = a.table->GetData(i);
        const void* db = b.table->GetData(i);
        const bool dataDiffers = (da == nullptr) != (db == nullptr) ||
                                 (da != nullptr && std::memcmp(da, db, PARAM_STRING_LENGTH) != 0);
        if (a.table->GetValue(i) != b.table->GetValue(i) || dataDiffers)
            out.push_back(i);
    }
    return out;
}

inline std::string Names(const std::vector<u32>& indices)
{
    std::string out;
    for (u32 i : indices)
        out += std::to_string(i) + " ";
    return out;
}

inline std::vector<u8> Header(const char* tag, u32 version, u32 magic = SETTINGS_FILE_MAGIC)
{
    std::vector<u8> bytes(tag, tag + 8);
    for (u32 value : {magic, version})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<u8>(value >> (8 * i)));
    return bytes;
}

inline std::vector<u8> File(const char* tag, u32 version, std::vector<u8> body)
{
    std::vector<u8> bytes = Header(tag, version);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

struct Model
{
    Model() { process.Init(); }
    PARAMETER_TABLE& T() { return *process.table; }
    Rq5Process process;
};
}
