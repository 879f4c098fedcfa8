#pragma once

#include "toolkit/params/PARAMETER.h"

// n in 0..max kept as n / max; the device byte holds n in the mask's bit field.
class PARAMETER_SWITCH : public PARAMETER
{
public:
    using PARAMETER::PARAMETER;

    void SetFromByte(u8 b) override;
    void UpdateByte() override;
};
