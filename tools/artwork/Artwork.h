#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// One image of the archive as the manifest lists it.
struct ArtworkEntry
{
    unsigned id = 0;
    int frameWidth = 0;
    int height = 0;
    int frames = 1;
    int bits = 32;
    std::string what;

    int Width() const { return frameWidth * frames; }
};

std::vector<ArtworkEntry> ReadManifest(const std::string& path, std::string& error);

// Draws every frame of the entry side by side into an ARGB32 surface of the
// entry's full size (premultiplied, as cairo keeps it). fontDir holds the
// Liberation Sans faces used for captions.
cairo_surface_t* DrawArtwork(const ArtworkEntry& entry, const std::string& fontDir);
