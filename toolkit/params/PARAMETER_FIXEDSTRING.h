#pragma once

#include <memory>

#include "toolkit/params/PARAMETER.h"

// A fixed-length block of raw bytes (a name, a packed word as hex text).
// The bytes need not end in a NUL; the display text always does.
class PARAMETER_FIXEDSTRING : public PARAMETER
{
public:
    PARAMETER_FIXEDSTRING(i64 index, PARAMETER_TABLE* table, u16 length);
    ~PARAMETER_FIXEDSTRING() override;

    void SetData(const void* src) override;
    // out must hold length + 1 bytes.
    void GetDisplayText(char* out, u8 flag, u8 maxLen) override;
    f32 ParseText(const char* text) override;

    const u16 length;

private:
    std::unique_ptr<u8[]> buffer;
};
