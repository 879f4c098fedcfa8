#pragma once

#include "toolkit/core/CCRect.h"
#include "toolkit/core/CCTypes.h"

class CCBitmap;
class CCDrawContext;

// Draws a background image into rect. A rect narrower than the image gets the image's
// left part followed by its right end piece of capWidth columns, so one wide image
// serves fields of any smaller width; a wider rect gets the whole image once.
void CCDrawCappedBackground(CCDrawContext* ctx, CCBitmap* image, const CCRect& rect, u32 capWidth);
