/*
 * Gives file tests a private temporary folder and small helpers to read and write whole files as
 * bytes. The constructor makes the folder with mkdtemp, and the destructor deletes it with its
 * contents, so the files live exactly as long as the SettingsFileFolder object.
 */
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/core/CCTypes.h"

// A fresh folder per test, open to every user so that a test may drop its
// privileges inside it, removed with everything in it at the end.
class SettingsFileFolder
{
public:
    SettingsFileFolder()
    {
        char name[] = "/tmp/rq5-settings-file-XXXXXX";
        if (::mkdtemp(name) != nullptr)
            path = name;
        ::chmod(path.c_str(), 0755);
    }
    ~SettingsFileFolder()
    {
        std::error_code ignored;
        // Owner permissions are added back first, so a test that removed them cannot block the
        // removal. The error_code overloads report failure there instead of throwing from a
        // destructor.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path, ignored);
    }

    std::string File(const std::string& name) const { return path + "/" + name; }

    std::vector<std::string> Names() const { return Names(path); }

    static std::vector<std::string> Names(const std::string& folder)
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        // The names are sorted because directory_iterator gives no set order.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string path;
};

inline std::vector<u8> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that fails to open gives an empty vector.
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<u8>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
