/*
 * Checks the parameter table that Rq5Process::Init builds against a model written out separately.
 * ExpectedModel gives each created index a Row with its class, range, kind, value, default, scale
 * and device byte, and leaves null where no parameter should exist. The main test walks every
 * index and compares these fields. Other tests cover absent indices, zone index arithmetic,
 * display text and byte conversion, a repeated Init, and the state set by the constructor alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "device/CControlCurve.h"
#include "device/CGlobalVolume.h"
#include "device/CNoteDelayParam.h"
#include "device/CPitchBendRange.h"
#include "device/CProgramChange.h"
#include "device/CTransposeParameter.h"
#include "device/CVelocityFilter.h"
#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "toolkit/time/CCClock.h"
#include "toolkit/params/PARAMETER_FIXEDSTRING.h"
#include "toolkit/params/PARAMETER_SWITCH.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
// One expected parameter; scale and deviceByte keep 128 and 0 unless a row gives them, as the
// global volume does with a scale of 9.
struct Row
{
    std::type_index type;
    i32 min;
    i32 max;
    u8 kind;
    f32 value;
    f32 defaultValue;
    u8 scale = 128;
    u8 deviceByte = 0;
};

const std::type_index kSwitch = typeid(PARAMETER_SWITCH);
const std::type_index kString = typeid(PARAMETER_FIXEDSTRING);

// Range 0 to max, kind 0, value and default 0.
Row Switch(i32 max) { return {kSwitch, 0, max, 0, 0.0f, 0.0f}; }
// A fixed-string parameter: range 0 to 0, kind 3.
Row String() { return {kString, 0, 0, 3, 0.0f, 0.0f}; }

// The model as a table of its own, written out index by index, so that the
// test does not share the creation code's arithmetic.
std::vector<const Row*> ExpectedModel(std::vector<Row>& storage)
{
    // model keeps pointers into storage, so storage must never reallocate; the 435 rows put stay
    // within the reserved PARAM_COUNT.
    storage.reserve(PARAM_COUNT);
    std::vector<const Row*> model(PARAM_COUNT, nullptr);
    auto put = [&](u32 index, Row row) {
        storage.push_back(row);
        model[index] = &storage.back();
    };
    put(3, Switch(3));
    // Each k fills the kth slot of nine groups of four, from index 4 up to 39.
    for (u32 k = 0; k < 4; ++k)
    {
        put(4 + k, Switch(4));
        put(8 + k, Switch(1));
        put(12 + k, Switch(3));
        put(16 + k, Switch(1));
        put(20 + k, {typeid(CProgramChange), 0, 127, 1, 0.0f, 0.0f});
        put(24 + k, Switch(127));
        put(28 + k, {typeid(CVelocityFilter), 0, 127, 1, 0.0f, 0.0f});
        put(32 + k, {typeid(CControlCurve), 0, 12, 0, -1.0f, 0.5f});
        put(36 + k, {typeid(CControlCurve), 0, 12, 0, -1.0f, 0.5f});
    }
    put(40, String());
    put(41, Switch(127));
    put(42, {typeid(CGlobalVolume), 0, 0, 0, 0.0f, 0.0f, 9});
    put(43, Switch(1));
    // Maxima for indices 45 to 54; index 44 stays empty.
    const u32 pedal[] = {17, 127, 1, 17, 127, 1, 159, 1, 1, 1};
    for (u32 i = 0; i < 10; ++i)
        put(45 + i, Switch(static_cast<i32>(pedal[i])));
    // Twenty-four blocks of 16, based at 55, 71, and so on up to 423, so they end at 438 and index
    // 439 stays empty.
    for (u32 base = 55; base < 439; base += 16)
    {
        put(base + 0, Switch(1));
        put(base + 1, String());
        put(base + 2, Switch(1));
        put(base + 3, Switch(1));
        // A default of 1/35 times 35 gives the scaled value 1 checked in a later test.
        put(base + 4, {typeid(CPitchBendRange), 0, 127, 1, 0.0f, 1.0f / 35.0f});
        put(base + 5, Switch(1));
        put(base + 6, Switch(1));
        put(base + 7, Switch(23));
        put(base + 8, Switch(11));
        put(base + 9, Switch(1));
        // Given its value through SetValue, so its device byte is that of 0.0.
        put(base + 10, {typeid(CTransposeParameter), -64, 63, 2, 0.0f, 0.5f, 128, 64});
        put(base + 11, Switch(1));
        put(base + 12, String());
        put(base + 13, Switch(16));
        put(base + 14, {typeid(CNoteDelayParam), 0, 249, 0, 0.0f, 0.0f});
        put(base + 15, Switch(1));
    }
    return model;
}

class Rq5ProcessModel : public ::testing::Test
{
protected:
    void SetUp() override { process.Init(); }
    Rq5Process process;
};

TEST_F(Rq5ProcessModel, EveryIndexHoldsItsClassRangeValueAndDefault)
{
    std::vector<Row> storage;
    const std::vector<const Row*> model = ExpectedModel(storage);
    PARAMETER_TABLE* table = process.GetParameterTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 440);
    EXPECT_EQ(process.count, 440u);
    for (u32 index = 0; index < PARAM_COUNT; ++index)
    {
        PARAMETER* p = table->Get(index);
        const Row* row = model[index];
        // An index without a row must have no parameter at all.
        if (row == nullptr)
        {
            EXPECT_EQ(p, nullptr) << index;
            continue;
        }
        ASSERT_NE(p, nullptr) << index;
        EXPECT_EQ(std::type_index(typeid(*p)), row->type) << index;
        EXPECT_EQ(p->index, index);
        EXPECT_EQ(p->min, row->min) << index;
        EXPECT_EQ(p->max, row->max) << index;
        EXPECT_EQ(p->step, 1) << index;
        EXPECT_EQ(p->kind, row->kind) << index;
        EXPECT_FLOAT_EQ(p->GetValue(), row->value) << index;
        EXPECT_FLOAT_EQ(p->GetDefault(), row->defaultValue) << index;
        EXPECT_EQ(p->scale, row->scale) << index;
        EXPECT_EQ(p->deviceByte, row->deviceByte) << index;
        EXPECT_EQ(p->GetInt(), 0) << index;
        EXPECT_EQ(p->mask, 0xFF) << index;
        EXPECT_EQ(p->shift, 0) << index;
        EXPECT_EQ(p->enabled, 1) << index;
        EXPECT_EQ(p->integerValued, 0) << index;
        EXPECT_EQ(p->table, table) << index;
        // Each fixed string starts as 16 zero bytes with length 16; every other class has no data.
        if (row->type == kString)
        {
            const u8 zeros[16] = {};
            ASSERT_NE(p->GetData(), nullptr);
            EXPECT_EQ(std::memcmp(p->GetData(), zeros, 16), 0) << index;
            EXPECT_EQ(static_cast<PARAMETER_FIXEDSTRING*>(p)->length, 16);
        }
        else
        {
            EXPECT_EQ(p->GetData(), nullptr) << index;
        }
    }
}

TEST_F(Rq5ProcessModel, AbsentIndicesAnswerZero)
{
    PARAMETER_TABLE* table = process.GetParameterTable();
    // These are the indices ExpectedModel leaves empty.
    for (u32 index : {0u, 1u, 2u, 44u, 439u})
    {
        EXPECT_EQ(table->GetValue(index), 0.0f);
        EXPECT_EQ(table->GetData(index), nullptr);
    }
}

TEST_F(Rq5ProcessModel, ZoneIndicesFollowConfigurationRowAndOffset)
{
    // 438 is the last slot of the last zone block.
    EXPECT_EQ(ZoneParameterIndex(3, 5, ZONE_OPTION_15), 438u);
    EXPECT_EQ(ZoneParameterIndex(1, 2, ZONE_SCALE), 190u);
}

TEST_F(Rq5ProcessModel, CreatedValuesShowAndEncodeAsTheDeviceExpects)
{
    PARAMETER_TABLE* table = process.GetParameterTable();
    char text[32];
    table->GetDisplayText(PARAM_CURVE_A, text, 0, 0);
    EXPECT_STREQ(text, "") << "a curve not yet read names no curve";
    const u32 transpose = ZoneParameterIndex(0, 0, ZONE_TRANSPOSE);
    // The transpose sits at device byte 64, the byte for 0.0, and shows as "-36".
    EXPECT_EQ(table->GetByte(transpose), 64);
    table->GetDisplayText(transpose, text, 0, 0);
    EXPECT_STREQ(text, "-36");
    const u32 bend = ZoneParameterIndex(0, 0, ZONE_PITCH_BEND_RANGE);
    table->GetDisplayText(bend, text, 0, 0);
    EXPECT_STREQ(text, " 1");

    table->SetValue(bend, table->GetDefault(bend));
    EXPECT_EQ(table->GetScaled(bend, 35), 1);

    // With the volume's scale of 9, byte 4 gives the integer 4 and the value 4/9.
    table->SetFromByte(PARAM_GLOBAL_VOLUME, 4);
    EXPECT_EQ(table->GetInt(PARAM_GLOBAL_VOLUME), 4);
    EXPECT_FLOAT_EQ(table->GetValue(PARAM_GLOBAL_VOLUME), 4.0f / 9.0f);
}

TEST_F(Rq5ProcessModel, ASecondInitKeepsTheParameters)
{
    PARAMETER_TABLE* table = process.GetParameterTable();
    PARAMETER* first = table->Get(3);
    // Init on a process that already has a table keeps the same table and parameter objects.
    process.Init();
    EXPECT_EQ(process.GetParameterTable(), table);
    EXPECT_EQ(table->Get(3), first);
}

u32 FixedClock() { return 0xFFFFFF00u; }

TEST(Rq5Process, StartsDisconnectedWithUnknownVersions)
{
    // The fixed clock is installed only around the construction, which records its reading as
    // lastDeviceCheck.
    CCSetClock(&FixedClock);
    Rq5Process process;
    CCSetClock(nullptr);
    EXPECT_EQ(process.lastDeviceCheck, 0xFFFFFF00u);
    EXPECT_EQ(process.connected, 0);
    for (u8 b : process.versionBytes)
        EXPECT_EQ(b, 0xFF);
    EXPECT_STREQ(process.uniqueId, "");
    EXPECT_EQ(process.markedConfig, 0);
    // Construction alone builds no table; Init does.
    EXPECT_EQ(process.GetParameterTable(), nullptr);
}
}
