/*
 * Tests the zone-record codec: ZoneBlockEncode turns a row's parameters into a 16-byte record and
 * ZoneBlockDecode fills a row from a record, returning a scale word it could not map onto the
 * scale table. FakeRow keeps sixteen values and the texts at offsets 1 and 12 in plain arrays and
 * rounds with RoundScaled, so tests set values directly and read them back. Fixed records,
 * scale-mask look-ups, the kept scale word, the note-delay limit, 2000 random round trips and
 * ScaleTable itself are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "device/ScaleTable.h"
#include "device/ZoneBlock.h"

namespace
{
// The parameter rounding rule: a fraction strictly beyond one half rounds away from zero.
u8 RoundScaled(int n, f32 v)
{
    // Worked values: 72 × 0.5 gives 36; x = 2.5 has a fraction of exactly 0.5 and stays 2; x =
    // -2.7 becomes -3, which the final cast to u8 wraps to 253.
    const double x = n * static_cast<double>(v);
    const double i = std::trunc(x);
    const double r = x - i;
    double result = i;
    if (r > 0.5)
        result = i + 1;
    else if (r < -0.5)
        result = i - 1;
    return static_cast<u8>(static_cast<i64>(result));
}

// A zone row with the behaviour of its parameter classes: switches (the scale
// switch has max 1), ratio-valued classes, raw values and two 16-byte texts.
class FakeRow : public ZoneRowParameters
{
public:
    f32 value[16] = {};
    u8 text[16][16] = {};

    f32 GetValue(u32 o) const override { return value[o]; }
    // Only offset 6, the scale switch, has a byte form here; every other offset reads as 0.
    u8 GetByte(u32 o) const override { return o == 6 ? RoundScaled(1, value[o]) : 0; }
    u8 GetScaled(u32 o, u8 n) const override { return RoundScaled(n, value[o]); }
    // Only offsets 1 and 12 carry texts; any other offset gives null.
    const void* GetData(u32 o) const override { return o == 1 || o == 12 ? text[o] : nullptr; }
    void SetValue(u32 o, f32 v) override { value[o] = v; }
    void SetValueRatio(u32 o, u8 a, u8 b) override { value[o] = static_cast<f32>(a) / static_cast<f32>(b); }
    // As in GetByte, offset 6 alone takes a byte; other offsets ignore it.
    void SetFromByte(u32 o, u8 b) override
    {
        if (o == 6)
            value[o] = static_cast<f32>(b) / 1.0f;
    }
    void SetData(u32 o, const void* source) override
    {
        if (o == 1 || o == 12)
            std::memcpy(text[o], source, 16);
    }

    void SetText(u32 o, const char* s)
    {
        std::memset(text[o], 0, 16);
        std::memcpy(text[o], s, std::strlen(s));
    }
    // strnlen caps the length at 16, so a text filling all 16 bytes without a terminator still
    // reads correctly.
    std::string Text(u32 o) const { return std::string(reinterpret_cast<const char*>(text[o]), strnlen(reinterpret_cast<const char*>(text[o]), 16)); }
};

std::string Hex(const u8* bytes)
{
    std::string out;
    char two[4];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        out += two;
        if (i != 15)
            out += ' ';
    }
    return out;
}

std::string Encoded(const FakeRow& row)
{
    u8 out[16];
    // Bytes the encoder leaves unwritten keep 0xEE and so show up in the hex text instead of
    // leftover stack data.
    std::memset(out, 0xEE, sizeof out);
    ZoneBlockEncode(row, out);
    return Hex(out);
}
}

// With every value zero, byte 3 is DC and byte 7 is 01: consistent with the decode test, byte 3
// holds 72 × value − 36 as a signed byte (0 − 36 = 0xDC, 0.5 gives 0) and byte 7 holds 35 × value
// + 1 (1/35 gives 2). A note delay of 249.7 would round to 250, yet the record holds 0xF9 = 249.
TEST(ZoneBlock, EncodesRowsAsTheRecordLayoutSays)
{
    struct Case
    {
        const char* what;
        void (*set)(FakeRow&);
        const char* bytes;
    } cases[] = {
        {"creation values", [](FakeRow&) {}, "00 00 00 DC 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"enable only", [](FakeRow& r) { r.value[0] = 1; }, "01 00 00 DC 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"option 15 only", [](FakeRow& r) { r.value[15] = 1; }, "40 00 00 DC 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"a flag at 0.99 is off", [](FakeRow& r) { r.value[0] = 0.99f; }, "00 00 00 DC 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"every flag", [](FakeRow& r) { for (u32 o : {0, 11, 9, 3, 2, 5, 15}) r.value[o] = 1; },
         "7F 00 00 DC 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"note range text", [](FakeRow& r) { r.SetText(1, "6024"); }, "00 24 60 DC 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"second note range text", [](FakeRow& r) { r.SetText(12, "7F00"); },
         "00 00 00 DC 00 7F 00 01 00 00 00 00 00 00 00 00"},
        {"transposition 0 steps", [](FakeRow& r) { r.value[10] = 0.5f; }, "00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"pitch-bend range 2", [](FakeRow& r) { r.value[4] = 1.0f / 35; }, "00 00 00 DC 00 00 00 02 00 00 00 00 00 00 00 00"},
        {"Lydian in G", [](FakeRow& r) { r.value[6] = 1; r.value[7] = 20; r.value[8] = 7; },
         "00 00 00 DC 00 00 00 01 2A 75 00 00 00 00 00 00"},
        {"scale switch off", [](FakeRow& r) { r.value[7] = 20; r.value[8] = 7; },
         "00 00 00 DC 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"Ionian in C", [](FakeRow& r) { r.value[6] = 1; r.value[7] = 17; },
         "00 00 00 DC 00 00 00 01 4A 05 00 00 00 00 00 00"},
        {"scale outside the table", [](FakeRow& r) { r.value[6] = 1; r.value[7] = 24; r.value[8] = 1; },
         "00 00 00 DC 00 00 00 01 00 10 00 00 00 00 00 00"},
        {"note delay and channel", [](FakeRow& r) { r.value[14] = 249.7f; r.value[13] = 15; },
         "00 00 00 DC 00 00 0F 01 00 00 F9 00 00 00 00 00"},
    };
    for (const Case& c : cases)
    {
        FakeRow row;
        c.set(row);
        EXPECT_EQ(Encoded(row), c.bytes) << c.what;
    }
}

TEST(ZoneBlock, DecodesRecordsIntoTheRowParameters)
{
    FakeRow row;
    // Here 0xF4 is −12 as a signed byte, giving 24/72, and 36 gives 35/35; each note-range text is
    // its two bytes in hex, the later byte first ("6024" from 24 60).
    u8 block[16] = {0x41, 0x24, 0x60, 0xF4, 0x00, 0x7F, 3, 36, 0x2A, 0x75, 100, 0, 0, 0, 0, 0};
    ZoneBlockDecode(block, row);
    EXPECT_EQ(row.value[0], 1.0f);
    EXPECT_EQ(row.value[15], 1.0f);
    EXPECT_EQ(row.value[11], 0.0f);
    EXPECT_EQ(row.Text(1), "6024");
    EXPECT_EQ(row.Text(12), "7F00");
    EXPECT_EQ(row.value[10], 24.0f / 72.0f);
    EXPECT_EQ(row.value[4], 35.0f / 35.0f);
    EXPECT_EQ(row.value[6], 1.0f);
    EXPECT_EQ(row.value[7], 20.0f);
    EXPECT_EQ(row.value[8], 7.0f);
    EXPECT_EQ(row.value[14], 100.0f);
    EXPECT_EQ(row.value[13], 3.0f);
}

// Scales 17, 16 and 22 share their masks with rows 0, 15 and 4, and decoding takes the first row
// with a mask, so their index changes; 20 comes back as it went in.
TEST(ZoneBlock, AScaleWhoseMaskOccursTwiceComesBackAsTheFirstRow)
{
    struct Case
    {
        int scale, expected;
    } cases[] = {{17, 0}, {16, 15}, {22, 4}, {20, 20}};
    for (const Case& c : cases)
    {
        FakeRow source;
        source.value[6] = 1;
        source.value[7] = static_cast<f32>(c.scale);
        u8 block[16];
        ZoneBlockEncode(source, block);
        FakeRow row;
        ZoneBlockDecode(block, row);
        EXPECT_EQ(row.value[7], static_cast<f32>(c.expected)) << c.scale;
    }
}

// 0x0FFF matches no row and 0x0000 gives no scale; either way decoding turns the switch at offset
// 6 off and leaves offsets 7 and 8 as set.
TEST(ZoneBlock, AnUnknownMaskOrNoScaleLeavesScaleAndKeyAsTheyWere)
{
    for (u16 word : {0x0FFF, 0x0000})
    {
        FakeRow row;
        row.value[6] = 1;
        row.value[7] = 5;
        row.value[8] = 3;
        u8 block[16] = {};
        block[8] = static_cast<u8>(word);
        block[9] = static_cast<u8>(word >> 8);
        ZoneBlockDecode(block, row);
        EXPECT_EQ(row.value[6], 0.0f) << word;
        EXPECT_EQ(row.value[7], 5.0f) << word;
        EXPECT_EQ(row.value[8], 3.0f) << word;
    }
}

// The returned word is non-zero only when no table row describes it, as for an unknown mask or
// 0x7000, whose low twelve bits are zero; table scales and 0 give 0.
TEST(ZoneBlock, DecodingGivesBackOnlyAScaleWordNoScaleOfTheTableMeans)
{
    const struct
    {
        u16 word;
        u16 kept;
    } cases[] = {{0x7123, 0x7123}, {0x0FFF, 0x0FFF}, {0x7000, 0x7000}, {0x752A, 0}, {0x054A, 0}, {0x0000, 0}};
    for (const auto& c : cases)
    {
        FakeRow row;
        u8 block[16] = {};
        block[8] = static_cast<u8>(c.word);
        block[9] = static_cast<u8>(c.word >> 8);
        EXPECT_EQ(ZoneBlockDecode(block, row), c.kept) << std::hex << c.word;
    }
}

// A non-zero third argument goes to bytes 8 and 9 unchanged, low byte first, whether the switch is
// on or off; 0 lets the row's own scale decide.
TEST(ZoneBlock, AKeptScaleWordIsEncodedAsItStandsWhateverTheRowsScale)
{
    for (const bool scaleOn : {false, true})
    {
        FakeRow row;
        row.value[0] = 1;
        row.value[6] = scaleOn ? 1.0f : 0.0f;
        row.value[7] = 20;
        row.value[8] = 7;
        u8 out[16];
        ZoneBlockEncode(row, out, 0x7123);
        EXPECT_EQ(out[8], 0x23) << scaleOn;
        EXPECT_EQ(out[9], 0x71) << scaleOn;
        EXPECT_EQ(out[0], 0x01) << "the other fields are the row's";
        ZoneBlockEncode(row, out, 0);
        EXPECT_EQ(out[8], scaleOn ? 0x2A : 0) << "no word kept: the row's own scale";
        EXPECT_EQ(out[9], scaleOn ? 0x75 : 0);
    }
}

// Decoding writes the corrected delay back into the block as well as offset 14: 250 and 255 both
// become 249.
TEST(ZoneBlock, ANoteDelayBeyondTheLastStepIsCorrectedInTheRecord)
{
    struct Case
    {
        u8 in, out;
    } cases[] = {{250, 249}, {255, 249}, {249, 249}, {0, 0}};
    for (const Case& c : cases)
    {
        FakeRow row;
        u8 block[16] = {};
        block[10] = c.in;
        ZoneBlockDecode(block, row);
        EXPECT_EQ(block[10], c.out);
        EXPECT_EQ(row.value[14], static_cast<f32>(c.out));
    }
}

// An empty text and one that is not hex digits both encode as zero bytes.
TEST(ZoneBlock, EmptyOrMissingNoteRangeTextsEncodeAsZero)
{
    FakeRow row;
    row.SetText(1, "");
    row.SetText(12, "zz");
    u8 block[16];
    ZoneBlockEncode(row, block);
    EXPECT_EQ(block[1] | block[2] | block[4] | block[5], 0);
}

TEST(ZoneBlock, RandomRowsWithinTheirRangesSurviveARoundTrip)
{
    // A fixed seed makes every run draw the same 2000 rows.
    std::mt19937 random(20240607);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int trial = 0; trial < 2000; ++trial)
    {
        FakeRow source;
        for (u32 o : {0, 11, 9, 3, 2, 5, 15, 6})
            source.value[o] = static_cast<f32>(pick(0, 1));
        char text[8];
        std::snprintf(text, sizeof text, "%04X", pick(0, 0xFFFF));
        source.SetText(1, text);
        std::snprintf(text, sizeof text, "%04X", pick(0, 0xFFFF));
        source.SetText(12, text);
        source.value[7] = static_cast<f32>(pick(0, 23));
        source.value[8] = static_cast<f32>(pick(0, 11));
        source.value[10] = static_cast<f32>(pick(0, 72)) / 72.0f;
        source.value[4] = static_cast<f32>(pick(0, 35)) / 35.0f;
        source.value[13] = static_cast<f32>(pick(0, 16));
        source.value[14] = static_cast<f32>(pick(0, 249));

        u8 block[16];
        ZoneBlockEncode(source, block);
        FakeRow decoded;
        // Offsets 7 and 8 start at 9 to show whether decoding wrote them: with the switch off they
        // must stay 9; with it on, the scale is the first row with the source's mask.
        decoded.value[7] = 9;
        decoded.value[8] = 9;
        ZoneBlockDecode(block, decoded);

        FakeRow expected = source;
        if (source.value[6] != 0)
            expected.value[7] = static_cast<f32>(ScaleTableFind(ScaleTable[static_cast<int>(source.value[7])].mask));
        else
            expected.value[7] = expected.value[8] = 9;
        for (u32 o = 0; o < 16; ++o)
            EXPECT_EQ(decoded.value[o], expected.value[o]) << "trial " << trial << " offset " << o;
        EXPECT_EQ(decoded.Text(1), source.Text(1));
        EXPECT_EQ(decoded.Text(12), source.Text(12));

        // Re-encoding must give the same record, since a first-row substitute has the same mask.
        u8 again[16];
        ZoneBlockEncode(decoded, again);
        EXPECT_EQ(Hex(again), Hex(block)) << "trial " << trial;
    }
}

TEST(ScaleTable, HoldsTwentyFourScalesWithThreeSharedMasks)
{
    EXPECT_STREQ(ScaleTable[0].name, "Major");
    EXPECT_STREQ(ScaleTable[10].name, "Phrygian Dominat");
    EXPECT_STREQ(ScaleTable[23].group, "Modes");
    EXPECT_EQ(ScaleTable[6].mask, 0x052);
    // ScaleTableFind gives the first row with a mask and -1 for none; row 4's 0xA52 is the mask
    // scale 22 shares above.
    EXPECT_EQ(ScaleTableFind(0x54A), 0);
    EXPECT_EQ(ScaleTableFind(0xA52), 4);
    EXPECT_EQ(ScaleTableFind(0x942), 15);
    EXPECT_EQ(ScaleTableFind(0xFFF), -1);
}
