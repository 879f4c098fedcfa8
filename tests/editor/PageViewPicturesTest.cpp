/*
 * Renders every view to PNG files and checks only that the pictures differ. Draw shows a view,
 * lets the manual clock and the fade thread finish, draws the whole tree into a 640 by 480
 * context, writes the picture, and returns the raw bytes. The test draws all six views without a
 * device first and keeps them. It then plugs an emulator filled by FillDevice, connects, and
 * redraws each view, comparing each picture with its disconnected counterpart and the disconnected
 * pictures with one another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

#include "device/Rq5Parameters.h"
#include "device/ScaleTable.h"
#include "tests/editor/support/PngFile.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
// Draws each of the six views from the offscreen into build/page-views, with
// and without a device, to be looked at; only that they differ is checked here.
class PageViewPicturesTest : public ViewsEditorFixture
{
protected:
    // Indexed by view number, and used both for ShowView and for the file names.
    static constexpr const char* kViews[6] = {"overview", "config-a", "config-b", "config-c", "config-d", "settings"};

    // The fade thread runs on real time while the clock is manual: the clock
    // is already past every fade's end, so each ends at the thread's next step.
    void WaitForFades()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The 10-second real-time deadline turns a fader that never empties into a failed
        // expectation instead of a hang.
        while (editor->fader.Count() != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(editor->fader.Count(), 0u);
    }

    std::vector<u8> Draw(u16 view, const std::string& state)
    {
        ShowView(view);
        // Moves the manual clock past every fade's end, which WaitForFades relies on.
        Advance(1000);
        WaitForFades();
        CCDrawContext ctx(640, 480);
        editor->DrawTree(&ctx, true);
        // RQ5_BINARY_DIR is pasted onto the literal at compile time. create_directories does
        // nothing when the folder already exists.
        const std::string folder = RQ5_BINARY_DIR "/page-views";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(png_file::Write(folder + "/" + kViews[view] + "-" + state + ".png", *ctx.GetTarget()));
        const CCBitmap* t = ctx.GetTarget();
        // The whole buffer is copied, so the comparisons in the test cover every byte.
        return std::vector<u8>(t->pixels.get(), t->pixels.get() + t->BufferBytes());
    }

    // Rows that show both modes, both ranges, a scale and the other settings.
    void FillDevice(Rq5Emulator& device)
    {
        auto& s = device.Settings();
        for (u32 c = 0; c < 4; ++c)
        {
            s.config[c][0] = static_cast<u8>(c);
            s.config[c][3] = c % 2;
            s.config[c][4] = static_cast<u8>(7 + c);
            s.config[c][5] = static_cast<u8>(10 * c);
            s.config[c][6] = static_cast<u8>(20 + c);
            for (u32 r = 0; r < 6; ++r)
            {
                auto& z = s.zones[c][r];
                const bool scale = (r + c) % 3 == 1;
                // Every row but row 5 gets bit 1, odd rows add 2, and scale rows add 4. For
                // example, configuration 0 row 1 is a scale row and gets 1 | 2 | 4 = 7.
                z[0] = static_cast<u8>((r < 5 ? 1 : 0) | (r % 2 ? 2 : 0) | (scale ? 4 : 0));
                z[1] = static_cast<u8>(24 + 6 * r);
                z[2] = static_cast<u8>(60 + 8 * r);
                z[4] = static_cast<u8>(40 + r);
                z[5] = static_cast<u8>(100 + r);
                // For r below 3 the value wraps as u8; for example, r = 0 gives 251.
                z[3] = static_cast<u8>(r * 2 - 5);
                z[6] = static_cast<u8>(r + c);
                z[7] = static_cast<u8>(2 + r);
                z[10] = static_cast<u8>(r * 3);
                if (scale && r != 4)
                {
                    // The table entry's mask is combined with r + 2 in the top four bits, then
                    // stored low byte first in bytes 8 and 9. Row 4 keeps no scale word even when
                    // it is a scale row.
                    const u16 word = static_cast<u16>(ScaleTable[(5 * r + c) % SCALE_TABLE_SIZE].mask | (r + 2) << 12);
                    z[8] = static_cast<u8>(word);
                    z[9] = static_cast<u8>(word >> 8);
                }
            }
        }
        s.holdPedal = {1, 64, 1};
        s.controllerMessage = 135;
        device.SetVersion({2, 1, 7, 1, 4, 12});
        device.SetUniqueId({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x01, 0x23, 0x45, 0x67});
    }
};

TEST_F(PageViewPicturesTest, EachViewIsDrawnWithAndWithoutADevice)
{
    // All disconnected pictures are drawn first, so each later picture has something to be
    // compared against.
    std::vector<std::vector<u8>> disconnected;
    for (u16 view = 0; view < 6; ++view)
        disconnected.push_back(Draw(view, "disconnected"));

    auto device = Plug("RQ5-0001", "Stage left");
    // Filled before Advance so the read on connecting picks these values up.
    FillDevice(*device);
    Advance(1500);
    ASSERT_TRUE(editor->process->connected);
    for (u16 view = 0; view < 6; ++view)
    {
        const std::vector<u8> connected = Draw(view, "connected");
        EXPECT_TRUE(connected != disconnected[view]) << kViews[view];
        for (u16 other = 0; other < view; ++other)
            EXPECT_TRUE(disconnected[view] != disconnected[other]) << kViews[view] << " " << kViews[other];
    }
}
}
