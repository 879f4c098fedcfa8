#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "Rq5Settings.h"
#include "editor/FirmwareUpdaterLaunch.h"
#include "tests/editor/support/EditorFixture.h"
#include "tests/support/EditorSignalState.h"
#include "toolkit/time/CCTimerSet.h"

namespace
{
constexpr const char* kRecordEnv = "RQ5_FAKE_UPDATER_RECORD";

// Started as the firmware updater (this test program with kRecordEnv set), the
// program writes its argument vector, each argument followed by a NUL, to the
// file the variable names, and its blocked and ignored signals to that name
// with ".signals" added, and ends before any test runs. A script cannot stand
// in: the kernel hands it its own path in place of the argv[0] it was given.
const bool startedAsFakeUpdater = [] {
    const char* record = std::getenv(kRecordEnv);
    if (record == nullptr)
        return false;
    {
        std::ifstream status("/proc/self/status");
        std::ofstream signals(std::string(record) + ".signals");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0)
                signals << line << '\n';
    }
    const int in = ::open("/proc/self/cmdline", O_RDONLY);
    const int out = ::open(record, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char buffer[8192];
    ssize_t n;
    while (in >= 0 && out >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0)
        if (::write(out, buffer, static_cast<size_t>(n)) != n)
            break;
    ::_exit(0);
}();

std::string SelfPath()
{
    char path[PATH_MAX + 1] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::string UpdateModeId()
{
    char id[32];
    std::snprintf(id, sizeof id, "-id:vid_%04x&pid_8001", static_cast<unsigned>(rq5settings::kHidVendorId));
    return id;
}

class FirmwareUpdateTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        record = home + "/updater-argv";
        ::setenv(kRecordEnv, record.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv(kRecordEnv);
        EditorFixture::TearDown();
    }

    // An editor with a device taken up and the fake updater in place.
    std::shared_ptr<Rq5Emulator> OpenConnected()
    {
        auto device = Plug("RQ5-0001");
        OpenEditor();
        editor->updaterPath = SelfPath();
        Advance(1250);
        EXPECT_TRUE(Process().connected);
        device->ClearLog();
        return device;
    }

    // The updater is done and the device back in normal operation, taken up again.
    void ReturnFromUpdate(Rq5Emulator& device)
    {
        device.ReturnFromUpdate();
        Advance(1250);
        EXPECT_TRUE(Process().connected);
    }

    std::vector<std::string> RecordedArguments() const
    {
        std::ifstream in(record, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<std::string> args;
        const std::string all = ss.str();
        std::size_t start = 0;
        for (std::size_t nul; (nul = all.find('\0', start)) != std::string::npos; start = nul + 1)
            args.push_back(all.substr(start, nul - start));
        return args;
    }

    static int FirmwareRequests(const Rq5Emulator& device)
    {
        int n = 0;
        for (const auto& r : device.Requests())
            n += r.direction == HID_DIR_WRITE && r.type == HID_TYPE_GLOBAL && r.command == HID_CMD_FIRMWARE_UPDATE;
        return n;
    }

    std::string record;
};
}

TEST_F(FirmwareUpdateTest, TheUpdaterStartsThreeSecondsAfterTheRequestWithTheExactArgumentVector)
{
    auto device = OpenConnected();
    openChoices = {std::string("/home/user/Rq5 firmware/rq5-1.4.qfu")};
    SendValueChanged(CCID_FIRMWARE_UPDATE, 1, 1.0f);
    EXPECT_EQ(openPatterns, std::vector<std::string>{"*.qfu"});
    EXPECT_EQ(editor->firmwarePath, "/home/user/Rq5 firmware/rq5-1.4.qfu");
    ASSERT_EQ(device->Requests().size(), 1u);
    EXPECT_EQ(FirmwareRequests(*device), 1);
    EXPECT_EQ(device->Requests()[0].data, (std::array<u8, 16>{}));

    Advance(2999);
    EXPECT_FALSE(std::filesystem::exists(record));
    Advance(1);
    EXPECT_EQ(RecordedArguments(),
              (std::vector<std::string>{"Firmware Updater", "-path:\"/home/user/Rq5 firmware/rq5-1.4.qfu\"",
                                        UpdateModeId()}));
    EXPECT_TRUE(alerts.errors.empty());
    EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(FirmwareUpdateTest, TheFirmwarePathReachesTheUpdaterAsOneArgumentWhateverItHolds)
{
    auto device = OpenConnected();
    const std::string paths[] = {
        "/tmp/a b/$(touch /tmp/rq5-updater-should-not-exist).qfu",
        "/tmp/it's \"quoted\"; rm -rf x | cat `id`.qfu",
        "/tmp/two\nlines\t&&.qfu",
        "-rf",
    };
    for (const std::string& path : paths)
    {
        openChoices = {path};
        SendValueChanged(CCID_FIRMWARE_UPDATE, 1, 1.0f);
        Advance(3000);
        EXPECT_EQ(RecordedArguments(),
                  (std::vector<std::string>{"Firmware Updater", "-path:\"" + path + "\"", UpdateModeId()}));
        std::filesystem::remove(record);
        ReturnFromUpdate(*device);
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/rq5-updater-should-not-exist"));
    EXPECT_TRUE(alerts.errors.empty());
}

TEST_F(FirmwareUpdateTest, TheUpdaterStartsWithEverySignalAtItsDefaultAndNoneBlocked)
{
    {
        const EditorSignalState editorSignals;
        ASSERT_TRUE(RunFirmwareUpdaterProgram(SelfPath(), "/home/user/rq5-1.4.qfu"));
    }
    std::ifstream in(record + ".signals");
    std::stringstream status;
    status << in.rdbuf();
    EXPECT_EQ(status.str(), EditorSignalState::kDefaultStatus);
}

TEST_F(FirmwareUpdateTest, AMissingUpdaterShowsBothAlertsAndOpensTheDownloadPage)
{
    auto device = OpenConnected();
    const std::string notExecutable = home + "/Firmware Updater";
    std::ofstream(notExecutable) << "not a program\n";
    const std::string cases[] = {home + "/nowhere/Firmware Updater", notExecutable};
    for (const std::string& updater : cases)
    {
        editor->updaterPath = updater;
        alerts.errors.clear();
        openChoices = {std::string("/tmp/rq5.qfu")};
        SendValueChanged(CCID_FIRMWARE_UPDATE, 1, 1.0f);
        Advance(3000);
        EXPECT_EQ(alerts.errors,
                  (std::vector<std::string>{"There was a problem running the Firmware Updater.\n\nPlease download the "
                                            "Firmware Updater, unzip it and place it in the same folder as this Editor.",
                                            "Firmware Update Failed"}))
            << updater;
        EXPECT_TRUE(alerts.modalWhileAsked);
        ReturnFromUpdate(*device);
    }
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{rq5settings::kUpdaterDownloadAddress,
                                                      rq5settings::kUpdaterDownloadAddress}));
}

TEST_F(FirmwareUpdateTest, AnUpdaterPathThatCannotBeMadeShowsOnlyTheSecondAlert)
{
    OpenConnected();
    editor->updaterPath.clear();
    openChoices = {std::string("/tmp/rq5.qfu")};
    SendValueChanged(CCID_FIRMWARE_UPDATE, 1, 1.0f);
    Advance(3000);
    EXPECT_EQ(alerts.errors, std::vector<std::string>{"Firmware Update Failed"});
    EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(FirmwareUpdateTest, AFailedRequestWriteEndsTheCommandWithoutTimerOrMessage)
{
    auto device = OpenConnected();
    device->RejectOutputReports(3);
    openChoices = {std::string("/tmp/rq5.qfu")};
    SendValueChanged(CCID_FIRMWARE_UPDATE, 1, 1.0f);
    EXPECT_EQ(editor->firmwarePath, "/tmp/rq5.qfu");
    device->ClearLog();
    Advance(3000);
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(alerts.errors.empty());
    EXPECT_EQ(FirmwareRequests(*device), 0);
}

TEST_F(FirmwareUpdateTest, ACancelledChoiceClearsThePathAndAsksNothingOfTheDevice)
{
    auto device = OpenConnected();
    openChoices = {std::string("/tmp/rq5.qfu"), std::nullopt};
    SendValueChanged(CCID_FIRMWARE_UPDATE, 1, 1.0f);
    EXPECT_EQ(editor->firmwarePath, "/tmp/rq5.qfu");
    Advance(3000);
    std::filesystem::remove(record);
    ReturnFromUpdate(*device);
    device->ClearLog();

    SendValueChanged(CCID_FIRMWARE_UPDATE, 1, 1.0f);
    EXPECT_EQ(editor->firmwarePath, "");
    EXPECT_EQ(FirmwareRequests(*device), 0);
    Advance(3000);
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST(FirmwareUpdaterLaunch, TheDefaultUpdaterSitsBesideTheRunningProgram)
{
    const std::string self = SelfPath();
    EXPECT_EQ(DefaultFirmwareUpdaterPath(), self.substr(0, self.rfind('/') + 1) + "Firmware Updater");
}
