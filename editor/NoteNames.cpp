#include "editor/NoteNames.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

const char* const kNoteNames[12] = {"C ", "C#", "D ", "Eb", "E ", "F ", "F#", "G ", "G#", "A ", "Bb", "B "};

u8 ParseNoteName(const char* text)
{
    if (text == nullptr)
        return 255;
    constexpr i32 kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G')
        return 255;
    i32 semitone = kSemitone[letter - 'A'];
    const char* p = text + 1;
    if (*p == '#' && (letter == 'C' || letter == 'F' || letter == 'G'))
    {
        ++semitone;
        ++p;
    }
    else if (*p == 'b' && (letter == 'E' || letter == 'B'))
    {
        --semitone;
        ++p;
    }
    if (*p == ' ')
        ++p;
    i32 octave = static_cast<i8>(static_cast<u8>(static_cast<i32>(std::strtol(p, nullptr, 10)) + 1));
    if (octave < 0)
        octave = 0;
    if (octave > 10)
        octave = 10;
    return static_cast<u8>(octave * 12 + semitone);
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
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return false;
    note = static_cast<i16>(static_cast<u16>(static_cast<unsigned long long>(number) & 0xFFFF));
    return true;
}
