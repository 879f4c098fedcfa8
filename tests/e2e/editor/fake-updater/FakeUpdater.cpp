// Stands in for the firmware updater: copies its own argument vector, as the
// kernel has it, to the file named by RQ5_FAKE_UPDATER_RECORD, whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main()
{
    const char* record = std::getenv("RQ5_FAKE_UPDATER_RECORD");
    if (record == nullptr)
        return 2;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string partial = std::string(record) + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << cmdline;
        if (!out.flush())
            return 1;
    }
    return std::rename(partial.c_str(), record) == 0 ? 0 : 1;
}
