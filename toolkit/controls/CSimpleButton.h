#pragma once

#include "toolkit/controls/CCOnOffButton.h"

// An on/off button with two frames, off and on; the press itself is not shown.
class CSimpleButton : public CCOnOffButton
{
public:
    CSimpleButton(u32 id, const CCRect& rect, u32 stripId, u32 mode, i32 value, u8 hasAlpha, CCPageObject* owner,
                  u16 groupMask);
    ~CSimpleButton() override;

    void DrawControl(CCDrawContext* ctx) override;
};
