/*
 * Checks the device parameter classes' text in both directions. Each test sets a value and
 * compares GetDisplayText with the expected string, and feeds typed text to ParseText and compares
 * the value it returns. Most tests also walk every control position to see that the shown text
 * parses back to the same value. Several expectations show typed numbers wrapped to a byte rather
 * than clamped, so the cases also fix how out-of-range input behaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "device/CControlCurve.h"
#include "device/CGlobalVolume.h"
#include "device/CNoteDelayParam.h"
#include "device/CPitchBendRange.h"
#include "device/CProgramChange.h"
#include "device/CTransposeParameter.h"
#include "device/CVelocityFilter.h"

namespace
{
std::string Text(PARAMETER& p, f32 value)
{
    p.SetValue(value);
    // Seeding the buffer with text means an expected empty result proves GetDisplayText wrote an
    // empty string rather than leaving the buffer alone.
    char out[32] = "stale";
    p.GetDisplayText(out, 0, 0);
    return out;
}

struct DisplayCase
{
    f32 value;
    const char* text;
};

struct ParseCase
{
    const char* text;
    f32 value;
};

void CheckDisplay(PARAMETER& p, std::initializer_list<DisplayCase> cases)
{
    for (const DisplayCase& c : cases)
        EXPECT_EQ(Text(p, c.value), c.text) << c.value;
}

void CheckParse(PARAMETER& p, std::initializer_list<ParseCase> cases)
{
    for (const ParseCase& c : cases)
        EXPECT_FLOAT_EQ(p.ParseText(c.text), c.value) << c.text;
}

// Every control position n shows a text that parses back to n.
void CheckRoundTrip(PARAMETER& p, int positions)
{
    for (int n = 0; n <= positions; ++n)
    {
        // Position n of positions is the value n / positions, from 0 up to 1 inclusive.
        const f32 v = static_cast<f32>(n) / static_cast<f32>(positions);
        const std::string text = Text(p, v);
        ASSERT_FLOAT_EQ(p.ParseText(text.c_str()), v) << n << " '" << text << "'";
    }
}

TEST(DeviceParameterClasses, Transposition)
{
    CTransposeParameter p(0, nullptr, -64, 63, 1, PARAM_KIND_BIPOLAR, 0.0f);
    // Values span 72 steps from -36 to 36, and numbers one character long are expected padded to
    // two.
    CheckDisplay(p, {{0.5f, " 0"}, {0.0f, "-36"}, {1.0f, "36"}, {37.0f / 72.0f, " 1"}, {35.0f / 72.0f, "-1"}});
    // Text that is not a number gives the middle, 0.5. For -100, adding 36 gives -64, which kept
    // as a byte is 192, so the expected value is 192/72, far above 1.
    CheckParse(p, {{"-12", 24.0f / 72.0f}, {"0", 0.5f}, {"36", 1.0f}, {"up", 0.5f}, {"-100", 192.0f / 72.0f}});
    // The overlong number is expected to clamp to the int maximum, whose low byte is 255; adding
    // 36 wraps the byte to 35.
    EXPECT_FLOAT_EQ(p.ParseText("99999999999999"), PARAMETER::Ratio(static_cast<u8>(2147483647LL + 36), 72));
    CheckRoundTrip(p, 72);
}

TEST(DeviceParameterClasses, PitchBendRange)
{
    CPitchBendRange p(0, nullptr, 0, 127, 1, PARAM_KIND_UNIPOLAR, 0.0f);
    CheckDisplay(p, {{0.0f, " 1"}, {1.0f, "36"}, {1.0f / 35.0f, " 2"}});
    // Typing 0 is one below the first shown value 1, so -1 kept as a byte gives 255/35.
    CheckParse(p, {{"2", 1.0f / 35.0f}, {"1", 0.0f}, {"36", 1.0f}, {"0", 255.0f / 35.0f}});
    CheckRoundTrip(p, 35);
}

TEST(DeviceParameterClasses, ProgramChange)
{
    CProgramChange p(0, nullptr, 0, 127, 1, PARAM_KIND_UNIPOLAR, 0.0f);
    CheckDisplay(p, {{0.0f, "OFF"}, {1.0f / 128.0f, " 1"}, {1.0f, "128"}});
    // 300 kept as a byte is 44.
    CheckParse(p, {{"300", 44.0f / 128.0f}, {"OFF", 0.0f}, {"128", 1.0f}});
    CheckRoundTrip(p, 128);

    p.SetValue(64.0f / 128.0f);
    EXPECT_EQ(p.deviceByte, 63);
    p.SetValue(63.0f / 128.0f);
    EXPECT_EQ(p.deviceByte, 63);
    // A byte read from the device is scaled over 127 while text uses 128 steps, so byte 64 shows
    // as 65 and byte 127 as 128.
    p.SetFromByte(64);
    EXPECT_FLOAT_EQ(p.GetValue(), 64.0f / 127.0f);
    EXPECT_EQ(Text(p, p.GetValue()), "65");
    p.SetFromByte(127);
    EXPECT_EQ(Text(p, p.GetValue()), "128");
}

TEST(DeviceParameterClasses, VelocityFilter)
{
    CVelocityFilter p(0, nullptr, 0, 127, 1, PARAM_KIND_UNIPOLAR, 0.0f);
    CheckDisplay(p, {{1.0f, "127"}, {0.0f, "OFF"}, {5.0f / 127.0f, " 5"}});
    CheckParse(p, {{"127", 1.0f}, {"OFF", 0.0f}, {"383", 127.0f / 127.0f}});
    CheckRoundTrip(p, 127);
    for (int b = 0; b <= 127; ++b)
    {
        p.SetFromByte(static_cast<u8>(b));
        ASSERT_EQ(p.deviceByte, b);
    }
}

TEST(DeviceParameterClasses, ControlCurve)
{
    CControlCurve p(0, nullptr, 0, 12, 1, PARAM_KIND_SWITCH, -1.0f);
    // The initial value of -1 lies outside the thirteen positions, like the out-of-range and NaN
    // values below, and each of these shows as an empty string.
    EXPECT_EQ(Text(p, p.GetValue()), "") << "a curve not yet read is none of the thirteen";
    CheckDisplay(p, {{0.5f, "Linear"}, {0.75f, "Expand  3"}, {0.0f, "Compress  6"}, {1.0f, "Expand  6"},
                     {-0.01f, ""}, {1.01f, ""}, {2.0f, ""}, {std::nanf(""), ""}});
    // Typed numbers are offsets from the middle: 3 gives (3 + 6) / 12 = 0.75, and numbers outside
    // -6 to 6 give 0.
    CheckParse(p, {{"-7", 0.0f}, {"200", 0.0f}, {"3", 0.75f}, {"0", 0.5f}, {"Linear", 0.5f}});
    for (int n = 0; n <= 12; ++n)
    {
        const f32 v = static_cast<f32>(n) / 12.0f;
        const std::string text = Text(p, v);
        const int k = n - 6;
        const std::string typed = k == 0 ? "0" : std::to_string(k);
        ASSERT_FLOAT_EQ(p.ParseText(typed.c_str()), v) << text;
        ASSERT_EQ(p.deviceByte, n);
    }
}

TEST(DeviceParameterClasses, GlobalVolume)
{
    // The range passed in is 0 to 0, yet the class is expected to use a scale of 9.
    CGlobalVolume p(0, nullptr, 0, 0, 1, PARAM_KIND_SWITCH, 0.0f);
    EXPECT_EQ(p.scale, 9);
    // Levels 0 to 9 rise in 3 dB steps from -12dB.
    const char* levels[] = {"-12dB", "-9dB", "-6dB", "-3dB", "0dB", "3dB", "6dB", "9dB", "12dB", "15dB"};
    for (int level = 0; level <= 9; ++level)
    {
        p.SetFromByte(static_cast<u8>(level));
        EXPECT_EQ(p.GetInt(), level);
        EXPECT_EQ(Text(p, p.GetValue()), levels[level]);
    }
    // 10/9 is one level past the last, so nothing is shown.
    EXPECT_EQ(Text(p, 10.0f / 9.0f), "");
    // Typed text, even a listed level, is expected to give 0.
    CheckParse(p, {{"5", 0.0f}, {"15dB", 0.0f}});
}

TEST(DeviceParameterClasses, NoteDelay)
{
    CNoteDelayParam p(0, nullptr, 0, 249, 1, PARAM_KIND_SWITCH, 0.0f);
    // Values here are step counts, not fractions. Each step shows 4 more, 2.9 is cut to step 2 and
    // shows 8, and values beyond 0 to 249 show the end they passed.
    CheckDisplay(p, {{0.0f, "OFF"}, {1.0f, " 4"}, {249.0f, "996"}, {300.0f, "996"}, {-5.0f, "OFF"}, {2.9f, " 8"}});
    // The expected results fit dividing by 4 with truncation and clamping to 0 to 249: 100 gives
    // 25, 3 gives 0, 1000 gives 249.
    CheckParse(p, {{"100", 25.0f}, {"1000", 249.0f}, {"-5", 0.0f}, {"3", 0.0f}, {"99999999999", 249.0f}});
    for (int n = 0; n <= 249; ++n)
    {
        const std::string text = Text(p, static_cast<f32>(n));
        ASSERT_EQ(p.ParseText(text.c_str()), static_cast<f32>(n)) << text;
    }
}
}
