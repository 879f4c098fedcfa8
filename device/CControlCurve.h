#pragma once

#include "toolkit/params/PARAMETER_SWITCH.h"

// A control curve: n / 12 for n = 0..12 stands for k = n - 6, from compress 6 to expand 6.
class CControlCurve : public PARAMETER_SWITCH
{
public:
    using PARAMETER_SWITCH::PARAMETER_SWITCH;

    void GetDisplayText(char* out, u8 flag, u8 maxLen) override;
    f32 ParseText(const char* text) override;
    void SetValue(f32 v) override;
};
