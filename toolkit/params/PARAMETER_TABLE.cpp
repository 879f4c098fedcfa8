/*
 * A fixed array of non-owning slots, its size clamped at zero. Every accessor goes through Get,
 * which checks the range, and forwards to the parameter's virtual methods. A missing parameter is
 * answered with 0, null, false or empty text. Slots are filled and emptied only by the parameters
 * themselves, through Register and Unregister.
 */
#include "toolkit/params/PARAMETER_TABLE.h"

#include <algorithm>

#include "toolkit/params/PARAMETER.h"

// items is sized from the clamped count, which is ready because count is declared before items; a
// negative count gives no slots.
PARAMETER_TABLE::PARAMETER_TABLE(i64 count)
    : count(std::max<i64>(count, 0)), items(std::make_unique<PARAMETER*[]>(static_cast<size_t>(this->count)))
{
}

PARAMETER* PARAMETER_TABLE::Get(i64 index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    return items[static_cast<size_t>(index)];
}

void PARAMETER_TABLE::Register(PARAMETER* parameter)
{
    const i64 index = parameter->index;
    // An out-of-range index is ignored; a taken slot keeps its first parameter.
    if (index < 0 || index >= count || items[static_cast<size_t>(index)] != nullptr)
        return;
    items[static_cast<size_t>(index)] = parameter;
}

void PARAMETER_TABLE::Unregister(PARAMETER* parameter)
{
    const i64 index = parameter->index;
    // Only the registered parameter clears its slot; a rejected duplicate leaves the first one in
    // place.
    if (index < 0 || index >= count || items[static_cast<size_t>(index)] != parameter)
        return;
    items[static_cast<size_t>(index)] = nullptr;
}

void PARAMETER_TABLE::SetValue(i64 index, f32 v)
{
    if (PARAMETER* p = Get(index))
        p->SetValue(v);
}

void PARAMETER_TABLE::SetValueRatio(i64 index, u8 a, u8 b)
{
    // 64 and 128 give 0.5; a divisor of 0 gives 0.
    if (PARAMETER* p = Get(index))
        p->SetValue(PARAMETER::Ratio(a, b));
}

void PARAMETER_TABLE::SetFromByte(i64 index, u8 byte)
{
    if (PARAMETER* p = Get(index))
        p->SetFromByte(byte);
}

void PARAMETER_TABLE::SetData(i64 index, const void* src)
{
    if (PARAMETER* p = Get(index))
        p->SetData(src);
}

f32 PARAMETER_TABLE::GetValue(i64 index) const
{
    PARAMETER* p = Get(index);
    return p != nullptr ? p->GetValue() : 0.0f;
}

u8 PARAMETER_TABLE::GetScaled(i64 index, u8 n) const
{
    PARAMETER* p = Get(index);
    // A value of 0.5 with n 127 gives 63.5, which rounds down to 63.
    return p != nullptr ? PARAMETER::RoundScaled(n, p->GetValue()) : 0;
}

u8 PARAMETER_TABLE::GetByte(i64 index) const
{
    PARAMETER* p = Get(index);
    return p != nullptr ? p->deviceByte : 0;
}

i32 PARAMETER_TABLE::GetInt(i64 index) const
{
    PARAMETER* p = Get(index);
    return p != nullptr ? p->GetInt() : 0;
}

bool PARAMETER_TABLE::IsIntegerValued(i64 index) const
{
    PARAMETER* p = Get(index);
    return p != nullptr && p->integerValued != 0;
}

f32 PARAMETER_TABLE::GetDefault(i64 index) const
{
    PARAMETER* p = Get(index);
    return p != nullptr ? p->GetDefault() : 0.0f;
}

void* PARAMETER_TABLE::GetData(i64 index) const
{
    PARAMETER* p = Get(index);
    return p != nullptr ? p->GetData() : nullptr;
}

bool PARAMETER_TABLE::IsEnabled(i64 index) const
{
    PARAMETER* p = Get(index);
    return p != nullptr && p->enabled != 0;
}

void PARAMETER_TABLE::GetDisplayText(i64 index, char* out, u8 flag, u8 maxLen) const
{
    // Cleared first, so an absent parameter yields empty text.
    out[0] = '\0';
    PARAMETER* p = Get(index);
    if (p == nullptr)
        return;
    // A range 0..10 gives a span of 10, so a maxLen of 16 is passed on as 10.
    const u8 span = static_cast<u8>(static_cast<i64>(p->max) - p->min);
    p->GetDisplayText(out, flag, std::min(span, maxLen));
}

f32 PARAMETER_TABLE::ParseText(i64 index, const char* text) const
{
    PARAMETER* p = Get(index);
    return p != nullptr ? p->ParseText(text) : 0.0f;
}
