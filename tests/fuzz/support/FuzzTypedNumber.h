#pragma once

#include <algorithm>
#include <cstdint>

// atoi's reading of a text (leading blanks, a sign, decimal digits, 0 without
// any), written out here so that targets compare against it rather than
// against the parser under test; clamped to 32 bits.
inline std::int32_t FuzzTypedNumber(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    std::int64_t n = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        n = std::min<std::int64_t>(n * 10 + (*text - '0'), std::int64_t(1) << 40);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(negative ? -n : n, INT32_MIN, INT32_MAX));
}
