/*
 * Forwards a timer message to the owner's DispatchMessage, and does nothing when there is no
 * owner.
 */
#include "toolkit/core/CCPageManager.h"
#include "toolkit/time/CCTimerSet.h"

void CCDispatchTimerMessage(CCPageManager* owner, CCMsg* msg)
{
    if (owner != nullptr)
        owner->DispatchMessage(msg);
}
