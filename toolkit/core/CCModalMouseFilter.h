#pragma once

#include "toolkit/core/CCMsg.h"
#include "toolkit/core/CCTypes.h"

// The host's gate for mouse input while a modal wait runs its nested loop.
// Outside a modal scope everything passes. Inside one, only the release of a
// press that began before the scope passes, so a control that captured the
// mouse still sees its drag end; every other event is dropped. Main thread only.
class CCModalMouseFilter
{
public:
    // True when the host shall dispatch the event with this mouse message code.
    bool Admit(u16 code);

    bool IsLeftDown() const { return leftDown; }
    bool IsOtherDown() const { return otherDown; }

private:
    bool leftDown = false;
    bool otherDown = false;
};
