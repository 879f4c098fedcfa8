#include "toolkit/core/CCModalMouseFilter.h"

#include "toolkit/core/CCModalScope.h"

// Records presses while no modal scope is up, so that a release inside a scope can be matched to
// them.
bool CCModalMouseFilter::Admit(u16 code)
{
    const bool modal = CCModalScope::IsActive();
    switch (code)
    {
    case CCMSG_MOUSE_DOWN:
    case CCMSG_MOUSE_DOUBLE_CLICK:
        // A press during a modal scope is dropped and not recorded, so its release is dropped too.
        if (modal)
            return false;
        leftDown = true;
        return true;
    case CCMSG_MOUSE_DOWN_OTHER:
    case CCMSG_MOUSE_DOUBLE_CLICK_OTHER:
        if (modal)
            return false;
        otherDown = true;
        return true;
    case CCMSG_MOUSE_UP:
    {
        const bool wasDown = leftDown;
        // The flag clears on every release, so one press lets through one release at most.
        leftDown = false;
        return !modal || wasDown;
    }
    case CCMSG_MOUSE_UP_OTHER:
    {
        const bool wasDown = otherDown;
        otherDown = false;
        return !modal || wasDown;
    }
    default:
        // Moves, wheel and other events pass only outside a modal scope.
        return !modal;
    }
}
