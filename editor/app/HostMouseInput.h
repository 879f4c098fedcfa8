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

private:
    CCPageManager& manager;
    CCModalMouseFilter filter;
};
