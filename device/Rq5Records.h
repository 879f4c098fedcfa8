#pragma once

#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "toolkit/core/CCTypes.h"

// The groups of settings that travel in one request. The device reads and
// writes each group whole, so the model holds the device's value of a group
// only as a whole: a write built from a group the model does not hold would
// put the model's guesses over the device's other values.
constexpr u32 RECORD_ACTIVE_CONFIG = 0;
constexpr u32 RECORD_DEVICE_NAME = 1;
constexpr u32 RECORD_GLOBAL_VOLUME = 2;
constexpr u32 RECORD_LATENCY_TEST = 3;
constexpr u32 RECORD_HOLD_PEDAL = 4;
constexpr u32 RECORD_SUS_PEDAL = 5;
constexpr u32 RECORD_CONTROLLER_MESSAGE = 6;
constexpr u32 RECORD_FLAGS = 7;
// One record per value of each configuration, in the order of the parameter groups.
constexpr u32 RECORD_CONFIG_VALUES = 9;
constexpr u32 RECORD_CONFIG_BASE = 8;
constexpr u32 RECORD_ZONE_BASE = RECORD_CONFIG_BASE + RECORD_CONFIG_VALUES * PARAM_CONFIG_COUNT;
constexpr u32 RECORD_COUNT = RECORD_ZONE_BASE + PARAM_ZONE_ROWS * PARAM_CONFIG_COUNT;
constexpr u32 RECORD_NONE = 0xFFFFFFFFu;

constexpr u32 ConfigValueRecord(u32 config, u32 group)
{
    return RECORD_CONFIG_BASE + RECORD_CONFIG_VALUES * config + group;
}
constexpr u32 ZoneRecord(u32 config, u32 row) { return RECORD_ZONE_BASE + PARAM_ZONE_ROWS * config + row; }

// The record that carries parameter id; RECORD_NONE for the ids the device does not store.
u32 RecordOfParameter(u32 id);
// The parameters a record carries.
std::vector<u32> RecordParameters(u32 record);
// The record as a sentence names it, e.g. "the settings of zone 3 of configuration B".
std::string RecordDescription(u32 record);
// One sentence for the user: the records that could not be read, then what
// was not done because of it ("so the change was not sent.").
std::string UnreadRecordsMessage(const std::vector<u32>& records, const std::string& consequence);
// One sentence for the user: the records the device did not take, which the
// editor reads back.
std::string UnwrittenRecordsMessage(const std::vector<u32>& records);

// The records each kind of settings file stores.
std::vector<u32> AllSettingsFileRecords();
std::vector<u32> MidiConfigFileRecords(u32 config);
