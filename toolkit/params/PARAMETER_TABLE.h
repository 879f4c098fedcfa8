#pragma once

#include <memory>

#include "toolkit/core/CCTypes.h"

class CVSProcess;
class PARAMETER;

// Parameters by index. The table does not own them: each parameter registers
// itself on construction and leaves on destruction. Every accessor answers an
// index outside 0..count-1, or an empty slot, with nothing or zero.
class PARAMETER_TABLE
{
public:
    explicit PARAMETER_TABLE(i64 count);
    PARAMETER_TABLE(const PARAMETER_TABLE&) = delete;
    PARAMETER_TABLE& operator=(const PARAMETER_TABLE&) = delete;

    PARAMETER* Get(i64 index) const;

    void SetValue(i64 index, f32 v);
    void SetValueRatio(i64 index, u8 a, u8 b);
    void SetFromByte(i64 index, u8 byte);
    void SetData(i64 index, const void* src);
    f32 GetValue(i64 index) const;
    u8 GetScaled(i64 index, u8 n) const;
    u8 GetByte(i64 index) const;
    i32 GetInt(i64 index) const;
    bool IsIntegerValued(i64 index) const;
    f32 GetDefault(i64 index) const;
    void* GetData(i64 index) const;
    bool IsEnabled(i64 index) const;
    // out must hold 32 bytes; it is empty when the parameter is absent.
    void GetDisplayText(i64 index, char* out, u8 flag, u8 maxLen) const;
    f32 ParseText(i64 index, const char* text) const;

    // Used by PARAMETER's constructor and destructor only. A slot already
    // taken keeps its first parameter.
    void Register(PARAMETER* parameter);
    void Unregister(PARAMETER* parameter);

    CVSProcess* owner = nullptr;
    const i64 count;

private:
    std::unique_ptr<PARAMETER*[]> items;
};
