/*
 * Paints MainComponent through a ScaledTestWindow. The first test fills the editor's offscreen
 * with a pattern, flushes part of it at several desktop and global scales, and checks three
 * things: the repainted device area covers the flushed area, it stays within two page pixels of
 * it, and the window matches a full repaint within a per-case tolerance. The second test paints
 * while another thread redraws the offscreen under editor.mutex, and requires that every painted
 * frame be a single opaque grey.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/CCEditor.h"
#include "editor/app/MainComponent.h"
#include "editor/app/ToolkitBackends.h"
#include "tests/app/support/ScaledTestWindow.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
// Every pixel of the frame shows the same grey, alpha 255.
bool IsWholeOpaqueFrame(juce::Image& shot, juce::uint8* grey)
{
    // Pixel (0, 0) sets the grey that every other pixel must match, so a frame mixing two greys
    // fails just as a transparent one does.
    juce::Image::BitmapData data(shot, juce::Image::BitmapData::readOnly);
    *grey = data.getPixelColour(0, 0).getRed();
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const juce::Colour c = data.getPixelColour(x, y);
            if (c.getAlpha() != 255 || c.getRed() != *grey || c.getGreen() != *grey || c.getBlue() != *grey)
                return false;
        }
    return true;
}

// Neighbouring pixels differ everywhere, so that any mixing across an edge shows.
void FillOffscreen(CCEditor& editor, const CCRect& area, u32 seed)
{
    // Writes under editor.mutex, the same lock the fader thread in the next test takes.
    CCLock lock(editor.mutex);
    CCBitmap& pixels = *editor.offscreen->GetTarget();
    for (i32 y = area.top; y < area.bottom; ++y)
        for (i32 x = area.left; x < area.right; ++x)
        {
            // Each pixel's value depends on x, y and seed. The first fill uses seed 0 and the
            // flushed area gets seed 1, so every repainted pixel changes.
            const u32 h = (static_cast<u32>(x) * 2654435761u) ^ (static_cast<u32>(y) * 40503u) ^ (seed * 97u);
            // Four bytes per pixel; byte 3 is left as it is.
            u8* p = pixels.ImageRow(static_cast<u32>(y)) + 4 * x;
            p[0] = static_cast<u8>(h);
            p[1] = static_cast<u8>(h >> 8);
            p[2] = static_cast<u8>(h >> 16);
        }
}

// The largest difference of one channel (alpha too) between two images of one size.
int LargestDifference(const juce::Image& a, const juce::Image& b)
{
    // A size or format mismatch returns 256, above any one-byte difference, so it fails every
    // tolerance.
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return 256;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    int largest = 0;
    for (int y = 0; y < da.height; ++y)
    {
        const juce::uint8* p = da.getLinePointer(y);
        const juce::uint8* q = db.getLinePointer(y);
        // Compares width times pixelStride bytes per row, so alpha counts too, but any row padding
        // is skipped.
        for (int i = 0; i < da.width * da.pixelStride; ++i)
            largest = std::max(largest, std::abs(p[i] - q[i]));
    }
    return largest;
}

// The framework's own scale for every window, put back when the case ends.
struct GlobalScale
{
    explicit GlobalScale(float scale) { juce::Desktop::getInstance().setGlobalScaleFactor(scale); }
    // Resets to 1, not to whatever scale was set before.
    ~GlobalScale() { juce::Desktop::getInstance().setGlobalScaleFactor(1.0f); }
};
} // namespace

// Scaled up, each device pixel at the edge of a repainted area mixes in the page's pixel
// beyond it; a pixel beyond the edge that is not repainted keeps the old mix.
TEST(MainComponentPaint, AFlushAtADesktopScaleLeavesTheWindowAsAFullRepaintWould)
{
    juce::ScopedJuceInitialiser_GUI gui;
    struct Case
    {
        const char* name;
        double desktopScale;
        float globalScale;
        CCRect flushed;
        bool byFadeThread;
        // Where 1 / scale is not exact in binary, the framework's own smoothing rounds the
        // pixels of an area by a level one way or the other, depending on where it starts.
        int tolerance;
    };
    // A 36 by 23 page-pixel area at (200, 100).
    const CCRect small{200, 100, 236, 123};
    const Case cases[] = {
        {"the desktop's scaling factor 2", 2.0, 1.0f, small, false, 0},
        {"the desktop's scaling factor 2, a flush of the fade thread", 2.0, 1.0f, small, true, 0},
        {"the desktop's scaling factor 2, a flush in the window's corner", 2.0, 1.0f, {620, 460, 640, 480}, false, 0},
        {"the framework's global scale 2", 1.0, 2.0f, small, false, 0},
        {"the framework's global scale 1.5", 1.0, 1.5f, small, false, 0},
        {"the desktop's scaling factor 3", 3.0, 1.0f, small, false, 1},
        {"the desktop's scale 1.25 (a resolution of 120 dpi)", 1.25, 1.0f, small, false, 1},
        {"scale 1", 1.0, 1.0f, small, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the window, so at the end of each iteration the window is destroyed
        // before the global scale is reset.
        GlobalScale global(c.globalScale);
        ToolkitBackends backends;
        ScaledTestWindow window(c.desktopScale);
        MainComponent host(backends);
        window.addAndMakeVisible(host);
        window.setSize(MainComponent::kWidth, MainComponent::kHeight);
        window.addToDesktop(0);
        window.setVisible(true);
        ScaledWindowPeer& peer = window.Peer();
        // Sets up the baseline: the whole page is filled with seed 0 and fully painted before the
        // flush is tested.
        FillOffscreen(host.Editor(), {0, 0, MainComponent::kWidth, MainComponent::kHeight}, 0);
        window.repaint();
        peer.performAnyPendingRepaintsNow();

        FillOffscreen(host.Editor(), c.flushed, 1);
        if (c.byFadeThread)
        {
            // The flush runs on another thread and is joined. Then handleAsyncUpdate is called
            // directly on this thread instead of waiting for the message loop.
            std::thread([&] { host.Editor().FlushRect(c.flushed); }).join();
            host.handleAsyncUpdate();
        }
        else
            host.Editor().FlushRect(c.flushed);
        peer.performAnyPendingRepaintsNow();

        // For example, at scale 2 the small area maps to device rect (400, 200) sized 72 by 46.
        const double scale = c.desktopScale * c.globalScale;
        const juce::Rectangle<int> page{0, 0, MainComponent::kWidth, MainComponent::kHeight};
        const auto device = [&](const CCRect& r) {
            return juce::Rectangle<int>(r.left, r.top, r.Width(), r.Height()).getIntersection(page) * scale;
        };
        const juce::Rectangle<int> repainted = peer.LastRepaintedArea();
        if (scale == 1.0)
        {
            // Only at scale 1 must the repaint be exactly the flushed area. At other scales it may
            // spread, but not beyond the margin checked below.
            EXPECT_EQ(repainted, device(c.flushed));
        }
        EXPECT_TRUE(repainted.contains(device(c.flushed)));
        // A margin of two page pixels: at scale 2 the small area grows to (198, 98)–(238, 125),
        // which is device rect (396, 196) sized 80 by 54.
        EXPECT_TRUE(device({c.flushed.left - 2, c.flushed.top - 2, c.flushed.right + 2, c.flushed.bottom + 2})
                        .contains(repainted))
            << "a flush repaints its own area, not the window";
        EXPECT_LE(LargestDifference(peer.Pixels(), peer.FullRepaint()), c.tolerance);
    }
}

TEST(MainComponentPaint, AFrameTheFadeThreadDrawsUnderThePageManagerLockIsNeverShownHalfDrawn)
{
    juce::ScopedJuceInitialiser_GUI gui;
    {
        ToolkitBackends backends;
        MainComponent host(backends);
        CCEditor& editor = host.Editor();
        std::atomic<bool> stop{false};
        std::atomic<int> frames{0};
        std::thread fader([&] {
            u8 grey = 0;
            while (!stop)
            {
                CCLock lock(editor.mutex);
                CCBitmap& pixels = *editor.offscreen->GetTarget();
                for (u32 y = 0; y < pixels.height; ++y)
                {
                    u8* row = pixels.ImageRow(y);
                    for (u32 x = 0; x < pixels.width; ++x)
                    {
                        // Fills the whole offscreen with one grey and alpha 0. The check then
                        // fails on any frame painted with that alpha left in, or with rows from
                        // two passes.
                        row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = grey;
                        row[4 * x + 3] = 0;
                    }
                }
                // The grey is a u8, so it wraps past 255 back to 0, and consecutive frames always
                // differ.
                ++grey;
                ++frames;
            }
        });
        juce::Image shot(juce::Image::ARGB, MainComponent::kWidth, MainComponent::kHeight, true);
        int torn = -1;
        // Paints at least 60 times and keeps going until the fader has drawn 3 frames, stopping at
        // the first torn frame.
        for (int i = 0; torn < 0 && (i < 60 || frames < 3); ++i)
        {
            {
                juce::Graphics g(shot);
                host.paint(g);
            }
            juce::uint8 grey = 0;
            if (!IsWholeOpaqueFrame(shot, &grey))
                torn = i;
        }
        stop = true;
        fader.join();
        EXPECT_EQ(torn, -1) << "paint " << torn << " showed a half-drawn or transparent frame";
        EXPECT_GT(frames.load(), 0);
    }
}
