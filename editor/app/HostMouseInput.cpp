#include "editor/app/HostMouseInput.h"

#include "toolkit/core/CCPageManager.h"

u16 HostMouseInput::CodeFor(const HostMouseEvent& event)
{
    switch (event.kind)
    {
    case HostMouseEvent::Kind::down:
        if (event.clicks >= 2)
            return event.left ? CCMSG_MOUSE_DOUBLE_CLICK : CCMSG_MOUSE_DOUBLE_CLICK_OTHER;
        return event.left ? CCMSG_MOUSE_DOWN : CCMSG_MOUSE_DOWN_OTHER;
    case HostMouseEvent::Kind::up:
        return event.left ? CCMSG_MOUSE_UP : CCMSG_MOUSE_UP_OTHER;
    case HostMouseEvent::Kind::wheel:
        return CCMSG_MOUSE_WHEEL;
    case HostMouseEvent::Kind::move:
    case HostMouseEvent::Kind::drag:
        break;
    }
    return CCMSG_MOUSE_MOVE;
}

// The framework counts a wheel turned away from the user as positive unless the
// desktop reverses it; the toolkit's ids are those of a desktop with natural
// scrolling, where it arrives as negative.
u32 HostMouseInput::WheelIdFor(double deltaY, bool reversed)
{
    return CCMouseMsg::WheelId(reversed ? deltaY : -deltaY);
}

CCMouseMsg HostMouseInput::MessageFor(const HostMouseEvent& event)
{
    CCMouseMsg m;
    m.code = CodeFor(event);
    m.id = event.kind == HostMouseEvent::Kind::wheel ? WheelIdFor(event.wheelDeltaY, event.wheelReversed) : 0;
    m.x = event.x;
    m.y = event.y;
    m.dx = CCMouseMsg::RoundOffset(event.positionX - event.downX);
    m.dy = CCMouseMsg::RoundOffset(event.positionY - event.downY);
    m.screenX = event.screenX;
    m.screenY = event.screenY;
    m.shift = event.shift ? 1 : 0;
    m.ctrl = event.ctrl ? 1 : 0;
    return m;
}

void HostMouseInput::Deliver(const HostMouseEvent& event)
{
    if (event.kind == HostMouseEvent::Kind::down)
        manager.CloseEditControl();
    CCMouseMsg m = MessageFor(event);
    if (filter.Admit(m.code))
        manager.DispatchMessage(&m);
}
