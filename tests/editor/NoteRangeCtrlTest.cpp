/*
 * Tests the note range control of row 0 of configuration A. Push writes a text into the parameter
 * table and lets the process deliver it, as a device would. The control keeps its notes as
 * hexadecimal text, high byte first, so "6024" means high 0x60 = 96 and low 0x24 = 36. The tests
 * drive the control through its setters, its two text fields, mouse presses, drags and the wheel.
 * They then read back the notes, the stored text, the field texts and the changes recorded by the
 * fixture's manager.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "editor/CCNoteRangeCtrl.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsFixture.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFont.h"

namespace
{
constexpr u32 kRange = ZoneParameterIndex(0, 0, ZONE_NOTE_RANGE);

class NoteRangeCtrlTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        range = Find<CCNoteRangeCtrl>(kRange);
        ASSERT_NE(range, nullptr);
        // Group mask 2 selects view 1, the configuration A view where this control lies.
        page->contentPanel->SelectGroups(2, 0);
    }

    void Push(u32 id, const char* text)
    {
        // The buffer is zero-filled, so a text shorter than 16 bytes ends in a terminator in the
        // table; a longer one is cut to 16 bytes.
        char data[16] = {};
        std::memcpy(data, text, strnlen(text, sizeof data));
        Table().SetData(id, data);
        // The control sees the change only once the pending notifications are processed.
        process->NotifyParameterChanged(id);
        process->ProcessPending();
    }

    std::string Stored(u32 id = kRange)
    {
        // The stored text need not be terminated within its 16 bytes, hence strnlen.
        const char* data = static_cast<const char*>(Table().GetData(id));
        return std::string(data, strnlen(data, 16));
    }

    void Commit(CCTextCtrl* field, const char* text)
    {
        // Builds the commit message a text field receives when editing ends, carrying the typed
        // text.
        CCMsg msg(CCMSG_EDIT_COMMIT, kRange, 0, nullptr, 0.0f);
        msg.text = text;
        field->HandleMessage(&msg);
    }

    bool Mouse(u16 code, i32 x, i32 y, i32 dx = 0, i32 dy = 0, u32 id = 0)
    {
        return SendMouseAt(*manager, code, x, y, dx, dy, id);
    }

    // Window x of note n on the bar.
    i32 NoteX(i32 n) const { return range->barRect.left + n; }
    // Four rows down the nine-pixel bar, near its middle.
    i32 BarY() const { return range->barRect.top + 4; }

    CCNoteRangeCtrl* range = nullptr;
};

TEST_F(NoteRangeCtrlTest, TheBarIsNinePixelsHighWithOnePixelPerNote)
{
    // The bar is inset by one pixel. 194 - 66 = 128 columns, one per note 0 to 127, and 103 - 94 =
    // 9 rows. HitTest treats the right and bottom edges as outside.
    EXPECT_EQ(range->rect, (CCRect{65, 93, 195, 125}));
    EXPECT_EQ(range->barRect, (CCRect{66, 94, 194, 103}));
    EXPECT_TRUE(range->HitTest({66, 94}));
    EXPECT_FALSE(range->HitTest({66, 103}));
    EXPECT_FALSE(range->HitTest({194, 94}));
    EXPECT_EQ(range->lowField->rect, (CCRect{65, 111, 93, 125}));
    EXPECT_EQ(range->highField->rect, (CCRect{167, 111, 195, 125}));
    // The fields hang from the control's parent, not from the control itself.
    EXPECT_EQ(range->lowField->parent, range->parent);
}

struct PushCase
{
    const char* text;
    u8 low;
    u8 high;
    const char* stored;
    const char* lowName;
    const char* highName;
};

TEST_F(NoteRangeCtrlTest, AParameterTextFromTheDeviceSetsTheRangeWithoutAReport)
{
    // "3050" puts low 80 above high 48, so both become 80 and the text is rewritten as "5050". A
    // low of 0xC8 = 200, or both notes at 127, end as 126 and 127. A high of 0xFF is cut to 127.
    // Empty or non-hex text reads as 0 and 0.
    const PushCase cases[] = {
        {"6024", 36, 96, "6024", "C 2", "C 7"},
        {"3050", 80, 80, "5050", "G#5", "G#5"},
        {"00C8", 126, 127, "7F7E", "F#9", "G 9"},
        {"7F7F", 126, 127, "7F7E", "F#9", "G 9"},
        {"C8C8", 126, 127, "7F7E", "F#9", "G 9"},
        {"FF05", 5, 127, "7F05", "F -1", "G 9"},
        {"", 0, 0, "0000", "C -1", "C -1"},
        {"zz", 0, 0, "0000", "C -1", "C -1"},
    };
    page->SetNoteDisplay(0);
    for (const PushCase& c : cases)
    {
        Push(kRange, c.text);
        EXPECT_EQ(range->Low(), c.low) << c.text;
        EXPECT_EQ(range->High(), c.high) << c.text;
        EXPECT_EQ(Stored(), c.stored) << c.text;
        EXPECT_STREQ(range->lowField->text, c.lowName) << c.text;
        EXPECT_STREQ(range->highField->text, c.highName) << c.text;
        // The value stays 0 and the manager records no change, because text coming from the device
        // updates the control without being reported back.
        EXPECT_EQ(range->value, 0);
    }
    EXPECT_TRUE(manager->changes.empty());

    // Display value 1 switches the fields to numbers.
    page->SetNoteDisplay(1);
    Push(kRange, "6024");
    EXPECT_STREQ(range->lowField->text, "36");
    EXPECT_STREQ(range->highField->text, "96");
}

struct SetterCase
{
    const char* start;
    bool low;
    i16 note;
    u8 wantLow;
    u8 wantHigh;
};

TEST_F(NoteRangeCtrlTest, TheSettersKeepTheRangeInOrderAndReportEachChange)
{
    // A low asked above the high stops at the high (100 against 60), and a high asked below the
    // low stops at the low (10 against 40). Negative notes become 0, and 127 as a low becomes 126.
    // A high of 0 is raised to 1, and a low of 5 against it then stops at 1.
    const SetterCase cases[] = {
        {"7F00", true, 127, 126, 127}, {"3C00", true, 100, 60, 60},  {"7F40", true, -5, 0, 127},
        {"0000", false, 0, 0, 1},      {"7F00", false, 200, 0, 127}, {"7F28", false, 10, 40, 40},
        {"0000", true, 5, 1, 1},       {"6024", true, 40, 40, 96},   {"6024", false, 72, 36, 72},
    };
    for (const SetterCase& c : cases)
    {
        Push(kRange, c.start);
        manager->changes.clear();
        if (c.low)
            range->SetLow(c.note);
        else
            range->SetHigh(c.note);
        EXPECT_EQ(range->Low(), c.wantLow) << c.start << " " << c.note;
        EXPECT_EQ(range->High(), c.wantHigh) << c.start << " " << c.note;
        char want[8];
        // The expected text puts the high byte before the low byte in upper-case hex, the same
        // order Push uses.
        std::snprintf(want, sizeof want, "%02X%02X", c.wantHigh, c.wantLow);
        EXPECT_EQ(Stored(), want);
        // Exactly one report per setter call, carrying the parameter id with value and fvalue 0.
        ASSERT_EQ(manager->changes.size(), 1u);
        EXPECT_EQ(manager->changes[0].id, kRange);
        EXPECT_EQ(manager->changes[0].value, 0);
        EXPECT_EQ(manager->changes[0].fvalue, 0.0f);
    }
}

// No user change writes a low note above 126 or a high note above 127, whatever
// the device or a file held.
TEST_F(NoteRangeCtrlTest, AUserChangeNeverWritesALowNoteAbove126OrAHighNoteAbove127)
{
    const char* starts[] = {"00C8", "7F7F", "FFFF", "C8C8", "7FFE"};
    for (const char* start : starts)
    {
        for (i16 note : {-300, -1, 0, 1, 60, 126, 127, 128, 200, 255, 256, 4464, 32767})
        {
            for (bool low : {true, false})
            {
                // Push restores the start text each time, because every setter call changes it.
                Push(kRange, start);
                if (low)
                    range->SetLow(note);
                else
                    range->SetHigh(note);
                EXPECT_LE(range->Low(), 126) << start << " " << note << " " << low;
                EXPECT_LE(range->High(), 127) << start << " " << note << " " << low;
                EXPECT_LE(range->Low(), range->High()) << start << " " << note << " " << low;
                // The stored text read as one 16-bit number: the low byte is the low note and the
                // high byte the high note.
                const unsigned word = static_cast<unsigned>(std::stoul(Stored(), nullptr, 16));
                EXPECT_LE(word & 0xFF, 126u) << start << " " << note;
                EXPECT_LE(word >> 8, 127u) << start << " " << note;
            }
        }
    }
}

// Distances are measured from the control's left edge, one pixel left of the bar.
TEST_F(NoteRangeCtrlTest, APressAtEqualDistancePicksTheLowEnd)
{
    Push(kRange, "5028"); // 40 to 80
    // Counting from rect.left, 60 is 20 from both 40 and 80, so the tie goes to the low end; one
    // pixel to the right, the high end is nearer.
    const i32 middle = range->rect.left + 60;
    EXPECT_EQ(range->GetCursor({middle, BarY()}), CCNoteRangeCtrl::kCursorLowEnd);
    EXPECT_EQ(range->GetCursor({middle + 1, BarY()}), CCNoteRangeCtrl::kCursorHighEnd);
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_DOWN, middle, BarY()));
    // dragEnd is 1 for the low end and 0 for the high end.
    EXPECT_EQ(range->dragEnd, 1u);
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_UP, middle, BarY()));
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_DOWN, middle + 1, BarY()));
    EXPECT_EQ(range->dragEnd, 0u);
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_UP, middle + 1, BarY()));
    // A press below the bar is not taken.
    EXPECT_FALSE(Mouse(CCMSG_MOUSE_DOWN, middle, range->barRect.bottom + 1));
}

TEST_F(NoteRangeCtrlTest, DraggingTheHighEndFivePixelsMovesItOneNoteAPixel)
{
    Push(kRange, "6024");
    // The cursor log is cleared so that only this drag's calls are compared.
    cursor.calls.clear();
    ASSERT_TRUE(Mouse(CCMSG_MOUSE_DOWN, NoteX(90), BarY()));
    for (int step = 0; step < 5; ++step)
        EXPECT_TRUE(Mouse(CCMSG_MOUSE_MOVE, NoteX(91), BarY(), 1, 0));
    // A purely vertical move is not taken and changes no note.
    EXPECT_FALSE(Mouse(CCMSG_MOUSE_MOVE, NoteX(90), BarY() + 3, 0, 3));
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_UP, NoteX(90), BarY()));
    // Five one-pixel steps move the high note from 96 to 101 = 0x65, with one report each, so the
    // stored text becomes "6524".
    EXPECT_EQ(range->High(), 101);
    EXPECT_EQ(range->Low(), 36);
    EXPECT_EQ(manager->changes.size(), 5u);
    EXPECT_EQ(Stored(), "6524");
    const std::string press = "warp " + std::to_string(500 + NoteX(90)) + "," + std::to_string(300 + BarY());
    // During the drag the cursor is hidden and warped back to the press point after the press and
    // after each of the five moves. The fixture's cursor records that point offset by 500 and 300.
    // The cursor is shown again at release.
    const std::vector<std::string> want = {"hide", press, press, press, press, press, press, "show"};
    EXPECT_EQ(cursor.DragCalls(), want);
}

TEST_F(NoteRangeCtrlTest, TheWheelMovesTheNearerEndOneNote)
{
    Push(kRange, "6024");
    // A wheel id of -256 is one step down and 256 one step up. At note 90 the high end (96, 6
    // away) is nearer than the low end (36, 54 away). At note 40 the low end is 4 away.
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_WHEEL, NoteX(90), BarY(), 0, 0, static_cast<u32>(-256)));
    EXPECT_EQ(range->High(), 95);
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_WHEEL, NoteX(90), BarY(), 0, 0, 256));
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_WHEEL, NoteX(90), BarY(), 0, 0, 256));
    EXPECT_EQ(range->High(), 97);
    EXPECT_TRUE(Mouse(CCMSG_MOUSE_WHEEL, NoteX(40), BarY(), 0, 0, 256));
    EXPECT_EQ(range->Low(), 37);
    EXPECT_EQ(manager->changes.size(), 4u);
}

TEST_F(NoteRangeCtrlTest, ADisabledRangeTakesNoMouse)
{
    Push(kRange, "6024");
    // Disabling the control also disables both of its fields.
    range->SetEnabled(false, 0);
    EXPECT_FALSE(range->lowField->enabled);
    EXPECT_FALSE(range->highField->enabled);
    EXPECT_FALSE(Mouse(CCMSG_MOUSE_DOWN, NoteX(90), BarY()));
    EXPECT_FALSE(Mouse(CCMSG_MOUSE_WHEEL, NoteX(90), BarY(), 0, 0, 256));
    EXPECT_EQ(range->High(), 96);
    range->SetEnabled(true, 0);
    EXPECT_TRUE(range->lowField->enabled);
    EXPECT_TRUE(range->highField->enabled);
}

struct TypedCase
{
    i32 display; // the "Display Notes" value: 0 names, 1 numbers
    bool lowField;
    const char* text;
    u8 wantLow;
    u8 wantHigh;
    const char* fieldText;
    size_t reports;
};

TEST_F(NoteRangeCtrlTest, ATypedNoteSetsItsEndAndRejectedTextShowsTheNoteAgain)
{
    // Display 0 reads names and display 1 reads numbers. "A9" (129) typed as the low note stops at
    // the high note 96, so the field shows "C 7". "70000" wraps to 4464 and is cut to 127, and
    // "-5" becomes 0. Rejected text reports nothing, keeps the notes and writes the current note
    // back into the field.
    const TypedCase cases[] = {
        {0, true, "c#4", 61, 96, "C#4", 1},   {0, true, "x", 36, 96, "C 2", 0},
        {0, false, "g 9", 36, 127, "G 9", 1}, {0, false, "", 36, 96, "C 7", 0},
        {0, true, "A9", 96, 96, "C 7", 1},    {1, false, "70000", 36, 127, "127", 1},
        {1, true, "40", 40, 96, "40", 1},     {1, true, "-5", 0, 96, "0", 1},
        {1, true, "", 36, 96, "36", 0},       {1, true, "abc", 36, 96, "36", 0},
        {1, false, "60x", 36, 96, "96", 0},   {1, false, "C4", 36, 96, "96", 0},
        {1, false, " 100 ", 36, 100, "100", 1},
    };
    for (const TypedCase& c : cases)
    {
        // The display is set before Push, so the field texts that Push produces are in that
        // display.
        page->SetNoteDisplay(c.display);
        Push(kRange, "6024");
        manager->changes.clear();
        CCTextCtrl* field = c.lowField ? range->lowField : range->highField;
        Commit(field, c.text);
        EXPECT_EQ(range->Low(), c.wantLow) << c.text;
        EXPECT_EQ(range->High(), c.wantHigh) << c.text;
        EXPECT_STREQ(field->text, c.fieldText) << c.text;
        EXPECT_EQ(manager->changes.size(), c.reports) << c.text;
    }
}

TEST_F(NoteRangeCtrlTest, TheBarIsFilledFromTheLowToTheHighNoteInclusive)
{
    Push(kRange, "4024"); // 36 to 64
    CCDrawContext ctx(640, 480);
    manager->DrawTree(&ctx, true);
    const auto pixel = [&](i32 x, i32 y) {
        // Four bytes per pixel; only the first three colour bytes are compared.
        const u8* p = ctx.GetTarget()->ImageRow(static_cast<u32>(y)) + 4 * x;
        return std::vector<u8>{p[0], p[1], p[2]};
    };
    const std::vector<u8> bar = {189, 173, 128};
    for (i32 y = range->barRect.top; y < range->barRect.bottom; ++y)
    {
        EXPECT_EQ(pixel(NoteX(36), y), bar);
        EXPECT_EQ(pixel(NoteX(50), y), bar);
        EXPECT_EQ(pixel(NoteX(64), y), bar);
        // Notes 35 and 65 lie just outside 36 to 64, so the fill must include both end notes and
        // reach no further.
        EXPECT_NE(pixel(NoteX(35), y), bar);
        EXPECT_NE(pixel(NoteX(65), y), bar);
    }
}
}
