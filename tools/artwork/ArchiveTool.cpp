// rq5_archive pack <manifest> <font folder> <archive>
// rq5_archive sheet <manifest> <font folder> <png>
// rq5_archive verify <manifest> <resource folder>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ResourceCipher.h"
#include "tools/artwork/ArchiveVerify.h"
#include "tools/artwork/ArchiveWriter.h"
#include "tools/artwork/Artwork.h"

namespace
{
// Renders each entry, turns the surface into an image blob, enciphers the blob in place under the
// entry's id, and writes all blobs as one archive. Returns 0 on success and 1 when the file cannot
// be written.
int Pack(const std::vector<ArtworkEntry>& entries, const std::string& fontDir, const std::string& out)
{
    std::vector<ArchiveBlob> blobs;
    for (const auto& e : entries)
    {
        cairo_surface_t* s = DrawArtwork(e, fontDir);
        ArchiveBlob blob{e.id, MakeImageBlob(s, e.bits)};
        cairo_surface_destroy(s);
        // The surface is freed before this step because the blob already holds its own copy of the
        // pixels.
        EncipherResourceData(0, e.id, blob.data.data(), blob.data.size());
        blobs.push_back(std::move(blob));
    }
    if (!WriteFileAtomically(out, MakeArchive(blobs)))
    {
        std::fprintf(stderr, "rq5_archive: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

int Sheet(const std::vector<ArtworkEntry>& entries, const std::string& fontDir, const std::string& out)
{
    // Images laid out in rows on a neutral ground; knob strips wrap into rows of 16 frames.
    const int sheetWidth = 1320, gap = 14, label = 14;
    struct Placed
    {
        const ArtworkEntry* e;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    int x = gap, y = gap, rowH = 0;
    for (const auto& e : entries)
    {
        // Frames per row is the number of frames, each with a 2-px gutter, that fit between the
        // margins, and at least 1. Example: 20 frames 98 px wide give 1292 / 100 = 12 per row, so
        // the block is 1200 wide and two frame rows high plus the label band.
        const int perRow = std::max(1, std::min(e.frames, (sheetWidth - 2 * gap) / (e.frameWidth + 2)));
        const int w = perRow * (e.frameWidth + 2), h = ((e.frames + perRow - 1) / perRow) * (e.height + 2) + label;
        // A block that would cross the right margin starts a new row below the tallest block of
        // the current row.
        if (x + w > sheetWidth - gap)
        {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        placed.push_back({&e, x, y, w, h});
        x += w + gap;
        rowH = std::max(rowH, h);
    }
    // The sheet's height follows from the last row, so the sheet is created only after every block
    // has been placed.
    const int sheetHeight = y + rowH + gap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetWidth, sheetHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.42, 0.42, 0.44);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (const auto& p : placed)
    {
        const ArtworkEntry& e = *p.e;
        cairo_surface_t* img = DrawArtwork(e, fontDir);
        // This uses the same row width as the layout pass, so the frames land inside the block
        // reserved for them.
        const int perRow = std::max(1, std::min(e.frames, (sheetWidth - 2 * gap) / (e.frameWidth + 2)));
        for (int f = 0; f < e.frames; ++f)
        {
            const int fx = p.x + (f % perRow) * (e.frameWidth + 2), fy = p.y + label + (f / perRow) * (e.height + 2);
            // The source is shifted left by f frame widths so that frame f's column of the strip
            // lines up with its cell, and the rectangle keeps only that frame.
            cairo_set_source_surface(cr, img, fx - f * e.frameWidth, fy);
            cairo_rectangle(cr, fx, fy, e.frameWidth, e.height);
            cairo_fill(cr);
        }
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The caption baseline sits 10 px down, inside the 14-px label band above the frames.
        cairo_move_to(cr, p.x, p.y + 10);
        const std::string caption = std::to_string(e.id) + "  " + e.what;
        cairo_show_text(cr, caption.c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    // pack and sheet need four arguments. verify may also take three, with the resource folder
    // then in argv[3].
    if (argc != 5 && !(argc == 4 && std::strcmp(argv[1], "verify") == 0))
    {
        std::fprintf(stderr, "usage: rq5_archive pack|sheet <manifest> <font folder> <output>\n"
                             "       rq5_archive verify <manifest> <resource folder>\n");
        return 2;
    }
    std::string error;
    const auto entries = ReadManifest(argv[2], error);
    // An empty list counts as a failure whether or not the reader reported an error.
    if (entries.empty())
    {
        std::fprintf(stderr, "rq5_archive: %s\n", error.empty() ? "empty manifest" : error.c_str());
        return 1;
    }
    const std::string mode = argv[1];
    if (mode == "pack")
        return Pack(entries, argv[3], argv[4]);
    if (mode == "sheet")
        return Sheet(entries, argv[3], argv[4]);
    if (mode == "verify")
        return VerifyArchive(entries, argv[3]);
    // An unknown mode returns 2, like a usage error, but only after the manifest has been read.
    std::fprintf(stderr, "rq5_archive: unknown mode %s\n", mode.c_str());
    return 2;
}
