#pragma once

#include <cstddef>
#include <string>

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

    // What a field being edited takes of newly typed or pasted UTF-8 text,
    // with `kept` characters staying in it: printable ASCII only, since the
    // page draws nothing else and a cut could split a character; control
    // characters become spaces as at the commit; and no more than the commit
    // keeps, so the user sees where the text stops.
    static std::string Accept(const char* typed, std::size_t kept, u16 maxLen);
};
