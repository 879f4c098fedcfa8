#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/CCEditor.h"
#include "editor/app/MainComponent.h"
#include "editor/app/ToolkitBackends.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
// Every pixel of the frame shows the same grey, alpha 255.
bool IsWholeOpaqueFrame(juce::Image& shot, juce::uint8* grey)
{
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
} // namespace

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
                        row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = grey;
                        row[4 * x + 3] = 0;
                    }
                }
                ++grey;
                ++frames;
            }
        });
        juce::Image shot(juce::Image::ARGB, MainComponent::kWidth, MainComponent::kHeight, true);
        int torn = -1;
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
