#pragma once

#include "toolkit/controls/CControl.h"
#include "toolkit/core/CCPoint.h"
#include "toolkit/text/CCFontDesc.h"

class CCTextCtrl;

// One note range of a zone row: a bar, one pixel per note, over a background,
// with a field under each end showing the note as a name or a number. The range
// lives in the bound string parameter as "%04X" of (high << 8) | low; the
// control's own value stays 0 and each change goes out as a forced report.
class CCNoteRangeCtrl : public CControl
{
public:
    static constexpr u32 kBackgroundId = 143;
    static constexpr u32 kFieldBackgroundId = 144;
    static constexpr i32 kFieldWidth = 28;
    static constexpr i32 kFieldHeight = 14;
    static constexpr u32 kCursorLowEnd = 307;
    static constexpr u32 kCursorHighEnd = 308;
    // A write caused by the user never carries notes past these.
    static constexpr i32 kHighestLow = 126;
    static constexpr i32 kHighestHigh = 127;

    CCNoteRangeCtrl(u32 id, const CCRect& rect);
    ~CCNoteRangeCtrl() override;

    void OnPlaced() override;
    void SetEnabled(bool enabled, u8 alpha) override;
    bool HitTest(const CCPoint& p) override;
    u32 GetCursor(const CCPoint& p) override;
    bool OnMessage(CCMsg* msg) override;
    bool OnMouse(CCMouseMsg* msg) override;
    void DrawControl(CCDrawContext* ctx) override;
    void SetValueFromText(u32 sourceId, const char* text, bool normalised) override;
    void OnLinkedTextCommit(u32 field, const char* text) override;
    bool IsDirty() override { return true; }

    // rect: the rectangle the control was made with, relative to its parent.
    void CreateFields(const CCRect& rect);
    void SetLow(i16 note);
    void SetHigh(i16 note);
    void UpdateFieldTexts();
    // The "Display Notes" value: 0 shows names, anything else numbers.
    void SetDisplayMode(i32 prefValue);

    u8 Low() const { return static_cast<u8>(noteRange & 0xFF); }
    u8 High() const { return static_cast<u8>(noteRange >> 8); }

    CCPoint pressScreenPoint{0, 0};
    CCRect barRect{0, 0, 0, 0};
    CCPoint barInset{1, 1};
    u16 noteRange = 0x7F00;
    u32 dragEnd = 0;
    CCTextCtrl* lowField = nullptr;
    CCTextCtrl* highField = nullptr;
    u8 showNames = 0;

private:
    bool LowEndNearer(const CCPoint& p) const;
    void Store(u8 low, u8 high);
    void WriteParameter(u16 word);
    void ApplyFieldFont();
    CCFontDesc fieldFont;
};
