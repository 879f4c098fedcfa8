/*
 * Drives Save and Load through clicks on each view and checks what reaches the file and the
 * emulated device. The fixture connects an emulator whose zone rows each carry a distinct low
 * note. It then queues the path the next save or open dialog returns before clicking, and inspects
 * the saved bytes or the emulator's request log. ClearLog must come before each load so that
 * ZoneWriteConfigs counts only that load's zone writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCRadioButton.h"

// Save and Load clicked on each of the six views: a configuration view saves
// and loads its own configuration, the overview and the settings view save
// everything and load a file as a whole.
namespace
{
class SaveAndLoadFollowTheViewTest : public ViewsEditorFixture
{
protected:
    // Every row on, with a low note that names its configuration and row.
    std::shared_ptr<Rq5Emulator> ConnectWithDistinctRows()
    {
        auto device = Plug("RQ5-0001");
        for (u8 c = 0; c < 4; ++c)
            for (u8 r = 0; r < 6; ++r)
            {
                // Each zone row is a 16-byte block. Byte 0 set to 1 turns the row on, and byte 1
                // holds the low note.
                std::array<u8, 16> block{};
                block[0] = 1;
                block[1] = LowNote(c, r);
                block[2] = 120;
                block[5] = 127;
                block[6] = c;
                block[7] = 1;
                device->Settings().zones[c][r] = block;
            }
        Advance(1500);
        EXPECT_TRUE(editor->process->connected);
        return device;
    }

    // For example, configuration 3, row 5 gives 35. The notes stay distinct while row stays below
    // 10.
    static u8 LowNote(u8 config, u8 row) { return static_cast<u8>(10 * config + row); }

    void ClickView(size_t view)
    {
        auto* selector = Find<CCRadioButton>(CCID_VIEW_SELECTOR);
        ASSERT_NE(selector, nullptr);
        ClickAt(*editor, selector->buttons.at(view)->rect);
        ASSERT_EQ(page->contentPanel->selectedGroups, 1 << view);
    }

    // The name carries the extension the view's save asks for, so it is saved as chosen.
    static std::string SavedPath(const std::string& home, size_t view)
    {
        // Views 0 and 5 get .Rq5_all and the configuration views get .Rq5_midi; for example, view
        // 3 saves to home/view3.Rq5_midi.
        return home + "/view" + std::to_string(view) + (view == 0 || view == 5 ? ".Rq5_all" : ".Rq5_midi");
    }

    std::vector<u8> SaveOn(size_t view)
    {
        ClickView(view);
        const std::string path = SavedPath(home, view);
        // Queued before the click so the save dialog answers with this path.
        saveChoices = {path};
        Click(CentreOf(CCID_SAVE));
        std::ifstream in(path, std::ios::binary);
        // A file that was never written reads as empty, which then fails the size checks.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void LoadOn(size_t view, const std::string& path)
    {
        ClickView(view);
        openChoices = {path};
        Click(CentreOf(CCID_LOAD));
    }

    // The configurations whose zone rows were written since the log was cleared.
    static std::vector<u8> ZoneWriteConfigs(const Rq5Emulator& device)
    {
        std::vector<u8> configs;
        for (const auto& r : device.Requests())
            if (r.direction == HID_DIR_WRITE && r.type == HID_TYPE_ZONE)
                configs.push_back(r.index[0]);
        return configs;
    }
};

TEST_F(SaveAndLoadFollowTheViewTest, ConfigurationViewNSavesConfigurationNMinus1AndTheOthersSaveEverything)
{
    ConnectWithDistinctRows();
    for (size_t view = 0; view < 6; ++view)
    {
        const std::vector<u8> file = SaveOn(view);
        if (view == 0 || view == 5)
        {
            // A whole file is 473 bytes. A configuration file is 112 bytes, 16 plus six 16-byte
            // rows, so row r's low note sits at 16 + 16 * r + 1; for example, row 2 is byte 49.
            EXPECT_EQ(file.size(), 473u) << view;
            EXPECT_EQ(savePatterns.back(), "*.Rq5_all") << view;
            continue;
        }
        ASSERT_EQ(file.size(), 112u) << view;
        EXPECT_EQ(savePatterns.back(), "*.Rq5_midi") << view;
        const u8 config = static_cast<u8>(view - 1);
        for (u8 r = 0; r < 6; ++r)
            EXPECT_EQ(file[16 + 16 * r + 1], LowNote(config, r)) << "view " << view << " row " << int(r);
    }
}

TEST_F(SaveAndLoadFollowTheViewTest, ConfigurationViewNLoadsIntoConfigurationNMinus1AndTheOthersLoadAWholeFile)
{
    auto device = ConnectWithDistinctRows();
    // View 1 saves configuration 0, so this file carries LowNote(0, r) for each row r.
    ASSERT_EQ(SaveOn(1).size(), 112u);
    const std::string configA = SavedPath(home, 1);
    ASSERT_EQ(SaveOn(5).size(), 473u);
    const std::string everything = SavedPath(home, 5);

    // The views come in mixed order, so a load that ignored the view and kept writing one fixed
    // configuration would fail.
    for (size_t view : {3u, 2u, 4u, 1u})
    {
        device->ClearLog();
        LoadOn(view, configA);
        EXPECT_EQ(openPatterns.back(), "*.Rq5_midi,*.Rq5_all") << view;
        const u8 config = static_cast<u8>(view - 1);
        // Loading configuration A's file on view v sends exactly six zone writes to configuration
        // v - 1, with row r's low note becoming r.
        EXPECT_EQ(ZoneWriteConfigs(*device), std::vector<u8>(6, config)) << view;
        for (u8 r = 0; r < 6; ++r)
            EXPECT_EQ(device->Settings().zones[config][r][1], LowNote(0, r)) << "view " << view << " row " << int(r);
    }

    for (size_t view : {5u, 0u})
    {
        device->ClearLog();
        LoadOn(view, everything);
        EXPECT_EQ(openPatterns.back(), "*.Rq5_all,*.Rq5_midi") << view;
        const std::vector<u8> configs = ZoneWriteConfigs(*device);
        // Loading a whole file writes all 24 rows, six to each configuration, whichever view loads
        // it.
        EXPECT_EQ(configs.size(), 24u) << view;
        for (u8 c = 0; c < 4; ++c)
            EXPECT_EQ(std::count(configs.begin(), configs.end(), c), 6) << "view " << view << " config " << int(c);
    }
}

TEST_F(SaveAndLoadFollowTheViewTest, AWholeFileLoadedOnAConfigurationViewReachesTheDeviceWhole)
{
    auto device = ConnectWithDistinctRows();
    ASSERT_EQ(SaveOn(0).size(), 473u);
    const std::string everything = SavedPath(home, 0);
    const Rq5EmulatorSettings saved = device->Settings();

    for (size_t view : {2u, 4u})
    {
        SCOPED_TRACE("view " + std::to_string(view));
        // The device is changed away from the saved state before each load, including the first
        // and last zone rows. Matching the saved state afterwards therefore shows the load wrote
        // these settings itself.
        device->Settings().holdPedal = {9, 11, 0};
        device->Settings().globalVolume = 2;
        device->Settings().zones[3][5].fill(0);
        device->Settings().zones[0][0].fill(0);
        device->ClearLog();
        LoadOn(view, everything);

        EXPECT_EQ(ZoneWriteConfigs(*device).size(), 24u);
        EXPECT_EQ(device->Settings().holdPedal, saved.holdPedal);
        EXPECT_EQ(device->Settings().globalVolume, saved.globalVolume);
        EXPECT_EQ(device->Settings().zones, saved.zones);
        EXPECT_EQ(device->Settings().config, saved.config);
    }
    // Checked once both loads are done, so any error alert from either view fails the test.
    EXPECT_TRUE(alerts.errors.empty());
}
}
