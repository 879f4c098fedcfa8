/*
 * Tests the note text conversions. ParseNoteName reads a letter, an optional sharp or flat and an
 * octave, and returns 255 for text that is no name. NoteText writes a note as name and octave, or
 * as a plain number. ParseNoteNumber accepts only a whole signed decimal number and leaves its
 * output untouched otherwise. The round trip over notes 0 to 127 ties NoteText and ParseNoteName
 * together.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/NoteNames.h"

namespace
{
struct NameCase
{
    const char* text;
    u8 note;
};

// Octave -1 starts at note 0, so "C#4" is 5 * 12 + 1 = 61. An octave below -1, such as "C-5",
// still gives 0, and a missing octave counts as octave 0, so "C" is 12.
const NameCase kNameCases[] = {
    {"C-1", 0},   {"c4", 60},   {"C#4", 61},  {"G 9", 127}, {"Eb2", 39},  {"bb4", 70}, {"C", 12},
    {"A9", 129},  {"H4", 255},  {"", 255},    {"x", 255},   {"#4", 255},  {" C4", 255}, {"B10", 131},
    {"C-5", 0},   {"C 4", 60},  {"c#-1", 1},  {"G127", 7},  {"C200", 0},  {"F#4x", 66}, {"f#", 18},
    {"eb", 15},
};

// A "#" raises any letter by one and a "b" lowers any letter by one.
const NameCase kAccidentalCases[] = {
    {"D#5", 75}, {"Eb5", 75}, {"Db5", 73}, {"Cb4", 59}, {"B#3", 60}, {"Db4", 61}, {"E#4", 65}, {"Fb4", 64},
    {"a#2", 46}, {"Ab2", 44}, {"gb 3", 54}, {"B#9", 132}, {"Cb-1", 0}, {"Cb-3", 0}, {"Dbb4", 13}, {"D##4", 15},
};

// The octave counts only by its low eight bits, as a number of any length.
const NameCase kLongOctaveCases[] = {
    {"C2147483647", 0},
    {"C-2147483648", 12},
    {"C4294967300", 60},
    {"C99999999999999999999999", 0},
    {"C#00000000000000000000004", 61},
};

TEST(NoteNames, ATypedNameGivesItsNoteOr255WhenItIsNoName)
{
    for (const NameCase& c : kNameCases)
        EXPECT_EQ(ParseNoteName(c.text), c.note) << c.text;
    // Null text counts as no name.
    EXPECT_EQ(ParseNoteName(nullptr), 255);
}

TEST(NoteNames, ASharpOrFlatAfterAnyLetterMovesItByOne)
{
    for (const NameCase& c : kAccidentalCases)
        EXPECT_EQ(ParseNoteName(c.text), c.note) << c.text;
}

TEST(NoteNames, AnOctaveOfAnyLengthIsReadWithoutOverflow)
{
    for (const NameCase& c : kLongOctaveCases)
        EXPECT_EQ(ParseNoteName(c.text), c.note) << c.text;
}

TEST(NoteNames, ANoteReadsAsItsNameAndOctaveOrItsNumber)
{
    EXPECT_EQ(NoteText(61, true), "C#4");
    // A natural note has a space where a sharp or flat would stand, so 60 reads "C 4" and 61 reads
    // "C#4".
    EXPECT_EQ(NoteText(60, true), "C 4");
    EXPECT_EQ(NoteText(0, true), "C -1");
    EXPECT_EQ(NoteText(127, true), "G 9");
    EXPECT_EQ(NoteText(70, true), "Bb4");
    // 200 is 16 * 12 + 8, which is octave 16 - 1 = 15 and name G#; notes above 127 are still
    // written.
    EXPECT_EQ(NoteText(200, true), "G#15");
    EXPECT_EQ(NoteText(61, false), "61");
    EXPECT_EQ(NoteText(255, false), "255");
}

TEST(NoteNames, EveryNameReadsBackAsItsNote)
{
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ(ParseNoteName(NoteText(static_cast<u8>(n), true).c_str()), n) << n;
}

struct NumberCase
{
    const char* text;
    bool accepted;
    i16 note;
};

// Numbers past the i16 range wrap: 70000 - 65536 gives 4464, and 65536 gives 0. Spaces around the
// number are allowed but not inside it, and any other character rejects the whole text.
const NumberCase kNumberCases[] = {
    {"60", true, 60},      {" 61 ", true, 61},    {"+5", true, 5},       {"-5", true, -5},
    {"70000", true, 4464}, {"65536", true, 0},    {"", false, 0},        {"   ", false, 0},
    {"abc", false, 0},     {"60x", false, 0},     {"6 0", false, 0},     {"C4", false, 0},
    {"-", false, 0},       {"0x10", false, 0},    {"1e2", false, 0},     {"127", true, 127},
};

TEST(NoteNames, ATypedNumberIsTakenWholeOrNotAtAll)
{
    for (const NumberCase& c : kNumberCases)
    {
        // 999 marks the output, so a rejected text can be seen to leave the note untouched.
        i16 note = 999;
        EXPECT_EQ(ParseNoteNumber(c.text, note), c.accepted) << c.text;
        if (c.accepted)
            EXPECT_EQ(note, c.note) << c.text;
        else
            EXPECT_EQ(note, 999) << c.text;
    }
    i16 note = 0;
    EXPECT_FALSE(ParseNoteNumber(nullptr, note));
}
}
