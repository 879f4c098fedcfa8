/*
 * Times a synthetic page held by a CCPageManager: a 24-bit 640 x 480 background object with 32 x
 * 34 image controls as its children. The full redraw of 200 controls is measured against a frame
 * copy through MeasureAgainstPeer, and one control's invalidation is timed on its own. Page wires
 * the manager to its own draw context and holds the images that the objects draw through pointers,
 * so those images live exactly as long as the page.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "FrameMemcpy.h"
#include "PeerRatio.h"

#include "toolkit/draw/CCBitmap.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/core/CCPageManager.h"

namespace
{

// A small control drawn as a 32-bit image, like a knob frame or a switch.
class ImageControl : public CCPageObject
{
public:
    ImageControl(const CCRect& r, CCBitmap* image) : CCPageObject(r), image(image) {}
    void Draw(CCDrawContext* ctx) override { ctx->DrawBitmap(image, {rect.left, rect.top}, {0, 0}, {0, 0}); }

private:
    CCBitmap* image;
};

class Background : public CCPageObject
{
public:
    Background(const CCRect& r, CCBitmap* image) : CCPageObject(r), image(image) {}
    // Draws at the origin whatever its rect, since it fills the page.
    void Draw(CCDrawContext* ctx) override { ctx->DrawBitmap(image, {0, 0}, {0, 0}, {0, 0}); }

private:
    CCBitmap* image;
};

class BenchManager : public CCPageManager
{
public:
    BenchManager() : CCPageManager({0, 0, 640, 480}) {}
    ~BenchManager() override { StopFades(); }
    // Nothing is shown, so flushing does nothing and only drawing is timed.
    void FlushRect(const CCRect&) override {}
};

// An image without alpha gets a bare 24-bit buffer, like BlitBench's FillSource24. With alpha,
// each fourth byte cycles 0, 127, 254 over pixels 0, 1, 2, and every other byte takes the low byte
// of i * 13.
void MakeImage(CCBitmap& image, u32 w, u32 h, bool alpha)
{
    image.Create(w, h);
    image.premultiplied = 1;
    image.hasAlpha = alpha ? 1 : 0;
    if (!alpha)
    {
        image.Reset();
        image.hasAlpha = 0;
        image.width = w;
        image.height = h;
        image.pixels.reset(new u8[image.BufferBytes()]);
        image.valid = 1;
    }
    for (std::size_t i = 0; i < image.BufferBytes(); ++i)
        image.pixels[i] = static_cast<u8>(alpha && i % 4 == 3 ? (i / 4) % 3 * 127 : i * 13);
}

// A 640 x 480 page over a 24-bit background, with controls drawn as 32-bit images
// of 32 x 34 pixels, as the configuration views have.
struct Page
{
    Page()
    {
        MakeImage(backgroundImage, 640, 480, false);
        MakeImage(knob, 32, 34, true);
        manager.drawContext = &ctx;
        manager.drawingEnabled = 1;
        page = new Background({0, 0, 640, 480}, &backgroundImage);
        manager.AddChild(page);
    }

    CCPageObject* AddControl(const CCRect& r)
    {
        auto* control = new ImageControl(r, &knob);
        page->AddChild(control);
        return control;
    }

    CCBitmap backgroundImage;
    CCBitmap knob;
    CCDrawContext ctx{640, 480};
    BenchManager manager;
    CCPageObject* page;
};

// Against a memcpy of one frame's bytes.
void BM_FullRedrawOfTwoHundredControlsVsFrameMemcpy(benchmark::State& state)
{
    Page p;
    for (int i = 0; i < 200; ++i)
        p.AddControl({(i % 20) * 32, (i / 20) * 40 + 20, (i % 20) * 32 + 32, (i / 20) * 40 + 54});
    FrameMemcpy copy;
    MeasureAgainstPeer(state, kFullRedrawTarget, 1, [&] { p.manager.RedrawRect(p.manager.rect, nullptr); }, copy);
    // The items counted are the controls drawn in each redraw.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FullRedrawOfTwoHundredControlsVsFrameMemcpy)
    ->UseManualTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// Redrawing one control draws it over its parents only.
void BM_RedrawOfOneControl(benchmark::State& state)
{
    Page p;
    CCPageObject* one = p.AddControl({100, 100, 132, 134});
    for (auto _ : state)
        one->Invalidate(true);
}
BENCHMARK(BM_RedrawOfOneControl);

}
