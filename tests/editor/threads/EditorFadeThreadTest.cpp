#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCMenuSelectorEx.h"

namespace
{
// The connection's fades run on the page manager's fade thread, which draws
// into the offscreen and asks the host to repaint while the main thread goes
// on polling and dispatching mouse input.
class EditorFadeThreadTest : public EditorFixture
{
protected:
    // Moves the clock on in small steps, with mouse moves over the page in
    // between, until the condition holds under the page-manager lock.
    bool FadesUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int step = 0; std::chrono::steady_clock::now() < deadline; ++step)
        {
            {
                CCLock lock(editor->mutex);
                if (condition())
                    return true;
            }
            Advance(5);
            Mouse(CCMSG_MOUSE_MOVE, {20 + step % 600, 30 + step % 400});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};
}

TEST_F(EditorFadeThreadTest, TheContentFadesOutAndInWithTheConnectionWhileTheMainThreadGoesOn)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    CCMenuSelectorEx* menu = Page().deviceMenu;
    ASSERT_TRUE(FadesUntil([&] { return menu->alpha == menu->normalAlpha; }));

    const int before = repaints.load();
    device->Unplug();
    ASSERT_TRUE(FadesUntil([&] { return !Process().connected && menu->alpha == menu->disabledAlpha; }));
    EXPECT_GT(repaints.load(), before);

    device->PlugIn();
    ASSERT_TRUE(FadesUntil([&] { return Process().connected && menu->alpha == menu->normalAlpha; }));
    EXPECT_TRUE(menu->enabled);
}

TEST_F(EditorFadeThreadTest, ClosingTheEditorInTheMiddleOfAFadeStopsItCleanly)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    device->Unplug();
    Advance(1250);
    ASSERT_FALSE(Process().connected);
    CloseEditor();
    EXPECT_EQ(timers.Count(), 0u);
}
