#pragma once

#include "toolkit/services/CCPreference.h"

// An integer preference, stored as its decimal text with the terminating NUL.
class CCIntPreference : public CCPreference
{
public:
    CCIntPreference(u16 id, const char* key, CCPreferenceManager* manager, i32 initial, u32 flags);
    ~CCIntPreference() override = default;

    const char* GetString() override;
    i32 GetInt() override { return value; }
    i32 GetDefaultInt() override { return defaultValue; }
    // atoi's reading of the text, except that a number beyond the i32 range is
    // clamped to its nearest end instead of being undefined.
    void SetFromString(const char* text, u32 length) override;
    void SetIntRaw(i32 newValue) override { value = newValue; }

    // atoi's grammar (leading white space, a sign, digits up to the first other
    // character), clamped to the i32 range; 0 when there is no number.
    static i32 ParseClamped(const char* text);

    i32 value;
    i32 defaultValue;
    char text[12] = {};
};
