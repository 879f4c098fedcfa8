/*
 * Fills one zone row of the shared parameter model from the input and checks the row's 16-byte
 * encoding against ExpectedRecord, which rebuilds every byte on its own. Floats come in as raw
 * bits, so NaN, infinities and huge values reach the encoder. Next, a record taken from the input
 * is decoded into the row; CheckDecoded compares each value with the record's bytes. That record
 * must then encode back to itself, apart from the top bit of byte 0, bytes 11 to 15, and a note
 * delay clamped to 249. The model outlives each input, so each run first decodes an all-zero
 * record to reset scale state.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "device/ScaleTable.h"
#include "device/ZoneBlock.h"
#include "tests/fuzz/support/FuzzParameterModel.h"
#include "tests/fuzz/support/FuzzRequire.h"
#include "toolkit/params/PARAMETER.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// A zone row with any values (NaN, infinities and texts without digits
// included) encodes into a record that only ever carries defined bits, and
// any 16-byte record decodes into exactly the values the record means, then
// encodes back to the same record but for the corrections the decoder makes.
namespace
{
// Every check uses this one row: configuration 2, row 5.
constexpr u32 kConfig = 2;
constexpr u32 kRow = 5;

// NaN, infinities and magnitudes at or beyond 9e18 count as 0, which keeps the cast to i64
// defined; other values truncate toward zero, so 3.9 gives 3 and -2.5 gives -2.
i64 Trunc(f32 v) { return std::isfinite(v) && std::fabs(v) < 9.0e18f ? static_cast<i64>(v) : 0; }

// The 17th byte stays zero, so strtoul always finds a terminator even when all 16 bytes are
// digits. The text is read as hex up to the first non-hex character, and text without digits gives
// 0. For example, "1A7F" gives 0x1A7F, and anything wider is cut to its low 16 bits.
u16 RangeWord(const void* text)
{
    char bounded[17] = {};
    std::memcpy(bounded, text, 16);
    return static_cast<u16>(std::strtoul(bounded, nullptr, 16));
}

// Compares bit patterns, so a NaN that is left unchanged still counts as the same.
bool SameBits(f32 a, f32 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Row
{
    PARAMETER_TABLE& table;
    i64 Index(u32 offset) const { return ZoneParameterIndex(kConfig, kRow, offset); }
    f32 Value(u32 offset) const { return table.GetValue(Index(offset)); }
    const u8* Text(u32 offset) const { return static_cast<const u8*>(table.GetData(Index(offset))); }
};

// Which bit of byte 0 each flag field sets; bit 7 has no field, so an encoded record never sets
// it.
constexpr struct
{
    u32 offset;
    u8 bit;
} kFlags[] = {{ZONE_ENABLE, 0},   {ZONE_NOTE_RANGE_2_ENABLE, 1},
              {ZONE_MODE, 2},     {ZONE_OPTION_2, 3},
              {ZONE_OPTION_9, 4}, {ZONE_OPTION_5, 5},
              {ZONE_OPTION_15, 6}};

// Bytes 1-2 and 4-5 hold the two ranges low byte first, 3 holds transposition, 6 the channel, 7
// pitch-bend range, 8-9 the scale word and 10 the note delay; bytes 11 to 15 stay zero.
std::vector<u8> ExpectedRecord(const Row& row)
{
    std::vector<u8> out(ZONE_BLOCK_SIZE, 0);
    for (const auto& flag : kFlags)
        if (static_cast<u8>(Trunc(row.Value(flag.offset))) != 0)
            out[0] |= static_cast<u8>(1u << flag.bit);
    const u16 range = RangeWord(row.Text(ZONE_NOTE_RANGE));
    const u16 range2 = RangeWord(row.Text(ZONE_NOTE_RANGE_2));
    out[1] = static_cast<u8>(range);
    out[2] = static_cast<u8>(range >> 8);
    out[3] = static_cast<u8>(PARAMETER::RoundScaled(72, row.Value(ZONE_TRANSPOSE)) - 36);
    out[4] = static_cast<u8>(range2);
    out[5] = static_cast<u8>(range2 >> 8);
    out[6] = static_cast<u8>(Trunc(row.Value(ZONE_CHANNEL)));
    out[7] = static_cast<u8>(PARAMETER::RoundScaled(35, row.Value(ZONE_PITCH_BEND_RANGE)) + 1);
    // With scale off, bytes 8 and 9 stay zero whatever the scale and key values are.
    if (row.table.GetByte(row.Index(ZONE_SCALE_ENABLE)) != 0)
    {
        const i64 scale = Trunc(row.Value(ZONE_SCALE));
        // An index outside the table gives mask 0 rather than reading past it.
        const u16 mask = scale >= 0 && scale < SCALE_TABLE_SIZE ? ScaleTable[scale].mask : 0;
        // Bits 0 to 11 hold the mask and the key sits above them; the u16 cast keeps only 4 bits
        // of key. Mask 0x0AB5 with key 3 gives 0x3AB5, so byte 8 is 0xB5 and byte 9 is 0x3A.
        const u16 word = static_cast<u16>((mask & 0xFFF) | static_cast<u64>(Trunc(row.Value(ZONE_KEY))) << 12);
        out[8] = static_cast<u8>(word);
        out[9] = static_cast<u8>(word >> 8);
    }
    out[10] = static_cast<u8>(Trunc(row.Value(ZONE_NOTE_DELAY)));
    return out;
}

void CheckDecoded(const Row& row, const u8 record[ZONE_BLOCK_SIZE], f32 scaleBefore, f32 keyBefore)
{
    for (const auto& flag : kFlags)
        FuzzRequire(row.Value(flag.offset) == ((record[0] >> flag.bit) & 1 ? 1.0f : 0.0f), "each flag bit sets 1 or 0");
    const u16 word = static_cast<u16>(record[8] | record[9] << 8);
    // A zero word counts as no scale without looking it up in the table.
    const i32 found = word != 0 ? ScaleTableFind(word & 0xFFF) : -1;
    FuzzRequire(row.table.GetByte(row.Index(ZONE_SCALE_ENABLE)) == (found >= 0 ? 1 : 0),
                "the scale is on exactly when the word names a scale of the table");
    if (found >= 0)
        FuzzRequire(row.Value(ZONE_SCALE) == static_cast<f32>(found) &&
                        row.Value(ZONE_KEY) == static_cast<f32>(word >> 12),
                    "a known scale sets the first row with its mask and the key");
    else
        FuzzRequire(SameBits(row.Value(ZONE_SCALE), scaleBefore) && SameBits(row.Value(ZONE_KEY), keyBefore),
                    "no scale leaves scale and key as they were");
    for (const auto& [offset, lo, hi] :
         {std::array<u32, 3>{ZONE_NOTE_RANGE, 1, 2}, std::array<u32, 3>{ZONE_NOTE_RANGE_2, 4, 5}})
    {
        char text[16] = {};
        // Four upper-case hex digits with the rest of the 16 bytes zero; bytes 0x7F then 0x1A give
        // "1A7F".
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(record[lo] | record[hi] << 8));
        FuzzRequire(std::memcmp(row.Text(offset), text, 16) == 0, "a note range becomes its four hex digits");
    }
    // The u8 cast wraps, so byte 0 gives 255 / 35.
    FuzzRequire(row.Value(ZONE_PITCH_BEND_RANGE) == PARAMETER::Ratio(static_cast<u8>(record[7] - 1), 35),
                "the pitch-bend range is (byte - 1) / 35");
    FuzzRequire(row.Value(ZONE_TRANSPOSE) == PARAMETER::Ratio(static_cast<u8>(record[3] + 36), 72),
                "the transposition is (byte + 36) / 72");
    FuzzRequire(row.Value(ZONE_NOTE_DELAY) == static_cast<f32>(record[10] > 249 ? 249 : record[10]),
                "the note delay is its byte, at most the last step");
    FuzzRequire(row.Value(ZONE_CHANNEL) == static_cast<f32>(record[6]), "the channel is its byte");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    PARAMETER_TABLE& table = *FuzzParameterModel().table;
    const Row row{table};
    // Nothing kept of the last input's scale bytes.
    u8 unscaled[ZONE_BLOCK_SIZE] = {};
    FuzzParameterModel().DecodeBlock(unscaled, kConfig, kRow);

    // Each field gets a value: the two ranges take 16 bytes each, zero-padded when input runs
    // short; scale enable takes one byte; every other field takes 4 bytes as float bits, with 0
    // once input is used up.
    for (u32 offset = 0; offset < PARAM_ZONE_SIZE; ++offset)
    {
        if (offset == ZONE_NOTE_RANGE || offset == ZONE_NOTE_RANGE_2)
        {
            std::vector<u8> text = input.ConsumeBytes<u8>(16);
            text.resize(16, 0);
            table.SetData(row.Index(offset), text.data());
        }
        else if (offset == ZONE_SCALE_ENABLE)
        {
            table.SetFromByte(row.Index(offset), input.ConsumeIntegral<u8>());
        }
        else
        {
            const u32 bits = input.ConsumeIntegral<u32>();
            f32 value;
            std::memcpy(&value, &bits, sizeof value);
            table.SetValue(row.Index(offset), value);
        }
    }

    u8 encoded[ZONE_BLOCK_SIZE];
    FuzzParameterModel().EncodeBlock(kConfig, kRow, encoded);
    FuzzRequire(std::vector<u8>(encoded, encoded + ZONE_BLOCK_SIZE) == ExpectedRecord(row),
                "any row encodes field by field, bit 7 and bytes 11 to 15 zero");

    u8 record[ZONE_BLOCK_SIZE];
    // A short input leaves the rest of the record zero.
    const std::vector<u8> given = input.ConsumeBytes<u8>(ZONE_BLOCK_SIZE);
    std::memset(record, 0, sizeof record);
    std::copy(given.begin(), given.end(), record);
    u8 decoded[ZONE_BLOCK_SIZE];
    // DecodeBlock takes the record by pointer and may rewrite byte 10, so it works on a copy and
    // record keeps the input bytes.
    std::memcpy(decoded, record, sizeof record);
    // Read before decoding so that a record naming no scale can be shown to leave both values
    // untouched.
    const f32 scaleBefore = row.Value(ZONE_SCALE), keyBefore = row.Value(ZONE_KEY);
    FuzzParameterModel().DecodeBlock(decoded, kConfig, kRow);
    for (u32 i = 0; i < ZONE_BLOCK_SIZE; ++i)
        FuzzRequire(decoded[i] == (i == 10 && record[i] > 249 ? 249 : record[i]),
                    "decoding changes nothing in the record but a note delay past the last step");
    CheckDecoded(row, record, scaleBefore, keyBefore);

    // The expected encoding clears bit 7, zeroes bytes 11 to 15 and takes the decoder's delay; a
    // delay byte of 255 comes back as 249.
    std::vector<u8> expected(record, record + ZONE_BLOCK_SIZE);
    expected[0] &= 0x7F;
    std::fill(expected.begin() + 11, expected.end(), 0);
    expected[10] = decoded[10];
    FuzzParameterModel().EncodeBlock(kConfig, kRow, encoded);
    FuzzRequire(std::vector<u8>(encoded, encoded + ZONE_BLOCK_SIZE) == expected,
                "a decoded record encodes back as itself, with only the decoder's corrections");
    return 0;
}
