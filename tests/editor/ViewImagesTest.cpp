#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/draw/CCBackgroundImage.h"
#include "toolkit/draw/CCBitmapCache.h"

namespace
{
// The page opens on the overview; the images of the other views are read when a view
// is first shown, and are drawn from then on.
class ViewImagesTest : public ViewsEditorFixture
{
protected:
    void Show(u16 view)
    {
        ShowView(view);
        Advance(1000);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (editor->fader.Count() != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(editor->fader.Count(), 0u);
    }

    std::vector<u8> Drawn()
    {
        CCDrawContext ctx(640, 480);
        editor->DrawTree(&ctx, true);
        const CCBitmap* t = ctx.GetTarget();
        return std::vector<u8>(t->pixels.get(), t->pixels.get() + t->BufferBytes());
    }

    static bool Loaded(u32 id) { return CCGetBitmapCache()->Find(id) != nullptr; }
};

TEST_F(ViewImagesTest, TheImagesOfTheViewsNotShownAreReadWhenEachIsFirstShown)
{
    EXPECT_FALSE(Loaded(CBackPage::kConfigPanelImageId));
    EXPECT_FALSE(Loaded(CBackPage::kSettingsPanelImageId));
    Show(5);
    EXPECT_TRUE(Loaded(CBackPage::kSettingsPanelImageId));
    EXPECT_FALSE(Loaded(CBackPage::kConfigPanelImageId));
    Show(1);
    EXPECT_TRUE(Loaded(CBackPage::kConfigPanelImageId));
}

TEST_F(ViewImagesTest, AViewsImageReadLateIsDrawnUnderItsControls)
{
    Show(5);
    const std::vector<u8> withImage = Drawn();
    CCSetBackgroundImage(page->settingsPanel, 0);
    EXPECT_NE(Drawn(), withImage);
}
} // namespace
