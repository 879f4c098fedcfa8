/*
 * The fixed list of scales a zone row can pick, each with a display group, a name and a 12-bit
 * mask, plus a lookup from a mask back to its index. The zone block encoder indexes the list by
 * the row's scale parameter, and the decoder turns a stored mask back into that index.
 */
#include "device/ScaleTable.h"

const ScaleTableRow ScaleTable[SCALE_TABLE_SIZE] = {
    {"Major", "Major", 0x54A},
    {"Major", "Major Pentatonic", 0xD6A},
    {"Major", "Blues Major", 0xB06},
    {"Major", "Augmented", 0xAAA},
    {"Minor", "Natural Minor", 0xA52},
    {"Minor", "Harmonic Minor", 0x652},
    {"Minor", "Melodic Minor Full", 0x052},
    {"Minor", "Melodic Minor", 0x552},
    {"Minor", "Minor Pentatonic", 0xB56},
    {"Minor", "Blues Minor", 0xB16},
    {"Minor", "Phrygian Dominat", 0xA4C},
    {"Minor", "Diminished", 0x492},
    {"Minor", "Altered", 0xA92},
    {"Bebop", "Bebop Dominant", 0x14A},
    {"Bebop", "Bebop Major", 0x44A},
    {"Bebop", "Bebop Dorian", 0x942},
    {"Bebop", "Bebop Melodic Minor", 0x942},
    {"Modes", "Ionian (=Major)", 0x54A},
    {"Modes", "Dorian", 0x952},
    {"Modes", "Phrygian", 0xA54},
    {"Modes", "Lydian", 0x52A},
    {"Modes", "Mixolydian", 0x94A},
    {"Modes", "Aolian (=Natural Minor)", 0xA52},
    {"Modes", "Locrian", 0xA94},
};

// Scans from the start and needs an exact 16-bit match, so where two rows share a mask, as Major
// and Ionian do, the earlier index wins and a decoded row always shows that one; ZoneBlockDecode
// passes only the low 12 bits, with the key already stripped.
i32 ScaleTableFind(u16 mask)
{
    for (u32 i = 0; i < SCALE_TABLE_SIZE; ++i)
        if (ScaleTable[i].mask == mask)
            return static_cast<i32>(i);
    return -1;
}
