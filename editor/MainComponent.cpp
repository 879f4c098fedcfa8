/*
 * Holds a 640 by 480 buffer of four bytes per pixel and copies it into a JUCE image on every
 * paint. The constructor fills the buffer with a test pattern; paint turns each pixel's first
 * three bytes into an opaque colour and ignores the fourth.
 */
#include "editor/MainComponent.h"

MainComponent::MainComponent()
    : offscreen(static_cast<size_t>(kWidth) * kHeight * 4, 0xFF), image(juce::Image::RGB, kWidth, kHeight, false)
{
    setSize(kWidth, kHeight);
    setOpaque(true);
    // Until the page draws here, show a recognisable test pattern: a dark ground with a lighter band.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // Byte offset of pixel (x, y): (y * kWidth + x) * 4, so (1, 1) is at (640 + 1) * 4 =
            // 2564.
            u8* p = &offscreen[(static_cast<size_t>(y) * kWidth + x) * 4];
            // The lighter band covers rows 200 through 279, eighty rows.
            const bool band = y >= 200 && y < 280;
            p[0] = band ? 200 : 32;
            p[1] = band ? 180 : 40;
            p[2] = band ? 120 : 48;
            p[3] = 255;
        }
}

void MainComponent::paint(juce::Graphics& g)
{
    {
        // The inner block ends the BitmapData before drawImageAt, so the pixels are written into
        // the image before it is drawn.
        juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const u8* p = &offscreen[(static_cast<size_t>(y) * kWidth + x) * 4];
                data.setPixelColour(x, y, juce::Colour(p[0], p[1], p[2], static_cast<u8>(255)));
            }
    }
    g.drawImageAt(image, 0, 0);
}
