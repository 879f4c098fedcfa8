/*
 * Runs a radio group whose value is the index of the selected member. Members are added as
 * children in order, and their list index is the value that selects them. Setting the group's
 * value sends each member a normalised set-value message: 1 to the chosen member and 0 to the
 * rest. A member's own value-changed message comes back through OnMessage, which sets the other
 * members opposite and, when the member switched on, moves the group to its index. The wheel steps
 * the index, and an enable-mask message enables children by bits.
 */
#include "toolkit/controls/CCRadioButton.h"

#include <algorithm>

#include "toolkit/draw/CCBackgroundImage.h"
#include "toolkit/services/CCCursorKind.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/controls/CCOnOffButton.h"
#include "toolkit/controls/CSimpleButton.h"

namespace
{
constexpr u8 kDisabledMemberAlpha = 80;

CCMsg MemberValue(u8 redraw, f32 fvalue) { return CCMsg::Normalised(CCMSG_SET_VALUE, 0, redraw, fvalue); }
} // namespace

CCRadioButton::CCRadioButton(u32 id, const CCRect& rect, i32 count, u32 backgroundId, i32, CCPageObject* owner,
                             u16 groupMask)
    : CControl(id, rect, 0, count - 1, 0, owner, groupMask)
{
    CCSetBackgroundImage(this, backgroundId);
}

CCRadioButton::~CCRadioButton() = default;

u32 CCRadioButton::GetCursor(const CCPoint&) { return CCCURSOR_KIND_POINTING_HAND; }

void CCRadioButton::AddButton(CControl* button, bool selected)
{
    if (button == nullptr)
        return;
    // Adding a third member gives n = 2, a value of 2 if it is selected, count 3, and max and
    // range of 2.
    const u8 n = count;
    if (selected)
        value = n;
    count = static_cast<u8>(n + 1);
    max = count - 1;
    range = count - 1;
    AddChild(button);
    buttons.push_back(button);
}

CCOnOffButton* CCRadioButton::AddOnOffButton(const CCRect& r, u32 stripId, bool selected, u8 hasAlpha)
{
    // Members get no id of their own, latch mode and no owner; only the selected one starts at 1.
    auto* button = new CCOnOffButton(CCID_NONE, r, stripId, CCBUTTON_LATCH, selected ? 1 : 0, hasAlpha, nullptr, 0);
    AddButton(button, selected);
    return button;
}

CSimpleButton* CCRadioButton::AddSimpleButton(const CCRect& r, u32 stripId, bool selected, u8 hasAlpha)
{
    auto* button = new CSimpleButton(CCID_NONE, r, stripId, CCBUTTON_LATCH, selected ? 1 : 0, hasAlpha, nullptr, 0);
    AddButton(button, selected);
    return button;
}

void CCRadioButton::SetValueEx(i32 v, bool notify, bool redraw, bool objectOnly, bool force)
{
    if (v < 0 || v > range)
        return;
    // Both messages carry the caller's redraw flag; the member whose index equals v gets 1.0 and
    // every other member gets 0.0.
    CCMsg select = MemberValue(redraw ? 1 : 0, 1.0f);
    CCMsg clear = MemberValue(redraw ? 1 : 0, 0.0f);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->HandleMessage(static_cast<i32>(i) == v ? &select : &clear);
    CControl::SetValueEx(v, notify, redraw, objectOnly, force);
}

bool CCRadioButton::OnMessage(CCMsg* msg)
{
    // The group's own messages are not handled again.
    if (msg->source == this)
        return false;
    switch (msg->code)
    {
    case CCMSG_SET_VALUE:
        SetValueFromMessage(FromNormalised(msg->fvalue), msg->redraw != 0, false, msg->force != 0);
        return true;
    case CCMSG_VALUE_CHANGED:
    {
        const auto member = std::find(buttons.begin(), buttons.end(), msg->source);
        if (member == buttons.end())
            return false;
        const bool switchedOn = msg->value != 0;
        // The other members get the normalised form of 0 when the sender switched on, and of 1
        // when it switched off.
        CCMsg others = MemberValue(1, GetNormalised(switchedOn ? 0 : 1));
        // A group may be changed from inside the walk, so walk by index over a stable list.
        const std::vector<CControl*> members = buttons;
        for (size_t i = 0; i < members.size(); ++i)
        {
            if (members[i] != msg->source)
                members[i]->HandleMessage(&others);
            else if (msg->value == 1)
                SetValue(static_cast<i32>(i), true, true, false);
        }
        return true;
    }
    case CCMSG_ENABLE_MASK:
        // The mask applies only when the message's value is this group's id. Bit i of the message
        // id enables the i-th child, so 0b101 enables the first and third and disables the second
        // at alpha 80. Children past the 32nd are always disabled.
        if (static_cast<u32>(msg->value) != id)
            return false;
        {
            u32 bit = 0;
            for (CCPageObject* child = firstChild; child != nullptr; child = child->nextSibling, ++bit)
            {
                const bool on = bit < 32 && (msg->id & (1u << bit)) != 0;
                child->SetEnabled(on, on ? 0 : kDisabledMemberAlpha);
            }
        }
        Invalidate(false);
        return true;
    default:
        return false;
    }
}

bool CCRadioButton::OnMouse(CCMouseMsg* msg)
{
    if (msg->code != CCMSG_MOUSE_WHEEL)
        return false;
    const CCRect& area = IsHitRectSet() ? hitRect : rect;
    if (!area.Contains({msg->x, msg->y}))
        return false;
    // A wheel id of 0 or less moves to the next index, and a positive id moves to the previous
    // one.
    SetValue(static_cast<i32>(msg->id) <= 0 ? value + 1 : value - 1, true, true, false);
    return true;
}

void CCRadioButton::DrawControl(CCDrawContext* ctx)
{
    if (!IsVisibleAndShown() || background == nullptr)
        return;
    ctx->DrawBitmap(background, {rect.left, rect.top}, {0, 0}, {0, 0});
}
