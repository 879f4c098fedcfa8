#pragma once

#include "toolkit/core/CCTypes.h"

class CCPageObject;

// Gives back the object's background (if any) and takes image backgroundId, with alpha,
// from the bitmap cache. An id of 0, or an image that cannot be loaded, leaves no background.
void CCSetBackgroundImage(CCPageObject* obj, u32 backgroundId);
