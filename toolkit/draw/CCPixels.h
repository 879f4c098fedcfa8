#pragma once

#include <cstddef>
#include <memory>

#include "toolkit/core/CCTypes.h"

// Frees a pixel buffer that starts offset bytes into the allocation holding it: an image
// read from the archive keeps its pixels where they were read, after the header.
struct CCPixelsDelete
{
    CCPixelsDelete() = default;
    explicit CCPixelsDelete(std::size_t offset) : offset(offset) {}
    CCPixelsDelete(std::default_delete<u8[]>) {}
    void operator()(u8* pixels) const { delete[] (pixels - offset); }

    std::size_t offset = 0;
};
using CCPixels = std::unique_ptr<u8[], CCPixelsDelete>;
