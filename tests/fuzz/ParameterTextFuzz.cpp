#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "device/CControlCurve.h"
#include "device/CGlobalVolume.h"
#include "device/CNoteDelayParam.h"
#include "device/CPitchBendRange.h"
#include "device/CProgramChange.h"
#include "device/CTransposeParameter.h"
#include "device/CVelocityFilter.h"
#include "device/DisplayText.h"
#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "tests/fuzz/support/FuzzParameterModel.h"
#include "tests/fuzz/support/FuzzRequire.h"
#include "tests/fuzz/support/FuzzTypedNumber.h"
#include "toolkit/params/PARAMETER_FIXEDSTRING.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// Any text typed into the field of any parameter of the model parses into the
// value its class defines (a finite number), and any value, NaN and
// infinities included, displays as a terminated text of the class's length.
// For the numeric classes a position of the bound control shows a text that
// parses back to the same position.
namespace
{
struct ClassRule
{
    f32 parsed;        // the value the class defines for the typed number
    int positions = 0; // numeric classes: the bound control's positions 0..positions,
    int divisor = 0;   // each standing for the value position / divisor
};

ClassRule RuleFor(PARAMETER* p, i64 n)
{
    if (dynamic_cast<CTransposeParameter*>(p) != nullptr)
        return {PARAMETER::Ratio(static_cast<u8>(n + 36), 72), 72, 72};
    if (dynamic_cast<CPitchBendRange*>(p) != nullptr)
        return {PARAMETER::Ratio(static_cast<u8>(n - 1), 35), 35, 35};
    if (dynamic_cast<CProgramChange*>(p) != nullptr)
        return {PARAMETER::Ratio(static_cast<u8>(n), 128), 128, 128};
    if (dynamic_cast<CVelocityFilter*>(p) != nullptr)
        return {PARAMETER::Ratio(static_cast<u8>(n), 127), 127, 127};
    if (dynamic_cast<CNoteDelayParam*>(p) != nullptr)
        return {static_cast<f32>(std::clamp<i64>(n, 0, 996) / 4), 249, 1};
    if (dynamic_cast<CControlCurve*>(p) != nullptr)
        return {PARAMETER::Ratio(std::clamp<int>(static_cast<i8>(n), -6, 6) + 6, 12)};
    // The global volume's range 0..0, and every class without a parse of its own.
    return {0.0f};
}

size_t DisplayLength(PARAMETER_TABLE& table, i64 index)
{
    char out[64];
    std::memset(out, 0x7F, sizeof out);
    table.GetDisplayText(index, out, 0, 0);
    return strnlen(out, sizeof out);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const u32 valueBits = input.ConsumeIntegral<u32>();
    f32 anyValue;
    std::memcpy(&anyValue, &valueBits, sizeof anyValue);
    const std::string typed = input.ConsumeRemainingBytesAsString();
    const char* text = typed.c_str();
    PARAMETER_TABLE& table = *FuzzParameterModel().table;

    for (i64 index = 0; index < table.count; ++index)
    {
        PARAMETER* p = table.Get(index);
        if (p == nullptr)
            continue;
        const size_t longest =
            dynamic_cast<PARAMETER_FIXEDSTRING*>(p) != nullptr ? PARAM_STRING_LENGTH : PARAM_DISPLAY_TEXT_SIZE - 1;

        if (auto* name = dynamic_cast<PARAMETER_FIXEDSTRING*>(p))
        {
            FuzzRequire(table.ParseText(index, text) == 0.0f, "a text parameter parses as 0");
            u8 expected[PARAM_STRING_LENGTH] = {};
            std::memcpy(expected, text, strnlen(text, PARAM_STRING_LENGTH));
            FuzzRequire(std::memcmp(name->GetData(), expected, PARAM_STRING_LENGTH) == 0,
                        "a typed name keeps its first 16 bytes, zero-filled");
            FuzzRequire(DisplayLength(table, index) <= longest, "a name displays within its length");
            continue;
        }

        const ClassRule rule = RuleFor(p, FuzzTypedNumber(text));
        const f32 parsed = table.ParseText(index, text);
        FuzzRequire(std::isfinite(parsed), "a typed text parses to a finite value");
        FuzzRequire(parsed == rule.parsed, "a typed text parses to the value its class defines");

        const f32 saved = p->GetValue();
        p->SetValue(anyValue);
        FuzzRequire(DisplayLength(table, index) <= longest,
                    "any value displays as a terminated text of the class's length");

        if (rule.divisor != 0)
        {
            // The bound control clamps a parsed value to its span and keeps whole positions.
            const f32 clamped =
                std::clamp(parsed, 0.0f, static_cast<f32>(rule.positions) / static_cast<f32>(rule.divisor));
            const int position = static_cast<int>(std::lround(clamped * static_cast<f32>(rule.divisor)));
            p->SetValue(PARAMETER::Ratio(position, rule.divisor));
            char display[64] = {};
            table.GetDisplayText(index, display, 0, 0);
            FuzzRequire(table.ParseText(index, display) == p->GetValue(), "a shown position parses back to itself");
        }
        p->SetValue(saved);
    }
    return 0;
}
