/*
 * Checks three settings-panel controls, each found by its parameter id: the volume slider's value
 * and label placement before any read, the device-name field's length cap, and the drag-mode
 * preference button, which toggles a static mode shared by every CCPotControl and stores it in the
 * editor's preferences as 0 or 1.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "device/Rq5Parameters.h"
#include "editor/CPrefs.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCHorizontalSlider.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/services/CCPreference.h"

namespace
{
using SettingsPanelTest = ViewsEditorFixture;

TEST_F(SettingsPanelTest, TheVolumeShowsItsMaximumUntilTheFirstRead)
{
    auto* volume = Find<CCHorizontalSlider>(PARAM_GLOBAL_VOLUME);
    // Before the first read from the device the slider holds 9.
    EXPECT_EQ(volume->value, 9);
    EXPECT_EQ(volume->owner, page);
    EXPECT_TRUE(volume->labelFollowsThumb);
    EXPECT_EQ(volume->labelOffset, (CCPoint{-10, -6}));
}

TEST_F(SettingsPanelTest, ADeviceNameKeepsItsFirstFifteenCharacters)
{
    auto* name = Find<CCTextCtrl>(PARAM_DEVICE_NAME);
    EXPECT_EQ(name->maxLength, 15u);
    // Text past maxLength is cut, so the 30-character string keeps only its first 15, "A name far
    // long".
    name->SetText("A name far longer than fifteen", false);
    EXPECT_STREQ(name->text, "A name far long");
}

TEST_F(SettingsPanelTest, TheKnobDragModeButtonSwitchesEveryKnobAtOnce)
{
    Connect();
    ShowView(5);
    CCPageObject* button = Find(CCPREF_POT_CONTROL);
    // dragMode is a static of CCPotControl, so one click changes it for every knob; the first
    // click goes from rotary to vertical and stores 1, the second goes back and stores 0.
    ASSERT_TRUE(ClickAt(*editor, button->rect));
    EXPECT_EQ(CCPotControl::dragMode, CCPotControl::dragVertical);
    EXPECT_EQ(editor->prefs->Find(CCPREF_POT_CONTROL)->GetInt(), 1);
    ASSERT_TRUE(ClickAt(*editor, button->rect));
    EXPECT_EQ(CCPotControl::dragMode, CCPotControl::dragRotary);
    EXPECT_EQ(editor->prefs->Find(CCPREF_POT_CONTROL)->GetInt(), 0);
}
}
