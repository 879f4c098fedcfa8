/*
 * An integer preference that writes its value as decimal text and reads text back with atoi's
 * grammar, clamped to the i32 range.
 */
#include "toolkit/services/CCIntPreference.h"

#include <cstdio>
#include <limits>

CCIntPreference::CCIntPreference(u16 id, const char* key, CCPreferenceManager* manager, i32 initial, u32 flags)
    : CCPreference(CCPREF_KIND_INT, 64, id, key, manager, flags), value(initial), defaultValue(initial)
{
}

const char* CCIntPreference::GetString()
{
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void CCIntPreference::SetFromString(const char* newText, u32)
{
    if (newText != nullptr)
        value = ParseClamped(newText);
}

i32 CCIntPreference::ParseClamped(const char* s)
{
    constexpr i64 lowest = std::numeric_limits<i32>::min();
    constexpr i64 highest = std::numeric_limits<i32>::max();
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    bool negative = false;
    if (*s == '-' || *s == '+')
        negative = *s++ == '-';
    i64 magnitude = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
    {
        // Past highest + 1, further digits are ignored, so magnitude cannot overflow i64 yet stays
        // out of range; "99999999999" clamps to 2147483647 and "-2147483648" stays exact.
        if (magnitude <= highest + 1)
            magnitude = magnitude * 10 + (*s - '0');
    }
    const i64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue < lowest)
        return static_cast<i32>(lowest);
    if (signedValue > highest)
        return static_cast<i32>(highest);
    return static_cast<i32>(signedValue);
}
