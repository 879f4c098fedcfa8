#include "toolkit/CCPageManager.h"
#include "toolkit/CCTimerSet.h"

void CCDispatchTimerMessage(CCPageManager* owner, CCMsg* msg)
{
    if (owner != nullptr)
        owner->DispatchMessage(msg);
}
