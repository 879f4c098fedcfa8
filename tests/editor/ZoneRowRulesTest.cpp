/*
 * Checks the rules that enable, show and hide one zone row's controls on the main page, built by
 * ViewsFixture without an editor or device. Each test writes values into the parameter table with
 * Set, then calls UpdateZoneEnables with a configuration, a row and the offset of the changed
 * parameter, and reads the controls' enabled and shown flags. The offset chooses which rule
 * reruns, so a test must store every value a rule reads before it updates. A last fixture checks
 * every row before any update.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/Rq5Parameters.h"
#include "editor/CCNoteRangeCtrl.h"
#include "tests/editor/support/ViewsFixture.h"
#include "toolkit/controls/CCRadioButton.h"
#include "toolkit/controls/CCTextCtrl.h"

namespace
{
class ZoneRowRulesTest : public ViewsFixture
{
protected:
    static constexpr u32 kConfig = 2;
    static constexpr u32 kRow = 4;
    // Offsets below are added to this index to address one parameter of configuration 2, row 4.
    static constexpr u32 kBase = ZoneParameterIndex(kConfig, kRow, 0);

    CControl* At(u32 offset) { return Find<CControl>(kBase + offset); }

    void Set(u32 offset, f32 value) { Table().SetValue(kBase + offset, value); }

    // The offset is narrowed to u8, which every zone offset used here is expected to fit.
    void Update(u32 offset) { page->UpdateZoneEnables(kConfig, kRow, static_cast<u8>(offset)); }
};

struct Combination
{
    bool rowOn;
    bool scaleMode;
    bool scaleOn;
    bool secondOn;
};

std::string Describe(const Combination& c)
{
    return std::string(c.rowOn ? "row on" : "row off") + (c.scaleMode ? ", scale mode" : ", pitch-bend mode") +
           (c.scaleOn ? ", scale on" : ", scale off") + (c.secondOn ? ", range 2 on" : ", range 2 off");
}

TEST_F(ZoneRowRulesTest, EachOfTheSixteenCombinationsEnablesAndShowsItsControls)
{
    // Gray-code order, so each step changes one setting from the one before.
    for (u32 step = 0; step < 16; ++step)
    {
        // Gray code: step 2 gives 2^1 = 3 and step 3 gives 3^1 = 2, so only bit 0 flips between
        // them.
        const u32 g = step ^ (step >> 1);
        // Bit 0 is the row switch, bit 1 the mode, bit 2 the scale switch and bit 3 the second
        // range switch.
        const Combination c{(g & 1) != 0, (g & 2) != 0, (g & 4) != 0, (g & 8) != 0};
        Set(ZONE_ENABLE, c.rowOn ? 1.0f : 0.0f);
        Set(ZONE_MODE, c.scaleMode ? 1.0f : 0.0f);
        Set(ZONE_SCALE_ENABLE, c.scaleOn ? 1.0f : 0.0f);
        Set(ZONE_NOTE_RANGE_2_ENABLE, c.secondOn ? 1.0f : 0.0f);
        // The expectations below rely on a ZONE_ENABLE update settling every rule for the row, not
        // just the row switch's.
        Update(ZONE_ENABLE);
        const std::string what = Describe(c);

        // The row switch itself must stay usable, or an off row could never be turned back on.
        EXPECT_TRUE(At(ZONE_ENABLE)->enabled) << what;
        for (u32 offset : {ZONE_NOTE_RANGE, ZONE_OPTION_2, ZONE_TRANSPOSE, ZONE_NOTE_RANGE_2_ENABLE, ZONE_CHANNEL,
                           ZONE_NOTE_DELAY, ZONE_OPTION_15})
            EXPECT_EQ(At(offset)->enabled != 0, c.rowOn) << what << " offset " << offset;
        auto* mode = dynamic_cast<CCRadioButton*>(At(ZONE_MODE));
        for (CControl* item : mode->buttons)
            EXPECT_EQ(item->enabled != 0, c.rowOn) << what;
        EXPECT_EQ(At(ZONE_TRANSPOSE)->linkedTextCtrl->enabled != 0, c.rowOn) << what;

        // The second range and both its fields need the row and its own switch on together.
        auto* second = dynamic_cast<CCNoteRangeCtrl*>(At(ZONE_NOTE_RANGE_2));
        for (CCPageObject* part : {static_cast<CCPageObject*>(second), static_cast<CCPageObject*>(second->lowField),
                                   static_cast<CCPageObject*>(second->highField)})
            EXPECT_EQ(part->enabled != 0, c.rowOn && c.secondOn) << what;

        // Pitch-bend controls are hidden in scale mode; while shown they follow the row switch.
        for (u32 offset : {ZONE_PITCH_BEND_RANGE, ZONE_OPTION_5})
        {
            EXPECT_EQ(At(offset)->shown != 0, !c.scaleMode) << what << " offset " << offset;
            EXPECT_EQ(At(offset)->enabled != 0, !c.scaleMode && c.rowOn) << what << " offset " << offset;
        }
        EXPECT_EQ(At(ZONE_PITCH_BEND_RANGE)->linkedTextCtrl->shown != 0, !c.scaleMode) << what;
        for (u32 offset : {ZONE_SCALE_ENABLE, ZONE_SCALE, ZONE_KEY, ZONE_OPTION_9})
            EXPECT_EQ(At(offset)->shown != 0, c.scaleMode) << what << " offset " << offset;
        // Scale controls' enabled state is only asserted while they are shown.
        if (c.scaleMode)
        {
            EXPECT_EQ(At(ZONE_SCALE_ENABLE)->enabled != 0, c.rowOn) << what;
            for (u32 offset : {ZONE_SCALE, ZONE_KEY, ZONE_OPTION_9})
                EXPECT_EQ(At(offset)->enabled != 0, c.rowOn && c.scaleOn) << what << " offset " << offset;
        }
    }
}

TEST_F(ZoneRowRulesTest, EachOffsetRerunsOnlyItsOwnRule)
{
    Set(ZONE_ENABLE, 1.0f);
    Update(ZONE_ENABLE);
    ASSERT_TRUE(At(ZONE_PITCH_BEND_RANGE)->shown);

    // The row switch's rule is not run for a mode change.
    Set(ZONE_ENABLE, 0.0f);
    Set(ZONE_MODE, 1.0f);
    // Only the mode rule runs: it reads the stored row value (now off) for the scale switch, yet
    // leaves the row's other controls as the earlier update set them.
    Update(ZONE_MODE);
    EXPECT_FALSE(At(ZONE_PITCH_BEND_RANGE)->shown);
    EXPECT_TRUE(At(ZONE_SCALE)->shown);
    EXPECT_TRUE(At(ZONE_OPTION_2)->enabled);
    EXPECT_FALSE(At(ZONE_SCALE_ENABLE)->enabled);

    Set(ZONE_ENABLE, 1.0f);
    Set(ZONE_SCALE_ENABLE, 1.0f);
    Update(ZONE_SCALE_ENABLE);
    EXPECT_TRUE(At(ZONE_KEY)->enabled);

    Set(ZONE_NOTE_RANGE_2_ENABLE, 1.0f);
    // An unrelated offset does not rerun the second range rule, so the control stays disabled
    // until its own offset is updated.
    Update(ZONE_OPTION_15);
    EXPECT_FALSE(At(ZONE_NOTE_RANGE_2)->enabled);
    Update(ZONE_NOTE_RANGE_2_ENABLE);
    EXPECT_TRUE(At(ZONE_NOTE_RANGE_2)->enabled);

    Set(ZONE_MODE, 0.0f);
    // The mode rule is not rerun here, so scale controls stay shown despite mode now being 0.
    Update(ZONE_OPTION_15);
    EXPECT_TRUE(At(ZONE_SCALE)->shown);
}

TEST_F(ZoneRowRulesTest, ARowReadAsAlmostOneCountsAsOff)
{
    // A value just under 1 counts as off, while the switch itself stays enabled.
    Set(ZONE_ENABLE, 0.999f);
    Update(ZONE_ENABLE);
    EXPECT_FALSE(At(ZONE_OPTION_2)->enabled);
    EXPECT_TRUE(At(ZONE_ENABLE)->enabled);
}

TEST_F(ZoneRowRulesTest, EveryRowFollowsItsValuesWhenAllAreUpdated)
{
    // Checkerboard over the 4 configurations by 6 rows: configuration 1, row 2 sums to 3, so that
    // row is off.
    for (u32 c = 0; c < 4; ++c)
        for (u32 r = 0; r < 6; ++r)
            Table().SetValue(ZoneParameterIndex(c, r, ZONE_ENABLE), (c + r) % 2 == 0 ? 1.0f : 0.0f);
    // With configuration 255 and row 9 the call is expected to update every row.
    page->UpdateZoneEnables(255, 9, 9);
    for (u32 c = 0; c < 4; ++c)
        for (u32 r = 0; r < 6; ++r)
            EXPECT_EQ(Find(ZoneParameterIndex(c, r, ZONE_CHANNEL))->enabled != 0, (c + r) % 2 == 0) << c << " " << r;
}

TEST_F(ZoneRowRulesTest, ARowIdOutsideTheViewsChangesNothing)
{
    Set(ZONE_ENABLE, 1.0f);
    Update(ZONE_ENABLE);
    Set(ZONE_ENABLE, 0.0f);
    // Configuration 4 and row 6 lie outside the 4 by 6 grid, so neither call may touch row 4 of
    // configuration 2.
    page->UpdateZoneEnables(4, 0, 0);
    page->UpdateZoneEnables(kConfig, 6, 0);
    EXPECT_TRUE(At(ZONE_OPTION_2)->enabled);
}

TEST_F(ZoneRowRulesTest, TheControllerMenuIsEnabledOnlyAboveOneHalf)
{
    // Clears all four switches so values from the fixture cannot leak into the expectations.
    for (u32 k = 0; k < 4; ++k)
        Table().SetValue(PARAM_CC_ENABLE + k, 0.0f);
    Table().SetValue(PARAM_CC_ENABLE + 1, 1.0f);
    // Exactly 0.5 must leave the menu disabled; only a value above one half enables it.
    Table().SetValue(PARAM_CC_ENABLE + 2, 0.5f);
    page->UpdateControllerEnables();
    EXPECT_FALSE(Find(PARAM_CC_NUMBER + 0)->enabled);
    EXPECT_TRUE(Find(PARAM_CC_NUMBER + 1)->enabled);
    EXPECT_FALSE(Find(PARAM_CC_NUMBER + 2)->enabled);
    EXPECT_FALSE(Find(PARAM_CC_NUMBER + 3)->enabled);
    Table().SetValue(PARAM_CC_ENABLE + 1, 0.0f);
    page->UpdateControllerEnables();
    EXPECT_FALSE(Find(PARAM_CC_NUMBER + 1)->enabled);
}
}

namespace
{
using ZoneRowsBeforeTheFirstReadTest = ViewsFixture;

// Before any update, every row starts in pitch-bend mode with its controls enabled and its scale
// controls hidden.
TEST_F(ZoneRowsBeforeTheFirstReadTest, EveryRowShowsOnlyItsPitchBendControlsAllStillEnabled)
{
    for (u32 c = 0; c < 4; ++c)
        for (u32 r = 0; r < 6; ++r)
        {
            for (u32 offset : {ZONE_PITCH_BEND_RANGE, ZONE_OPTION_5})
            {
                EXPECT_TRUE(Find(ZoneParameterIndex(c, r, offset))->shown) << c << " " << r << " " << offset;
                EXPECT_TRUE(Find(ZoneParameterIndex(c, r, offset))->enabled) << c << " " << r << " " << offset;
            }
            for (u32 offset : {ZONE_SCALE_ENABLE, ZONE_SCALE, ZONE_KEY, ZONE_OPTION_9})
                EXPECT_FALSE(Find(ZoneParameterIndex(c, r, offset))->shown) << c << " " << r << " " << offset;
            EXPECT_TRUE(Find(ZoneParameterIndex(c, r, ZONE_OPTION_2))->enabled);
        }
}
}
