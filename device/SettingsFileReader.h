#pragma once

#include <cstddef>

#include "device/SettingsFileHeader.h"
#include "device/SettingsFileLayout.h"
#include "toolkit/core/CCTypes.h"

// Why a file's bytes were refused, or kAccepted.
enum class SettingsFileResult : u8
{
    kAccepted,
    kShortHeader,
    kWrongMagic,
    kVersionTooNew,
    kVersionZero,
    kUnknownTag,
    // A one-configuration file chosen with the all-settings selection (or a
    // target past the last configuration).
    kWrongTarget,
    kShortBody
};

// A file's contents in the version-4 layout, ready to be applied.
struct SettingsFileContent
{
    SettingsFileKind kind = SettingsFileKind::kUnknown;
    u32 version = 0;
    // The all-settings body, or the six zone records of a one-configuration
    // file in its first 96 bytes.
    u8 body[SETTINGS_ALL_BODY_SIZE] = {};
};

// Checks and upgrades the bytes of a whole file for a load with target 0 (all
// settings) or 1..4 (configuration target - 1). Bytes past the body of the
// header's version are ignored. content is filled only when accepted.
SettingsFileResult SettingsFileRead(const u8* bytes, size_t size, u32 target, SettingsFileContent& content);

// Why a refused file cannot be loaded, as the end of a sentence that names
// the file: "is not a settings file of this editor". Empty for kAccepted.
const char* SettingsFileRefusal(SettingsFileResult result);
