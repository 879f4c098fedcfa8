/*
 * Keeps the value as length raw bytes in an owned buffer that data points at; the float value
 * stays 0.
 */
#include "toolkit/params/PARAMETER_FIXEDSTRING.h"

#include <cstring>

PARAMETER_FIXEDSTRING::PARAMETER_FIXEDSTRING(i64 index, PARAMETER_TABLE* table, u16 length)
    : PARAMETER(index, table, 0, 0, 1, PARAM_KIND_STRING, 0.0f), length(length),
      buffer(std::make_unique<u8[]>(length))
{
    data = buffer.get();
}

// buffer is freed before the base destructor runs, so data is cleared first.
PARAMETER_FIXEDSTRING::~PARAMETER_FIXEDSTRING() { data = nullptr; }

void PARAMETER_FIXEDSTRING::SetData(const void* src)
{
    if (src != nullptr)
        std::memcpy(buffer.get(), src, length);
}

void PARAMETER_FIXEDSTRING::GetDisplayText(char* out, u8, u8)
{
    std::memcpy(out, buffer.get(), length);
    out[length] = '\0';
}

f32 PARAMETER_FIXEDSTRING::ParseText(const char* text)
{
    const size_t taken = text != nullptr ? strnlen(text, length) : 0;
    // With length 8, "ABC" gives A, B, C and five zeros; ten characters keep only the first eight,
    // with no NUL.
    std::memset(buffer.get(), 0, length);
    if (taken > 0)
        std::memcpy(buffer.get(), text, taken);
    return 0.0f;
}
