/*
 * Tests how a control handles the mouse: which messages a disabled control still takes, hover
 * tracking, the double-click reset, hit testing with children and hit rectangles, redraw requests
 * on hover changes, and overlay bitmaps held by the bitmap cache. The fixture binds a SmallProcess
 * to a manager and gives parameter 5 a default of 0.4. It then adds control 5 at 10..30 over
 * 0..10, whose value messages go to a RecordingOwner. The overlay tests load their images from a
 * SyntheticArchive instead.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/support/BindingFixtures.h"
#include "tests/toolkit/support/SyntheticArchive.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
CCMouseMsg Mouse(u16 code, i32 x, i32 y)
{
    // Only code and position are set; every other field keeps its default.
    CCMouseMsg m;
    m.code = code;
    m.x = x;
    m.y = y;
    return m;
}

class ControlInput : public ::testing::Test
{
protected:
    ControlInput() : process(16, {5}, 10)
    {
        manager.process = &process;
        process.editor = &manager;
        process.Init();
        // 0.4 of the range 0..10 is the value 4 that the double-click test expects.
        process.table->Get(5)->defaultValue = 0.4f;
        control = new TestControl(5, {10, 10, 30, 30}, 0, 10, &owner);
        manager.AddChild(control);
    }
    ~ControlInput() override { manager.process = nullptr; }

    RecordingOwner owner;
    CountingManager manager;
    SmallProcess process;
    TestControl* control = nullptr;
};

TEST_F(ControlInput, ADisabledControlSeesMovesOnly)
{
    control->SetEnabled(false, 48);
    for (u16 code : {CCMSG_MOUSE_DOWN, CCMSG_MOUSE_UP, CCMSG_MOUSE_WHEEL, CCMSG_MOUSE_DOUBLE_CLICK})
    {
        CCMouseMsg m = Mouse(code, 15, 15);
        // Presses, releases, wheel turns and double clicks are all refused while disabled.
        EXPECT_FALSE(control->HandleMouse(&m));
    }
    CCMouseMsg move = Mouse(CCMSG_MOUSE_MOVE, 15, 15);
    control->HandleMouse(&move);
    // The move still reaches the control and sets hover, but nothing changes its value.
    EXPECT_EQ(control->mouseCodes, std::vector<u16>{CCMSG_MOUSE_MOVE});
    EXPECT_EQ(control->hovered, 1);
    EXPECT_EQ(control->value, 0);
}

TEST_F(ControlInput, MovesTrackHoverAndTellTheManager)
{
    CCMouseMsg on = Mouse(CCMSG_MOUSE_MOVE, 12, 12);
    control->HandleMouse(&on);
    EXPECT_EQ(control->hovered, 1);
    EXPECT_EQ(manager.hover, control);
    CCMouseMsg off = Mouse(CCMSG_MOUSE_MOVE, 50, 50);
    control->HandleMouse(&off);
    EXPECT_EQ(control->hovered, 0);
}

TEST_F(ControlInput, ADoubleClickResetsToTheDefaultThenActsAsAPress)
{
    // Set without a message, so the owner's only message is the one from the reset.
    control->SetValue(9, false, false, true);
    CCMouseMsg dbl = Mouse(CCMSG_MOUSE_DOUBLE_CLICK, 15, 15);
    control->HandleMouse(&dbl);
    EXPECT_EQ(control->value, 4);
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(owner.seen[0].value, 4);
    // The double click is rewritten in place into a press, so the handler sees a press and the
    // caller's message now carries the press code.
    EXPECT_EQ(control->mouseCodes, std::vector<u16>{CCMSG_MOUSE_DOWN});
    EXPECT_EQ(dbl.code, CCMSG_MOUSE_DOWN);

    // Outside the control the double click neither resets nor is rewritten.
    CCMouseMsg outside = Mouse(CCMSG_MOUSE_DOUBLE_CLICK, 80, 80);
    control->SetValue(9, false, false, true);
    control->HandleMouse(&outside);
    EXPECT_EQ(control->value, 9);
    EXPECT_EQ(outside.code, CCMSG_MOUSE_DOUBLE_CLICK);
}

TEST_F(ControlInput, AChildControlUnderThePointIsHitInsteadOfItsParent)
{
    // Child coordinates are relative to the parent: 2..8 inside a parent at 10..30 covers 12..18,
    // so (15, 15) hits the child and the parent refuses it; (30, 30) misses because the right and
    // bottom edges are exclusive.
    auto* child = new TestControl(CCID_NONE, {2, 2, 8, 8}, 0, 1);
    control->AddChild(child);
    EXPECT_TRUE(child->HitTest({15, 15}));
    EXPECT_FALSE(control->HitTest({15, 15}));
    EXPECT_TRUE(control->HitTest({25, 25}));
    EXPECT_FALSE(control->HitTest({30, 30}));
}

TEST_F(ControlInput, AHitRectangleReplacesTheRectangleWhenSet)
{
    // (1, 1) is outside the 10..30 rectangle and (15, 15) inside it, so once set the hit rectangle
    // alone decides a hit.
    control->hitRect = {0, 0, 5, 5};
    EXPECT_TRUE(control->HitTest({1, 1}));
    EXPECT_FALSE(control->HitTest({15, 15}));
}


// Counts the redraws a control asks for.
class RedrawCountingControl : public TestControl
{
public:
    using TestControl::TestControl;
    void Invalidate(bool objectOnly) override
    {
        // Counts the call and keeps its flag before the normal invalidation runs.
        ++redraws;
        lastObjectOnly = objectOnly;
        TestControl::Invalidate(objectOnly);
    }
    int redraws = 0;
    bool lastObjectOnly = false;
};

TEST_F(ControlInput, EachHoverChangeAsksForOneObjectRedrawUntilItIsDrawn)
{
    auto* c = new RedrawCountingControl(6, {40, 10, 60, 30}, 0, 10, &owner);
    manager.AddChild(c);
    CCDrawContext ctx(80, 40);
    struct Step
    {
        i32 x;
        bool drawAfter;
        int redraws;
    } const steps[] = {
        {45, true, 1},  // onto the control
        {50, true, 1},  // within it
        {70, true, 2},  // off it
        {75, true, 2},  // still off
        {45, false, 3}, // onto it, not drawn yet
        {50, false, 4}, // the redraw is asked for again
        {55, true, 5},
        {56, true, 5},
    };
    // A move asks for a redraw whenever the hover it leaves differs from the hover last drawn.
    // Step three leaves after a draw and asks, while step four stays off and does not. Steps five
    // to seven each ask, because no draw has shown the new hover yet.
    for (const Step& step : steps)
    {
        CCMouseMsg move = Mouse(CCMSG_MOUSE_MOVE, step.x, 20);
        c->HandleMouse(&move);
        if (step.drawAfter)
            c->Draw(&ctx);
        EXPECT_EQ(c->redraws, step.redraws) << step.x;
        // Every one of these requests is object-only.
        EXPECT_TRUE(c->lastObjectOnly);
    }
}

TEST(ControlOverlay, TheFirstOverlayStaysUntilRemovedAndItsReferencesAreKept)
{
    constexpr u32 overlayId = 9301;
    constexpr u32 otherId = 9302;
    SyntheticArchive archive({{overlayId, 4, 4, std::vector<std::array<u8, 3>>(4, {200, 10, 10})},
                              {otherId, 4, 4, std::vector<std::array<u8, 3>>(4, {10, 200, 10})}});
    CCBitmapCache* cache = CCGetBitmapCache();
    ASSERT_NE(cache, nullptr);
    RedrawCountingControl control(6, {0, 0, 4, 4}, 0, 10);

    // The first overlay takes one reference in the cache and asks for one redraw that is not
    // object-only.
    control.SetOverlayBitmap(overlayId);
    CCBitmap* first = control.overlayBitmap;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->GetRefs(first), 1u);
    // While an overlay is set a second id is ignored: its image is not loaded and no redraw is
    // asked for.
    control.SetOverlayBitmap(otherId);
    EXPECT_EQ(control.overlayBitmap, first);
    EXPECT_EQ(cache->GetLoadedCount(), 1u);
    EXPECT_EQ(control.redraws, 1);
    EXPECT_FALSE(control.lastObjectOnly);

    CCDrawContext ctx(4, 4);
    control.Draw(&ctx);
    const u8* pixel = ctx.GetTarget()->ImageRow(1) + 4 * 1;
    // Pixel (1, 1) carries the overlay's colour 200, 10, 10.
    EXPECT_EQ(std::vector<u8>(pixel, pixel + 3), (std::vector<u8>{200, 10, 10}));

    // Id 0 clears the overlay and redraws; clearing an overlay already cleared asks for nothing.
    control.SetOverlayBitmap(0);
    EXPECT_EQ(control.overlayBitmap, nullptr);
    EXPECT_EQ(control.redraws, 2);
    control.SetOverlayBitmap(0);
    EXPECT_EQ(control.redraws, 2);

    // Clearing keeps the reference taken when the overlay was set, so 999 more set-and-clear
    // rounds bring the count to 1000 while the cache still holds one loaded image.
    for (int i = 1; i < 1000; ++i)
    {
        control.SetOverlayBitmap(overlayId);
        ASSERT_EQ(control.overlayBitmap, first);
        control.SetOverlayBitmap(0);
    }
    EXPECT_EQ(cache->GetRefs(first), 1000u);
    EXPECT_EQ(cache->GetLoadedCount(), 1u);
}

TEST(ControlOverlay, AnImageThatCannotBeLoadedLeavesNoOverlayButStillRedraws)
{
    SyntheticArchive archive({});
    RedrawCountingControl control(6, {0, 0, 4, 4}, 0, 10);
    // Id 9399 is absent from the empty archive; the control still asks for one redraw.
    control.SetOverlayBitmap(9399);
    EXPECT_EQ(control.overlayBitmap, nullptr);
    EXPECT_EQ(control.redraws, 1);
}
}
