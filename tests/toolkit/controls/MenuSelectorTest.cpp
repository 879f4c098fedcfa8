/*
 * Exercises the flat list selector CCMenuSelector and the tree selector CCMenuSelectorEx: wheel
 * stepping, popup menus captured by a recording popup backend, text lookup, value clamping,
 * background drawing and how a pushed CCMSG_SET_VALUE is read. FlatPage and TreePage each add one
 * selector with a ValueLog owner to a RecordingManager, and FillTree gives the tree tests a nested
 * menu with a submenu and a separator. Changes made through the wheel or a menu choice are
 * expected in the log; values set through SetValue with these flags or pushed by message are
 * expected to leave it empty.
 */
#include <gtest/gtest.h>

#include "tests/support/RecordingPopupMenuBackend.h"
#include "tests/toolkit/support/BindingFixtures.h"
#include "tests/toolkit/support/ControlFixtures.h"
#include "tests/toolkit/support/TestPage.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPopupMenus.h"

namespace
{
constexpr CCRect kSelectorRect{4, 4, 44, 16};

struct FlatPage
{
    explicit FlatPage(std::vector<const char*> names)
    {
        // Refresh applies the new list; until it runs, the value is left as it was, even past the
        // end of the list.
        selector = new CCMenuSelector(30, kSelectorRect, 0, 0, 0, &log, 0);
        manager.AddChild(selector);
        selector->SetItems(names.data(), static_cast<u32>(names.size()));
        selector->Refresh();
    }
    bool Send(u16 code, i32 x, i32 y, u32 id = 0) { return SendMouse(manager, code, x, y, id); }

    ValueLog log;
    RecordingManager manager;
    CCMenuSelector* selector;
};

struct TreePage
{
    TreePage()
    {
        selector = new CCMenuSelectorEx(31, kSelectorRect, 0, 0, 0, &log, 0);
        manager.AddChild(selector);
    }
    bool Send(u16 code, i32 x, i32 y, u32 id = 0) { return SendMouse(manager, code, x, y, id); }

    ValueLog log;
    RecordingManager manager;
    CCMenuSelectorEx* selector;
};

// A negative wheel id, -256 as unsigned; the tests send 256 for the other direction.
const u32 kWheelDown = static_cast<u32>(-256);

// "One" 1, "More" { "Twelve" 12 (short "12"), separator, "Thirteen" 13 }, "Two" 2.
void FillTree(CCMenuSelectorEx& selector)
{
    selector.AddItem("One", 1, CCMENU_ITEM, nullptr);
    CCMenuSelectorEx* more = selector.AddItem("More", 500, CCMENU_SUBMENU, nullptr);
    more->AddItem("Twelve", 12, CCMENU_ITEM, "12");
    more->AddItem("line", 0, CCMENU_SEPARATOR, nullptr);
    more->AddItem("Thirteen", 13, CCMENU_ITEM, nullptr);
    selector.AddItem("Two", 2, CCMENU_ITEM, nullptr);
}
} // namespace

TEST(MenuSelector, TheWheelStepsThroughTheListAndStopsAtItsEnds)
{
    FlatPage page({"HOLD", "SUS"});
    // With two entries the wheel moves to index 1 and stays there, and only real changes are
    // logged, so the second step adds nothing.
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, kWheelDown));
    EXPECT_EQ(page.selector->value, 1);
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, kWheelDown));
    EXPECT_EQ(page.selector->value, 1);
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, 256));
    EXPECT_EQ(page.selector->value, 0);
    ASSERT_EQ(page.log.changes.size(), 2u);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{1, 0}));
    // The first change is reported as 1.0 in the float field.
    EXPECT_FLOAT_EQ(page.log.changes[0].fvalue, 1.0f);
}

TEST(MenuSelector, WithARangePastTheListAValueWithoutAnEntryShowsNoTextAndTheWheelStaysOnTheList)
{
    FlatPage page({"HOLD", "SUS"});
    // max is raised past the two entries so SetValue can hold 4, which has no text; the wheel then
    // lands on the last entry, index 1, instead of stepping on from 4.
    page.selector->max = 5;
    page.selector->SetValue(4, false, false, false);
    EXPECT_EQ(page.selector->value, 4);
    EXPECT_STREQ(page.selector->GetCurrentItemText(), "");
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, kWheelDown));
    EXPECT_EQ(page.selector->value, 1);
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, kWheelDown));
    EXPECT_EQ(page.selector->value, 1);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{1}));
}

TEST(MenuSelector, NewItemsLeaveTheValueUntilTheNextValueCoreCallClampsIt)
{
    FlatPage page({"a", "b", "c", "d", "e", "f"});
    page.selector->SetValue(5, false, false, false);
    const char* three[] = {"x", "y", "z"};
    // SetItems alone leaves value 5 against three entries, so the text is empty and the control
    // dirty; Refresh then clamps to the last index, 2, without logging.
    page.selector->SetItems(three, 3);
    EXPECT_EQ(page.selector->value, 5);
    EXPECT_STREQ(page.selector->GetCurrentItemText(), "");
    EXPECT_TRUE(page.selector->IsDirty());
    page.selector->Refresh();
    EXPECT_EQ(page.selector->value, 2);
    EXPECT_STREQ(page.selector->GetCurrentItemText(), "z");
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(MenuSelector, APressShowsEveryEntryWithTheCurrentOneTickedBesideTheSelector)
{
    RecordingPopupMenuBackend popups;
    popups.results = {1};
    FlatPage page({"A", "B", "C", "D"});
    page.selector->SetValue(2, false, false, false);

    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 10, 10));
    ASSERT_EQ(popups.menus.size(), 1u);
    const auto& entries = popups.menus[0].entries;
    ASSERT_EQ(entries.size(), 4u);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // Result ids are the index plus 1, leaving 0 for a dismissed menu, so result 1 picks index
        // 0.
        EXPECT_EQ(entries[i].resultId, static_cast<i32>(i) + 1);
        EXPECT_TRUE(entries[i].enabled);
        EXPECT_EQ(entries[i].ticked, i == 2);
    }
    EXPECT_EQ(entries[3].label, "D");
    EXPECT_EQ(popups.areas[0], kSelectorRect);
    // The popup runs inside a modal scope of depth 1 that is closed again once the press returns.
    EXPECT_EQ(popups.modalDepths[0], 1u);
    EXPECT_FALSE(CCModalScope::IsActive());

    EXPECT_EQ(page.selector->value, 0);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{0}));
    // After the menu closes, the selector is the hover control.
    EXPECT_EQ(page.manager.hover, page.selector);
}

TEST(MenuSelector, ADismissedOrUnchangedChoiceSendsNothing)
{
    RecordingPopupMenuBackend popups;
    // Result 0 dismisses the first menu and result 2 picks index 1, already the value, so neither
    // press logs a change.
    popups.results = {0, 2};
    FlatPage page({"A", "B", "C"});
    page.selector->SetValue(1, false, false, false);
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 10, 10));
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 10, 10));
    EXPECT_EQ(page.selector->value, 1);
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(MenuSelector, WithoutAPopupBackendEveryMenuCountsAsDismissed)
{
    FlatPage page({"A", "B"});
    // With no recording backend alive, the press is still taken, the value stays and no modal
    // scope is left open.
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 10, 10));
    EXPECT_EQ(page.selector->value, 0);
    EXPECT_TRUE(page.log.changes.empty());
    EXPECT_FALSE(CCModalScope::IsActive());
}

TEST(MenuSelector, PressesOutsideAndReleasesAreNotTaken)
{
    RecordingPopupMenuBackend popups;
    FlatPage page({"A", "B"});
    // (50, 30) lies outside kSelectorRect, a release is not taken, and a disabled selector takes
    // no press and opens no menu.
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_DOWN, 50, 30));
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_UP, 10, 10));
    page.selector->SetEnabled(false, 255);
    EXPECT_FALSE(page.Send(CCMSG_MOUSE_DOWN, 10, 10));
    EXPECT_TRUE(popups.menus.empty());
}

TEST(MenuSelector, WithoutContentItDrawsNothingButStillOpensItsMenu)
{
    RecordingPopupMenuBackend popups;
    popups.results = {2};
    FlatPage page({"A", "B"});
    CCBitmap ramp;
    MakeRamp(ramp, 100, 12);
    page.selector->background = &ramp;
    // With drawContent off, the pixel inside the rect stays white like the undrawn canvas, yet a
    // press still opens the menu and result 2 picks index 1.
    page.selector->drawContent = 0;
    CCDrawContext ctx(64, 48);
    page.selector->Draw(&ctx);
    EXPECT_EQ(Pixel(ctx, 5, 5), (Rgb{255, 255, 255}));
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 10, 10));
    EXPECT_EQ(page.selector->value, 1);
    // Cleared before the local ramp is destroyed, so the selector keeps no pointer to a dead
    // bitmap.
    page.selector->background = nullptr;
}

TEST(MenuSelector, ANarrowSelectorKeepsTheBackgroundsRightEnd)
{
    FlatPage page({"A", "B"});
    CCBitmap ramp;
    MakeRamp(ramp, 100, 12);
    page.selector->background = &ramp;
    CCDrawContext ctx(64, 48);
    page.selector->Draw(&ctx);
    // 40 wide with an end piece of 3: image columns 0..36, then 97..99.
    EXPECT_EQ(Pixel(ctx, 4, 4), (Rgb{0, 0, 77}));
    // The selector's 12 rows show image rows 0..11 top to bottom, and x 44, past the rect, stays
    // white.
    EXPECT_EQ(Pixel(ctx, 40, 15), (Rgb{36, 11, 77}));
    EXPECT_EQ(Pixel(ctx, 41, 4), (Rgb{97, 0, 77}));
    EXPECT_EQ(Pixel(ctx, 43, 15), (Rgb{99, 11, 77}));
    EXPECT_EQ(Pixel(ctx, 44, 4), (Rgb{255, 255, 255}));
    // The selector is not dirty after drawing.
    EXPECT_FALSE(page.selector->IsDirty());
    page.selector->background = nullptr;
}

TEST(MenuSelector, GetTextIsCutToTheBuffer)
{
    FlatPage page({"HOLD", "SUS"});
    char small[3] = {'x', 'x', 'x'};
    // GetText writes at most size-1 characters and a terminator: "HO" into 3 bytes, only the
    // terminator into 1.
    page.selector->GetText(small, sizeof small);
    EXPECT_STREQ(small, "HO");
    char one[1] = {'x'};
    page.selector->GetText(one, 1);
    EXPECT_EQ(one[0], '\0');
}

TEST(MenuSelectorEx, AddItemLimitsValuesAndMakesHolders)
{
    CCMenuSelectorEx selector(31, kSelectorRect, 0, 0, 0, nullptr, 0);
    // A plain item with value 70000 returns nullptr and is stored as 61439; a submenu keeps 70000
    // and returns its holder, which the item owns. A separator is stored as 65535 whatever value
    // it is given, kind 7 keeps its value 9, and a null label becomes empty.
    EXPECT_EQ(selector.AddItem("big", 70000, CCMENU_ITEM, nullptr), nullptr);
    CCMenuSelectorEx* holder = selector.AddItem("sub", 70000, CCMENU_SUBMENU, nullptr);
    ASSERT_NE(holder, nullptr);
    selector.AddItem("sep", 5, CCMENU_SEPARATOR, "s");
    selector.AddItem(nullptr, 9, 7, nullptr);
    ASSERT_EQ(selector.items.size(), 4u);
    EXPECT_EQ(selector.items[0].value, 61439u);
    EXPECT_EQ(selector.items[1].value, 70000u);
    EXPECT_EQ(selector.items[1].submenu.get(), holder);
    EXPECT_EQ(selector.items[2].value, 65535u);
    EXPECT_EQ(selector.items[2].shortLabel, "s");
    EXPECT_EQ(selector.items[3].value, 9u);
    EXPECT_EQ(selector.items[3].label, "");
    // After these additions max is 61439 and range 1, and adding items marks the control dirty.
    EXPECT_EQ(selector.max, 61439);
    EXPECT_EQ(selector.range, 1);
    EXPECT_TRUE(selector.IsDirty());
}

TEST(MenuSelectorEx, FindsLabelsDepthFirstAndPrefersShortOnesForTheSelector)
{
    CCMenuSelectorEx selector(31, kSelectorRect, 0, 0, 0, nullptr, 0);
    FillTree(selector);
    // The search goes into submenus, where 12 and 13 live under "More". With true, an item's short
    // label wins when it has one; the holder's value 500 and an absent 99 both give nullptr.
    EXPECT_STREQ(selector.FindItemText(12, true), "12");
    EXPECT_STREQ(selector.FindItemText(12, false), "Twelve");
    EXPECT_STREQ(selector.FindItemText(13, true), "Thirteen");
    EXPECT_EQ(selector.FindItemText(500, false), nullptr);
    EXPECT_EQ(selector.FindItemText(99, false), nullptr);
    selector.value = 12;
    char text[16];
    selector.GetText(text, sizeof text);
    // GetText uses the full label, and a value with no item gives an empty string.
    EXPECT_STREQ(text, "Twelve");
    selector.value = 99;
    selector.GetText(text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST(MenuSelectorEx, StepsStayInsideTheListThatHoldsTheCurrentItem)
{
    CCMenuSelectorEx selector(31, kSelectorRect, 0, 0, 0, nullptr, 0);
    FillTree(selector);
    // A step moves to the neighbouring plain item in the same list, passing over the submenu
    // holder between 1 and 2 and the separator between 12 and 13. At either end the value stays
    // and the call still returns true; a value not in the tree returns false and is left
    // unchanged.
    struct Case
    {
        u32 from;
        bool forward;
        bool found;
        u32 to;
    } cases[] = {
        {1, true, true, 2},    {2, false, true, 1},  {2, true, true, 2},   {1, false, true, 1},
        {12, true, true, 13},  {13, false, true, 12}, {13, true, true, 13}, {12, false, true, 12},
        {77, true, false, 77},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << (c.forward ? " forward" : " backward"));
        u32 v = c.from;
        EXPECT_EQ(selector.StepValue(v, c.forward), c.found);
        EXPECT_EQ(v, c.to);
    }
}

TEST(MenuSelectorEx, TheWheelStepsForwardOnlyForNegativeIds)
{
    TreePage page;
    FillTree(*page.selector);
    page.selector->SetValue(1, false, false, false);
    // Here a negative id steps forward and id 0 steps back, the reverse of CCMenuSelector, where
    // id 0 steps forward. A value not in the tree is not moved, though the wheel is still taken.
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, kWheelDown));
    EXPECT_EQ(page.selector->value, 2);
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, 0));
    EXPECT_EQ(page.selector->value, 1);
    page.selector->SetValue(99, false, false, false);
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, kWheelDown));
    EXPECT_EQ(page.selector->value, 99);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{2, 1}));
}

TEST(MenuSelectorEx, ThePopupMirrorsTheTreeAndAChoiceInASubmenuSetsItsValue)
{
    RecordingPopupMenuBackend popups;
    // Result ids are the item value plus 1: One is 2, Two 3, Twelve 13 and Thirteen 14, so result
    // 14 selects 13. The submenu holder gets id 0 and no tick, while Twelve, the current value, is
    // ticked.
    popups.results = {14};
    TreePage page;
    FillTree(*page.selector);
    page.selector->SetValue(12, false, false, false);

    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 10, 10));
    ASSERT_EQ(popups.menus.size(), 1u);
    using Kind = CCPopupMenu::Entry::Kind;
    const auto& top = popups.menus[0].entries;
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].resultId, 2);
    EXPECT_EQ(top[1].kind, Kind::submenu);
    EXPECT_EQ(top[1].label, "More");
    EXPECT_EQ(top[1].resultId, 0);
    EXPECT_FALSE(top[1].ticked);
    EXPECT_EQ(top[2].resultId, 3);
    const auto& sub = top[1].submenu;
    ASSERT_EQ(sub.size(), 3u);
    EXPECT_EQ(sub[0].resultId, 13);
    EXPECT_TRUE(sub[0].ticked);
    EXPECT_EQ(sub[1].kind, Kind::separator);
    EXPECT_EQ(sub[2].resultId, 14);
    EXPECT_EQ(sub[2].label, "Thirteen");
    EXPECT_EQ(popups.modalDepths[0], 1u);

    EXPECT_EQ(page.selector->value, 13);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{13}));
    // The change carries the integer value 13 as its float, not a fraction of a range.
    EXPECT_FLOAT_EQ(page.log.changes[0].fvalue, 13.0f);
}

TEST(MenuSelectorEx, EntriesAreCountedAndSeparatorsOfferNothingToChoose)
{
    CCMenuSelectorEx selector(31, kSelectorRect, 0, 0, 0, nullptr, 0);
    FillTree(selector);
    CCPopupMenu menu;
    i32 counter = 0;
    // Here counter ends at 4, and value 2 ticks the third top-level entry, Two. A separator is
    // stored as 65535, so 65536 would be its id under the value-plus-1 rule; no submenu entry may
    // carry it.
    AddPopupMenuEntries(menu, selector.items.cbegin(), selector.items.cend(), counter, 2);
    EXPECT_EQ(counter, 4);
    EXPECT_TRUE(menu.entries[2].ticked);
    for (const auto& e : menu.entries[1].submenu)
        EXPECT_NE(e.resultId, 65536);
}

TEST(MenuSelectorEx, APressOnAnEmptySelectorIsTakenAndOpensNothing)
{
    RecordingPopupMenuBackend popups;
    TreePage page;
    // With no items the press is still taken, but no menu is built and nothing is logged.
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_DOWN, 10, 10));
    EXPECT_TRUE(popups.menus.empty());
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(MenuSelectorEx, ClearingKeepsTheValueWhichShowsNoTextUntilAnItemHasIt)
{
    TreePage page;
    FillTree(*page.selector);
    page.selector->SetValue(2, false, false, false);
    page.selector->Clear();
    page.selector->AddItem("Seven", 7, CCMENU_ITEM, nullptr);
    // Clear and a new item leave value 2 in place; no item holds 2 now, so it has no text, and the
    // control is dirty.
    EXPECT_EQ(page.selector->value, 2);
    EXPECT_EQ(page.selector->FindItemText(2, true), nullptr);
    EXPECT_TRUE(page.selector->IsDirty());
}

TEST(MenuSelectorEx, WithoutAParameterTableAPushedValueIsTakenAsTheInteger)
{
    TreePage page;
    FillTree(*page.selector);
    // With no process or parameter table, CCMenuSelectorEx takes the message's integer, 13, as its
    // value.
    CCMsg set = CCMsg::Integer(CCMSG_SET_VALUE, 31, 13, 1);
    EXPECT_TRUE(page.manager.DispatchMessage(&set));
    EXPECT_EQ(page.selector->value, 13);
    EXPECT_TRUE(page.log.changes.empty());
}

TEST(MenuSelector, WithoutAParameterTableAPushedValueIsTakenAsAnIndex)
{
    FlatPage page({"A", "B", "C"});
    // CCMenuSelector instead reads the float 2.0 as index 2.
    CCMsg set = CCMsg::Normalised(CCMSG_SET_VALUE, 30, 1, 2.0f);
    EXPECT_TRUE(page.manager.DispatchMessage(&set));
    EXPECT_EQ(page.selector->value, 2);
    EXPECT_TRUE(page.log.changes.empty());
}

// With a parameter table the parameter's form decides how a pushed value is read, for
// both kinds of selector; only without a table do they differ.
TEST(MenuSelectors, APushedValueIsReadInTheFormOfTheParameterAtTheirId)
{
    struct Case
    {
        bool tree;
        u32 id;
        bool integerParameter;
        i32 value;
    } cases[] = {
        {false, 30, true, 2}, {false, 30, false, 1}, {true, 31, true, 13}, {true, 31, false, 2}, {true, 32, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tree " << c.tree << " id " << c.id << " integer " << c.integerParameter);
        SmallProcess process(40, {30, 31});
        CountingManager manager;
        manager.process = &process;
        process.editor = &manager;
        process.Init();
        process.table->Get(30)->integerValued = c.integerParameter ? 1 : 0;
        process.table->Get(31)->integerValued = c.integerParameter ? 1 : 0;
        ValueLog log;
        CControl* selector = nullptr;
        if (c.tree)
        {
            auto* tree = new CCMenuSelectorEx(c.id, kSelectorRect, 0, 0, 0, &log, 0);
            FillTree(*tree);
            selector = tree;
        }
        else
        {
            auto* flat = new CCMenuSelector(c.id, kSelectorRect, 0, 0, 0, &log, 0);
            const char* names[] = {"A", "B", "C", "D"};
            flat->SetItems(names, 4);
            selector = flat;
        }
        manager.AddChild(selector);
        // Both fields are filled, the float 1.0 or 2.0 and the integer 2 or 13. An integer-valued
        // parameter makes the selector take the integer, otherwise it takes the float: the flat
        // selector shows 2 or 1, the tree 13 or 2, and id 32, whose parameter this loop leaves
        // untouched, reads the float as well.
        CCMsg set = CCMsg::Normalised(CCMSG_SET_VALUE, c.id, 1, c.tree ? 2.0f : 1.0f);
        set.value = c.tree ? 13 : 2;
        // HandleMessage is called directly, bypassing dispatch, and no case logs a change.
        EXPECT_TRUE(selector->HandleMessage(&set));
        EXPECT_EQ(selector->value, c.value);
        EXPECT_TRUE(log.changes.empty());
        manager.process = nullptr;
    }
}

TEST(MenuSelector, AWheelIdOfZeroStepsForward)
{
    FlatPage page({"A", "B", "C"});
    // Id 0 moves the flat selector forward from index 0 to 1.
    EXPECT_TRUE(page.Send(CCMSG_MOUSE_WHEEL, 10, 10, 0));
    EXPECT_EQ(page.selector->value, 1);
    EXPECT_EQ(page.log.Values(), (std::vector<i32>{1}));
}
