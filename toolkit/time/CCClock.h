#pragma once

#include "toolkit/core/CCTypes.h"

// The toolkit's millisecond clock: monotonic, wrapping at 32 bits. Tests replace it.
using CCClockFunction = u32 (*)();

u32 CCNowMs();
void CCSetClock(CCClockFunction clock);
