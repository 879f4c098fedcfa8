/*
 * Drags a zone knob whose row the page still shows as on, after the device answer that would have
 * turned it off failed to read. The drag's edit reads the row again and finds it off. The test
 * checks that the knob is disabled at once, the capture is dropped, the cursor is shown again and
 * the device is written only once. The rest of the drag, up to the release, then changes nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "editor/EditorIds.h"
#include "tests/editor/support/DeviceRecords.h"
#include "tests/editor/support/DragModeScope.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCRadioButton.h"

namespace
{
using PageDragEndTest = EditorFixture;
using Calls = std::vector<std::string>;
using DeviceRecords::ConnectionReport;
using DeviceRecords::Take;
}

TEST_F(PageDragEndTest, AKnobWhoseRowTurnsOutOffDuringItsDragEndsTheDragAndShowsThePointerAgain)
{
    // The row of zone 1 of configuration A is on in the first device and off in
    // the second, whose first read of it fails: the page keeps the first one's row
    // until the drag's edit reads the row again.
    auto before = Plug("RQ5-OLD", "Old");
    // The second device plugged is the one chosen by setting device select to 1.
    auto chosen = Plug("RQ5-NEW", "New");
    // The rows differ in byte 0, 0x01 against 0x00. Byte 1 of the new device's row, 0x30, is
    // checked after the write.
    before->Settings().zones[0][0] = {0x01, 0x24, 0x60, 0, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    chosen->Settings().zones[0][0] = {0x00, 0x30, 0x50, 0, 0, 0, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    OpenConnected();
    // Spoils the new device's answers to zone block reads, so the first read of this row after
    // switching fails.
    chosen->SpoilAnswers(HID_TYPE_ZONE, HID_ZONE_BLOCK, {0, 0, 0, 0}, 3, -1);
    SendValueChanged(PARAM_DEVICE_SELECT, 1, 1.0f);
    ASSERT_EQ(Process().device.GetSerial(), "RQ5-NEW");
    EXPECT_EQ(Take(alerts.errors),
              std::vector<std::string>{ConnectionReport("The settings of zone 1 of configuration A")});
    auto* selector = dynamic_cast<CCRadioButton*>(editor->FindChild(CCID_VIEW_SELECTOR, true));
    ASSERT_NE(selector, nullptr);
    {
        CCUpdateBracket bracket(editor.get());
        selector->SetValue(1, true, true, false);
    }
    auto* knob = dynamic_cast<CCPotControl*>(editor->FindChild(ZoneParameterIndex(0, 0, ZONE_TRANSPOSE), true));
    ASSERT_NE(knob, nullptr);
    // The knob is still enabled because the page keeps the old device's row.
    ASSERT_TRUE(knob->enabled);
    // Both logs are cleared, so the write count and the cursor calls cover only the drag.
    chosen->ClearLog();
    cursor.calls.clear();

    // Vertical drag mode holds for this scope, so moving the mouse upward turns the knob.
    DragModeScope vertical(CCPotControl::dragVertical);
    const CCPoint centre = CentreOf(knob->id);
    ASSERT_TRUE(Mouse(CCMSG_MOUSE_DOWN, centre));
    Mouse(CCMSG_MOUSE_MOVE, {centre.x, centre.y - 10}, {0, -10});

    // The move's edit reads the row again, finds it off, disables the knob and drops the capture
    // within the same move.
    EXPECT_FALSE(knob->enabled);
    EXPECT_EQ(editor->capture, nullptr);
    const std::string press = "warp " + std::to_string(centre.x + 100) + "," + std::to_string(centre.y + 100);
    EXPECT_EQ(cursor.DragCalls(), (Calls{"hide", press, press, "show"}));
    EXPECT_EQ(Writes(*chosen), 1u);
    // Only the knob's own value is written; the other bytes of the row stay as the device holds
    // them.
    EXPECT_EQ(chosen->Settings().zones[0][0][1], 0x30) << "the rest of the row is the device's";

    const i32 value = knob->value;
    Mouse(CCMSG_MOUSE_MOVE, {centre.x, centre.y - 40}, {0, -40});
    EXPECT_FALSE(Mouse(CCMSG_MOUSE_UP, {centre.x, centre.y - 40}));
    // The later move and the release are not taken: the knob value, the write count and the cursor
    // log stay as they were.
    EXPECT_EQ(knob->value, value);
    EXPECT_EQ(Writes(*chosen), 1u);
    EXPECT_EQ(cursor.DragCalls(), (Calls{"hide", press, press, "show"}));
    EXPECT_TRUE(alerts.errors.empty());
}
