#pragma once

#include "toolkit/core/CCTypes.h"

// Numbers typed by the user, read the same way whatever the process locale:
// a decimal point is always '.', never the locale's separator.

// atoi's reading (leading blanks, an optional sign, decimal digits, 0 when
// there is no number) with a result clamped to the i32 range.
i32 CCParseInt(const char* text);

// atof's reading in the "C" locale: leading blanks, sign, decimal or
// hexadecimal digits, exponent, inf and nan; 0 when there is no number.
f64 CCParseFloat(const char* text);
