/*
 * Writes each input as a preference store file and compares PreferenceStore with a line reader of
 * its own, where a line is key=hex bytes. CheckStore reads keys from the file, saves one key over
 * it, then reads the saved file again to check that other keys survived, that an unreadable
 * original was copied aside and that no other file remains. CheckIntPreference writes the same
 * bytes to the store's default folder and loads an integer preference through a preference
 * manager. LLVMFuzzerInitialize must run first, and the shared Folder is emptied before each input
 * so earlier files cannot change the entry count.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/PreferenceStore.h"
#include "tests/fuzz/support/FuzzFolder.h"
#include "tests/fuzz/support/FuzzRequire.h"
#include "tests/fuzz/support/FuzzTypedNumber.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/services/CCIntPreference.h"
#include "toolkit/services/CCPreferenceManager.h"

// Any bytes as the store file: every key reads what the file holds for it, a
// save loses nothing that could be read (and keeps an unreadable file aside
// byte for byte), and an integer preference loads the number its text starts with.
namespace
{
using Bytes = PreferenceStore::Bytes;

struct Reading
{
    // emplace ignores a key that is already present, so a key repeated on a later line keeps the
    // bytes of its first readable line.
    std::map<std::string, Bytes> values; // the first readable line of each key
    bool unreadableLines = false;
};

// Value of one hex digit in either case, or -1 for any other character.
int Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Odd length or any non-hex digit gives nullopt; empty text gives empty bytes, which is still a
// readable value. For example, "2D37" gives {0x2D, 0x37}, while "2D3" and "2G" give nullopt.
std::optional<Bytes> HexBytes(const std::string& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    Bytes out;
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int hi = Hex(text[i]), lo = Hex(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return out;
}

// Splits on '\n' and skips empty lines. A line is readable only when '=' sits after at least one
// key character, the key holds no '\r' or NUL, and the rest is hex. A trailing '\r' in the value
// is not hex, so that line is unreadable too.
Reading Read(const std::string& file)
{
    Reading reading;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        const std::string key = line.substr(0, eq);
        // The two-argument string constructor is needed so that the NUL is part of the set; a
        // plain literal would end at it.
        const bool keyOk =
            eq != std::string::npos && eq > 0 && key.find_first_of(std::string("\r\0", 2)) == std::string::npos;
        const auto value = keyOk ? HexBytes(line.substr(eq + 1)) : std::nullopt;
        if (!value)
            reading.unreadableLines = true;
        else
            reading.values.emplace(key, *value);
    }
    return reading;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number the first 64 stored bytes start with.
std::int32_t StoredNumber(const Bytes& stored)
{
    // At most 64 bytes are used, and c_str makes FuzzTypedNumber stop at an embedded NUL. For
    // example, {0x2D, 0x37, 0x00} reads as "-7", which gives -7.
    const std::string text(stored.begin(), stored.begin() + static_cast<long>(std::min<std::size_t>(stored.size(), 64)));
    return FuzzTypedNumber(text.c_str());
}

// A manager whose CreatePreferences adds nothing, so the only preference it holds is the one
// CheckIntPreference adds.
class FuzzPreferences : public CCPreferenceManager
{
public:
    FuzzPreferences() : CCPreferenceManager("rq5.fuzz", nullptr) {}
    ~FuzzPreferences() override = default;
    void CreatePreferences() override {}
};

// Made on first call and kept for the whole run; its destructor removes the folder at exit.
const FuzzFolder& Folder()
{
    static const FuzzFolder folder;
    return folder;
}

void CheckStore(const std::string& file)
{
    const std::string folder = Folder().Path() + "/store";
    std::filesystem::create_directories(folder);
    Folder().Write("store/host.prefs", reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const PreferenceStore store(folder, "host.prefs");
    const Reading before = Read(file);

    // Only keys that IsValidKey accepts are required to read back.
    for (const auto& [key, value] : before.values)
    {
        if (PreferenceStore::IsValidKey(key))
            FuzzRequire(store.Read(key) == value, "a readable line reads back as its bytes");
    }
    // These three keys are checked in both directions: present with the file's bytes, or absent
    // when no readable line holds them.
    for (const char* key : {"Topmost", "Pot Control", "Display Notes"})
    {
        const auto it = before.values.find(key);
        FuzzRequire(store.Read(key) == (it != before.values.end() ? std::optional<Bytes>(it->second) : std::nullopt),
                    "a key reads as present exactly when a readable line holds it");
    }

    // The text "-7" with its terminating NUL.
    const Bytes written = {0x2D, 0x37, 0x00};
    FuzzRequire(store.Write("Pot Control", written), "a regular file of any content can be saved over");
    // The saved file is read with the same reader so both sides are judged by one rule.
    const Reading after = Read(FileText(store.FilePath()));
    FuzzRequire(!after.unreadableLines, "a saved file holds only readable lines");
    for (const auto& [key, value] : before.values)
    {
        if (key != "Pot Control")
            FuzzRequire(after.values.count(key) == 1 && after.values.at(key) == value,
                        "a save keeps every other readable key with its bytes");
    }
    FuzzRequire(store.Read("Pot Control") == written, "the saved key reads back");
    if (before.unreadableLines)
        FuzzRequire(FileText(store.FilePath() + ".unreadable-1") == file, "an unreadable file is kept aside unchanged");
    const auto entries = Folder().Entries("store");
    // The store file and its lock, plus the kept-aside copy when the input had unreadable lines.
    const std::size_t expected = before.unreadableLines ? 3 : 2;
    FuzzRequire(entries.size() == expected && entries.count("host.prefs") == 1 && entries.count("host.prefs.lock") == 1,
                "a save leaves no temporary behind");
}

void CheckIntPreference(const std::string& file)
{
    const PreferenceStore store("rq5.fuzz");
    std::filesystem::create_directories(PreferenceStore::FolderFor("rq5.fuzz"));
    {
        std::ofstream out(store.FilePath(), std::ios::binary | std::ios::trunc);
        out << file;
    }
    const Reading stored = Read(file);
    const auto it = stored.values.find("Topmost");

    FuzzPreferences manager;
    auto* topmost = new CCIntPreference(1, "Topmost", &manager, 0, 0);
    manager.Add(topmost);
    // A stored value such as "12ab" must load as 12; with no readable Topmost line the default 0
    // is loaded and stored as "0" with a NUL.
    if (it != stored.values.end())
        FuzzRequire(topmost->GetInt() == StoredNumber(it->second), "a stored text loads as the number it starts with");
    else
        FuzzRequire(topmost->GetInt() == 0 && store.Read("Topmost") == Bytes({0x30, 0x00}),
                    "a missing or unreadable value loads the default and stores it");
}
} // namespace

// Runs once before any input; the variable is set before the toolkit starts so that configuration
// lookups land inside the temporary folder.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("XDG_CONFIG_HOME", (Folder().Path() + "/config").c_str(), 1);
    CCInitToolkit();
    return 0;
}

// Emptying the folder first keeps each input's checks free of files left by earlier inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    Folder().Clear();
    CheckStore(file);
    CheckIntPreference(file);
    return 0;
}
