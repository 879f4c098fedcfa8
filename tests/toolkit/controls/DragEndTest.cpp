/*
 * Tests how a drag ends when the dragged control is taken from the user half way through, by being
 * disabled or hidden directly or through its group or panel. Each case builds a Scene, presses and
 * moves on a knob or a slider so the manager captures it, then takes the control away. It checks
 * that capture is gone and that the cursor backend saw the hide, warp and show calls a release
 * would make. Later moves and a release must change nothing. CCCursor keeps static state, so the
 * fixture resets it before each test and restores the drag mode afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RecordingCursorBackend.h"
#include "tests/toolkit/support/BindingFixtures.h"
#include "tests/toolkit/support/SyntheticArchive.h"
#include "tests/toolkit/support/TestPage.h"
#include "toolkit/controls/CCHorizontalSlider.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/services/CCCursor.h"

namespace
{
using Calls = std::vector<std::string>;

constexpr u32 kTrackId = 9161;
constexpr u32 kThumbId = 9160;

SyntheticImage Solid(u32 id, u32 width, u32 height)
{
    return {id, width, height, std::vector<std::array<u8, 3>>(width, std::array<u8, 3>{90, 120, 30})};
}

// A page of one panel whose controls all belong to group 1; the window's top-left
// corner stands at (500, 300) on the screen.
struct Scene
{
    Scene() : ctx(400, 100)
    {
        manager.drawContext = &ctx;
        manager.drawingEnabled = 1;
        panel = new CCPageObject(CCRect{0, 0, 400, 100});
        manager.AddChild(panel);
    }
    ~Scene()
    {
        // The panel is removed from the manager before it is deleted.
        delete manager.RemoveChild(panel);
    }

    // In every call here dx and dy equal the change from the previous point sent.
    bool Send(u16 code, i32 x, i32 y, i32 dx = 0, i32 dy = 0) { return SendDrag(manager, code, x, y, dx, dy); }

    RecordingOwner owner;
    CCDrawContext ctx;
    RecordingManager manager{CCRect{0, 0, 400, 100}};
    CCPageObject* panel = nullptr;
};

// How a page takes a control from the user in the middle of its drag.
struct Way
{
    const char* what;
    std::function<void(Scene&, CControl&)> take;
};

// A control dragged one step: how it is made and dragged, and where its
// release puts the pointer it hid (none for a drag that hides nothing).
struct Drag
{
    const char* what;
    i32 mode;
    std::function<CControl*(Scene&)> make;
    std::function<void(Scene&)> step;
    i32 valueAfterStep;
    Calls cursorCalls;
};

class DragEnd : public ::testing::Test
{
protected:
    DragEnd() : archive({Solid(kTrackId, 152, 20), Solid(kThumbId, 20, 20)})
    {
        // These static members outlive a test, so visibility, the press point and the remainder
        // are reset and the recording backend is installed first.
        CCCursor::cursorVisible = 1;
        CCCursor::pressPoint = {0, 0};
        CCCursor::remainder = {0, 0};
        CCCursor::SetBackend(&cursor);
    }
    ~DragEnd() override
    {
        CCCursor::SetBackend(nullptr);
        // dragMode is static as well; each test sets it, and it goes back to horizontal
        // afterwards.
        CCPotControl::dragMode = CCPotControl::dragHorizontal;
    }

    SyntheticArchive archive;
    RecordingCursorBackend cursor;
};

CControl* MakeKnob(Scene& s)
{
    auto* knob = new CCPotControl(5, {10, 10, 42, 42}, 0, 127, 0, 50, 0, &s.owner, 1, 0);
    s.panel->AddChild(knob);
    return knob;
}

CControl* MakeSlider(Scene& s)
{
    auto* slider = new CCHorizontalSlider(6, {100, 50, 300, 70}, {24, 0}, kTrackId, kThumbId, 0, 9, 4, &s.owner, 1);
    s.panel->AddChild(slider);
    s.manager.DrawTree(&s.ctx, true);
    return slider;
}

const Drag kDrags[] = {
    {"vertical knob", CCPotControl::dragVertical, MakeKnob,
     [](Scene& s) {
         // The press at (26, 26) is (526, 326) on screen, where both expected warps put the
         // pointer.
         s.Send(CCMSG_MOUSE_DOWN, 26, 26);
         s.Send(CCMSG_MOUSE_MOVE, 26, 25, 0, -1);
     },
     51, {"hide", "warp 526,326", "warp 526,326", "show"}},
    {"horizontal knob", CCPotControl::dragHorizontal, MakeKnob,
     [](Scene& s) {
         s.Send(CCMSG_MOUSE_DOWN, 26, 26);
         s.Send(CCMSG_MOUSE_MOVE, 31, 26, 5, 0);
     },
     51, {"hide", "warp 526,326", "warp 526,326", "show"}},
    {"rotary knob", CCPotControl::dragRotary, MakeKnob,
     [](Scene& s) {
         s.Send(CCMSG_MOUSE_DOWN, 16, 26);
         // A rotary drag hides nothing, so no cursor calls are expected.
         s.Send(CCMSG_MOUSE_MOVE, 26, 12);
     },
     63, {}},
    // The thumb moved 17 pixels right: the pointer comes back over it.
    {"slider", CCPotControl::dragHorizontal, MakeSlider,
     [](Scene& s) {
         // (200, 60) is (700, 360) on screen, where the first expected warp goes.
         s.Send(CCMSG_MOUSE_DOWN, 200, 60);
         s.Send(CCMSG_MOUSE_MOVE, 223, 60, 23, 0);
     },
     5, {"hide", "warp 700,360", "warp 717,360", "show"}},
};

const Way kWays[] = {
    {"disabled", [](Scene&, CControl& c) { c.SetEnabled(false, 0); }},
    {"hidden", [](Scene&, CControl& c) { c.SetShown(false); }},
    {"its group hidden", [](Scene& s, CControl&) { s.panel->SelectGroups(2, 0); }},
    {"its panel disabled", [](Scene& s, CControl&) { s.panel->SetEnabled(false, 0); }},
    {"its panel hidden", [](Scene& s, CControl&) { s.panel->SetShown(false); }},
};
}

TEST_F(DragEnd, AControlDisabledOrHiddenDuringItsDragEndsItAsAReleaseWouldAndChangesNothingMore)
{
    // Every drag is tried with every way, twenty combinations, each in a fresh Scene.
    for (const Drag& drag : kDrags)
        for (const Way& way : kWays)
        {
            SCOPED_TRACE(std::string(drag.what) + ", " + way.what);
            CCPotControl::dragMode = drag.mode;
            // Reset for each combination, since the cursor state is static and the previous one
            // may have changed it.
            CCCursor::cursorVisible = 1;
            cursor.calls.clear();
            Scene scene;
            // Selects group 1 so the control made next is shown.
            scene.panel->SelectGroups(1, 0);
            CControl* control = drag.make(scene);
            drag.step(scene);
            ASSERT_EQ(scene.manager.capture, control);
            ASSERT_EQ(control->value, drag.valueAfterStep);
            // Changes reported so far, compared after the control is taken.
            const size_t changes = scene.owner.Changes().size();

            way.take(scene, *control);

            EXPECT_EQ(scene.manager.capture, nullptr);
            EXPECT_EQ(control->captured, 0);
            EXPECT_EQ(cursor.DragCalls(), drag.cursorCalls);
            EXPECT_EQ(CCCursor::cursorVisible, 1);
            // After the forced end, a further move and a release are refused: the value, the
            // reported changes and the cursor calls stay as they were.
            scene.Send(CCMSG_MOUSE_MOVE, 60, 5, 40, -60);
            EXPECT_FALSE(scene.Send(CCMSG_MOUSE_UP, 60, 5));
            EXPECT_EQ(control->value, drag.valueAfterStep);
            EXPECT_EQ(scene.owner.Changes().size(), changes);
            EXPECT_EQ(cursor.DragCalls(), drag.cursorCalls);
        }
}

namespace
{
// Takes the control from the user as soon as it reports a change, as a page does
// when the change shows that the control no longer applies.
class DisablingOwner : public CCPageObject
{
public:
    DisablingOwner() : CCPageObject(CCRect{0, 0, 0, 0}) {}
    bool HandleMessage(CCMsg* msg) override
    {
        // Anything but a value change is left unhandled.
        if (msg->code != CCMSG_VALUE_CHANGED)
            return false;
        ++changes;
        // The source is disabled inside its own report, in the middle of the drag step.
        if (auto* control = dynamic_cast<CControl*>(msg->source))
            control->SetEnabled(false, 0);
        return true;
    }
    int changes = 0;
};
}

TEST_F(DragEnd, AControlDisabledByItsOwnStepLeavesThePointerWhereItsReleasePutsIt)
{
    struct Case
    {
        const char* what;
        bool slider;
        const char* pointer;
    } cases[] = {
        {"knob", false, "warp 526,326"},
        {"slider", true, "warp 717,360"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // With dragVertical, the one-pixel upward move below makes the knob report a change.
        CCPotControl::dragMode = CCPotControl::dragVertical;
        CCCursor::cursorVisible = 1;
        cursor.calls.clear();
        Scene scene;
        DisablingOwner owner;
        CControl* control = nullptr;
        if (c.slider)
        {
            control = new CCHorizontalSlider(6, {100, 50, 300, 70}, {24, 0}, kTrackId, kThumbId, 0, 9, 4, &owner, 0);
            scene.panel->AddChild(control);
            scene.manager.DrawTree(&scene.ctx, true);
            scene.Send(CCMSG_MOUSE_DOWN, 200, 60);
            scene.Send(CCMSG_MOUSE_MOVE, 223, 60, 23, 0);
        }
        else
        {
            control = new CCPotControl(5, {10, 10, 42, 42}, 0, 127, 0, 50, 0, &owner, 0, 0);
            scene.panel->AddChild(control);
            scene.Send(CCMSG_MOUSE_DOWN, 26, 26);
            scene.Send(CCMSG_MOUSE_MOVE, 26, 25, 0, -1);
        }

        // The one reported change disables the control, which ends its drag then and there.
        EXPECT_EQ(owner.changes, 1);
        EXPECT_FALSE(control->enabled);
        EXPECT_EQ(scene.manager.capture, nullptr);
        // Shown once, and left at the last point the pointer was put.
        const Calls calls = cursor.DragCalls();
        // The pointer is shown only once, and the last warp puts it where the release would.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "show"), 1);
        EXPECT_EQ(CCCursor::cursorVisible, 1);
        const auto lastWarp = std::find_if(calls.rbegin(), calls.rend(),
                                           [](const std::string& call) { return call.rfind("warp", 0) == 0; });
        ASSERT_NE(lastWarp, calls.rend());
        EXPECT_EQ(*lastWarp, c.pointer);
        // owner is declared after scene and so is destroyed first; the control, which reports to
        // owner, is removed and deleted while owner still exists.
        delete scene.panel->RemoveChild(control);
    }
}

TEST_F(DragEnd, AControlStillShownAndEnabledKeepsItsDrag)
{
    CCPotControl::dragMode = CCPotControl::dragVertical;
    Scene scene;
    scene.panel->SelectGroups(1, 0);
    CControl* knob = MakeKnob(scene);
    auto* other = new CCPotControl(7, {60, 10, 92, 42}, 0, 127, 0, 50, 0, &scene.owner, 2, 0);
    scene.panel->AddChild(other);
    scene.Send(CCMSG_MOUSE_DOWN, 26, 26);

    // Disabling another control, reselecting the same group and enabling the already enabled knob
    // leave it shown and enabled, so none of them ends its drag.
    other->SetEnabled(false, 0);
    scene.panel->SelectGroups(1, 0);
    knob->SetEnabled(true, 0);

    EXPECT_EQ(scene.manager.capture, knob);
    // Only the press has touched the cursor, and the move below still changes the value from 50 to
    // 51.
    EXPECT_EQ(cursor.DragCalls(), (Calls{"hide"}));
    scene.Send(CCMSG_MOUSE_MOVE, 26, 25, 0, -1);
    EXPECT_EQ(knob->value, 51);
}

namespace
{
// Holds the capture from its press on and takes no message at all.
class DeafHolder : public CCPageObject
{
public:
    explicit DeafHolder(const CCRect& r) : CCPageObject(r) {}
    // Captures and hides the pointer on a press inside it, and refuses every other message,
    // including the release.
    bool HandleMouse(CCMouseMsg* msg) override
    {
        if (msg->code == CCMSG_MOUSE_DOWN && HitTest({msg->x, msg->y}))
        {
            SetCapture(true);
            CCCursor::HideForDrag({msg->screenX, msg->screenY});
            return true;
        }
        return false;
    }
};
}

TEST_F(DragEnd, AHolderThatTakesNoReleaseLetsGoAndGetsThePointerBackAllTheSame)
{
    Scene scene;
    auto* holder = new DeafHolder({10, 10, 30, 30});
    scene.panel->AddChild(holder);
    scene.Send(CCMSG_MOUSE_DOWN, 20, 20);
    ASSERT_EQ(scene.manager.capture, holder);

    // Disabling still releases the capture and shows the pointer, although the holder never
    // handled a release.
    holder->SetEnabled(false, 0);

    EXPECT_EQ(scene.manager.capture, nullptr);
    EXPECT_EQ(holder->captured, 0);
    EXPECT_EQ(cursor.DragCalls(), (Calls{"hide", "show"}));
}
