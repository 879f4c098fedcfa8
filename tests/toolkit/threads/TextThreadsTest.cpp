#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "toolkit/draw/CCAlign.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFont.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/core/CCToolkit.h"

namespace
{
CCFontDesc Desc(u8 size)
{
    CCFontDesc d;
    d.size = size;
    d.r = d.g = d.b = d.a = 255;
    return d;
}

std::string Pixels(const CCDrawContext& ctx)
{
    const CCBitmap* t = ctx.GetTarget();
    return std::string(reinterpret_cast<const char*>(t->pixels.get()), t->BufferBytes());
}

// Draws into a context of its own, fetching its fonts from the shared cache each time.
std::string DrawLabels()
{
    CCDrawContext ctx(160, 40);
    for (u8 size : {u8{10}, u8{12}, u8{14}})
    {
        CCFont* font = CCFontCache::GetFont(Desc(size));
        ctx.DrawText(font, "Velocity Filter", {0, 0, 160, 20}, CCALIGN_CENTER);
        ctx.DrawText(font, "Sound Release Time Controller", {10, 20, 80, 40}, CCALIGN_CENTER_ELLIPSIS);
    }
    return Pixels(ctx);
}
} // namespace

// The main thread and the fade thread both draw text through one FreeType library and shared faces.
TEST(TextThreads, TwoThreadsDrawingTextAtOnceGetWhatOneThreadAloneGets)
{
    CCInitToolkit();
    const std::string expected = DrawLabels();
    std::string fromOther[20];
    std::string fromMain[20];
    std::thread other([&] {
        for (auto& result : fromOther)
            result = DrawLabels();
    });
    for (auto& result : fromMain)
        result = DrawLabels();
    other.join();
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(fromOther[i], expected) << i;
        EXPECT_EQ(fromMain[i], expected) << i;
    }
    CCExitToolkit();
}
