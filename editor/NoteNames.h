#pragma once

#include <string>

#include "toolkit/core/CCTypes.h"

// The twelve note names by semitone; natural notes are padded with a space so
// that every name is two characters.
extern const char* const kNoteNames[12];

// A typed note name such as "C#4", "eb2", "Db5" or "G 9" to its note number
// 0..132: a "#" after the letter raises it by one, a "b" lowers it by one.
// 255 when the text is not a note name.
u8 ParseNoteName(const char* text);

// A note as its name with the octave ("C#4") or as its number ("61").
std::string NoteText(u8 note, bool asName);

// A typed note number in numbers mode: false when the text is not a whole
// decimal number (empty, letters, trailing junk), else the number cut to 16
// bits, as the note setters take it.
bool ParseNoteNumber(const char* text, i16& note);
