#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/Rq5Process.h"
#include "device/SettingsFileApply.h"
#include "device/SettingsFileReader.h"
#include "device/SettingsFileWriter.h"
#include "tests/fuzz/support/FuzzRequire.h"

// Any bytes, read for every load target, are refused or applied without
// reading past them; whatever an accepted file set, the model then saves a file
// that reads back as accepted and saves again to the same bytes.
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

void CheckSavedFileReadsBack(Rq5Process& process)
{
    const std::vector<u8> saved = SettingsFileWriteAllSettings(process);
    SettingsFileContent content;
    FuzzRequire(SettingsFileRead(saved.data(), saved.size(), 0, content) == SettingsFileResult::kAccepted,
                "a saved file reads back");
    SettingsFileApply(content, 0, process);
    FuzzRequire(SettingsFileWriteAllSettings(process) == saved, "a saved file loads to the same settings");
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
