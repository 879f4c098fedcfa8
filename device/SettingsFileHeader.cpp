/*
 * Writes and parses the 16-byte header that opens both kinds of settings file, and tells the kinds
 * apart by their tag. Reading only splits the bytes into fields; checking the magic number and
 * version is left to SettingsFileRead.
 */
#include "device/SettingsFileHeader.h"

#include <cstring>

static_assert(sizeof(SettingsFileHeader) == SETTINGS_FILE_HEADER_SIZE, "the header is 16 bytes on disk");

namespace
{
// Least significant byte first, e.g. 4 becomes 04 00 00 00.
void PutU32(u32 value, u8* out)
{
    for (u32 i = 0; i < 4; ++i)
        out[i] = static_cast<u8>(value >> (8 * i));
}

u32 GetU32(const u8* in)
{
    return static_cast<u32>(in[0]) | static_cast<u32>(in[1]) << 8 | static_cast<u32>(in[2]) << 16 |
           static_cast<u32>(in[3]) << 24;
}
}

void SettingsFileHeaderWrite(SettingsFileKind kind, u8 out[SETTINGS_FILE_HEADER_SIZE])
{
    const char* tag = kind == SettingsFileKind::kMidiConfig ? SETTINGS_FILE_TAG_MIDI : SETTINGS_FILE_TAG_ALL;
    std::memcpy(out, tag, SETTINGS_FILE_TAG_SIZE);
    PutU32(SETTINGS_FILE_MAGIC, out + 8);
    PutU32(SETTINGS_FILE_VERSION, out + 12);
}

bool SettingsFileHeaderRead(const u8* bytes, size_t size, SettingsFileHeader& header)
{
    if (bytes == nullptr || size < SETTINGS_FILE_HEADER_SIZE)
        return false;
    // The tag is copied as raw bytes with no terminator, so header.tag is not a C string.
    std::memcpy(header.tag, bytes, SETTINGS_FILE_TAG_SIZE);
    header.magic = GetU32(bytes + 8);
    header.version = GetU32(bytes + 12);
    return true;
}

SettingsFileKind SettingsFileHeaderKind(const SettingsFileHeader& header)
{
    // Exactly 8 bytes are compared, so the constants' terminators never take part, and any other
    // tag, even one differing only in case, gives kUnknown.
    if (std::memcmp(header.tag, SETTINGS_FILE_TAG_ALL, SETTINGS_FILE_TAG_SIZE) == 0)
        return SettingsFileKind::kAllSettings;
    if (std::memcmp(header.tag, SETTINGS_FILE_TAG_MIDI, SETTINGS_FILE_TAG_SIZE) == 0)
        return SettingsFileKind::kMidiConfig;
    return SettingsFileKind::kUnknown;
}
