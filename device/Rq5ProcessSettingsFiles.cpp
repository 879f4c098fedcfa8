#include "device/Rq5Process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "device/SettingsFileApply.h"
#include "device/SettingsFileLayout.h"
#include "device/SettingsFileReader.h"
#include "device/SettingsFileWriter.h"
#include "platform/AtomicFileWrite.h"
#include "platform/FileDescriptor.h"
#include "toolkit/services/CCSystem.h"

namespace
{
// A file holds what the device holds: never a value the editor did not read.
constexpr const char* kNotSaved = "the file was not saved.";

// Asks the host's chooser; a path that does not end inside the buffer counts
// as no choice.
bool Choose(Rq5ProcessHost* host, bool save, char (&path)[RQ5_PATH_BUFFER_SIZE], const std::string& patterns)
{
    if (host == nullptr)
        return false;
    const bool chosen = save ? host->ChooseFileToSave(path, patterns) : host->ChooseFileToOpen(path, patterns);
    return chosen && std::memchr(path, '\0', sizeof path) != nullptr;
}

void Save(Rq5ProcessHost* host, const char* proposedName, const char* pattern, const std::vector<u8>& file)
{
    char path[RQ5_PATH_BUFFER_SIZE] = {};
    std::strncpy(path, proposedName, sizeof path - 1);
    if (!Choose(host, true, path, pattern))
        return;
    if (const int error = AtomicFileWrite(path, file.data(), file.size()))
    {
        const std::string text =
            std::string("The settings file \"") + path + "\" could not be saved: " + std::strerror(error) + ".";
        CCSystem::ShowError(text.c_str());
    }
}

constexpr const char* kNotOurs = "is not a settings file of this editor";

// The whole file, when it is a regular file no longer than any valid one.
// Otherwise false, and why as the end of a sentence that names the file.
// O_NONBLOCK keeps a FIFO's open from waiting for a writer.
bool ReadSmallRegularFile(const char* path, std::vector<u8>& bytes, std::string& refusal)
{
    FileDescriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.IsValid())
    {
        refusal = std::string("could not be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
    {
        refusal = std::string("could not be read: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(SETTINGS_FILE_MAX_SIZE))
    {
        refusal = kNotOurs;
        return false;
    }
    // One byte more than allowed tells a file that grew since fstat.
    bytes.assign(SETTINGS_FILE_MAX_SIZE + 1, 0);
    size_t used = 0;
    while (used < bytes.size())
    {
        const ssize_t got = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            refusal = std::string("could not be read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
    }
    if (used > SETTINGS_FILE_MAX_SIZE)
    {
        refusal = kNotOurs;
        return false;
    }
    bytes.resize(used);
    return true;
}

// The file's contents, checked and upgraded for the target; otherwise false
// and why, as for ReadSmallRegularFile.
bool ReadSettingsFile(const char* path, u32 target, SettingsFileContent& content, std::string& refusal)
{
    std::vector<u8> bytes;
    if (!ReadSmallRegularFile(path, bytes, refusal))
        return false;
    const SettingsFileResult result = SettingsFileRead(bytes.data(), bytes.size(), target, content);
    refusal = SettingsFileRefusal(result);
    return result == SettingsFileResult::kAccepted;
}
}

void Rq5Process::SaveMidiConfigFile(u32 config)
{
    if (config >= PARAM_CONFIG_COUNT)
        return;
    if (!ReadUnknownRecords(MidiConfigFileRecords(config), kNotSaved))
        return;
    Save(host, "Rq5_midi", "*.Rq5_midi", SettingsFileWriteMidiConfig(*this, config));
}

void Rq5Process::SaveAllSettingsFile()
{
    if (!ReadUnknownRecords(AllSettingsFileRecords(), kNotSaved))
        return;
    Save(host, "Rq5_all.Rq5_all", "*.Rq5_all", SettingsFileWriteAllSettings(*this));
}

void Rq5Process::LoadSettingsFile(u32 target)
{
    if (target > PARAM_CONFIG_COUNT)
        return;
    char path[RQ5_PATH_BUFFER_SIZE] = {};
    if (!Choose(host, false, path, target == 0 ? "*.Rq5_all,*.Rq5_midi" : "*.Rq5_midi,*.Rq5_all"))
        return;

    SettingsFileContent content;
    std::string refusal;
    const bool accepted = ReadSettingsFile(path, target, content, refusal);
    // An all-settings file goes to the device whole, whichever view loaded it:
    // the device then holds every value the page shows.
    const bool all = accepted && content.kind == SettingsFileKind::kAllSettings;
    const bool pushed = (target == 0 || all) && table != nullptr && connected;
    std::vector<u32> carried;
    if (accepted)
    {
        SettingsFileApply(content, target, *this);
        carried = all ? AllSettingsFileRecords() : MidiConfigFileRecords(target - 1);
        // Loaded in a configuration view without a device, the file reached
        // no device: the model does not hold a device's values.
        if (!all || target == 0 || pushed)
            for (u32 record : carried)
                SetRecordKnown(record);
    }

    // A refused file still refreshes the controls and sends the current settings.
    NotifyParameterChanged(PARAM_REFRESH_ALL);
    ProcessPending();
    if (host != nullptr && host->HasPage())
        host->UpdateFromProcess(*this);
    Unsent unsent;
    if (target != 0 && !all)
        SendConfigBlocks(target - 1, unsent);
    else if (pushed)
        PushAllToDevice(unsent);

    if (!accepted)
    {
        // One message says why; the sends above stay silent.
        CCSystem::ShowError((std::string("The file \"") + path + "\" " + refusal + ".").c_str());
    }
    else
    {
        // No file carries the device name or the active configuration: the
        // load has nothing to say about them.
        const auto notCarried = [&](u32 record) {
            return std::find(carried.begin(), carried.end(), record) == carried.end();
        };
        for (std::vector<u32>* records : {&unsent.unread, &unsent.unwritten})
            records->erase(std::remove_if(records->begin(), records->end(), notCarried), records->end());
        ReportUnsent(unsent);
    }
    if (pushed)
        RefreshDeviceMenu();
}
