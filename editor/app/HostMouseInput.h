#pragma once

#include "editor/app/HostMouseEvent.h"
#include "toolkit/core/CCModalMouseFilter.h"
#include "toolkit/core/CCMouseMsg.h"

class CCPageManager;

// Turns the framework's mouse events into the toolkit's mouse messages and
// dispatches them into the page manager. A second press in a row is the double
// click: the framework reports its own double click only after the release,
// when the control that took the press has already let go of the mouse.
class HostMouseInput
{
public:
    explicit HostMouseInput(CCPageManager& manager) : manager(manager) {}

    void Deliver(const HostMouseEvent& event);

    static u16 CodeFor(const HostMouseEvent& event);
    static CCMouseMsg MessageFor(const HostMouseEvent& event);
    // The toolkit's wheel id, positive for a wheel turned away from the user,
    // whatever the desktop's scrolling direction: the toolkit's controls rise
    // and its menus go back for it.
    static u32 WheelIdFor(double deltaY, bool reversed);

private:
    CCPageManager& manager;
    CCModalMouseFilter filter;
};
