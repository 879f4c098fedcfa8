/*
 * Maps parameter ids to the records the device reads and writes as a unit, and turns lists of
 * records into the sentences of the editor's alerts. The ids of the per-configuration values run
 * value by value, while their records run configuration by configuration; zone records run row by
 * row within each configuration. RecordOfParameter and RecordParameters convert between these
 * layouts. RecordDescription names one record, RecordNames joins several, and the message builders
 * finish the sentence, while the last two functions list the records a file covers.
 */
#include "device/Rq5Records.h"

#include <cctype>

namespace
{
// The same bounds as in Rq5ProcessSync.cpp: config ids end with curve B's last configuration, and
// zone ids end with the last configuration's span.
constexpr u32 kLastConfigId = PARAM_CURVE_B + PARAM_CONFIG_COUNT - 1;
constexpr u32 kLastZoneId = PARAM_ZONE_BASE + PARAM_CONFIG_COUNT * PARAM_CONFIG_ZONE_SPAN - 1;

// Indexed by a config record's value number, in kConfigValues order.
constexpr const char* kConfigValueNames[RECORD_CONFIG_VALUES] = {
    "the instrument",        "the option",          "the choice",      "the controller switch", "the program change",
    "the controller number", "the velocity filter", "control curve A", "control curve B"};

// Configuration 0 is A, 1 is B, and so on.
std::string ConfigLetter(u32 config) { return std::string(1, static_cast<char>('A' + config)); }

// The records as a sentence begins with them.
std::string RecordNames(const std::vector<u32>& records)
{
    // Three names at most: a device that answers nothing would fill a screen.
    constexpr size_t kNamed = 3;
    std::string names;
    // Up to three records are all named; beyond that, two are named and the rest counted, so five
    // records give "X, Y and 3 other settings".
    const size_t named = records.size() <= kNamed ? records.size() : kNamed - 1;
    for (size_t i = 0; i < named; ++i)
    {
        // Only the last separator of a complete list is "and": two names give "X and Y", and three
        // give "X, Y and Z".
        if (i > 0)
            names += i + 1 == named && named == records.size() ? " and " : ", ";
        names += RecordDescription(records[i]);
    }
    if (named < records.size())
        names += " and " + std::to_string(records.size() - named) + " other settings";
    // An empty list gives an empty string.
    if (!names.empty())
        names[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(names[0])));
    return names;
}
}

u32 RecordOfParameter(u32 id)
{
    // Config id offsets split value by value and zone id offsets by span and row, as in MakeWrite;
    // an id outside every record gives RECORD_NONE.
    if (id >= PARAM_INSTRUMENT && id <= kLastConfigId)
        return ConfigValueRecord((id - PARAM_INSTRUMENT) % PARAM_CONFIG_COUNT,
                                 (id - PARAM_INSTRUMENT) / PARAM_CONFIG_COUNT);
    if (id >= PARAM_ZONE_BASE && id <= kLastZoneId)
        return ZoneRecord((id - PARAM_ZONE_BASE) / PARAM_CONFIG_ZONE_SPAN,
                          (id - PARAM_ZONE_BASE) / PARAM_ZONE_SIZE % PARAM_ZONE_ROWS);
    switch (id)
    {
    case PARAM_ACTIVE_CONFIG:
        return RECORD_ACTIVE_CONFIG;
    case PARAM_DEVICE_NAME:
        return RECORD_DEVICE_NAME;
    case PARAM_GLOBAL_VOLUME:
        return RECORD_GLOBAL_VOLUME;
    case PARAM_LATENCY_TEST:
        return RECORD_LATENCY_TEST;
    case PARAM_HOLD_CHANNEL:
    case PARAM_HOLD_CC:
    case PARAM_HOLD_ENABLE:
        return RECORD_HOLD_PEDAL;
    case PARAM_SUS_CHANNEL:
    case PARAM_SUS_CC:
    case PARAM_SUS_ENABLE:
        return RECORD_SUS_PEDAL;
    case PARAM_CONTROLLER_MESSAGE:
        return RECORD_CONTROLLER_MESSAGE;
    case PARAM_GLOBAL_OPTION_0:
    case PARAM_GLOBAL_OPTION_1:
    case PARAM_GLOBAL_OPTION_2:
        return RECORD_FLAGS;
    default:
        return RECORD_NONE;
    }
}

// The inverse of RecordOfParameter: a zone record gives its row's PARAM_ZONE_SIZE consecutive ids,
// and an unknown record gives an empty list, so ForgetRecord and ReadRecord touch no id for it.
std::vector<u32> RecordParameters(u32 record)
{
    if (record >= RECORD_ZONE_BASE && record < RECORD_COUNT)
    {
        const u32 first = ZoneParameterIndex((record - RECORD_ZONE_BASE) / PARAM_ZONE_ROWS,
                                             (record - RECORD_ZONE_BASE) % PARAM_ZONE_ROWS, 0);
        std::vector<u32> ids;
        for (u32 offset = 0; offset < PARAM_ZONE_SIZE; ++offset)
            ids.push_back(first + offset);
        return ids;
    }
    if (record >= RECORD_CONFIG_BASE && record < RECORD_ZONE_BASE)
    {
        const u32 n = record - RECORD_CONFIG_BASE;
        // Offset n is configuration n / RECORD_CONFIG_VALUES and value n % RECORD_CONFIG_VALUES,
        // and the id is found value by value.
        return {PARAM_INSTRUMENT + PARAM_CONFIG_COUNT * (n % RECORD_CONFIG_VALUES) + n / RECORD_CONFIG_VALUES};
    }
    switch (record)
    {
    case RECORD_ACTIVE_CONFIG:
        return {PARAM_ACTIVE_CONFIG};
    case RECORD_DEVICE_NAME:
        return {PARAM_DEVICE_NAME};
    case RECORD_GLOBAL_VOLUME:
        return {PARAM_GLOBAL_VOLUME};
    case RECORD_LATENCY_TEST:
        return {PARAM_LATENCY_TEST};
    case RECORD_HOLD_PEDAL:
        return {PARAM_HOLD_CHANNEL, PARAM_HOLD_CC, PARAM_HOLD_ENABLE};
    case RECORD_SUS_PEDAL:
        return {PARAM_SUS_CHANNEL, PARAM_SUS_CC, PARAM_SUS_ENABLE};
    case RECORD_CONTROLLER_MESSAGE:
        return {PARAM_CONTROLLER_MESSAGE};
    case RECORD_FLAGS:
        return {PARAM_GLOBAL_OPTION_0, PARAM_GLOBAL_OPTION_1, PARAM_GLOBAL_OPTION_2};
    default:
        return {};
    }
}

std::string RecordDescription(u32 record)
{
    // Zones are numbered from 1 and configurations lettered from A, so zone offset 0 reads "the
    // settings of zone 1 of configuration A".
    if (record >= RECORD_ZONE_BASE && record < RECORD_COUNT)
        return "the settings of zone " + std::to_string((record - RECORD_ZONE_BASE) % PARAM_ZONE_ROWS + 1) +
               " of configuration " + ConfigLetter((record - RECORD_ZONE_BASE) / PARAM_ZONE_ROWS);
    if (record >= RECORD_CONFIG_BASE && record < RECORD_ZONE_BASE)
    {
        const u32 n = record - RECORD_CONFIG_BASE;
        return std::string(kConfigValueNames[n % RECORD_CONFIG_VALUES]) + " of configuration " +
               ConfigLetter(n / RECORD_CONFIG_VALUES);
    }
    switch (record)
    {
    case RECORD_ACTIVE_CONFIG:
        return "the active configuration";
    case RECORD_DEVICE_NAME:
        return "the device name";
    case RECORD_GLOBAL_VOLUME:
        return "the global volume";
    case RECORD_LATENCY_TEST:
        return "the latency test mode";
    case RECORD_HOLD_PEDAL:
        return "the hold pedal settings";
    case RECORD_SUS_PEDAL:
        return "the sustain pedal settings";
    case RECORD_CONTROLLER_MESSAGE:
        return "the controller message";
    case RECORD_FLAGS:
        return "the global options";
    default:
        return "a setting";
    }
}

std::string UnreadRecordsMessage(const std::vector<u32>& records, const std::string& consequence)
{
    return RecordNames(records) + " could not be read from the device, so " + consequence;
}

std::string UnwrittenRecordsMessage(const std::vector<u32>& records)
{
    // The sentence ends in "it is" or "they are" by the count.
    return RecordNames(records) + " could not be written to the device, so the page will show what the device " +
           "holds once " + (records.size() == 1 ? "it is" : "they are") + " read back.";
}

// The globals a settings file covers, leaving out the active configuration, the device name and
// the latency test, followed by every config and zone record.
std::vector<u32> AllSettingsFileRecords()
{
    std::vector<u32> records = {RECORD_GLOBAL_VOLUME, RECORD_HOLD_PEDAL, RECORD_SUS_PEDAL, RECORD_CONTROLLER_MESSAGE,
                                RECORD_FLAGS};
    for (u32 record = RECORD_CONFIG_BASE; record < RECORD_COUNT; ++record)
        records.push_back(record);
    return records;
}

// Each zone row of one configuration, in row order.
std::vector<u32> MidiConfigFileRecords(u32 config)
{
    std::vector<u32> records;
    for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
        records.push_back(ZoneRecord(config, r));
    return records;
}
