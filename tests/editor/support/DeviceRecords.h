#pragma once

#include <algorithm>
#include <array>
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
