#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh, empty home folder for the programs started while this lives: HOME and
// the XDG folders point into it, so they read and write no real preferences.
// The folder and everything in it go with it; the variables stay pointing there
// until the next home is made.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        char pattern[] = "/tmp/rq5-first-paint-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            throw std::runtime_error("cannot make a temporary home folder");
        folder = pattern;
        ::setenv("HOME", folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder + "/.cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (folder + "/.local/state").c_str(), 1);
    }
    ~TemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    std::string folder;
};
