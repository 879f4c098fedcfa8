#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

// A private folder for the files one target feeds to the code under test, in
// memory where the machine offers it (every save syncs to disk, which would
// slow a target down a hundredfold), else under $TMPDIR or /tmp; removed with
// everything in it when the target ends.
class FuzzFolder
{
public:
    FuzzFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string parent = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        std::error_code ignored;
        if (std::filesystem::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0)
            parent = "/dev/shm";
        std::string pattern = parent + "/rq5-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::string& Path() const { return path; }

    // Empties the folder, keeping the folder itself.
    void Clear() const
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

    void Write(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream out(path + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }

    std::set<std::string> Entries(const std::string& subfolder = {}) const
    {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path + "/" + subfolder, ignored))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::string path;
};
