/*
 * Starts the toolkit around a temporary resource folder that will hold the image archive. Before
 * CCInitToolkit, the constructor sets the bundle id and archive name in the string registry, makes
 * the folder and installs the resource data hook. The destructor exits the toolkit and only then
 * undoes those steps. Write replaces the archive file with the given bytes, and Remove deletes it.
 * Path joins the folder with the archive name read back from the registry.
 */
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/core/CCTypes.h"

// A started toolkit whose image archive is a file of the test's own, in a fresh folder,
// read through the given hook; all of it undone at the end.
class ArchiveFolder
{
public:
    explicit ArchiveFolder(ResourceDataHook hook)
    {
        CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
        CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
        archiveName = CCStringRegistry::Get(CCSTR_IMAGE_ARCHIVE);
        char pattern[] = "/tmp/rq5-prefetch-XXXXXX";
        const char* made = mkdtemp(pattern);
        // If mkdtemp fails, the folder stays empty.
        folder = made != nullptr ? made : "";
        CCSetResourceFolder(folder.c_str());
        CCSetHook(CCHOOK_RESOURCE_DATA, hook);
        CCInitToolkit();
    }
    ~ArchiveFolder()
    {
        CCExitToolkit();
        CCSetHook(CCHOOK_RESOURCE_DATA, static_cast<ResourceDataHook>(nullptr));
        // The archive file goes first because rmdir removes only an empty folder.
        Remove();
        rmdir(folder.c_str());
        CCSetResourceFolder("");
    }
    ArchiveFolder(const ArchiveFolder&) = delete;
    ArchiveFolder& operator=(const ArchiveFolder&) = delete;

    void Write(const std::vector<u8>& bytes) const
    {
        std::ofstream(Path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Remove() const { std::remove(Path().c_str()); }
    std::string Path() const { return folder + "/" + archiveName; }

    std::string folder;
    std::string archiveName;
};
