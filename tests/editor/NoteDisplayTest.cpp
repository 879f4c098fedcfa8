/*
 * Checks that the page's note display preference reaches all 48 note range controls, each with a
 * low and a high text field, whether the control is enabled, disabled or on a hidden view. The
 * fixture gathers the controls by parameter index and checks each field's font and first character
 * against names or numbers. The tests switch the preference through the stored setting, the
 * settings view's button and the page's own SetNoteDisplay. One test shows that the preference
 * message alone leaves disabled controls unchanged.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "editor/CCNoteRangeCtrl.h"
#include "editor/CPrefs.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/text/CCFontCache.h"

namespace
{
class NoteDisplayTest : public ViewsEditorFixture
{
protected:
    // Four configurations times six rows times two ranges per row (the main one and the second)
    // give the 48 controls that ExpectEveryField asserts.
    std::vector<CCNoteRangeCtrl*> Ranges()
    {
        std::vector<CCNoteRangeCtrl*> ranges;
        for (u32 c = 0; c < 4; ++c)
            for (u32 r = 0; r < 6; ++r)
                for (u32 offset : {ZONE_NOTE_RANGE, ZONE_NOTE_RANGE_2})
                    ranges.push_back(Find<CCNoteRangeCtrl>(ZoneParameterIndex(c, r, offset)));
        return ranges;
    }

    static CCFont* FieldFont(u8 size)
    {
        // Fonts are compared by the pointer the cache returns for this description, so the fields
        // must use exactly this type, colour and size: 10 for names and 11 for numbers.
        CCFontDesc desc;
        desc.type = 1;
        desc.size = size;
        desc.r = 30;
        desc.g = 50;
        desc.b = 30;
        desc.a = 255;
        return CCFontCache::GetFont(desc);
    }

    // Every field of every range shows numbers (or names) in its font.
    void ExpectEveryField(bool names)
    {
        const std::vector<CCNoteRangeCtrl*> ranges = Ranges();
        ASSERT_EQ(ranges.size(), 48u);
        for (CCNoteRangeCtrl* range : ranges)
        {
            ASSERT_NE(range, nullptr);
            EXPECT_EQ(range->showNames != 0, names) << range->id;
            for (CCTextCtrl* field : {range->lowField, range->highField})
            {
                EXPECT_EQ(field->GetFont(), FieldFont(names ? 10 : 11)) << range->id;
                // The field must hold text before its first character can be tested.
                ASSERT_NE(field->text[0], '\0') << range->id;
                // Names start with a letter and numbers with a digit, so a non-digit first
                // character means names are shown.
                EXPECT_EQ(std::isdigit(static_cast<unsigned char>(field->text[0])) == 0, names)
                    << range->id << " " << field->text;
            }
        }
    }
};

TEST_F(NoteDisplayTest, TheFieldsStartWithNamesFromTheStoredPreference)
{
    ExpectEveryField(true);
    EXPECT_STREQ(Find<CCNoteRangeCtrl>(ZoneParameterIndex(0, 0, ZONE_NOTE_RANGE))->highField->text, "G 9");
}

TEST_F(NoteDisplayTest, DisplayNotesSwitchesEveryFieldDisabledAndHiddenOnesToo)
{
    // No device: the whole content is disabled, and only the overview shows.
    ASSERT_FALSE(editor->process->connected);
    // The range of configuration C, row 3 is both disabled and on a hidden view, so the preference
    // has to reach it past both.
    ASSERT_FALSE(Find(ZoneParameterIndex(2, 3, ZONE_NOTE_RANGE))->enabled);
    editor->prefs->SetInt(CCPREF_DISPLAY_NOTES, 1, true);
    ExpectEveryField(false);
    editor->prefs->SetInt(CCPREF_DISPLAY_NOTES, 0, true);
    ExpectEveryField(true);
}

TEST_F(NoteDisplayTest, TheNoteDisplayButtonSwitchesRowsThatAreOffAndViewsThatAreHidden)
{
    auto device = Plug("RQ5-0001");
    device->Settings().zones[1][0][0] = 1; // one row on, every other one off
    // Advance lets the connection complete, so the enable states checked next are those of the
    // plugged device.
    Advance(1500);
    ASSERT_TRUE(editor->process->connected);
    ASSERT_TRUE(Find(ZoneParameterIndex(1, 0, ZONE_NOTE_RANGE))->enabled);
    ASSERT_FALSE(Find(ZoneParameterIndex(1, 1, ZONE_NOTE_RANGE))->enabled);
    // View 5 is the settings view, which holds the Display Notes button.
    ShowView(5);
    CCPageObject* button = Find(CCPREF_DISPLAY_NOTES);
    ASSERT_TRUE(ClickAt(*editor, button->rect));
    ExpectEveryField(false);
    ASSERT_TRUE(ClickAt(*editor, button->rect));
    ExpectEveryField(true);
}

// Why the page walks its ranges: the broadcast passes disabled controls by.
TEST_F(NoteDisplayTest, ThePreferenceBroadcastAloneMissesDisabledRanges)
{
    CCMsg changed(CCMSG_PREF_CHANGED, CCPREF_DISPLAY_NOTES, 1, nullptr, 0.0f);
    // With deliverHidden set, the message also reaches hidden controls, so only being disabled can
    // keep range (0, 0) showing names.
    changed.deliverHidden = 1;
    editor->DispatchMessage(&changed);
    EXPECT_TRUE(Find<CCNoteRangeCtrl>(ZoneParameterIndex(0, 0, ZONE_NOTE_RANGE))->showNames);
    page->SetNoteDisplay(1);
    ExpectEveryField(false);
}
}
