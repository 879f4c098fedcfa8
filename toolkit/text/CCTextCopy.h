#pragma once

#include <cstring>

#include "toolkit/core/CCTypes.h"

// Copies text into a buffer of size bytes, cut to size - 1 bytes and always terminated.
// A null text gives the empty text; a size of 0 writes nothing.
inline void CCCopyText(char* buffer, u32 size, const char* text)
{
    if (buffer == nullptr || size == 0)
        return;
    const size_t n = text != nullptr ? strnlen(text, size - 1) : 0;
    if (n > 0)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}
