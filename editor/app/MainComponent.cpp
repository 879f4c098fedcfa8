#include "editor/app/MainComponent.h"

#include "toolkit/draw/CCBitmapCache.h"

MainComponent::MainComponent() : image(juce::Image::RGB, kWidth, kHeight, false)
{
    setSize(kWidth, kHeight);
    setOpaque(true);
    // Until the page draws here, the offscreen shows the page's background image.
    if (CCBitmapCache* cache = CCGetBitmapCache())
        background = cache->GetBitmap(kBackgroundId, 1);
    offscreen.DrawBitmap(background, {0, 0}, {0, 0}, {0, 0});
}

MainComponent::~MainComponent()
{
    if (background != nullptr)
        if (CCBitmapCache* cache = CCGetBitmapCache())
            cache->Release(background);
}

void MainComponent::paint(juce::Graphics& g)
{
    {
        const CCBitmap* target = offscreen.GetTarget();
        juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < kHeight; ++y)
        {
            const u8* p = target->pixels.get() + static_cast<size_t>(y) * target->RowBytes();
            for (int x = 0; x < kWidth; ++x, p += 4)
                data.setPixelColour(x, y, juce::Colour(p[0], p[1], p[2], static_cast<u8>(255)));
        }
    }
    g.drawImageAt(image, 0, 0);
}
