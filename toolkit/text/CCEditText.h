#pragma once

#include "toolkit/core/CCTypes.h"

constexpr u32 CCEDIT_TEXT_SIZE = 128;

// Turns what the user typed into the text an edit commits: cut to maxLen
// bytes and to what the buffer holds, control characters made spaces,
// leading and trailing spaces removed. Bytes from 0x80 up pass unchanged.
class CCEditText
{
public:
    // False when nothing usable is left (out is then empty).
    static bool Clean(const char* typed, u16 maxLen, char (&out)[CCEDIT_TEXT_SIZE]);
};
