#pragma once

#include "toolkit/controls/CControl.h"

// What the flat and the tree menu selectors share: the text over a background with
// its right end kept, the pointing-hand cursor, pushed values, a press that opens
// the pop-up and the wheel that steps through the entries.
class CCMenuSelectorBase : public CControl
{
public:
    void OnPlaced() override;
    u32 GetCursor(const CCPoint&) override;
    bool OnMessage(CCMsg* msg) override;
    bool OnMouse(CCMouseMsg* msg) override;
    bool IsDirty() override { return dirty != 0; }
    virtual void SetBounds(const CCRect& bounds);

    CCRect textRect{0, 0, 0, 0};
    u32 endCapWidth = 3;
    u8 dirty = 0;
    u8 drawContent = 1;

protected:
    CCMenuSelectorBase() = default;
    // pushedRawWithoutTable: outside a tree with a parameter table a pushed value is
    // taken as the integer form rather than the normalised one.
    CCMenuSelectorBase(u32 id, const CCRect& rect, u32 backgroundId, CCPageObject* owner, u16 groupMask,
                       bool pushedRawWithoutTable);

    // The value chosen in the pop-up; negative when nothing was chosen.
    virtual i32 ChooseFromPopup() = 0;
    // One wheel step for the wheel id; false when the value stays.
    virtual bool WheelStep(i32 wheelId, i32& next) = 0;
    void DrawBackground(CCDrawContext* ctx);

private:
    bool pushedRawWithoutTable = false;
};
