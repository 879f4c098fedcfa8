#pragma once

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "emulator/Rq5Emulator.h"
#include "toolkit/core/CCTypes.h"

// What the tests of records that fail to read share.
namespace DeviceRecords
{
using Record = std::array<u8, 16>;
using Index = std::array<u8, 4>;

// Reads fail after three attempts.
constexpr int kOneFailedRead = 3;
constexpr int kFails = -1;

inline void SetRow(Rq5Emulator& device, u32 config, u32 row, const Record& record)
{
    std::copy(record.begin(), record.end(), device.Settings().zones[config][row].begin());
}

// A one-configuration settings file, version 4, whose six rows are all row.
inline void WriteMidiConfigFile(const std::string& path, const Record& row)
{
    std::ofstream file(path, std::ios::binary);
    file.write("QUOBRA-m\xCD\x8B\xAF\xBC\x04\x00\x00\x00", 16);
    for (u32 r = 0; r < 6; ++r)
        file.write(reinterpret_cast<const char*>(row.data()), 16);
}

// The one error of a connection whose reads failed.
inline std::string ConnectionReport(const std::string& names)
{
    return names + " could not be read from the device, so the page may show values the device does not hold. The "
                   "editor tries again while the device stays connected.";
}

// The errors shown so far, which are forgotten.
inline std::vector<std::string> Take(std::vector<std::string>& errors)
{
    std::vector<std::string> taken;
    taken.swap(errors);
    return taken;
}
}
