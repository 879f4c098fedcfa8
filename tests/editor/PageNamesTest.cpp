/*
 * Checks, with a device connected, the labels of each menu's pop-up and the two footer captions.
 * ClickView presses a view button and checks the group mask. PopupLabels clicks a menu and reads
 * the entries of the pop-up the fixture recorded. Each case may first run a step that makes its
 * menu shown and enabled. The cases run in order within one test, so a step's state carries over
 * into later cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCPopupMenu.h"
#include "toolkit/controls/CCRadioButton.h"
#include "toolkit/controls/CCStaticTextCtrl.h"

// The names the page offers and the captions it writes, one table of texts:
// each menu is clicked on its view and its pop-up read as the user sees it.
namespace
{
using Texts = std::vector<std::string>;

// Both ends are included, so Numbers(1, 16) gives 16 texts.
Texts Numbers(int first, int last)
{
    Texts texts;
    for (int n = first; n <= last; ++n)
        texts.push_back(std::to_string(n));
    return texts;
}

// head is taken by value, so the caller's list is not changed.
Texts Plus(Texts head, const Texts& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const Texts kInstruments = {"Guitar", "4 String Bass", "5 String Bass", "Voice / Wind"};
const Texts kCurves = {"Compressor 6", "Compressor 5", "Compressor 4", "Compressor 3", "Compressor 2",
                       "Compressor 1", "Linear",       "Expander 1",   "Expander 2",   "Expander 3",
                       "Expander 4",   "Expander 5",   "Expander 6"};
const Texts kKeys = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};

// Configuration B, shown by view kConfig + 1 because view 0 is the overview.
constexpr u32 kConfig = 1;
constexpr u32 kRow = 2;

class PageNamesTest : public ViewsEditorFixture
{
protected:
    void ClickView(size_t view)
    {
        auto* selector = Find<CCRadioButton>(CCID_VIEW_SELECTOR);
        ASSERT_NE(selector, nullptr);
        ClickAt(*editor, selector->buttons.at(view)->rect);
        // The content panel's group mask holds only the bit of the chosen view.
        ASSERT_EQ(page->contentPanel->selectedGroups, 1 << view);
    }

    // The labels of the pop-up a click on the menu shows; the menu is dismissed.
    Texts PopupLabels(CCPageObject* menu)
    {
        // Earlier scripted choices are cleared so they do not apply to this click.
        popups.results.clear();
        popups.next = 0;
        const size_t before = popups.menus.size();
        EXPECT_TRUE(ClickAt(*editor, menu->rect));
        // Exactly one new pop-up must be recorded; otherwise a sentinel label makes the failure
        // show up in the comparison.
        if (popups.menus.size() != before + 1)
            return {"(no pop-up)"};
        Texts labels;
        for (const CCPopupMenu::Entry& e : popups.menus.back().entries)
            labels.push_back(e.label);
        return labels;
    }

    // Row 2 of configuration B switched on in scale mode with its scale on,
    // clicked as a user would, so that its key menu takes clicks.
    void ShowKeyMenu()
    {
        const u32 base = ZoneParameterIndex(kConfig, kRow, 0);
        ClickAt(*editor, Find(base + ZONE_ENABLE)->rect);
        ClickAt(*editor, Find<CCRadioButton>(base + ZONE_MODE)->buttons.at(1)->rect);
        ClickAt(*editor, Find(base + ZONE_SCALE_ENABLE)->rect);
    }
};

TEST_F(PageNamesTest, EveryMenuOffersItsNamesAndTheFooterItsCaptions)
{
    Connect();
    ASSERT_TRUE(editor->process->connected);
    const u32 base = ZoneParameterIndex(kConfig, kRow, 0);
    struct Case
    {
        std::string what;
        size_t view;
        std::function<CCPageObject*()> menu;
        Texts names;
        std::function<void()> before = [] {};
    };
    // "row key" has no step of its own: it relies on ShowKeyMenu, run by the "row channel" case
    // before it. The "sus channel" step scripts an answer and clicks the pedal view menu, so the
    // sus channel menu is shown.
    const Case cases[] = {
        {"instrument A", 0, [&] { return Find(PARAM_INSTRUMENT + 0); }, kInstruments},
        {"instrument D", 0, [&] { return Find(PARAM_INSTRUMENT + 3); }, kInstruments},
        {"curve A of B", 0, [&] { return page->curveAMenus[1]; }, kCurves},
        {"curve B of C", 0, [&] { return page->curveBMenus[2]; }, kCurves},
        {"row channel", kConfig + 1, [&] { return Find(base + ZONE_CHANNEL); }, Numbers(1, 16),
         [&] { ShowKeyMenu(); }},
        {"row key", kConfig + 1, [&] { return Find(base + ZONE_KEY); }, kKeys},
        {"pedal view", 5, [&] { return Find(CCID_PEDAL_VIEW); }, {"HOLD", "SUS"}},
        {"hold channel", 5, [&] { return Find(PARAM_HOLD_CHANNEL); }, Plus({"omni"}, Numbers(1, 16))},
        {"sus channel", 5, [&] { return Find(PARAM_SUS_CHANNEL); }, Plus({"omni"}, Numbers(1, 16)),
         [&] {
             popups.results = {2};
             popups.next = 0;
             ClickAt(*editor, Find(CCID_PEDAL_VIEW)->rect);
         }},
    };
    for (const Case& c : cases)
    {
        ClickView(c.view);
        c.before();
        CCPageObject* menu = c.menu();
        ASSERT_NE(menu, nullptr) << c.what;
        // The menu must be shown and enabled, so that the click reaches it before its pop-up is
        // read.
        ASSERT_TRUE(menu->IsVisibleAndShown()) << c.what;
        ASSERT_TRUE(menu->enabled) << c.what;
        EXPECT_EQ(PopupLabels(menu), c.names) << c.what;
    }

    const struct
    {
        const char* what;
        CCStaticTextCtrl* text;
        const char* caption;
    } captions[] = {{"save label", page->saveLabel, "Save All"}, {"load label", page->loadLabel, "Load"}};
    // The footer captions are checked with view 0 shown.
    ClickView(0);
    for (const auto& c : captions)
    {
        ASSERT_NE(c.text, nullptr) << c.what;
        EXPECT_EQ(c.text->text, c.caption) << c.what;
    }
}
}
