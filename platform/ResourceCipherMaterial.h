#pragma once

#include "toolkit/core/CCTypes.h"

// Generated at build time from the digits of pi and resources/cipher/ResourceKeys.txt.
extern const u32 kResourceCipherInitialP[18];
extern const u32 kResourceCipherInitialS[4][256];
extern const u8 kResourceCipherBaseKey[16];
extern const u8 kResourceCipherOtherKey[16];
extern const u8 kResourceCipherKeyPattern[16];
