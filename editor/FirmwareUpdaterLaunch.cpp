/*
 * Finds the firmware updater beside the executable, builds its command line and runs it to the
 * end. RunFirmwareUpdaterProgram spawns the program with the vector from FirmwareUpdaterArguments
 * and blocks in WaitForProcess until it exits.
 */
#include "editor/FirmwareUpdaterLaunch.h"

#include <cstdio>

#include "device/HidProtocol.h"
#include "device/Rq5ProcessHost.h"
#include "platform/ExecutableFolder.h"
#include "platform/ProcessSpawn.h"

namespace
{
constexpr const char* kUpdaterName = "Firmware Updater";
}

std::string DefaultFirmwareUpdaterPath()
{
    const std::string folder = ExecutableFolder();
    if (folder.empty())
        return {};
    const std::string path = folder + "/" + kUpdaterName;
    // A size equal to RQ5_PATH_BUFFER_SIZE already leaves no room for the terminating NUL, so it
    // is refused as well.
    if (path.size() >= RQ5_PATH_BUFFER_SIZE)
        return {};
    return path;
}

std::vector<std::string> FirmwareUpdaterArguments(const std::string& firmwarePath)
{
    char id[32];
    // %04x writes each id as four lower-case hexadecimal digits, zero-padded.
    std::snprintf(id, sizeof id, "-id:vid_%04x&pid_%04x", static_cast<unsigned>(HID_VENDOR_ID),
                  static_cast<unsigned>(HID_UPDATE_PRODUCT_ID));
    return {kUpdaterName, "-path:\"" + firmwarePath + "\"", id};
}

bool RunFirmwareUpdaterProgram(const std::string& program, const std::string& firmwarePath)
{
    const pid_t pid = SpawnProcess(program, FirmwareUpdaterArguments(firmwarePath), false);
    // A pid of zero or below is taken as a failed start.
    if (pid <= 0)
        return false;
    bool failed = false;
    WaitForProcess(pid, true, &failed);
    return !failed;
}
