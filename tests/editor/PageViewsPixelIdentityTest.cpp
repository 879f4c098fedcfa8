/*
 * Checks that every blit kernel draws each view byte for byte as the scalar reference does.
 * DrawWith selects a kernel globally, fills the offscreen with a fixed byte pattern, draws the
 * tree, and resets the kernel. For each view, the reference is drawn with CCBlitScalar and
 * skipping off. Each available kernel is then compared with it, and finally the kernel Blit picks
 * by itself. The two tests run this once without a device and once after connecting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/draw/CCBlitJob.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
// Whole redraws of the real page by the kernels CCBitmap::Blit picks, leaving out what an
// opaque image covers later, against the same page drawn in the same state by the reference
// kernel with every pixel drawn.
class PageViewsPixelIdentityTest : public ViewsEditorFixture
{
protected:
    // Resets the global kernel even when a test stopped partway through, so later tests start with
    // the default.
    void TearDown() override
    {
        CCSetBlitKernel(nullptr);
        ViewsEditorFixture::TearDown();
    }

    void WaitForFades()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (editor->fader.Count() != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A fade still running would make the two draws of a view differ for reasons other than
        // the kernel.
        ASSERT_EQ(editor->fader.Count(), 0u);
    }

    static std::vector<u8> Pixels(const CCDrawContext& ctx)
    {
        const CCBitmap* t = ctx.GetTarget();
        return std::vector<u8>(t->pixels.get(), t->pixels.get() + t->BufferBytes());
    }

    // The offscreen starts from the same bytes both times, so untouched bytes compare too.
    std::vector<u8> DrawWith(CCBlitKernel kernel, bool skipsCovered = true)
    {
        CCSetBlitKernel(kernel);
        CCDrawContext ctx(640, 480);
        ctx.SetSkipsCovered(skipsCovered);
        CCBitmap* t = ctx.GetTarget();
        for (std::size_t i = 0; i < t->BufferBytes(); ++i)
            t->pixels[i] = static_cast<u8>(i * 7 + 3);
        editor->DrawTree(&ctx, true);
        // Reset right after drawing so the chosen kernel never affects anything outside this call.
        CCSetBlitKernel(nullptr);
        return Pixels(ctx);
    }

    void ExpectEachViewDrawnAsTheReferenceDrawsIt(const char* state)
    {
        for (u16 view = 0; view < 6; ++view)
        {
            ShowView(view);
            Advance(1000);
            WaitForFades();
            const std::vector<u8> reference = DrawWith(&CCBlitScalar, false);
            for (const CCBlitKernelInfo& kernel : CCAvailableBlitKernels())
            {
                const std::vector<u8> drawn = DrawWith(kernel.run);
                ASSERT_EQ(drawn.size(), reference.size());
                std::size_t firstDifference = drawn.size();
                // The scan stops at the first mismatch, which is reported as a pixel by dividing
                // the byte index by four. If nothing differs, the result stays at size().
                for (std::size_t i = 0; i < drawn.size() && firstDifference == drawn.size(); ++i)
                    if (drawn[i] != reference[i])
                        firstDifference = i;
                EXPECT_EQ(firstDifference, drawn.size())
                    << state << " view " << view << " kernel " << kernel.name << " pixel " << firstDifference / 4;
            }
            // nullptr lets CCBitmap::Blit pick its kernel, which is how the page draws outside
            // these tests.
            const std::vector<u8> picked = DrawWith(nullptr);
            EXPECT_TRUE(picked == reference) << state << " view " << view;
        }
    }
};

TEST_F(PageViewsPixelIdentityTest, EachViewWithoutADeviceIsDrawnByteForByteAsTheReferenceDrawsIt)
{
    ExpectEachViewDrawnAsTheReferenceDrawsIt("without a device");
}

TEST_F(PageViewsPixelIdentityTest, EachViewWithADeviceIsDrawnByteForByteAsTheReferenceDrawsIt)
{
    Connect();
    ASSERT_TRUE(editor->process->connected);
    ExpectEachViewDrawnAsTheReferenceDrawsIt("with a device");
}
}
