/*
 * Tests the parameter classes that convert between a normalised float value and a device byte, and
 * the table that holds parameters by index. A parameter built with a table registers in that slot
 * and leaves it on destruction. The table's accessors forward to the parameter, or answer zero,
 * null or an empty string for an absent or out-of-range index. A switch and a unipolar divide the
 * byte by max, a bipolar offsets it by 64 over 128, a generic byte divides its integer by scale,
 * and a fixed string holds raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "toolkit/params/PARAMETER.h"
#include "toolkit/params/PARAMETER_BIPOLAR.h"
#include "toolkit/params/PARAMETER_FIXEDSTRING.h"
#include "toolkit/params/PARAMETER_GENERIC_BYTEu.h"
#include "toolkit/params/PARAMETER_SWITCH.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/params/PARAMETER_UNIPOLAR.h"

namespace
{
// The unipolar and generic-byte bases are abstract in use; these stand for the
// device classes that derive them.
class TestUnipolar : public PARAMETER_UNIPOLAR
{
public:
    using PARAMETER_UNIPOLAR::PARAMETER_UNIPOLAR;
};

class TestGenericByte : public PARAMETER_GENERIC_BYTEu
{
public:
    using PARAMETER_GENERIC_BYTEu::PARAMETER_GENERIC_BYTEu;
};

TEST(Parameter, ConstructionGivesTheDocumentedInitialState)
{
    PARAMETER_TABLE table(8);
    // Index 3, range 0 to 5, default 0.25; the default becomes the value but is not encoded, so
    // deviceByte stays 0.
    PARAMETER_SWITCH p(3, &table, 0, 5, 1, PARAM_KIND_SWITCH, 0.25f);
    EXPECT_EQ(p.GetValue(), 0.25f);
    EXPECT_EQ(p.GetDefault(), 0.25f);
    EXPECT_EQ(p.GetInt(), 0);
    EXPECT_STREQ(p.GetName(), "");
    EXPECT_EQ(p.GetData(), nullptr);
    EXPECT_EQ(p.enabled, 1);
    EXPECT_EQ(p.integerValued, 0);
    EXPECT_EQ(p.scale, 128);
    EXPECT_EQ(p.mask, 0xFF);
    EXPECT_EQ(p.shift, 0);
    EXPECT_EQ(p.deviceByte, 0);
    EXPECT_EQ(table.Get(3), &p);
}

TEST(Parameter, ASwitchRoundTripsEveryByteOfItsRange)
{
    // Maxima such as 3, 17 and 159 give values not exact in float; SetValue must still encode
    // n/max back to n.
    for (i32 max : {1, 3, 4, 12, 16, 17, 23, 127, 159, 249})
    {
        PARAMETER_SWITCH p(0, nullptr, 0, max, 1, PARAM_KIND_SWITCH, 0.0f);
        for (i32 n = 0; n <= max; ++n)
        {
            p.SetFromByte(static_cast<u8>(n));
            ASSERT_FLOAT_EQ(p.GetValue(), static_cast<f32>(n) / static_cast<f32>(max)) << max << " " << n;
            ASSERT_EQ(p.deviceByte, n) << max;
            p.SetValue(static_cast<f32>(n) / static_cast<f32>(max));
            ASSERT_EQ(p.deviceByte, n) << max;
        }
    }
}

TEST(Parameter, ASwitchEncodesByTheRoundingRuleWithoutClamping)
{
    PARAMETER_SWITCH one(0, nullptr, 0, 1, 1, PARAM_KIND_SWITCH, 0.0f);
    // 0.5 x 1 is an exact half and goes to 0; 0.51 goes to 1.
    one.SetValue(0.5f);
    EXPECT_EQ(one.deviceByte, 0);
    one.SetValue(0.51f);
    EXPECT_EQ(one.deviceByte, 1);

    PARAMETER_SWITCH three(0, nullptr, 0, 3, 1, PARAM_KIND_SWITCH, 0.0f);
    three.SetFromByte(2);
    EXPECT_FLOAT_EQ(three.GetValue(), 2.0f / 3.0f);
    EXPECT_EQ(three.deviceByte, 2);
    // Byte 5 exceeds max 3 and is kept, giving a value above 1.
    three.SetFromByte(5);
    EXPECT_FLOAT_EQ(three.GetValue(), 5.0f / 3.0f);
    EXPECT_EQ(three.deviceByte, 5);
}

TEST(Parameter, ASwitchWithMaxZeroHoldsZeroInsteadOfDividingByZero)
{
    PARAMETER_SWITCH p(0, nullptr, 0, 0, 1, PARAM_KIND_SWITCH, 0.0f);
    p.SetFromByte(7);
    EXPECT_EQ(p.GetValue(), 0.0f);
    EXPECT_EQ(p.deviceByte, 0);
}

TEST(Parameter, ASwitchUsesItsBitField)
{
    PARAMETER_SWITCH p(0, nullptr, 0, 3, 1, PARAM_KIND_SWITCH, 0.0f);
    // 0xFB & 0x0C = 0x08, shifted right by 2 gives 2, so the value is 2/3; deviceByte keeps the
    // masked bits unshifted.
    p.mask = 0x0C;
    p.shift = 2;
    p.SetFromByte(0xFB);
    EXPECT_FLOAT_EQ(p.GetValue(), 2.0f / 3.0f);
    EXPECT_EQ(p.deviceByte, 0x08);
}

TEST(Parameter, AUnipolarRoundTripsEveryByteOfItsRange)
{
    TestUnipolar p(0, nullptr, 0, 127, 1, PARAM_KIND_UNIPOLAR, 0.0f);
    for (i32 n = 0; n <= 127; ++n)
    {
        p.SetFromByte(static_cast<u8>(n));
        ASSERT_FLOAT_EQ(p.GetValue(), static_cast<f32>(n) / 127.0f);
        ASSERT_EQ(p.deviceByte, n);
    }
    // 0.5 x 127 = 63.5 rounds to 63 by the half-toward-zero rule.
    p.SetValue(0.5f);
    EXPECT_EQ(p.deviceByte, 63);
    p.SetFromByte(127);
    EXPECT_EQ(p.GetValue(), 1.0f);
}

TEST(Parameter, ABipolarRoundTripsEveryByte)
{
    // Byte n gives (n - 64) / 128, so bytes above 127 give values beyond -64..63 and still
    // round-trip.
    PARAMETER_BIPOLAR p(0, nullptr, -64, 63, 1, PARAM_KIND_BIPOLAR, 0.0f);
    for (i32 n = 0; n <= 255; ++n)
    {
        p.SetFromByte(static_cast<u8>(n));
        ASSERT_FLOAT_EQ(p.GetValue(), static_cast<f32>(n - 64) / 128.0f);
        ASSERT_EQ(p.deviceByte, n);
    }
    p.SetValue(0.0f);
    EXPECT_EQ(p.deviceByte, 64);
    p.SetFromByte(0);
    EXPECT_EQ(p.GetValue(), -0.5f);
}

TEST(Parameter, AGenericByteRoundTripsEveryByteThroughItsIntegerValue)
{
    TestGenericByte p(0, nullptr, 0, 0, 1, PARAM_KIND_SWITCH, 0.0f);
    p.scale = 9;
    for (i32 n = 0; n <= 255; ++n)
    {
        p.SetFromByte(static_cast<u8>(n));
        ASSERT_EQ(p.GetInt(), n);
        ASSERT_FLOAT_EQ(p.GetValue(), static_cast<f32>(n) / 9.0f);
        ASSERT_EQ(p.deviceByte, n);
        // Writing back the decoded value must not lose the integer, even though n / 9 is rarely
        // exact in float.
        p.SetValue(p.GetValue());
        ASSERT_EQ(p.GetInt(), n);
    }
}

TEST(Parameter, AGenericByteValueLeavesTheDeviceByteAlone)
{
    TestGenericByte p(0, nullptr, 0, 0, 1, PARAM_KIND_SWITCH, 0.0f);
    p.scale = 9;
    p.SetFromByte(4);
    EXPECT_EQ(p.GetInt(), 4);
    EXPECT_FLOAT_EQ(p.GetValue(), 4.0f / 9.0f);
    // SetValue updates the integer (1.0 x 9 = 9) but not the device byte.
    p.SetValue(1.0f);
    EXPECT_EQ(p.GetInt(), 9);
    EXPECT_EQ(p.deviceByte, 4);
}

TEST(Parameter, AGenericByteParsesAClampedIntegerOverItsScale)
{
    TestGenericByte p(0, nullptr, 0, 9, 1, PARAM_KIND_SWITCH, 0.0f);
    p.scale = 9;
    // The integer is clamped to 0..9 before division by scale, and text that is not a number gives
    // 0.
    EXPECT_FLOAT_EQ(p.ParseText("4"), 4.0f / 9.0f);
    EXPECT_FLOAT_EQ(p.ParseText("12"), 1.0f);
    EXPECT_FLOAT_EQ(p.ParseText("-3"), 0.0f);
    EXPECT_FLOAT_EQ(p.ParseText("loud"), 0.0f);
    EXPECT_FLOAT_EQ(p.ParseText("99999999999999999999"), 1.0f);
    p.scale = 0;
    EXPECT_EQ(p.ParseText("4"), 0.0f);
}

TEST(Parameter, AStringParameterKeepsAtMostItsLengthOfZeroFilledBytes)
{
    PARAMETER_FIXEDSTRING p(0, nullptr, 16);
    EXPECT_EQ(p.kind, PARAM_KIND_STRING);
    EXPECT_EQ(p.min, 0);
    EXPECT_EQ(p.max, 0);
    const u8* bytes = static_cast<const u8*>(p.GetData());
    ASSERT_NE(bytes, nullptr);

    // Only the first 16 of 20 characters are kept; the repeated call checks the return value of 0.
    p.ParseText("01234567890123456789");
    EXPECT_EQ(p.ParseText("01234567890123456789"), 0.0f);
    EXPECT_EQ(std::memcmp(bytes, "0123456789012345", 16), 0);
    char out[32];
    // Filling out with x shows GetDisplayText writes the terminator itself after the 16 bytes.
    std::memset(out, 'x', sizeof out);
    p.GetDisplayText(out, 0, 0);
    EXPECT_STREQ(out, "0123456789012345");

    // A shorter text zero-fills the rest of the 16 bytes.
    p.ParseText("AB");
    const u8 expected[16] = {'A', 'B'};
    EXPECT_EQ(std::memcmp(bytes, expected, 16), 0);

    const u8 raw[16] = {'R', 'q', '5', 0, 'z'};
    // SetData copies all 16 bytes, including those after the zero, while display stops at the
    // first zero.
    p.SetData(raw);
    EXPECT_EQ(std::memcmp(bytes, raw, 16), 0);
    p.GetDisplayText(out, 0, 0);
    EXPECT_STREQ(out, "Rq5");
}

TEST(ParameterTable, AParameterLeavesItsSlotWhenDestroyed)
{
    PARAMETER_TABLE table(4);
    {
        PARAMETER_SWITCH p(2, &table, 0, 1, 1, PARAM_KIND_SWITCH, 0.0f);
        EXPECT_EQ(table.Get(2), &p);
    }
    EXPECT_EQ(table.Get(2), nullptr);
}

TEST(ParameterTable, ASecondParameterForAnOccupiedIndexLeavesTheFirstInPlace)
{
    PARAMETER_TABLE table(4);
    PARAMETER_SWITCH first(1, &table, 0, 1, 1, PARAM_KIND_SWITCH, 0.0f);
    {
        // The second registration does not displace the first, and destroying it leaves the
        // first's slot alone.
        PARAMETER_SWITCH second(1, &table, 0, 1, 1, PARAM_KIND_SWITCH, 1.0f);
        EXPECT_EQ(table.Get(1), &first);
    }
    EXPECT_EQ(table.Get(1), &first);
}

TEST(ParameterTable, IndicesOutsideTheTableStayOutsideIt)
{
    PARAMETER_TABLE table(4);
    // Indices -1 and 4 fall outside a table of 4 and register nowhere.
    PARAMETER_SWITCH negative(-1, &table, 0, 1, 1, PARAM_KIND_SWITCH, 0.0f);
    PARAMETER_SWITCH beyond(4, &table, 0, 1, 1, PARAM_KIND_SWITCH, 0.0f);
    for (i64 i = 0; i < 4; ++i)
        EXPECT_EQ(table.Get(i), nullptr);
}

TEST(ParameterTable, AbsentIndicesAnswerNothingOrZero)
{
    PARAMETER_TABLE table(4);
    PARAMETER_SWITCH present(1, &table, 0, 1, 1, PARAM_KIND_SWITCH, 1.0f);
    // Each setter on an absent index is ignored; each getter gives zero, false, null or an empty
    // string, overwriting the stale text.
    for (i64 index : {i64{-1}, i64{0}, i64{4}, i64{1} << 40, i64{-4}})
    {
        table.SetValue(index, 0.5f);
        table.SetValueRatio(index, 1, 2);
        table.SetFromByte(index, 1);
        table.SetData(index, "x");
        EXPECT_EQ(table.GetValue(index), 0.0f);
        EXPECT_EQ(table.GetScaled(index, 12), 0);
        EXPECT_EQ(table.GetByte(index), 0);
        EXPECT_EQ(table.GetInt(index), 0);
        EXPECT_FALSE(table.IsIntegerValued(index));
        EXPECT_EQ(table.GetDefault(index), 0.0f);
        EXPECT_EQ(table.GetData(index), nullptr);
        EXPECT_FALSE(table.IsEnabled(index));
        char out[32] = "stale";
        table.GetDisplayText(index, out, 0, 0);
        EXPECT_STREQ(out, "");
        EXPECT_EQ(table.ParseText(index, "5"), 0.0f);
    }
    // Index 1 was never passed, so its value shows the setters did not spill into it.
    EXPECT_EQ(present.GetValue(), 1.0f);
}

TEST(ParameterTable, AccessorsReachThePresentParameter)
{
    PARAMETER_TABLE table(4);
    PARAMETER_SWITCH p(1, &table, 0, 12, 1, PARAM_KIND_SWITCH, 0.5f);
    // 3/12 = 0.25, and the byte is 0.25 x 12 = 3; a divisor of 0 then sets 0.
    table.SetValueRatio(1, 3, 12);
    EXPECT_FLOAT_EQ(table.GetValue(1), 0.25f);
    EXPECT_EQ(table.GetByte(1), 3);
    EXPECT_EQ(table.GetScaled(1, 12), 3);
    EXPECT_EQ(table.GetDefault(1), 0.5f);
    EXPECT_TRUE(table.IsEnabled(1));
    table.SetValueRatio(1, 3, 0);
    EXPECT_EQ(table.GetValue(1), 0.0f);
    table.SetFromByte(1, 6);
    EXPECT_FLOAT_EQ(table.GetValue(1), 0.5f);
}

// Records the length limit the table hands on.
class MaxLenProbe : public PARAMETER_SWITCH
{
public:
    using PARAMETER_SWITCH::PARAMETER_SWITCH;
    void GetDisplayText(char* out, u8, u8 maxLen) override
    {
        seenMaxLen = maxLen;
        out[0] = 'x';
        out[1] = '\0';
    }
    int seenMaxLen = -1;
};

TEST(ParameterTable, DisplayTextGetsTheSmallerOfSpanAndMaxLen)
{
    PARAMETER_TABLE table(2);
    // Range -64 to 63 spans 127, so a maxLen of 200 is cut to 127, and 0 stays 0.
    MaxLenProbe p(0, &table, -64, 63, 1, PARAM_KIND_SWITCH, 0.0f);
    char out[32];
    table.GetDisplayText(0, out, 0, 200);
    EXPECT_EQ(p.seenMaxLen, 127);
    table.GetDisplayText(0, out, 0, 0);
    EXPECT_EQ(p.seenMaxLen, 0);
    EXPECT_STREQ(out, "x");
}
}
