#pragma once

#include <cstddef>

#include "toolkit/core/CCTypes.h"

constexpr u32 SETTINGS_FILE_HEADER_SIZE = 16;
constexpr u32 SETTINGS_FILE_TAG_SIZE = 8;
constexpr u32 SETTINGS_FILE_MAGIC = 0xBCAF8BCD;
constexpr u32 SETTINGS_FILE_VERSION = 4;

constexpr char SETTINGS_FILE_TAG_ALL[] = "QUOBRA-a";
constexpr char SETTINGS_FILE_TAG_MIDI[] = "QUOBRA-m";

// The 16 bytes that open both kinds of settings file: the tag without a
// terminator, then magic number and version, both little-endian.
struct SettingsFileHeader
{
    char tag[SETTINGS_FILE_TAG_SIZE];
    u32 magic;
    u32 version;
};

enum class SettingsFileKind : u8
{
    kUnknown,
    kAllSettings,
    kMidiConfig
};

// A version-4 header of the given kind (kUnknown is not written: it gives
// the all-settings tag).
void SettingsFileHeaderWrite(SettingsFileKind kind, u8 out[SETTINGS_FILE_HEADER_SIZE]);
// The header at the start of bytes; false when fewer than 16 bytes are there.
bool SettingsFileHeaderRead(const u8* bytes, size_t size, SettingsFileHeader& header);
SettingsFileKind SettingsFileHeaderKind(const SettingsFileHeader& header);
