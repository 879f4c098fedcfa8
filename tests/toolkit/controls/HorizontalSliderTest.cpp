/*
 * Drives a 0..9 CCHorizontalSlider bound to parameter 5 inside a recording page manager, sending
 * presses, drags, wheel and set-value messages and checking layout, thumb position, drawn pixels,
 * the value, the changes reported to the owner and the cursor calls the recording backend saw.
 * Track and thumb images are synthetic solid colours, so a pixel read tells which one was drawn
 * there. The cursor state lives in static CCCursor members shared by all tests, so the fixture
 * resets them and installs its backend on construction and removes it on destruction.
 */
#include <gtest/gtest.h>

#include "tests/support/RecordingCursorBackend.h"
#include "tests/toolkit/support/BindingFixtures.h"
#include "tests/toolkit/support/SyntheticArchive.h"
#include "tests/toolkit/support/TestPage.h"
#include "toolkit/draw/CCBitmap.h"
#include "toolkit/services/CCCursor.h"
#include "toolkit/controls/CCHorizontalSlider.h"

namespace
{
using Calls = std::vector<std::string>;

constexpr u32 kTrackId = 9151;
constexpr u32 kThumbId = 9150;
const std::array<u8, 3> kTrackColour{30, 60, 90};
const std::array<u8, 3> kThumbColour{220, 180, 20};

// Builds a SyntheticImage whose pixel list holds width copies of one colour, so pixel checks can
// tell track from thumb by colour alone.
SyntheticImage Solid(u32 id, u32 width, u32 height, std::array<u8, 3> colour)
{
    return {id, width, height, std::vector<std::array<u8, 3>>(width, colour)};
}

// Puts a colour in the byte-vector form that PixelAt results are compared against.
std::vector<u8> Rgb(std::array<u8, 3> c) { return {c[0], c[1], c[2]}; }

// A 0..9 slider at (100, 50, 300, 70) with a 24-pixel inset: the track is 152 pixels
// wide and the thumb 20. Parameter 5 defaults to 0.4, that is 4.
class SliderFixture : public ::testing::Test
{
protected:
    SliderFixture()
        : archive({Solid(kTrackId, 152, 20, kTrackColour), Solid(kThumbId, 20, 20, kThumbColour)}),
          ctx(400, 100), process(16, {5}, 9)
    {
        // These CCCursor fields are static and keep their values from the previous test, so they
        // are reset before the slider can read them.
        CCCursor::cursorVisible = 1;
        CCCursor::pressPoint = {0, 0};
        CCCursor::remainder = {0, 0};
        CCCursor::SetBackend(&cursor);
        manager.drawContext = &ctx;
        manager.drawingEnabled = 1;
        manager.process = &process;
        process.editor = &manager;
        // The parameter table is read only after Init, and the default is set before the slider is
        // created.
        process.Init();
        process.table->Get(5)->defaultValue = 0.4f;
        // As the tests use them: id 5, the rect, a 24-pixel horizontal inset, track and thumb
        // image ids, range 0..9, starting value 4 and the owner that records changes.
        slider = new CCHorizontalSlider(5, {100, 50, 300, 70}, {24, 0}, kTrackId, kThumbId, 0, 9, 4, &owner, 0);
        manager.AddChild(slider);
        manager.DrawTree(&ctx, true);
    }
    ~SliderFixture() override
    {
        // Unhooked before the cursor member is destroyed, so CCCursor keeps no pointer to it.
        CCCursor::SetBackend(nullptr);
        delete manager.RemoveChild(slider);
        // process is declared after manager and so destroyed before it; clearing the pointer
        // leaves the manager holding nothing dangling.
        manager.process = nullptr;
    }

    // For move messages dx and dy carry the movement since the previous event.
    bool Send(u16 code, i32 x, i32 y, i32 dx = 0, i32 dy = 0) { return SendDrag(manager, code, x, y, dx, dy); }

    Calls DragCalls() const { return cursor.DragCalls(); }

    SyntheticArchive archive;
    RecordingOwner owner;
    CCDrawContext ctx;
    RecordingManager manager{{0, 0, 400, 100}};
    SmallProcess process;
    RecordingCursorBackend cursor;
    CCHorizontalSlider* slider = nullptr;
};
}

TEST_F(SliderFixture, LayoutPutsArrowsAtTheEndsTheTrackInsideTheInsetAndTheLabelAtTheLowerRight)
{
    // The arrows take 8 pixels at each end, and the track is the rect less the 24-pixel inset on
    // each side, 100+24 to 300-24.
    EXPECT_EQ(slider->rightArrowRect, (CCRect{292, 50, 300, 70}));
    EXPECT_EQ(slider->leftArrowRect, (CCRect{100, 50, 108, 70}));
    EXPECT_EQ(slider->trackRect, (CCRect{124, 50, 276, 70}));
    EXPECT_EQ(slider->labelRect, (CCRect{266, 57, 300, 70}));
}

TEST_F(SliderFixture, TheThumbCentreTravelsFromTheTrackLeftToItsRight)
{
    struct Case
    {
        i32 value;
        u16 thumbX;
        i32 bareTrackX;
    } cases[] = {{0, 124 - 10, 150}, {9, 124 + 142, 200}, {4, 124 + 57, 130}};
    for (const Case& c : cases)
    {
        slider->SetValue(c.value, false, false, true);
        manager.DrawTree(&ctx, true);
        EXPECT_EQ(slider->thumbX, c.thumbX) << "value " << c.value;
        // At value 0 the thumb begins at 114, left of the track, so its colour is checked at the
        // first track column, 124.
        EXPECT_EQ(PixelAt(ctx, std::max<i32>(c.thumbX, 124), 60), Rgb(kThumbColour)) << "value " << c.value;
        EXPECT_EQ(PixelAt(ctx, c.bareTrackX, 60), Rgb(kTrackColour)) << "value " << c.value;
    }
}

TEST_F(SliderFixture, TheLabelRidesOnTheThumbWhenAsked)
{
    slider->labelFollowsThumb = 1;
    slider->labelOffset = {-10, -6};
    manager.DrawTree(&ctx, true);
    // With the label following the thumb its left edge sits at thumbX: 181 at value 4, then 198
    // after a 23-pixel drag to value 5.
    EXPECT_EQ(slider->labelRect, (CCRect{181, 50, 191, 64}));
    Send(CCMSG_MOUSE_DOWN, 200, 60);
    Send(CCMSG_MOUSE_MOVE, 223, 60, 23, 0);
    EXPECT_EQ(slider->labelRect, (CCRect{198, 50, 208, 64}));
}

TEST_F(SliderFixture, DragStepsWarpTheCursorBackToThePressPoint)
{
    struct Case
    {
        i32 start, dx, value;
    } cases[] = {{4, 23, 5}, {4, -23, 3}, {0, 200, 9}, {4, 100, 8}};
    for (const Case& c : cases)
    {
        slider->SetValue(c.start, false, false, true);
        cursor.calls.clear();
        owner.seen.clear();
        ASSERT_TRUE(Send(CCMSG_MOUSE_DOWN, 200, 60));
        EXPECT_TRUE(Send(CCMSG_MOUSE_MOVE, 200 + c.dx, 70, c.dx, 10));
        EXPECT_EQ(slider->value, c.value) << "dx " << c.dx;
        // The cursor is hidden at the press and warped back to the same screen point after each
        // move, so every move's delta is measured from the press point.
        EXPECT_EQ(DragCalls(), (Calls{"hide", "warp 700,360"})) << "dx " << c.dx;
        ASSERT_EQ(owner.Changes().size(), 1u);
        EXPECT_EQ(owner.Changes()[0].value, c.value);
        Send(CCMSG_MOUSE_UP, 200, 60);
    }
}

// A move too small for a step is kept and declined. The page manager then offers
// the declined move to the tree, where the captured slider must not take it again.
TEST_F(SliderFixture, AMoveTooSmallForAStepIsKeptAndDeclined)
{
    Send(CCMSG_MOUSE_DOWN, 200, 60);
    EXPECT_FALSE(Send(CCMSG_MOUSE_MOVE, 222, 60, 22, 0));
    EXPECT_EQ(slider->value, 4);
    EXPECT_EQ(CCCursor::remainder, (CCPoint{22, 0}));
    EXPECT_EQ(DragCalls(), Calls{"hide"});
    EXPECT_TRUE(owner.Changes().empty());
}

TEST_F(SliderFixture, ReleaseShowsTheCursorWhereTheThumbWent)
{
    Send(CCMSG_MOUSE_DOWN, 200, 60);
    // thumbX at the press is kept so the release can move the cursor by the thumb's travel: from
    // 181 to 215 at value 6 (114 + 152*6/9 = 215.3) is 34 pixels, hence the last warp to 734
    // instead of 700.
    EXPECT_EQ(slider->thumbXAtPress, 181);
    Send(CCMSG_MOUSE_MOVE, 223, 60, 23, 0);
    Send(CCMSG_MOUSE_MOVE, 223, 60, 23, 0);
    ASSERT_EQ(slider->value, 6);
    EXPECT_EQ(slider->thumbX, 215);
    EXPECT_TRUE(Send(CCMSG_MOUSE_UP, 223, 60));
    EXPECT_EQ(DragCalls(), (Calls{"hide", "warp 700,360", "warp 700,360", "warp 734,360", "show"}));
    // The release drops the capture, so a second release finds no control to take it.
    EXPECT_EQ(manager.capture, nullptr);
    EXPECT_FALSE(Send(CCMSG_MOUSE_UP, 223, 60));
}

TEST_F(SliderFixture, ArrowPressesStepOnceWithoutStartingADrag)
{
    struct Case
    {
        i32 x, value;
        bool drag;
    } cases[] = {{299, 5, false}, {292, 5, false}, {291, 4, true}, {107, 3, false}, {100, 3, false}, {108, 4, true}};
    for (const Case& c : cases)
    {
        slider->SetValue(4, false, false, true);
        cursor.calls.clear();
        EXPECT_TRUE(Send(CCMSG_MOUSE_DOWN, c.x, 60)) << "x " << c.x;
        EXPECT_EQ(slider->value, c.value) << "x " << c.x;
        EXPECT_EQ(manager.capture == slider, c.drag) << "x " << c.x;
        EXPECT_EQ(DragCalls().size(), c.drag ? 1u : 0u) << "x " << c.x;
        Send(CCMSG_MOUSE_UP, c.x, 60);
    }
    // 300 is the rect's excluded right edge, already outside the slider.
    EXPECT_FALSE(Send(CCMSG_MOUSE_DOWN, 300, 60));
    EXPECT_EQ(manager.capture, nullptr);
}

TEST_F(SliderFixture, ADoubleClickOnAnArrowStepsAgainInsteadOfResetting)
{
    slider->SetValue(7, false, false, true);
    Send(CCMSG_MOUSE_DOWN, 103, 60);
    Send(CCMSG_MOUSE_UP, 103, 60);
    EXPECT_EQ(slider->value, 6);
    // A double click on an arrow acts as another arrow press, moving 6 to 5, and starts no drag.
    Send(CCMSG_MOUSE_DOUBLE_CLICK, 103, 60);
    EXPECT_EQ(slider->value, 5);
    EXPECT_EQ(manager.capture, nullptr);
}

TEST_F(SliderFixture, ADoubleClickOnTheTrackResetsToTheDefaultAndStartsADrag)
{
    slider->SetValue(7, false, false, true);
    // The reset reports one change, then the slider captures and hides the cursor as after a plain
    // press on the track.
    Send(CCMSG_MOUSE_DOUBLE_CLICK, 200, 60);
    EXPECT_EQ(slider->value, 4);
    ASSERT_EQ(owner.Changes().size(), 1u);
    EXPECT_EQ(owner.Changes()[0].value, 4);
    EXPECT_EQ(manager.capture, slider);
    EXPECT_EQ(DragCalls(), Calls{"hide"});
}

TEST_F(SliderFixture, WheelStepsInsideTheSliderOnly)
{
    struct Case
    {
        u32 id;
        i32 y;
        bool handled;
        i32 value;
    } cases[] = {{CCMouseMsg::WheelId(-1.0), 60, true, 5}, {0, 60, true, 4}, {CCMouseMsg::WheelId(1.0), 60, true, 3},
                 {CCMouseMsg::WheelId(-1.0), 70, false, 3}};
    for (const Case& c : cases)
    {
        CCMouseMsg m = MouseAt(CCMSG_MOUSE_WHEEL, 200, c.y);
        m.id = c.id;
        EXPECT_EQ(manager.DispatchMessage(&m), c.handled) << c.id;
        EXPECT_EQ(slider->value, c.value) << c.id;
    }
}

TEST_F(SliderFixture, APushedValueRedrawsOnlyTheSliderWhenAsked)
{
    manager.flushes.clear();
    // The third argument decides the redraw: 0 sets the value with no flush, 1 flushes just the
    // slider's rect; neither reports a change to the owner.
    CCMsg quiet = CCMsg::Normalised(CCMSG_SET_VALUE, 5, 0, 0.0f);
    EXPECT_TRUE(manager.DispatchMessage(&quiet));
    EXPECT_EQ(slider->value, 0);
    EXPECT_TRUE(manager.flushes.empty());
    CCMsg loud = CCMsg::Normalised(CCMSG_SET_VALUE, 5, 1, 1.0f);
    EXPECT_TRUE(manager.DispatchMessage(&loud));
    EXPECT_EQ(slider->value, 9);
    EXPECT_EQ(manager.flushes, (std::vector<CCRect>{slider->rect}));
    EXPECT_TRUE(owner.Changes().empty());
    // Value 9 also moves the thumb to the track's right end, 276-10.
    EXPECT_EQ(slider->thumbX, 266);
}

TEST_F(SliderFixture, TheCursorIsResizeLeftRightEvenWhenDisabled)
{
    // The cursor id is the same inside and outside the rect and when disabled, while a disabled
    // slider declines presses on both the track and the arrows.
    EXPECT_EQ(slider->GetCursor({0, 0}), 304u);
    slider->SetEnabled(false, 0);
    EXPECT_EQ(slider->GetCursor({200, 60}), 304u);
    EXPECT_FALSE(Send(CCMSG_MOUSE_DOWN, 200, 60));
    EXPECT_FALSE(Send(CCMSG_MOUSE_DOWN, 295, 60));
    EXPECT_EQ(slider->value, 4);
}

TEST_F(SliderFixture, AnEmptyRectangleTakesTheTrackImagesSize)
{
    CCHorizontalSlider sized(6, {10, 20, 10, 20}, {0, 0}, kTrackId, 0, 0, 9, 0, nullptr, 0);
    // An empty rect grows from its top-left corner to the 152x20 track image; with an id the
    // archive does not hold, it stays empty and no background is kept.
    EXPECT_EQ(sized.rect, (CCRect{10, 20, 162, 40}));
    CCHorizontalSlider bare(7, {10, 20, 10, 20}, {0, 0}, 9999, 0, 0, 9, 0, nullptr, 0);
    EXPECT_EQ(bare.rect, (CCRect{10, 20, 10, 20}));
    EXPECT_EQ(bare.background, nullptr);
}

TEST_F(SliderFixture, WithoutAThumbTheValueStillMovesAndThumbXStays)
{
    delete manager.RemoveChild(slider);
    slider = new CCHorizontalSlider(5, {100, 50, 300, 70}, {24, 0}, kTrackId, 0, 0, 9, 4, &owner, 0);
    manager.AddChild(slider);
    Send(CCMSG_MOUSE_DOWN, 200, 60);
    Send(CCMSG_MOUSE_MOVE, 223, 60, 23, 0);
    // Without a thumb image the 23-pixel drag still steps to 5, but thumbX is left at 0.
    EXPECT_EQ(slider->value, 5);
    EXPECT_EQ(slider->thumbX, 0);
}

TEST_F(SliderFixture, DeletingTheSliderGivesBothImagesBack)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    // The slider holds one reference to each image, and deleting it releases both, leaving the
    // cache with no live bitmaps.
    EXPECT_EQ(cache->GetRefs(slider->thumbBitmap), 1u);
    EXPECT_EQ(cache->GetRefs(slider->background), 1u);
    delete manager.RemoveChild(slider);
    slider = nullptr;
    EXPECT_EQ(cache->GetLiveCount(), 0);
}
