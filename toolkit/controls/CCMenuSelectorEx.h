#pragma once

#include <vector>

#include "toolkit/controls/CCMenuItem.h"
#include "toolkit/controls/CCMenuSelectorBase.h"

// Shows the current item of a menu tree over a background image and lets the user
// choose another from a pop-up; the value is the chosen item's own value. Made with
// the default constructor it is a submenu holder: never placed, only a list of items.
class CCMenuSelectorEx : public CCMenuSelectorBase
{
public:
    CCMenuSelectorEx();
    CCMenuSelectorEx(u32 id, const CCRect& rect, u32 backgroundId, i32 spareA, i32 spareB, CCPageObject* owner,
                     u16 groupMask);
    ~CCMenuSelectorEx() override;

    void DrawControl(CCDrawContext* ctx) override;
    void GetText(char* buffer, u32 size) override;

    // The new submenu holder for CCMENU_SUBMENU, to which the caller adds the submenu's items; else null.
    CCMenuSelectorEx* AddItem(const char* label, u32 itemValue, u32 kind, const char* shortLabel);
    // Keeps the limits and the value.
    void Clear();
    // Depth first; the short label when asked for and not empty. Null when no item has the value.
    const char* FindItemText(u32 itemValue, bool preferShort);
    // Moves itemValue to the next (or previous) selectable item of the list that holds it,
    // without entering or leaving a submenu. False when no item has the value.
    bool StepValue(u32& itemValue, bool forward);

    std::vector<CCMenuItem> items;

protected:
    i32 ChooseFromPopup() override;
    bool WheelStep(i32 wheelId, i32& next) override;
};
