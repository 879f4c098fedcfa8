#pragma once

#include "toolkit/params/PARAMETER_SWITCH.h"

// A zone's note delay, kept raw as a step count 0..249 of 4 ms each.
class CNoteDelayParam : public PARAMETER_SWITCH
{
public:
    using PARAMETER_SWITCH::PARAMETER_SWITCH;

    void GetDisplayText(char* out, u8 flag, u8 maxLen) override;
    f32 ParseText(const char* text) override;
};
