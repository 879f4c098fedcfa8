#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/Rq5ProcessHost.h"

// A host without page parts, whose choosers answer from a script: the path
// in `chosen` (empty: cancelled) and a record of what each call was given.
class SettingsFileTestHost : public Rq5ProcessHost
{
public:
    bool HasPage() override { return hasPage; }
    CCMenuSelectorEx* DeviceMenu() override { return nullptr; }
    CCPanel* ContentPanel() override { return nullptr; }
    CCStaticTextCtrl* InformationTextCtrl(InformationText) override { return nullptr; }
    void UpdateFromProcess(Rq5Process&) override { ++updates; }

    bool ChooseFileToOpen(char* path, const std::string& patterns) override { return Choose(path, patterns); }
    bool ChooseFileToSave(char* path, const std::string& patterns) override { return Choose(path, patterns); }

    std::string chosen;
    // Fills the whole buffer with `chosen`'s first bytes and no terminator, as
    // a chooser would that does not check the length of what it returns.
    bool overfill = false;
    bool hasPage = true;

    int updates = 0;
    std::vector<std::string> proposed;
    std::vector<std::string> patternsAsked;

private:
    bool Choose(char* path, const std::string& patterns)
    {
        proposed.emplace_back(path, ::strnlen(path, RQ5_PATH_BUFFER_SIZE));
        patternsAsked.push_back(patterns);
        if (chosen.empty())
        {
            path[0] = '\0';
            return false;
        }
        if (overfill)
        {
            std::memcpy(path, chosen.data(), std::min<size_t>(chosen.size(), RQ5_PATH_BUFFER_SIZE));
            return true;
        }
        std::strncpy(path, chosen.c_str(), RQ5_PATH_BUFFER_SIZE - 1);
        path[RQ5_PATH_BUFFER_SIZE - 1] = '\0';
        return true;
    }
};
