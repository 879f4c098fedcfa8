#pragma once

#include "toolkit/params/PARAMETER_GENERIC_BYTEu.h"

// The global volume: level / 9 for level = 0..9, the integer value is the level.
class CGlobalVolume : public PARAMETER_GENERIC_BYTEu
{
public:
    CGlobalVolume(i64 index, PARAMETER_TABLE* table, i32 min, i32 max, i32 step, u8 kind, f32 defaultValue);

    void GetDisplayText(char* out, u8 flag, u8 maxLen) override;
};
