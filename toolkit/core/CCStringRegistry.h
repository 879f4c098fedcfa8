#pragma once

#include <string>

#include "toolkit/core/CCTypes.h"

// Registry keys the toolkit reads.
constexpr u32 CCSTR_ALERT_ICON = 3;
constexpr u32 CCSTR_BUNDLE_ID = 4;
constexpr u32 CCSTR_IMAGE_ARCHIVE = 8;

// Process-wide strings by number. The program holds one acquisition from
// before main to exit, so the registry outlives the toolkit. Main thread only.
class CCStringRegistry
{
public:
    static void Acquire();
    static void Release();
    // The first value stored under a key stays; later ones are dropped.
    static void Set(u32 key, const std::string& value);
    // An absent key is stored as the empty string, which is returned.
    static std::string Get(u32 key);
};
