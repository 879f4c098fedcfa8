#include "device/Rq5Process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The whole file, when it is a regular file no longer than any valid one;
// empty otherwise. O_NONBLOCK keeps a FIFO's open from waiting for a writer.
std::vector<u8> ReadSmallRegularFile(const char* path)
{
    FileDescriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (!fd.IsValid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > static_cast<off_t>(SETTINGS_FILE_MAX_SIZE))
        return {};
    // One byte more than allowed tells a file that grew since fstat.
    std::vector<u8> bytes(SETTINGS_FILE_MAX_SIZE + 1);
    size_t used = 0;
    while (used < bytes.size())
    {
        const ssize_t got = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
    }
    if (used > SETTINGS_FILE_MAX_SIZE)
        return {};
    bytes.resize(used);
    return bytes;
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

    const std::vector<u8> bytes = ReadSmallRegularFile(path);
    SettingsFileContent content;
    if (SettingsFileRead(bytes.data(), bytes.size(), target, content) == SettingsFileResult::kAccepted)
    {
        SettingsFileApply(content, target, *this);
        const bool all = content.kind == SettingsFileKind::kAllSettings;
        for (u32 record : all ? AllSettingsFileRecords() : MidiConfigFileRecords(target - 1))
            SetRecordKnown(record);
    }

    // A refused file still refreshes the controls and sends the current settings.
    NotifyParameterChanged(PARAM_REFRESH_ALL);
    ProcessPending();
    if (host != nullptr && host->HasPage())
        host->UpdateFromProcess(*this);
    if (target != 0)
        SendConfigBlocks(target - 1);
    else if (table != nullptr && connected)
        PushAllToDevice();
}
