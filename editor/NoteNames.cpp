/*
 * Converts between MIDI note numbers and text, in name form ("C#4") and in number form.
 * ParseNoteName reads a letter, an optional sharp or flat, an optional space and an octave through
 * ReadOctaveByte; NoteText writes the reverse using kNoteNames; ParseNoteNumber checks that the
 * text is a whole decimal number before cutting it to 16 bits.
 */
#include "editor/NoteNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace
{
// atoi's reading (leading blanks, a sign, decimal digits; 0 without any),
// kept modulo 256.
u8 ReadOctaveByte(const char* p)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    u32 low = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        low = (low * 10 + static_cast<u32>(*p - '0')) & 0xFF;
    // For example, "-1" gives 0x100 - 1 = 255, "300" gives 300 & 0xFF = 44, and "-0" gives 256,
    // which becomes 0.
    return static_cast<u8>(negative ? 0x100 - low : low);
}
}

const char* const kNoteNames[12] = {"C ", "C#", "D ", "Eb", "E ", "F ", "F#", "G ", "G#", "A ", "Bb", "B "};

u8 ParseNoteName(const char* text)
{
    if (text == nullptr)
        return 255;
    // Indexed by letter - 'A', so A is 9 and C is 0.
    constexpr i32 kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G')
        return 255;
    i32 semitone = kSemitone[letter - 'A'];
    const char* p = text + 1;
    if (*p == '#')
    {
        ++semitone;
        ++p;
    }
    else if (*p == 'b')
    {
        --semitone;
        ++p;
    }
    if (*p == ' ')
        ++p;
    // Only the octave's low eight bits count, so it is read modulo 256 and
    // no number of digits can overflow.
    const i32 octave = static_cast<i8>(static_cast<u8>(ReadOctaveByte(p) + 1));
    // Clamping to 0..10 caps the result: "G9" is 10 * 12 + 7 = 127, and "B#9" reaches 10 * 12 + 12
    // = 132.
    const i32 note = std::clamp(octave, 0, 10) * 12 + semitone;
    // Cb-1 and the like lie below note 0.
    return static_cast<u8>(std::max(note, 0));
}

std::string NoteText(u8 note, bool asName)
{
    char text[16] = {};
    if (asName)
        std::snprintf(text, sizeof text, "%s%i", kNoteNames[note % 12], note / 12 - 1);
    else
        std::snprintf(text, sizeof text, "%d", note);
    return text;
}

bool ParseNoteNumber(const char* text, i16& note)
{
    if (text == nullptr)
        return false;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    // This rejects empty text, a sign alone and leading letters before strtoll runs; strtoll
    // starts again at text and skips the same blanks and sign.
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Trailing blanks are accepted and anything else is refused: "12 " passes, "12a" does not.
    if (*end != '\0')
        return false;
    // Only the low 16 bits are kept: 70000 becomes 70000 - 65536 = 4464.
    note = static_cast<i16>(static_cast<u16>(static_cast<unsigned long long>(number) & 0xFFFF));
    return true;
}
