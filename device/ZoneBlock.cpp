/*
 * Converts one zone row between its parameters and the 16-byte device record. Encoding and
 * decoding share the flag-bit table and the byte positions: byte 0 holds seven flags, bytes 1-2
 * and 4-5 the two note ranges, 3 the transpose, 6 the channel, 7 the pitch-bend range, 8-9 the
 * scale word and 10 the note delay, while encoding leaves 11-15 at zero. Note ranges live in the
 * table as hexadecimal text, so both directions go through a text conversion.
 */
#include "device/ZoneBlock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/HidRequests.h"
#include "device/ScaleTable.h"

namespace
{
// Offsets of the row's parameters.
constexpr u32 kEnable = 0;
constexpr u32 kNoteRange = 1;
constexpr u32 kOption2 = 2;
constexpr u32 kMode = 3;
constexpr u32 kPitchBendRange = 4;
constexpr u32 kOption5 = 5;
constexpr u32 kScaleEnable = 6;
constexpr u32 kScale = 7;
constexpr u32 kKey = 8;
constexpr u32 kOption9 = 9;
constexpr u32 kTranspose = 10;
constexpr u32 kNoteRange2Enable = 11;
constexpr u32 kNoteRange2 = 12;
constexpr u32 kChannel = 13;
constexpr u32 kNoteDelay = 14;
constexpr u32 kOption15 = 15;

constexpr u8 kLastNoteDelay = 249;
constexpr u32 kTextSize = 16;

// The bit of byte 0 that carries the on/off parameter at offset.
struct FlagBit
{
    u32 offset;
    u8 bit;
};

// In the order the parameters are read and set.
constexpr FlagBit kFlags[] = {
    {kEnable, 0}, {kNoteRange2Enable, 1}, {kOption9, 4}, {kMode, 2}, {kOption2, 3}, {kOption5, 5}, {kOption15, 6},
};

// Copies the first 16 bytes of the text into a zero-terminated buffer, so strtoul cannot read past
// them, then parses base 16; null or non-hex text gives 0, and a larger value keeps only its low
// 16 bits through the cast.
u16 NoteRangeWord(const void* text)
{
    if (text == nullptr)
        return 0;
    char bounded[kTextSize + 1] = {};
    std::memcpy(bounded, text, kTextSize);
    return static_cast<u16>(std::strtoul(bounded, nullptr, 16));
}

void SetNoteRangeText(ZoneRowParameters& row, u32 offset, u16 word)
{
    char text[kTextSize + 1] = {};
    // Always at least four upper-case digits, e.g. 0x0A3C becomes "0A3C".
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(word));
    row.SetData(offset, text);
}
}

void ZoneBlockEncode(const ZoneRowParameters& row, u8 out[ZONE_BLOCK_SIZE], u16 keptScaleWord)
{
    std::memset(out, 0, ZONE_BLOCK_SIZE);

    for (const FlagBit& flag : kFlags)
        if (HidIntegerByte(row.GetValue(flag.offset)) != 0)
            out[0] |= static_cast<u8>(1u << flag.bit);

    u16 scaleWord = keptScaleWord;
    // A zero word is what decoding reads as no scale, so a row with its scale off writes 0; a kept
    // word bypasses the row's own scale and key.
    if (scaleWord == 0 && row.GetByte(kScaleEnable) != 0)
    {
        // An index outside the table contributes no mask rather than reading past it.
        const i64 scale = HidTruncate(row.GetValue(kScale));
        const u16 mask = scale >= 0 && scale < SCALE_TABLE_SIZE ? ScaleTable[scale].mask : 0;
        const i64 key = HidTruncate(row.GetValue(kKey));
        // The mask takes the low 12 bits and the key the top 4: scale 0 with key 2 gives 0x254A,
        // stored low byte first as 4A 25. A key above 15 loses its high bits in the u16 cast.
        scaleWord = static_cast<u16>((mask & 0xFFF) | static_cast<u64>(key) << 12);
    }
    out[8] = static_cast<u8>(scaleWord);
    out[9] = static_cast<u8>(scaleWord >> 8);

    out[10] = HidIntegerByte(row.GetValue(kNoteDelay));
    // Stored one above the scaled step; decoding subtracts that 1 before dividing by 35.
    out[7] = static_cast<u8>(row.GetScaled(kPitchBendRange, 35) + 1);
    // Transpose is scaled over 72 steps and shifted down by 36 into a two's-complement byte: step
    // 30 gives -6, stored as 0xFA, and decoding adds 36 back in u8 arithmetic to get 30.
    out[3] = static_cast<u8>(row.GetScaled(kTranspose, 72) - 36);

    const u16 range = NoteRangeWord(row.GetData(kNoteRange));
    out[1] = static_cast<u8>(range);
    out[2] = static_cast<u8>(range >> 8);
    const u16 range2 = NoteRangeWord(row.GetData(kNoteRange2));
    out[4] = static_cast<u8>(range2);
    out[5] = static_cast<u8>(range2 >> 8);

    out[6] = HidIntegerByte(row.GetValue(kChannel));
}

u16 ZoneBlockDecode(u8 block[ZONE_BLOCK_SIZE], ZoneRowParameters& row)
{
    u16 unknownScaleWord = 0;
    for (const FlagBit& flag : kFlags)
        row.SetValue(flag.offset, (block[0] >> flag.bit) & 1 ? 1.0f : 0.0f);

    const u16 scaleWord = static_cast<u16>(block[8] | block[9] << 8);
    if (scaleWord == 0)
    {
        row.SetFromByte(kScaleEnable, 0);
    }
    else
    {
        row.SetFromByte(kScaleEnable, 1);
        // Only the low 12 bits are looked up; the top 4 become the key.
        const i32 scale = ScaleTableFind(scaleWord & 0xFFF);
        if (scale >= 0)
        {
            row.SetValue(kScale, static_cast<f32>(scale));
            row.SetValue(kKey, static_cast<f32>(scaleWord >> 12));
        }
        else
        {
            row.SetFromByte(kScaleEnable, 0);
            unknownScaleWord = scaleWord;
        }
    }

    SetNoteRangeText(row, kNoteRange, static_cast<u16>(block[1] | block[2] << 8));
    SetNoteRangeText(row, kNoteRange2, static_cast<u16>(block[4] | block[5] << 8));

    // A stored 0 wraps to 255 in the u8 subtraction.
    row.SetValueRatio(kPitchBendRange, static_cast<u8>(block[7] - 1), 35);
    row.SetValueRatio(kTranspose, static_cast<u8>(block[3] + 36), 72);

    // Any delay above 249 is read as 249, e.g. 255 becomes 249.
    if (block[10] > kLastNoteDelay)
        block[10] = kLastNoteDelay;
    row.SetValue(kNoteDelay, static_cast<f32>(block[10]));

    row.SetValue(kChannel, static_cast<f32>(block[6]));
    return unknownScaleWord;
}
