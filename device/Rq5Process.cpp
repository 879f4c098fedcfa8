/*
 * Builds the device model's parameter table and converts each zone row between the table and its
 * block form. CreateParameters creates every global, per-configuration and zone parameter once,
 * and then clears the known records. EncodeBlock and DecodeBlock go through a ZoneRowOfTable view
 * that starts at the row's first index. Scale bytes that decoding could not map are held per row
 * in keptScaleWords and written back on encoding, until SetUserValue changes that row's scale
 * enable, scale or key and resets the word to 0.
 */
#include "device/Rq5Process.h"

#include <algorithm>
#include <memory>

#include "device/CControlCurve.h"
#include "device/CGlobalVolume.h"
#include "device/CNoteDelayParam.h"
#include "device/CPitchBendRange.h"
#include "device/CProgramChange.h"
#include "device/CTransposeParameter.h"
#include "device/CVelocityFilter.h"
#include "device/Rq5Parameters.h"
#include "device/ZoneBlock.h"
#include "toolkit/time/CCClock.h"
#include "toolkit/params/PARAMETER_FIXEDSTRING.h"
#include "toolkit/params/PARAMETER_SWITCH.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// The device check timer starts at construction time, not at zero.
Rq5Process::Rq5Process() : lastDeviceCheck(CCNowMs()) {}

Rq5Process::~Rq5Process() = default;

// Constructs T over the shared table with the given range and initial value, hands ownership to
// AdoptParameter, and returns the pointer AdoptParameter gives back, so callers can set
// defaultValue afterwards.
template <class T>
T* Rq5Process::Create(u32 index, i32 min, i32 max, u8 kind, f32 value)
{
    return AdoptParameter(std::make_unique<T>(index, table, min, max, 1, kind, value));
}

// A switch from 0 to max that starts at 0.
void Rq5Process::CreateSwitch(u32 index, i32 max) { Create<PARAMETER_SWITCH>(index, 0, max, PARAM_KIND_SWITCH, 0.0f); }

void Rq5Process::CreateString(u32 index)
{
    AdoptParameter(std::make_unique<PARAMETER_FIXEDSTRING>(index, table, PARAM_STRING_LENGTH));
}

// A second call returns at once because the table already exists, so no parameter is created
// twice; every index used below is below PARAM_COUNT.
void Rq5Process::CreateParameters()
{
    if (table != nullptr)
        return;
    AdoptTable(std::make_unique<PARAMETER_TABLE>(PARAM_COUNT));

    CreateString(PARAM_DEVICE_NAME);
    CreateSwitch(PARAM_DEVICE_SELECT, 127);
    Create<CGlobalVolume>(PARAM_GLOBAL_VOLUME, 0, 0, PARAM_KIND_SWITCH, 0.0f);
    CreateSwitch(PARAM_GLOBAL_OPTION_1, 1);
    CreateSwitch(PARAM_GLOBAL_OPTION_0, 1);
    CreateSwitch(PARAM_GLOBAL_OPTION_2, 1);
    CreateSwitch(PARAM_ACTIVE_CONFIG, 3);
    CreateSwitch(PARAM_LATENCY_TEST, 1);

    // Per-configuration parameters sit at their base plus k, e.g. the instrument of configuration
    // 2 is index 6.
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
    {
        CreateSwitch(PARAM_INSTRUMENT + k, 4);
        CreateSwitch(PARAM_CONFIG_OPTION + k, 1);
        CreateSwitch(PARAM_CONFIG_CHOICE + k, 3);
        CreateSwitch(PARAM_CC_ENABLE + k, 1);
        CreateSwitch(PARAM_CC_NUMBER + k, 127);
        // The curves read -1.0 until the device or a file sets them.
        Create<CControlCurve>(PARAM_CURVE_A + k, 0, 12, PARAM_KIND_SWITCH, -1.0f)->defaultValue = 0.5f;
        Create<CControlCurve>(PARAM_CURVE_B + k, 0, 12, PARAM_KIND_SWITCH, -1.0f)->defaultValue = 0.5f;
        Create<CProgramChange>(PARAM_PROGRAM_CHANGE + k, 0, 127, PARAM_KIND_UNIPOLAR, 0.0f)->defaultValue =
            PARAMETER::Ratio(0, 128);
        Create<CVelocityFilter>(PARAM_VELOCITY_FILTER + k, 0, 127, PARAM_KIND_UNIPOLAR, 0.0f)->defaultValue =
            PARAMETER::Ratio(0, 127);
    }

    CreateSwitch(PARAM_HOLD_CHANNEL, 17);
    CreateSwitch(PARAM_HOLD_CC, 127);
    CreateSwitch(PARAM_HOLD_ENABLE, 1);
    CreateSwitch(PARAM_SUS_CHANNEL, 17);
    CreateSwitch(PARAM_SUS_CC, 127);
    CreateSwitch(PARAM_SUS_ENABLE, 1);
    CreateSwitch(PARAM_CONTROLLER_MESSAGE, 159);

    // Four configurations of six rows of sixteen give 384 zone parameters, from index 55 up to 55
    // + 288 + 80 + 15 = 438.
    for (u32 k = 0; k < PARAM_CONFIG_COUNT; ++k)
    {
        for (u32 r = 0; r < PARAM_ZONE_ROWS; ++r)
            CreateBlockParameters(k, r);
    }
    // Runs last so that a freshly built model treats no record as known.
    ForgetRecords();
}

// Creates all sixteen offsets of the row, e.g. configuration 1, row 2 starts at 55 + 96 + 32 =
// 183.
void Rq5Process::CreateBlockParameters(u32 config, u32 row)
{
    const u32 base = ZoneParameterIndex(config, row, 0);
    CreateSwitch(base + ZONE_ENABLE, 1);
    CreateString(base + ZONE_NOTE_RANGE);
    CreateSwitch(base + ZONE_OPTION_2, 1);
    CreateSwitch(base + ZONE_MODE, 1);
    CreateSwitch(base + ZONE_OPTION_5, 1);
    CreateSwitch(base + ZONE_OPTION_15, 1);
    // Holds 0 (shown as 1) until read; a reset gives 1/35 (shown as 2).
    Create<CPitchBendRange>(base + ZONE_PITCH_BEND_RANGE, 0, 127, PARAM_KIND_UNIPOLAR, 0.0f)->defaultValue =
        PARAMETER::Ratio(1, 35);
    CreateSwitch(base + ZONE_SCALE_ENABLE, 1);
    CreateSwitch(base + ZONE_SCALE, 23);
    CreateSwitch(base + ZONE_KEY, 11);
    CreateSwitch(base + ZONE_OPTION_9, 1);
    // Holds 0.0 (shown as -36) until read; a reset gives 0.5 (shown as 0).
    auto* transpose = Create<CTransposeParameter>(base + ZONE_TRANSPOSE, -64, 63, PARAM_KIND_BIPOLAR, 0.0f);
    transpose->SetValue(0.0f);
    transpose->defaultValue = PARAMETER::Ratio(36, 72);
    CreateSwitch(base + ZONE_NOTE_RANGE_2_ENABLE, 1);
    CreateString(base + ZONE_NOTE_RANGE_2);
    Create<CNoteDelayParam>(base + ZONE_NOTE_DELAY, 0, 249, PARAM_KIND_SWITCH, 0.0f);
    CreateSwitch(base + ZONE_CHANNEL, 16);
}

// The block is zeroed first, so a model without a table yields an all-zero block; a row with no
// kept word encodes with 0.
void Rq5Process::EncodeBlock(u32 config, u32 row, u8 out[ZONE_BLOCK_SIZE])
{
    std::fill(out, out + ZONE_BLOCK_SIZE, u8{0});
    if (table == nullptr)
        return;
    const ZoneRowOfTable<PARAMETER_TABLE> zoneRow(*table, ZoneParameterIndex(config, row, 0));
    const u16* kept = KeptScaleWord(config, row);
    ZoneBlockEncode(zoneRow, out, kept != nullptr ? *kept : 0);
}

// Without a table the block is ignored and nothing is kept; otherwise the value ZoneBlockDecode
// returns replaces the row's kept word.
void Rq5Process::DecodeBlock(u8 block[ZONE_BLOCK_SIZE], u32 config, u32 row)
{
    if (table == nullptr)
        return;
    ZoneRowOfTable<PARAMETER_TABLE> zoneRow(*table, ZoneParameterIndex(config, row, 0));
    const u16 unknown = ZoneBlockDecode(block, zoneRow);
    if (u16* kept = KeptScaleWord(config, row))
        *kept = unknown;
}

// Rows are stored by configuration, then by row, e.g. configuration 2, row 3 is slot 15.
u16* Rq5Process::KeptScaleWord(u32 config, u32 row)
{
    if (config >= PARAM_CONFIG_COUNT || row >= PARAM_ZONE_ROWS)
        return nullptr;
    return &keptScaleWords[config * PARAM_ZONE_ROWS + row];
}

// The kept word is cleared after the value is set, so the next encoding of that row uses the
// table's scale rather than the old device bytes.
void Rq5Process::SetUserValue(u32 id, f32 value)
{
    if (table == nullptr)
        return;
    table->SetValue(id, value);
    ForgetKeptScaleWord(id);
}

// Only ids inside the zone range count. For example, id 190 gives zone 135, offset 7 (ZONE_SCALE),
// configuration 135 / 96 = 1 and row 135 / 16 % 6 = 2.
void Rq5Process::ForgetKeptScaleWord(u32 id)
{
    if (id < PARAM_ZONE_BASE || id >= PARAM_ZONE_BASE + PARAM_CONFIG_COUNT * PARAM_CONFIG_ZONE_SPAN)
        return;
    const u32 zone = id - PARAM_ZONE_BASE;
    const u32 offset = zone % PARAM_ZONE_SIZE;
    if (offset != ZONE_SCALE_ENABLE && offset != ZONE_SCALE && offset != ZONE_KEY)
        return;
    if (u16* kept = KeptScaleWord(zone / PARAM_CONFIG_ZONE_SPAN, zone / PARAM_ZONE_SIZE % PARAM_ZONE_ROWS))
        *kept = 0;
}
