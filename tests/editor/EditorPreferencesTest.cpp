#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "editor/CPrefs.h"
#include "platform/PreferenceStore.h"
#include "tests/editor/support/EditorFixture.h"
#include "tests/support/FileReplacements.h"
#include "toolkit/controls/CCOnOffButton.h"
#include "toolkit/controls/CCPotControl.h"

namespace
{
class EditorPreferencesTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        savedDragMode = CCPotControl::dragMode;
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        CCPotControl::dragMode = savedDragMode;
    }

    PreferenceStore Store() const { return PreferenceStore(CPrefs::kApplicationId); }

    // The stored text of a preference, without its NUL; "(none)" when missing.
    std::string Stored(const std::string& key) const
    {
        const auto bytes = Store().Read(key);
        if (!bytes)
            return "(none)";
        std::string text(bytes->begin(), bytes->end());
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\0') << key;
        text.pop_back();
        return text;
    }

    void StoreValue(const std::string& key, const std::string& text)
    {
        PreferenceStore::Bytes bytes(text.begin(), text.end());
        bytes.push_back(0);
        ASSERT_TRUE(Store().Write(key, bytes));
    }

    i32 ButtonValue(u32 id)
    {
        auto* control = dynamic_cast<CControl*>(editor->FindChild(id, true));
        EXPECT_NE(control, nullptr) << id;
        return control != nullptr ? control->value : -1;
    }

    // Every knob of the page, and one of the test's own on the page itself.
    std::vector<CCPotControl*> Knobs()
    {
        std::vector<CCPotControl*> knobs;
        editor->FindDescendant(
            [](void* ctx, CCPageObject* obj) {
                if (auto* knob = dynamic_cast<CCPotControl*>(obj))
                    static_cast<std::vector<CCPotControl*>*>(ctx)->push_back(knob);
                return false;
            },
            &knobs);
        return knobs;
    }

    i32 savedDragMode = 0;
};
}

TEST_F(EditorPreferencesTest, AFirstRunStoresTheDefaultsAndAppliesThem)
{
    CCPotControl::dragMode = CCPotControl::dragHorizontal;
    OpenEditor();
    EXPECT_EQ(Stored("Topmost"), "0");
    EXPECT_EQ(Stored("Pot Control"), "0");
    EXPECT_EQ(Stored("Display Notes"), "0");
    EXPECT_EQ(alwaysOnTop, std::vector<bool>{false});
    EXPECT_EQ(CCPotControl::dragMode, CCPotControl::dragRotary);
    EXPECT_EQ(ButtonValue(CCPREF_TOPMOST), 0);
}

TEST_F(EditorPreferencesTest, OpeningWritesTheMissingDefaultsInOneWriteAndNothingWhenNoneIsMissing)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        int writes;
        const char* pot;
    };
    const Case cases[] = {
        {"empty store", {}, 1, "0"},
        {"one key stored", {{"Pot Control", "2"}}, 1, "2"},
        {"every key stored", {{"Topmost", "0"}, {"Pot Control", "1"}, {"Display Notes", "0"}}, 0, "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Store().FilePath());
        for (const auto& [key, text] : c.stored)
            StoreValue(key, text);
        FileReplacements writes(Store().FilePath());
        OpenEditor();
        EXPECT_EQ(writes.Count(), c.writes);
        EXPECT_EQ(Stored("Topmost"), "0");
        EXPECT_EQ(Stored("Pot Control"), c.pot);
        EXPECT_EQ(Stored("Display Notes"), "0");
        CloseEditor();
    }
}

TEST_F(EditorPreferencesTest, StoredValuesAreLoadedAndAppliedWhileTheEditorOpens)
{
    struct Case
    {
        const char* topmost;
        const char* pot;
        bool onTop;
        i32 toggle;
        i32 dragMode;
    };
    const Case cases[] = {
        {"1", "1", true, 1, CCPotControl::dragVertical},
        {"2", "2", false, 1, CCPotControl::dragVertical},
        {"0", "-3", false, 0, CCPotControl::dragRotary},
    };
    for (const Case& c : cases)
    {
        StoreValue("Topmost", c.topmost);
        StoreValue("Pot Control", c.pot);
        alwaysOnTop.clear();
        OpenEditor();
        EXPECT_EQ(alwaysOnTop, std::vector<bool>{c.onTop}) << c.topmost;
        EXPECT_EQ(ButtonValue(CCPREF_TOPMOST), c.toggle) << c.topmost;
        EXPECT_EQ(CCPotControl::dragMode, c.dragMode) << c.pot;
        CloseEditor();
    }
}

TEST_F(EditorPreferencesTest, AChangeIsStoredAtOnceAndAppliedToEveryKnob)
{
    OpenEditor();
    Plug("RQ5-0001");
    Advance(1250);
    auto* own = new CCPotControl(CCID_PASSIVE, {300, 0, 330, 20}, 0, 100, 0, 50, 1, nullptr, 0, 0);
    Page().AddChild(own);
    const std::vector<CCPotControl*> knobs = Knobs();
    ASSERT_FALSE(knobs.empty());

    SendValueChanged(CCPREF_POT_CONTROL, 1, 1.0f);
    EXPECT_EQ(Stored("Pot Control"), "1");
    for (CCPotControl* knob : knobs)
        if (knob->enabled)
        {
            EXPECT_EQ(knob->GetCursor({0, 0}), 302u) << knob->id;
        }
    EXPECT_EQ(ButtonValue(CCPREF_TOPMOST), 0) << "the drag mode leaves the other preferences alone";

    SendValueChanged(CCPREF_POT_CONTROL, 0, 0.0f);
    EXPECT_EQ(Stored("Pot Control"), "0");
    for (CCPotControl* knob : knobs)
        if (knob->enabled)
        {
            EXPECT_EQ(knob->GetCursor({0, 0}), 303u) << knob->id;
        }

    SendValueChanged(CCPREF_DISPLAY_NOTES, 1, 1.0f);
    EXPECT_EQ(Stored("Display Notes"), "1");
}

TEST_F(EditorPreferencesTest, TheTopmostToggleIsStoredAndReachesTheWindow)
{
    OpenEditor();
    Click(CentreOf(CCPREF_TOPMOST));
    EXPECT_EQ(Stored("Topmost"), "1");
    EXPECT_EQ(alwaysOnTop, (std::vector<bool>{false, true}));
    CloseEditor();

    alwaysOnTop.clear();
    OpenEditor();
    EXPECT_EQ(alwaysOnTop, std::vector<bool>{true});
    EXPECT_EQ(ButtonValue(CCPREF_TOPMOST), 1);
}
