#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "toolkit/core/CCTypes.h"

// A blob with the layout of a bitmap file whose header fields are big-endian.
std::vector<u8> MakeImageBlob(cairo_surface_t* image, int bits);

struct ArchiveBlob
{
    u32 id;
    std::vector<u8> data;
};

// The archive file: big-endian count, 16-byte index entries, then the blobs.
std::vector<u8> MakeArchive(const std::vector<ArchiveBlob>& blobs);

bool WriteFileAtomically(const std::string& path, const std::vector<u8>& bytes);
