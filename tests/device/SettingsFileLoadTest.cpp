/*
 * Drives Rq5Process::LoadSettingsFile end to end with a scripted file chooser, real files in a
 * temporary folder and an emulated device. Each test picks a path through LoadHost and calls Load
 * with a target (0 for all settings, 1 to 4 for configurations A to D). It then checks the
 * process's parameters, the refreshes the host recorded, the write requests the emulator received,
 * and the error messages collected by ScriptedAlertResponder. SetUp writes one all-settings file
 * and one configuration A file from a distinct fill, so expected values follow from Record and the
 * fixed layout.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "device/SettingsFileWriter.h"
#include "tests/device/Rq5ProcessSyncFixture.h"
#include "tests/device/SettingsFileFolder.h"
#include "tests/device/SettingsFileModel.h"
#include "tests/support/ScriptedAlertResponder.h"
#include "toolkit/services/CCSystem.h"

using namespace settings_file_test;

namespace
{
using Bytes = std::array<u8, 16>;

// The sync tests' host, with an open chooser that picks `chosen` (empty: cancelled).
class LoadHost : public RecordingHost
{
public:
    using RecordingHost::RecordingHost;
    // Each pattern string is recorded, so tests can check which file kinds the load offered, in
    // what order, and whether the chooser was reached at all.
    bool ChooseFileToOpen(char* path, const std::string& patterns) override
    {
        patternsAsked.push_back(patterns);
        // An empty choice stands for a cancelled dialog: an empty path and a false result.
        if (chosen.empty())
        {
            path[0] = '\0';
            return false;
        }
        if (overfill)
        {
            std::memset(path, 'a', RQ5_PATH_BUFFER_SIZE);
            return true;
        }
        // snprintf cuts a path longer than the buffer and still terminates it.
        std::snprintf(path, RQ5_PATH_BUFFER_SIZE, "%s", chosen.c_str());
        return true;
    }
    std::string chosen;
    // Fills the whole buffer without a terminator, as a chooser would that
    // does not check the length of what it returns.
    bool overfill = false;
    std::vector<std::string> patternsAsked;
};

Bytes Record(u32 n)
{
    Bytes out{};
    DistinctRecord(n, out.data());
    return out;
}

class SettingsFileLoad : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        // Routing alerts to the scripted responder collects each error message in alerts.errors.
        CCSystem::SetAlertResponder(&alerts);
        process.host = &loadHost;
        device = Plug("RQ5-LOAD");
        Model source;
        FillDistinct(source.process);
        allFile = folder.File("all.Rq5_all");
        WriteBytes(allFile, SettingsFileWriteAllSettings(source.process));
        configAFile = folder.File("a.Rq5_midi");
        WriteBytes(configAFile, SettingsFileWriteMidiConfig(source.process, 0));
    }

    void TearDown() override
    {
        // CCSystem holds a pointer to alerts, a member of this fixture, so it is cleared before
        // the fixture goes away.
        CCSystem::SetAlertResponder(nullptr);
        SyncFixture::TearDown();
    }

    void Load(const std::string& path, u32 target)
    {
        ClearLogs();
        loadHost.chosen = path;
        process.LoadSettingsFile(target);
    }

    std::vector<Rq5Emulator::Request> Writes() const
    {
        std::vector<Rq5Emulator::Request> out;
        for (const auto& request : device->Requests())
            if (request.direction == HID_DIR_WRITE)
                out.push_back(request);
        return out;
    }

    // The six zone-row writes of one configuration, each with the row's record.
    void ExpectOnlyRowsWritten(u32 config, const std::function<Bytes(u32 row)>& record)
    {
        const std::vector<Rq5Emulator::Request> writes = Writes();
        // ASSERT stops here if the count is wrong, so the loop never indexes past the writes.
        ASSERT_EQ(writes.size(), 6u);
        for (u32 r = 0; r < 6; ++r)
        {
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(writes[r].type, HID_TYPE_ZONE);
            // The index bytes carry configuration and row, and the last two are zero.
            EXPECT_EQ(writes[r].index, (std::array<u8, 4>{static_cast<u8>(config), static_cast<u8>(r), 0, 0}));
            EXPECT_EQ(writes[r].data, record(r));
        }
    }

    Bytes Current(u32 config, u32 row)
    {
        Bytes out{};
        process.EncodeBlock(config, row, out.data());
        return out;
    }

    // The settings the whole file holds, as the device holds them once they arrived.
    void ExpectTheDeviceHoldsTheAllSettingsFile()
    {
        const Rq5EmulatorSettings& s = device->Settings();
        EXPECT_EQ(s.globalVolume, 7);
        for (u32 k = 0; k < 4; ++k)
        {
            SCOPED_TRACE("configuration " + std::to_string(k));
            const auto& c = s.config[k];
            EXPECT_EQ(c[HID_CFG_INSTRUMENT], k + 1);
            EXPECT_EQ(c[HID_CFG_OPTION], 1);
            EXPECT_EQ(c[HID_CFG_CHOICE], 3 - k % 3);
            EXPECT_EQ(c[HID_CFG_CC_ENABLE], 1);
            EXPECT_EQ(c[HID_CFG_PROGRAM_CHANGE], 10 + 30 * k);
            EXPECT_EQ(c[HID_CFG_CC_NUMBER], 100 + k);
            EXPECT_EQ(c[HID_CFG_VELOCITY_FILTER], 5 + 40 * k);
            EXPECT_EQ(c[HID_CFG_CURVE_A], 6 - k);
            // Curve B is -6 + k wrapped to 8 bits, which is 250 for configuration 0.
            EXPECT_EQ(c[HID_CFG_CURVE_B], static_cast<u8>(6 - (12 - k)));
            for (u32 r = 0; r < 6; ++r)
                EXPECT_EQ(s.zones[k][r], Record(6 * k + r)) << "row " << r;
        }
        EXPECT_EQ(s.holdPedal, (std::array<u8, 3>{17, 64, 1}));
        EXPECT_EQ(s.susPedal, (std::array<u8, 3>{3, 66, 1}));
        // 7 means all three option flags are set, as the distinct fill leaves them.
        EXPECT_EQ(s.optionFlags, 7);
        EXPECT_EQ(s.controllerMessage, 150) << "the controller message goes as its integer";
        // 3 + 36 + 4 + 24 = 67 write requests, the same total that a push of the current settings
        // makes when a file is refused.
        EXPECT_EQ(Writes().size(), 3u + 36 + 4 + 24);
    }

    LoadHost loadHost{page, manager};
    ScriptedAlertResponder alerts;
    std::shared_ptr<Rq5Emulator> device;
    SettingsFileFolder folder;
    std::string allFile;
    std::string configAFile;
};
}

TEST_F(SettingsFileLoad, AnAllSettingsFileLoadedWithTheAllSettingsSelectionReachesTheDeviceWhole)
{
    Connect();
    Load(allFile, 0);

    // With the all-settings target, the all-settings pattern comes first; configuration targets
    // put the configuration pattern first.
    EXPECT_EQ(loadHost.patternsAsked, std::vector<std::string>{"*.Rq5_all,*.Rq5_midi"});
    // The file, then the name and the active configuration that the push read first.
    ASSERT_EQ(loadHost.refreshes.size(), 2u);
    EXPECT_EQ(page.knob->value, 5) << "the controls show the file";
    ExpectTheDeviceHoldsTheAllSettingsFile();
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(SettingsFileLoad, AnAllSettingsFileLoadedInAConfigurationViewReachesTheDeviceWholeAndIsKnown)
{
    Connect();
    for (u32 target = 1; target <= 4; ++target)
    {
        SCOPED_TRACE("target " + std::to_string(target));
        // Refilling the process and blanking the emulator's settings on each pass means every
        // target has to prove that the whole file arrives again.
        FillDistinct(process, true);
        device->Settings() = Rq5EmulatorSettings();
        loadHost.refreshes.clear();
        Load(allFile, target);

        EXPECT_EQ(loadHost.patternsAsked.back(), "*.Rq5_midi,*.Rq5_all");
        EXPECT_EQ(Table().GetValue(PARAM_CONTROLLER_MESSAGE), 150.0f) << "every setting is applied";
        EXPECT_EQ(loadHost.refreshes.size(), 1u);
        ExpectTheDeviceHoldsTheAllSettingsFile();
        // A configuration-view load of a whole file still marks every all-settings record as
        // known.
        for (u32 record : AllSettingsFileRecords())
            EXPECT_TRUE(process.IsRecordKnown(record)) << "record " << record;
    }
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(SettingsFileLoad, WithoutADeviceAnAllSettingsFileLoadedInAConfigurationViewIsShownButNotTakenForTheDevices)
{
    Load(allFile, 2);

    EXPECT_EQ(Table().GetValue(PARAM_CONTROLLER_MESSAGE), 150.0f);
    EXPECT_EQ(Current(3, 5), Record(23));
    EXPECT_EQ(loadHost.refreshes.size(), 1u);
    // Without Connect, nothing reaches the device and no record becomes known, though the table
    // shows the file.
    EXPECT_TRUE(device->Requests().empty());
    for (u32 record : AllSettingsFileRecords())
        EXPECT_FALSE(process.IsRecordKnown(record)) << "record " << record;
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(SettingsFileLoad, AConfigurationFileFromALoadedInDChangesAndWritesOnlyDsRows)
{
    Connect();
    Model before;
    // Target 4 is configuration D, index 3; its rows come from the configuration A file, records 0
    // to 5.
    Load(configAFile, 4);

    for (u32 r = 0; r < 6; ++r)
        EXPECT_EQ(Current(3, r), Record(r)) << "row " << r;
    for (u32 i : Differences(process, before.process))
        EXPECT_TRUE(i >= ZoneParameterIndex(3, 0, 0) && i <= ZoneParameterIndex(3, 5, 15)) << "index " << i;
    ExpectOnlyRowsWritten(3, [](u32 r) { return Record(r); });
    EXPECT_EQ(device->Settings().zones[3][5], Record(5));
}

TEST_F(SettingsFileLoad, AConfigurationFileChosenWithTheAllSettingsSelectionIsNotAppliedButTheCurrentSettingsArePushed)
{
    Connect();
    FillDistinct(process, true);
    Model before;
    FillDistinct(before.process, true);
    // The configuration file is refused for this target, yet a full push of the current settings
    // still goes out, and one alert explains why.
    Load(configAFile, 0);

    EXPECT_TRUE(Differences(process, before.process).empty());
    EXPECT_EQ(loadHost.refreshes.size(), 1u);
    EXPECT_EQ(Writes().size(), 3u + 36 + 4 + 24);
    EXPECT_EQ(device->Settings().controllerMessage, 151);
    EXPECT_EQ(device->Settings().zones[2][4], Current(2, 4));
    EXPECT_EQ(alerts.errors, std::vector<std::string>{"The file \"" + configAFile +
                                                      "\" holds one configuration; open it from a configuration view."});
}

TEST_F(SettingsFileLoad, WithoutAConnectedDeviceTheAllSettingsLoadSendsNothing)
{
    Load(allFile, 0);

    EXPECT_EQ(Table().GetValue(PARAM_CONTROLLER_MESSAGE), 150.0f);
    EXPECT_EQ(loadHost.refreshes.size(), 1u);
    EXPECT_TRUE(device->Requests().empty());
}

TEST_F(SettingsFileLoad, ACancelledChooserDoesNothingAtAll)
{
    Connect();
    Load("", 0);
    Load("", 3);

    EXPECT_EQ(loadHost.patternsAsked.size(), 2u);
    EXPECT_TRUE(loadHost.refreshes.empty());
    EXPECT_TRUE(device->Requests().empty());
}

TEST_F(SettingsFileLoad, AChosenPathThatDoesNotFitTheBufferCountsAsCancelled)
{
    Connect();
    loadHost.overfill = true;
    Load(allFile, 0);
    Load(allFile, 2);

    EXPECT_EQ(loadHost.patternsAsked.size(), 2u);
    EXPECT_TRUE(loadHost.refreshes.empty());
    EXPECT_TRUE(device->Requests().empty());
}

TEST_F(SettingsFileLoad, ATargetPastConfigurationDIsIgnored)
{
    Connect();
    Load(allFile, 5);

    EXPECT_TRUE(loadHost.patternsAsked.empty());
    EXPECT_TRUE(loadHost.refreshes.empty());
    EXPECT_TRUE(device->Requests().empty());
}

TEST_F(SettingsFileLoad, AFileThatCannotBeUsedIsNotAppliedYetRefreshesSendsTheCurrentRowsAndOneMessageSaysWhy)
{
    // A pipe, /dev/zero, a folder and a file one byte larger than the all-settings file all count
    // as not a settings file. The padded version 3 file in the last test shows that a file of
    // exactly the largest size is still read.
    const std::string fifo = folder.File("pipe.Rq5_all");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<u8> all = ReadBytes(allFile);
    auto write = [&](const std::string& name, std::vector<u8> bytes, const std::function<void(std::vector<u8>&)>& change) {
        change(bytes);
        WriteBytes(folder.File(name), bytes);
        return folder.File(name);
    };
    const std::string large = write("large.Rq5_all", all, [](auto& b) { b.push_back(0); });
    const std::string version5 = write("v5.Rq5_all", all, [](auto& b) { b[12] = 5; });
    const std::string version0 = write("v0.Rq5_all", all, [](auto& b) { b[12] = 0; });
    const std::string shortHeader = write("short.Rq5_all", all, [](auto& b) { b.resize(15); });
    const std::string empty = write("empty.Rq5_all", all, [](auto& b) { b.clear(); });
    const std::string wrongMagic = write("magic.Rq5_all", all, [](auto& b) { b[8] = 0xCC; });
    const std::string otherTag = write("tag.Rq5_all", all, [](auto& b) { b[7] = 'x'; });
    const std::string cut = write("cut.Rq5_all", all, [](auto& b) { b.resize(16 + 300); });
    const std::string cutConfig =
        write("cut.Rq5_midi", ReadBytes(configAFile), [](auto& b) { b.resize(16 + 95); });

    constexpr const char* kNotOurs = "is not a settings file of this editor.";
    constexpr const char* kShort = "is damaged: it is shorter than its version needs.";
    struct Case
    {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {fifo, kNotOurs},
        {"/dev/zero", kNotOurs},
        {folder.path, kNotOurs},
        {large, kNotOurs},
        {empty, kNotOurs},
        {shortHeader, kNotOurs},
        {wrongMagic, kNotOurs},
        {otherTag, kNotOurs},
        {folder.File("missing.Rq5_all"), std::string("could not be opened: ") + std::strerror(ENOENT) + "."},
        {version5, "was saved by a newer version of this editor and cannot be read."},
        {version0, "is damaged: its version is 0."},
        {cut, kShort},
        {cutConfig, kShort},
    };
    // Every case loads with target 2, so after the refusal the current rows of configuration B,
    // index 1, are what gets written.
    Connect();
    FillDistinct(process, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        loadHost.refreshes.clear();
        alerts.errors.clear();
        Model before;
        FillDistinct(before.process, true);
        Load(c.path, 2);

        // Each case must apply nothing, refresh once and show exactly one message.
        EXPECT_TRUE(Differences(process, before.process).empty());
        EXPECT_EQ(loadHost.refreshes.size(), 1u);
        ExpectOnlyRowsWritten(1, [&](u32 r) { return Current(1, r); });
        EXPECT_EQ(alerts.errors, std::vector<std::string>{"The file \"" + c.path + "\" " + c.why});
    }
}

TEST_F(SettingsFileLoad, TheSendsAfterARefusedFileAddNoMessageOfTheirOwn)
{
    const std::string notOurs = folder.File("notes.txt");
    WriteBytes(notOurs, std::vector<u8>(100, 'x'));
    Connect();
    // Even with these two requests spoiled, the only alert must be the one about the file.
    spoiling->Spoil(HID_TYPE_ZONE, HID_ZONE_BLOCK, {1, 2, 0, 0}, -1);
    spoiling->Spoil(HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}, -1);
    for (u32 target : {2u, 0u})
    {
        SCOPED_TRACE("target " + std::to_string(target));
        alerts.errors.clear();
        Load(notOurs, target);

        EXPECT_FALSE(Writes().empty()) << "the current settings are still sent";
        EXPECT_EQ(alerts.errors,
                  std::vector<std::string>{"The file \"" + notOurs + "\" is not a settings file of this editor."});
    }
}

TEST_F(SettingsFileLoad, AnOlderFilePaddedUpToTheLargestSizeIsStillRead)
{
    std::vector<u8> file = ReadBytes(allFile);
    file[12] = 3;
    // Byte 16 + 453 lies past the version 3 body, so the 7 there is ignored and the controller
    // message comes out 129, while the body's volume 7 is read.
    file[16 + 453] = 7;
    const std::string path = folder.File("v3.Rq5_all");
    WriteBytes(path, file);
    Load(path, 0);

    EXPECT_EQ(Table().GetValue(PARAM_CONTROLLER_MESSAGE), 129.0f);
    EXPECT_EQ(Table().GetInt(PARAM_GLOBAL_VOLUME), 7);
}
