/*
 * Keeps a reference-counted map of strings by number. The map exists only while the acquisition
 * count is above zero, and a namespace-scope hold keeps it for the program's run.
 */
#include "toolkit/core/CCStringRegistry.h"

#include <map>
#include <memory>

namespace
{
struct Registry
{
    std::unique_ptr<std::map<u32, std::string>> map;
    u32 count = 0;
};

Registry& State()
{
    static Registry registry;
    return registry;
}

struct ProgramHold
{
    ProgramHold() { CCStringRegistry::Acquire(); }
    ~ProgramHold() { CCStringRegistry::Release(); }
    ProgramHold(const ProgramHold&) = delete;
    ProgramHold& operator=(const ProgramHold&) = delete;
};
const ProgramHold programHold;
} // namespace

void CCStringRegistry::Acquire()
{
    Registry& r = State();
    if (r.count++ == 0)
        r.map = std::make_unique<std::map<u32, std::string>>();
}

void CCStringRegistry::Release()
{
    Registry& r = State();
    // Extra releases are ignored, so the count never wraps below zero.
    if (r.count == 0)
        return;
    if (--r.count == 0)
        r.map.reset();
}

void CCStringRegistry::Set(u32 key, const std::string& value)
{
    Registry& r = State();
    // With no acquisition held there is no map, so Set stores nothing and Get returns an empty
    // string.
    if (r.map)
        r.map->emplace(key, value);
}

std::string CCStringRegistry::Get(u32 key)
{
    Registry& r = State();
    if (!r.map)
        return {};
    // operator[] stores an empty string for a missing key, so a later Set on that key is dropped.
    return (*r.map)[key];
}
