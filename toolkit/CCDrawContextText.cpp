#include "toolkit/CCDrawContext.h"

// Text needs the font system; until it is in place nothing is drawn.
void CCDrawContext::DrawText(CCFont*, const char*, const CCRect&, u32) {}
