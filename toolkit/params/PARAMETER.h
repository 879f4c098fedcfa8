#pragma once

#include "toolkit/core/CCTypes.h"

class PARAMETER_TABLE;

constexpr u8 PARAM_KIND_SWITCH = 0;
constexpr u8 PARAM_KIND_UNIPOLAR = 1;
constexpr u8 PARAM_KIND_BIPOLAR = 2;
constexpr u8 PARAM_KIND_STRING = 3;

// One value of the model: a float with a default, an integer range and the
// byte it is encoded into for the device. A parameter puts itself into its
// table's slot when constructed and empties the slot when destroyed.
class PARAMETER
{
public:
    PARAMETER(i64 index, PARAMETER_TABLE* table, i32 min, i32 max, i32 step, u8 kind, f32 defaultValue);
    virtual ~PARAMETER();
    PARAMETER(const PARAMETER&) = delete;
    PARAMETER& operator=(const PARAMETER&) = delete;

    virtual void SetValue(f32 v);
    virtual void SetData(const void* src);
    virtual f32 GetValue();
    virtual i32 GetInt();
    virtual f32 GetDefault();
    virtual void NotifyChanged();
    virtual const char* GetName();
    virtual void* GetData();
    // out must hold 32 bytes.
    virtual void GetDisplayText(char* out, u8 flag, u8 maxLen);
    virtual void GetExtraText(char* out);
    virtual f32 ParseText(const char* text);
    virtual void SetFromByte(u8 b);
    virtual void UpdateByte();

    // The rounding rule applied to n x v (formed in double), cut to 8 bits.
    static u8 RoundScaled(int n, f32 v);
    // a / b as a float division; 0 for a divisor of 0, so that no NaN or
    // infinity reaches a later conversion to an integer.
    static f32 Ratio(int a, int b);

    f32 defaultValue;
    PARAMETER_TABLE* table;
    char name[32] = {};
    i64 index;
    f32 value;
    i32 intValue = 0;
    u8 integerValued = 0;
    void* data = nullptr;
    u8 enabled = 1;
    i32 min;
    i32 max;
    i32 step;
    u8 kind;
    u8 scale = 128;
    u8 mask = 0xFF;
    u8 shift = 0;
    u8 deviceByte = 0;
};
