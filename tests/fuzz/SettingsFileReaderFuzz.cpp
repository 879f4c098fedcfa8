#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "device/Rq5Process.h"
#include "device/SettingsFileApply.h"
#include "device/SettingsFileReader.h"
#include "device/SettingsFileWriter.h"

namespace
{
Rq5Process& Model()
{
    static Rq5Process* process = [] {
        auto* created = new Rq5Process();
        created->Init();
        return created;
    }();
    return *process;
}

// Whatever a file set, the model saves a file that reads back as accepted and
// saves again to the same bytes.
void CheckSavedFileReadsBack(Rq5Process& process)
{
    const std::vector<u8> saved = SettingsFileWriteAllSettings(process);
    SettingsFileContent content;
    if (SettingsFileRead(saved.data(), saved.size(), 0, content) != SettingsFileResult::kAccepted)
        std::abort();
    SettingsFileApply(content, 0, process);
    if (SettingsFileWriteAllSettings(process) != saved)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Rq5Process& process = Model();
    for (u32 target = 0; target <= 5; ++target)
    {
        SettingsFileContent content;
        if (SettingsFileRead(data, size, target, content) != SettingsFileResult::kAccepted)
            continue;
        SettingsFileApply(content, target, process);
        CheckSavedFileReadsBack(process);
    }
    return 0;
}
