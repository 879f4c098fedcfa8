/*
 * Checks how the views show and write zone rows the emulator already holds: a note-range drag, a
 * low note above what a write can carry, keys 12 to 15 that the key menu lacks, and the pedal
 * view's two groups. Row builds an enabled 16-byte row with a given range. ConnectWithRow seeds
 * one row, connects and clears the request log. ZoneWrites collects the data of each zone write
 * for one configuration and row in order, so each test sees only what its own clicks and drags
 * sent.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "device/ScaleTable.h"
#include "editor/CCNoteRangeCtrl.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
class ViewsOnTheDeviceTest : public ViewsEditorFixture
{
protected:
    // A row switched on with the note range low..high, as the device holds it.
    static std::array<u8, 16> Row(u8 low, u8 high)
    {
        // Byte 0 is the enable and bytes 1 and 2 the low and high notes; bytes 3, 4, 5 and 7 get
        // fixed values and the rest stay zero.
        std::array<u8, 16> block{};
        block[0] = 1;
        block[1] = low;
        block[2] = high;
        block[4] = 0;
        block[5] = 127;
        block[7] = 1;
        block[3] = 0;
        return block;
    }

    std::vector<std::array<u8, 16>> ZoneWrites(const Rq5Emulator& device, u8 config, u8 row)
    {
        std::vector<std::array<u8, 16>> out;
        for (const auto& r : device.Requests())
            if (r.direction == HID_DIR_WRITE && r.type == HID_TYPE_ZONE && r.index[0] == config && r.index[1] == row)
                out.push_back(r.data);
        return out;
    }

    std::shared_ptr<Rq5Emulator> ConnectWithRow(u8 config, u8 row, const std::array<u8, 16>& block)
    {
        auto device = Plug("RQ5-0001");
        device->Settings().zones[config][row] = block;
        Advance(1500);
        EXPECT_TRUE(editor->process->connected);
        // Clearing after the connection's reads leaves only the writes the test causes.
        device->ClearLog();
        return device;
    }

    // The note-range control of a row, found by its parameter id.
    CCNoteRangeCtrl* Range(u32 config, u32 row) { return Find<CCNoteRangeCtrl>(ZoneParameterIndex(config, row, ZONE_NOTE_RANGE)); }
};

TEST_F(ViewsOnTheDeviceTest, DraggingTheHighEndFivePixelsWritesTheRowFiveTimes)
{
    auto device = ConnectWithRow(0, 0, Row(36, 96));
    ShowView(1);
    CCNoteRangeCtrl* range = Range(0, 0);
    ASSERT_TRUE(range->enabled);
    ASSERT_EQ(range->High(), 96);
    // The press 90 pixels into the bar grabs the high end; each of the five one-pixel moves raises
    // it by one note and writes the whole row, giving highs 97 to 101.
    const i32 x = range->barRect.left + 90;
    const i32 y = range->barRect.top + 4;
    ASSERT_TRUE(SendMouseAt(*editor, CCMSG_MOUSE_DOWN, x, y));
    for (int step = 0; step < 5; ++step)
        SendMouseAt(*editor, CCMSG_MOUSE_MOVE, x + 1, y, 1, 0);
    SendMouseAt(*editor, CCMSG_MOUSE_UP, x, y);

    const auto writes = ZoneWrites(*device, 0, 0);
    ASSERT_EQ(writes.size(), 5u);
    for (size_t i = 0; i < writes.size(); ++i)
    {
        EXPECT_EQ(writes[i][1], 36);
        // Write i carries high 97 + i while low stays 36.
        EXPECT_EQ(writes[i][2], 97 + i);
    }
    EXPECT_EQ(device->Settings().zones[0][0][2], 101);
}

// The row's writes can carry a low note of at most 126: the control shows that
// note from the read on, so what it shows is what the next write sends.
TEST_F(ViewsOnTheDeviceTest, ALowNoteAbove127IsShownAsTheNoteTheRowsWritesSend)
{
    // Low 200 is above the 126 a write can carry; the control shows 126 without writing, so the
    // log stays empty.
    auto device = ConnectWithRow(1, 2, Row(200, 127));
    ShowView(2);
    CCNoteRangeCtrl* range = Range(1, 2);
    EXPECT_TRUE(device->Requests().empty());
    EXPECT_EQ(range->Low(), 126);
    EXPECT_EQ(range->High(), 127);
    editor->page->SetNoteDisplay(0);
    // With note display 0 the low field shows the note as a name; with display 1 it shows the
    // number.
    EXPECT_STREQ(range->lowField->text, "F#9");

    // Another control of the row writes the whole row.
    CControl* option = Find<CControl>(ZoneParameterIndex(1, 2, ZONE_OPTION_2));
    ASSERT_TRUE(ClickAt(*editor, option->rect));
    auto writes = ZoneWrites(*device, 1, 2);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0][1], range->Low());
    EXPECT_EQ(writes[0][2], range->High());
    editor->page->SetNoteDisplay(1);
    EXPECT_EQ(range->lowField->text, std::to_string(writes[0][1]));

    // The wheel over the bar, then a drag of each end.
    const i32 y = range->barRect.top + 4;
    // A wheel over the bar's right end, then a drag from 2 to 5 pixels in; every write after that
    // must keep low at most 126, high at most 127, and low not above high.
    SendMouseAt(*editor, CCMSG_MOUSE_WHEEL, range->barRect.right - 1, y, 0, 0, 256);
    ASSERT_TRUE(SendMouseAt(*editor, CCMSG_MOUSE_DOWN, range->barRect.left + 2, y));
    SendMouseAt(*editor, CCMSG_MOUSE_MOVE, range->barRect.left + 5, y, 3, 0);
    SendMouseAt(*editor, CCMSG_MOUSE_UP, range->barRect.left + 2, y);

    writes = ZoneWrites(*device, 1, 2);
    ASSERT_GE(writes.size(), 3u);
    for (const auto& block : writes)
    {
        EXPECT_LE(block[1], 126);
        EXPECT_LE(block[2], 127);
        EXPECT_LE(block[1], block[2]);
    }
    // The last write matches what the control shows.
    EXPECT_EQ(writes.back()[1], range->Low());
    EXPECT_EQ(writes.back()[2], range->High());
}

TEST_F(ViewsOnTheDeviceTest, AKeyOf12To15FromTheDeviceShowsNoNameAndPickingAnyKeyWritesIt)
{
    auto device = Plug("RQ5-0001");
    for (u8 key = 12; key < 16; ++key)
    {
        auto block = Row(36, 96);
        // Bit 2 of byte 0 puts the row in scale mode.
        block[0] |= 1 << 2; // scale mode
        // The key goes in bits 12 to 15 of the scale word, above the first table scale's mask, and
        // the word is stored low byte first in bytes 8 and 9; keys 12 to 15 fill rows 0 to 3 of
        // configuration 3.
        const u16 word = static_cast<u16>(ScaleTable[0].mask | key << 12);
        block[8] = static_cast<u8>(word);
        block[9] = static_cast<u8>(word >> 8);
        device->Settings().zones[3][key - 12] = block;
    }
    Advance(1500);
    ASSERT_TRUE(editor->process->connected);
    ShowView(4);
    CCDrawContext ctx(640, 480);
    editor->DrawTree(&ctx, true);
    device->ClearLog();

    auto keyOfLastWrite = [&](u8 row) {
        const auto writes = ZoneWrites(*device, 3, row);
        // The key is the top four bits of byte 9, bits 12 to 15 of the word; -1 when the row has
        // no write.
        return writes.empty() ? -1 : writes.back()[9] >> 4;
    };
    // Picked per row: "B" (the name a clamped menu would have shown), "C", "G", and none.
    const i32 picks[4] = {11, 0, 7, -1};
    // The menu text expected after each row: the picked key's name, or still none for the row left
    // alone.
    const char* const names[4] = {"B", "C", "G", ""};
    for (u8 key = 12; key < 16; ++key)
    {
        const u8 row = key - 12;
        const u32 id = ZoneParameterIndex(3, row, ZONE_KEY);
        // The table keeps the device's key although no menu item has that value, so the menu text
        // is empty.
        EXPECT_FLOAT_EQ(Table().GetValue(id), key);
        auto* menu = Find<CCMenuSelector>(id);
        ASSERT_TRUE(menu->enabled);
        ASSERT_TRUE(menu->IsVisibleAndShown());
        EXPECT_STREQ(menu->GetCurrentItemText(), "") << int(key);

        if (picks[row] >= 0)
        {
            popups.results = {picks[row] + 1};
            // Each pick resets the popup queue to its first answer.
            popups.next = 0;
            EXPECT_TRUE(ClickAt(*editor, menu->rect));
            ASSERT_FALSE(popups.menus.empty());
            // The key menu offers 12 keys, so 12 to 15 can only come from the device.
            EXPECT_EQ(popups.menus.back().entries.size(), 12u);
            EXPECT_EQ(keyOfLastWrite(row), picks[row]) << int(key);
            EXPECT_EQ(device->Settings().zones[3][row][9] >> 4, picks[row]);
        }
        EXPECT_STREQ(menu->GetCurrentItemText(), names[row]);

        // Another edit of the row sends what the menu shows: the key picked, or the device's own value.
        CControl* option = Find<CControl>(ZoneParameterIndex(3, row, ZONE_OPTION_2));
        ASSERT_TRUE(ClickAt(*editor, option->rect));
        // Without a pick the row's next write keeps the device's key, 15 for row 3; with one it
        // sends the key picked.
        EXPECT_EQ(keyOfLastWrite(row), picks[row] >= 0 ? picks[row] : key) << int(key);
        EXPECT_EQ(menu->value, picks[row] >= 0 ? picks[row] : key);
    }
}

TEST_F(ViewsOnTheDeviceTest, ThePedalViewShowsOneGroupAtATime)
{
    Connect();
    ShowView(5);
    // Hold CC is set to 64 so the last check can show that the view switches leave it alone.
    Table().SetValue(PARAM_HOLD_CC, 64.0f);
    auto* view = Find<CCMenuSelector>(CCID_PEDAL_VIEW);
    EXPECT_EQ(view->value, 0);
    const u32 hold[3] = {PARAM_HOLD_CHANNEL, PARAM_HOLD_CC, PARAM_HOLD_ENABLE};
    const u32 sus[3] = {PARAM_SUS_CHANNEL, PARAM_SUS_CC, PARAM_SUS_ENABLE};
    for (u32 id : hold)
        EXPECT_TRUE(Find(id)->IsVisibleAndShown()) << id;
    for (u32 id : sus)
        EXPECT_FALSE(Find(id)->IsVisibleAndShown()) << id;

    // Answers for the two clicks: item 2 picks value 1, the sustain group, then item 1 picks value
    // 0, back to hold.
    popups.results = {2, 1};
    ASSERT_TRUE(ClickAt(*editor, view->rect));
    EXPECT_EQ(view->value, 1);
    for (u32 id : hold)
        EXPECT_FALSE(Find(id)->IsVisibleAndShown()) << id;
    for (u32 id : sus)
        EXPECT_TRUE(Find(id)->IsVisibleAndShown()) << id;
    // Each sustain control sits at the rect of the matching hold control, one group replacing the
    // other.
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(Find(sus[i])->rect, Find(hold[i])->rect);

    ASSERT_TRUE(ClickAt(*editor, view->rect));
    EXPECT_EQ(view->value, 0);
    for (u32 id : hold)
        EXPECT_TRUE(Find(id)->IsVisibleAndShown()) << id;
    EXPECT_FLOAT_EQ(Table().GetValue(PARAM_HOLD_CC), 64.0f);
}
}
