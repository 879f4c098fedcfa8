#pragma once

#include "toolkit/params/PARAMETER.h"

// Keeps the device's byte as its integer value and byte / scale as its value.
// Setting the value recomputes the integer form but leaves the device byte,
// which only the device sets.
class PARAMETER_GENERIC_BYTEu : public PARAMETER
{
public:
    using PARAMETER::PARAMETER;

    void SetValue(f32 v) override;
    f32 ParseText(const char* text) override;
    void SetFromByte(u8 b) override;
    void UpdateByte() override;
};
