#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CSimpleButton.h"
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

    // What the window shows: the offscreen the editor flushes.
    std::vector<u8> Shown()
    {
        CCLock lock(editor->mutex);
        const CCBitmap* t = offscreen->GetTarget();
        return std::vector<u8>(t->pixels.get(), t->pixels.get() + t->BufferBytes());
    }

    // Pixels are R, G, B and a byte nobody reads.
    static size_t DifferingPixels(const std::vector<u8>& a, const std::vector<u8>& b)
    {
        if (a.size() != b.size())
            return SIZE_MAX;
        size_t n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }

    // The archive in a folder of this test's own, so that it can be taken away and put
    // back as a package upgrade does while the editor runs.
    void UseOwnArchive()
    {
        ownArchive = home + "/Resources/Rq5.dat";
        std::filesystem::create_directories(home + "/Resources");
        std::filesystem::copy_file(RQ5_BINARY_DIR "/bin/Resources/Rq5.dat", ownArchive);
        CCSetResourceFolder(home + "/Resources");
    }
    void MoveArchiveAway() { ASSERT_EQ(std::rename(ownArchive.c_str(), (ownArchive + ".old").c_str()), 0); }
    void PutArchiveBack() { ASSERT_EQ(std::rename((ownArchive + ".old").c_str(), ownArchive.c_str()), 0); }

    // Connects a device that marks configuration B while the archive is away:
    // the marker's image cannot be read. The archive is back afterwards.
    CSimpleButton* ConnectWithoutTheMarkersImage()
    {
        UseOwnArchive();
        MoveArchiveAway();
        device = Plug("RQ5-0001");
        device->Settings().config[0][HID_CFG_CHOICE] = 1;
        Advance(1500);
        EXPECT_EQ(page->shownMarkedConfig, 1);
        CSimpleButton* tab = page->configTabs[1];
        EXPECT_EQ(tab->overlayBitmap, nullptr);
        PutArchiveBack();
        Advance(250);
        editor->Invalidate(false);
        EXPECT_EQ(tab->overlayBitmap, nullptr) << "neither the poll nor a draw asks again while the mark stays";
        return tab;
    }

    std::string ownArchive;
    std::shared_ptr<Rq5Emulator> device;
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

TEST_F(ViewImagesTest, AViewWhoseImageCouldNotBeReadReadsItAgainWhenItIsNextShown)
{
    UseOwnArchive();
    Advance(kFirstCheckMs);
    MoveArchiveAway();
    Show(1);
    const std::vector<u8> withoutImage = Shown();
    PutArchiveBack();
    editor->Invalidate(false);
    EXPECT_EQ(DifferingPixels(Shown(), withoutImage), 0u) << "a draw read the image, not the view's showing";
    Show(2);
    Show(1);
    const std::vector<u8> shownAgain = Shown();
    EXPECT_NE(DifferingPixels(shownAgain, withoutImage), 0u);

    // The same view where its first read succeeded.
    CloseEditor();
    OpenEditor();
    page = editor->page;
    Advance(kFirstCheckMs);
    Show(1);
    EXPECT_EQ(DifferingPixels(shownAgain, Shown()), 0u);
}
TEST_F(ViewImagesTest, AMarkerWhoseImageCouldNotBeReadIsAskedForAgainWhenAViewIsShown)
{
    CSimpleButton* tab = ConnectWithoutTheMarkersImage();
    SendValueChanged(CCID_VIEW_SELECTOR, 2, 2.0f);
    EXPECT_NE(tab->overlayBitmap, nullptr);
    for (CSimpleButton* other : {page->configTabs[0], page->configTabs[2], page->configTabs[3]})
        EXPECT_EQ(other->overlayBitmap, nullptr);
}

TEST_F(ViewImagesTest, AMarkerWhoseImageCouldNotBeReadIsAskedForAgainWhenThePageIsRefreshed)
{
    CSimpleButton* tab = ConnectWithoutTheMarkersImage();
    // The poll reads the volume the device was turned to, and the page is refreshed.
    device->Settings().globalVolume = 7;
    Advance(250);
    EXPECT_NE(tab->overlayBitmap, nullptr);
}
} // namespace
