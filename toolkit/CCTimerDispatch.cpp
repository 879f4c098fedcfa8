#include "toolkit/CCTimerSet.h"

// The page manager is not part of the toolkit yet; until it is, timer messages have nowhere to go.
void CCDispatchTimerMessage(CCPageManager*, CCMsg*) {}
