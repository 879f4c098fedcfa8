/*
 * Base parameter: it registers in its table's slot on construction and leaves it on destruction.
 * SetValue stores the float and re-encodes the device byte through the virtual UpdateByte. The
 * base encoding, text and data methods are stubs that answer zero or empty. NotifyChanged queues
 * the parameter's index with the process that owns the table.
 */
#include "toolkit/params/PARAMETER.h"

#include "toolkit/params/CCRound.h"
#include "toolkit/params/CVSProcess.h"
#include "toolkit/params/PARAMETER_TABLE.h"

PARAMETER::PARAMETER(i64 index, PARAMETER_TABLE* table, i32 min, i32 max, i32 step, u8 kind, f32 defaultValue)
    : defaultValue(defaultValue), table(table), index(index), value(defaultValue), min(min), max(max), step(step),
      kind(kind)
{
    // A second parameter with a taken index stays out of the table; its destructor leaves the
    // first in place, since Unregister compares identity.
    if (table != nullptr)
        table->Register(this);
}

PARAMETER::~PARAMETER()
{
    if (table != nullptr)
        table->Unregister(this);
}

void PARAMETER::SetValue(f32 v)
{
    value = v;
    // deviceByte stays 0 until the first SetValue, because the constructor sets value directly.
    UpdateByte();
}

void PARAMETER::SetData(const void*) {}

f32 PARAMETER::GetValue() { return value; }

i32 PARAMETER::GetInt() { return intValue; }

f32 PARAMETER::GetDefault() { return defaultValue; }

void PARAMETER::NotifyChanged()
{
    // Parameters without a table, without an owner, or with a negative index never queue.
    if (table != nullptr && table->owner != nullptr && index >= 0)
        table->owner->NotifyParameterChanged(static_cast<u32>(index));
}

const char* PARAMETER::GetName() { return name; }

void* PARAMETER::GetData() { return data; }

void PARAMETER::GetDisplayText(char* out, u8, u8) { out[0] = '\0'; }

void PARAMETER::GetExtraText(char* out) { out[0] = '\0'; }

f32 PARAMETER::ParseText(const char*) { return 0.0f; }

void PARAMETER::SetFromByte(u8) {}

void PARAMETER::UpdateByte() { deviceByte = 0; }

u8 PARAMETER::RoundScaled(int n, f32 v)
{
    // n 128 with v 0.5 gives 64; n 3 with v 0.5 gives 1.5, which rounds to 1.
    return static_cast<u8>(CCRound(static_cast<f64>(n) * static_cast<f64>(v)));
}

f32 PARAMETER::Ratio(int a, int b)
{
    if (b == 0)
        return 0.0f;
    return static_cast<f32>(a) / static_cast<f32>(b);
}
