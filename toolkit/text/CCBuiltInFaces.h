#pragma once

#include "toolkit/core/CCTypes.h"

// The four Liberation Sans faces (SIL OFL, resources/fonts), compiled in at build time.
extern const u8 kLiberationSansRegular[];
extern const u32 kLiberationSansRegularSize;
extern const u8 kLiberationSansBold[];
extern const u32 kLiberationSansBoldSize;
extern const u8 kLiberationSansItalic[];
extern const u32 kLiberationSansItalicSize;
extern const u8 kLiberationSansBoldItalic[];
extern const u32 kLiberationSansBoldItalicSize;
