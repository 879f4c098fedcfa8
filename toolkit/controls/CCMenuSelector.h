#pragma once

#include <string>
#include <vector>

#include "toolkit/controls/CCMenuSelectorBase.h"

// Shows the current entry of a flat list over a background image and lets the user
// choose another from a pop-up; the value is the entry's index.
class CCMenuSelector : public CCMenuSelectorBase
{
public:
    CCMenuSelector(u32 id, const CCRect& rect, u32 backgroundId, i32 spareA, i32 spareB, CCPageObject* owner,
                   u16 groupMask);
    ~CCMenuSelector() override;

    void DrawControl(CCDrawContext* ctx) override;
    // Cut to size - 1 characters; size must be at least 1.
    void GetText(char* buffer, u32 size) override;
    // The empty string when the value is not an index of the list.
    virtual const char* GetCurrentItemText();

    // Every string must be valid. The value is left alone until the next value-core call clamps it.
    void SetItems(const char** newItems, u32 count);

    std::vector<std::string> items;

protected:
    i32 ChooseFromPopup() override;
    bool WheelStep(i32 wheelId, i32& next) override;
};
