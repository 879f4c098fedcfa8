#pragma once

#include <vector>

#include "toolkit/core/CCTypes.h"

class Rq5Process;

// The version-4 files made from the model's values; no device is asked.
// Every stored setting: 473 bytes.
std::vector<u8> SettingsFileWriteAllSettings(Rq5Process& process);
// The six zone rows of configuration config (0..3): 112 bytes.
std::vector<u8> SettingsFileWriteMidiConfig(Rq5Process& process, u32 config);
