/*
 * Reads numbers from text without depending on the process locale: integers by hand with clamping,
 * and floats through strtod_l with a "C" locale made once.
 */
#include "toolkit/text/CCNumberText.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdlib.h>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}
}

i32 CCParseInt(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    // limit is 2^31, and digits stop adding once it is reached, so the i64 never overflows and
    // later digits are still consumed: "-2147483648" gives the i32 minimum, "99999999999" gives
    // the maximum.
    constexpr i64 limit = static_cast<i64>(std::numeric_limits<i32>::max()) + 1;
    i64 magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        if (magnitude < limit)
            magnitude = magnitude * 10 + (*p - '0');
    }
    if (negative)
        return magnitude >= limit ? std::numeric_limits<i32>::min() : static_cast<i32>(-magnitude);
    return magnitude >= limit ? std::numeric_limits<i32>::max() : static_cast<i32>(magnitude);
}

f64 CCParseFloat(const char* text)
{
    if (text == nullptr)
        return 0.0;
    // One "C" locale for the whole run: strtod_l then reads exactly what
    // atof reads in that locale, whatever the process locale is.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // When the locale cannot be made, every call returns 0.
    if (cLocale == locale_t{})
        return 0.0;
    return strtod_l(text, nullptr, cLocale);
}
