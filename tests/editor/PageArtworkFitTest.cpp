#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/Rq5Parameters.h"
#include "editor/EditorIds.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCIndicator.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/draw/CCImageStrip.h"

namespace
{
// The page's artwork seen around the controls that the page lays over it: captions level with
// their controls, headings apart, wells around what they hold, nothing of one under another.
class PageArtworkFitTest : public ViewsEditorFixture
{
protected:
    void WaitForFades()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (editor->fader.Count() != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(editor->fader.Count(), 0u);
    }

    // The whole page with one view shown, as the window shows it.
    void DrawView(u16 view)
    {
        ShowView(view);
        Advance(1000);
        WaitForFades();
        drawn = std::make_unique<CCDrawContext>(640, 480);
        editor->DrawTree(drawn.get(), true);
    }

    const u8* Pixel(i32 x, i32 y) const { return drawn->GetTarget()->ImageRow(u32(y)) + 4 * x; }
    bool Same(i32 x0, i32 y0, i32 x1, i32 y1) const
    {
        return std::equal(Pixel(x0, y0), Pixel(x0, y0) + 3, Pixel(x1, y1));
    }
    bool Lit(i32 x, i32 y, u8 above) const { return Pixel(x, y)[0] > above; }

    // First and last row from top to bottom with a pixel brighter than above in columns left to right.
    std::pair<i32, i32> InkRows(i32 left, i32 right, i32 top, i32 bottom, u8 above) const
    {
        std::pair<i32, i32> rows{-1, -1};
        for (i32 y = top; y < bottom; ++y)
            for (i32 x = left; x < right; ++x)
                if (Lit(x, y, above))
                    rows = {rows.first < 0 ? y : rows.first, y};
        return rows;
    }

    static double Middle(const CCRect& r) { return (r.top + r.bottom) / 2.0; }

    std::unique_ptr<CCDrawContext> drawn;
};

TEST_F(PageArtworkFitTest, OverviewCaptionsAreLevelWithTheControlsOfTheirRow)
{
    DrawView(0);
    auto field = [](CControl* knob) { return knob->linkedTextCtrl->rect; };
    auto rect = [this](u32 id) { return Find(id)->rect; };
    struct Row
    {
        const char* caption;
        std::vector<CCRect> controls; // of column A
    } rows[] = {
        {"Instrument", {rect(PARAM_INSTRUMENT)}},
        {"Mode", {rect(PARAM_CONFIG_CHOICE)}},
        {"Option", {rect(PARAM_CONFIG_OPTION)}},
        {"Controller", {rect(PARAM_CC_ENABLE), rect(PARAM_CC_NUMBER)}},
        {"Program Change", {field(Find<CControl>(PARAM_PROGRAM_CHANGE))}},
        {"Velocity Filter", {field(Find<CControl>(PARAM_VELOCITY_FILTER))}},
        {"Curve A", {field(page->curveAKnobs[0])}},
        {"Curve B", {field(page->curveBKnobs[0])}},
    };
    // The captions stand right-aligned left of column A, clear of the panel's screws.
    const i32 captionsLeft = page->contentPanel->rect.left + 41;
    const i32 captionsRight = rect(PARAM_CONFIG_OPTION).left;
    for (const Row& row : rows)
    {
        double middle = 0;
        for (const CCRect& r : row.controls)
            middle += Middle(r) / double(row.controls.size());
        const auto [top, bottom] = InkRows(captionsLeft, captionsRight, i32(middle) - 12, i32(middle) + 12, 120);
        ASSERT_GE(top, 0) << row.caption;
        EXPECT_NEAR((top + bottom) / 2.0, middle, 2.0) << row.caption << ": ink rows " << top << " to " << bottom;
    }
}

// Two headings are told apart by a blank well wider than the space between two words of one.
TEST_F(PageArtworkFitTest, NeighbouringColumnHeadingsOfAConfigurationStandApart)
{
    DrawView(1);
    const u32 base = ZoneParameterIndex(0, 0, 0);
    auto rect = [this, base](u32 offset) { return Find(base + offset)->rect; };
    auto both = [](const CCRect& a, const CCRect& b) { return a.Union(b); };
    struct Column
    {
        const char* what;
        CCRect extent;
    } columns[] = {
        {"zone switch", rect(ZONE_ENABLE)},
        {"note range", rect(ZONE_NOTE_RANGE)},
        {"option 2", rect(ZONE_OPTION_2)},
        {"mode", rect(ZONE_MODE)},
        {"bend range or scale switch", both(rect(ZONE_PITCH_BEND_RANGE), rect(ZONE_SCALE_ENABLE))},
        {"transposition", rect(ZONE_TRANSPOSE)},
        {"second range", both(rect(ZONE_NOTE_RANGE_2_ENABLE), rect(ZONE_NOTE_RANGE_2))},
        {"note delay", rect(ZONE_NOTE_DELAY)},
        {"channel", rect(ZONE_CHANNEL)},
    };
    // The heading strip runs along the top of the configuration panel, above the first row.
    const i32 stripTop = page->contentPanel->rect.top + 40;
    const i32 stripBottom = stripTop + 16;
    for (size_t i = 0; i + 1 < std::size(columns); ++i)
    {
        const i32 from = (columns[i].extent.left + columns[i].extent.right) / 2;
        const i32 to = (columns[i + 1].extent.left + columns[i + 1].extent.right) / 2;
        i32 widest = 0;
        for (i32 x = from, blank = 0; x < to; ++x)
        {
            blank = InkRows(x, x + 1, stripTop, stripBottom, 100).first < 0 ? blank + 1 : 0;
            widest = std::max(widest, blank);
        }
        EXPECT_GE(widest, 8) << columns[i].what << " and " << columns[i + 1].what;
    }
}

TEST_F(PageArtworkFitTest, TheScaleSwitchOfAZoneRowIsNotCaptionedAsTheScaleModeBesideIt)
{
    // Frame 0 of each: the caption lit, right of the lamp.
    auto caption = [](u32 id, u16 frameWidth) {
        CCImageStrip* strip = CCGetBitmapCache()->GetImageStripByWidth(id, frameWidth, 1);
        std::vector<std::string> ink;
        if (strip == nullptr)
            return ink;
        for (u32 y = 0; y < strip->height; ++y)
        {
            std::string row;
            for (u32 x = 12; x < frameWidth; ++x)
                row += strip->ImageRow(y)[4 * x + 2] > 140 ? '#' : '.';
            const size_t first = row.find('#');
            if (first != std::string::npos)
                ink.push_back(row.substr(first, row.rfind('#') + 1 - first));
        }
        CCGetBitmapCache()->Release(strip);
        return ink;
    };
    const auto scaleMode = caption(145, 53);
    const auto scaleSwitch = caption(212, 42);
    ASSERT_FALSE(scaleMode.empty());
    ASSERT_FALSE(scaleSwitch.empty());
    EXPECT_NE(scaleMode, scaleSwitch);
}

TEST_F(PageArtworkFitTest, TheSwitchesOfTheSettingsStandOnThePlainPanel)
{
    DrawView(5);
    // The switch image leaves its two left columns clear, so the panel shows there as it does
    // just left of the switch, unless something of the panel's art lies under the switch.
    for (u32 id : {u32(CCPREF_DISPLAY_NOTES), PARAM_LATENCY_TEST, PARAM_GLOBAL_OPTION_0, PARAM_GLOBAL_OPTION_2,
                   PARAM_HOLD_ENABLE})
    {
        const CCRect r = Find(id)->rect;
        for (i32 y = r.top; y < r.bottom; ++y)
            EXPECT_TRUE(Same(r.left, y, r.left - 3, y)) << "switch " << id << " row " << y - r.top;
    }
}

TEST_F(PageArtworkFitTest, BothFileButtonsLieInsideTheSettingsFileWell)
{
    DrawView(0);
    const CCRect save = Find(CCID_SAVE)->rect;
    const CCRect load = Find(CCID_LOAD)->rect;
    // One row below the well's top edge, above any letter of the labels.
    const i32 y = save.top + 1;
    const i32 wellX = save.right + 1;
    for (i32 x : {save.left - 1, save.right, load.left - 1, load.right})
        EXPECT_TRUE(Same(x, y, wellX, y)) << "column " << x;
}

TEST_F(PageArtworkFitTest, TheStatusLampsStandInAWellOfTheirOwnAboveACaption)
{
    DrawView(0);
    const CCRect first = page->statusLeds[0]->rect;
    const CCRect last = page->statusLeds[2]->rect;
    const CCRect file = page->saveLabel->rect;
    // The footer's plain ground, one row below the top edge of its wells, between two of them.
    const i32 y = first.top + 1;
    const i32 groundX = page->deviceMenu->rect.right + 5;
    EXPECT_FALSE(Same(first.left - 1, y, groundX, y)) << "a well begins left of the first lamp";
    bool apart = false;
    for (i32 x = last.right; x < file.right && !apart; ++x)
        apart = Same(x, y, groundX, y);
    EXPECT_TRUE(apart) << "plain ground parts the lamps from the settings file";
    // Below the footer wells, where the other footer captions stand.
    EXPECT_GE(InkRows(first.left, last.right, first.top + 18, 480, 80).first, 0);
}
} // namespace
