#pragma once

#include "toolkit/core/CCTypes.h"

// Counted start and stop of the toolkit's process-wide services: the bitmap
// cache, the font library, a hold on the string registry and the list of
// preference managers. Main thread only.
void CCInitToolkit();
// A stop without a matching start does nothing.
void CCExitToolkit();
u32 CCToolkitCount();
