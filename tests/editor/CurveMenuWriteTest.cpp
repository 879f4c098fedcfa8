/*
 * Checks that changing a curve menu through the mouse writes the device exactly once. The checks
 * use a wheel step and a pick from the pop-up. After each action, the menu and its knob must
 * agree, the only write must be the curve-A config command, and the device must hold 6 minus the
 * new index.
 */
#include <gtest/gtest.h>

#include <functional>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCPotControl.h"

namespace
{
using CurveMenuWriteTest = EditorFixture;

// Each matching request adds 1 through the bool-to-integer conversion.
size_t WritesOf(const Rq5Emulator& device, u8 type, u16 command)
{
    size_t n = 0;
    for (const auto& r : device.Requests())
        n += r.direction == HID_DIR_WRITE && r.type == type && r.command == command;
    return n;
}
}

TEST_F(CurveMenuWriteTest, AWheelStepOrAPickOnACurveMenuWritesTheCurveOnce)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    CCMenuSelector* menu = Page().curveAMenus[0];
    CCPotControl* knob = Page().curveAKnobs[0];
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(knob, nullptr);
    const CCPoint point{(menu->rect.left + menu->rect.right) / 2, (menu->rect.top + menu->rect.bottom) / 2};
    const i32 start = menu->value;
    // A start above 0 leaves room for the wheel to step down by one.
    ASSERT_GT(start, 0);

    struct Step
    {
        const char* what;
        i32 value;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"wheel", start - 1,
         [&] {
             CCMouseMsg wheel;
             wheel.code = CCMSG_MOUSE_WHEEL;
             wheel.id = 256;
             wheel.x = point.x;
             wheel.y = point.y;
             editor->DispatchMessage(&wheel);
         }},
        {"pick", 10,
         [&] {
             // The fake pop-up returns result 11 at the next pick, and the step expects the menu
             // to end at 10.
             popups.results = {11};
             popups.next = 0;
             Click(point);
         }},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        // The log is cleared before each step, so the counts cover only that step.
        device->ClearLog();
        s.act();
        EXPECT_EQ(menu->value, s.value);
        EXPECT_EQ(knob->value, s.value);
        EXPECT_EQ(WritesOf(*device, HID_TYPE_CONFIG, HID_CFG_CURVE_A), 1u);
        EXPECT_EQ(Writes(*device), 1u);
        // The stored byte wraps as a u8: the pick to 10 must store 6 - 10 cast to u8.
        EXPECT_EQ(device->Settings().config[0][HID_CFG_CURVE_A], static_cast<u8>(6 - s.value));
    }
}
