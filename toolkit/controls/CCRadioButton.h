#pragma once

#include <vector>

#include "toolkit/controls/CControl.h"

class CCOnOffButton;
class CSimpleButton;

// A group of member buttons; its value is the index of the selected member. Members
// are children of the group and belong to the tree; the list only refers to them.
class CCRadioButton : public CControl
{
public:
    CCRadioButton(u32 id, const CCRect& rect, i32 count, u32 backgroundId, i32 spare, CCPageObject* owner,
                  u16 groupMask);
    ~CCRadioButton() override;

    u32 GetCursor(const CCPoint&) override;
    void ResetToDefault() override {}
    bool OnMessage(CCMsg* msg) override;
    bool OnMouse(CCMouseMsg* msg) override;
    void DrawControl(CCDrawContext* ctx) override;
    // A value outside 0..range is ignored without a message.
    void SetValueEx(i32 v, bool notify, bool redraw, bool objectOnly, bool force) override;

    // A null button is ignored. Selecting sets the group's value without a message.
    void AddButton(CControl* button, bool selected);
    CCOnOffButton* AddOnOffButton(const CCRect& rect, u32 stripId, bool selected, u8 hasAlpha);
    CSimpleButton* AddSimpleButton(const CCRect& rect, u32 stripId, bool selected, u8 hasAlpha);

    std::vector<CControl*> buttons;
    u8 count = 0;
};
