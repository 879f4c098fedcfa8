/*
 * Times the toolkit drawing a ten-character label, centred in a 160 x 20 context, against
 * cairo_show_text drawing it in the regular Liberation Sans face at size 10 on an ARGB32 surface
 * of the same size. Both sides run 16 times per sample through MeasureAgainstPeer, with target 3.
 * The toolkit is initialised before the font is fetched. It is exited only after the inner scope
 * has destroyed the context and the cairo peer.
 */
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "PeerRatio.h"
#include "toolkit/draw/CCAlign.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFont.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/core/CCToolkit.h"

// A 10-character label against cairo_show_text with the same TTF at the same pixel size.
namespace
{

constexpr const char* kLabel = "Velocity 1";

// cairo on an image surface of the label's size, with the regular face from the same file.
class CairoLabel
{
public:
    CairoLabel()
    {
        FT_Init_FreeType(&library);
        // If the file fails to open, face stays null, which Ok() reports.
        FT_New_Face(library, RQ5_SOURCE_DIR "/resources/fonts/LiberationSans-Regular.ttf", 0, &face);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 20);
        cr = cairo_create(surface);
        fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_set_font_face(cr, fontFace);
        // On an image surface with no transform, size 10 is 10 pixels.
        cairo_set_font_size(cr, 10);
        cairo_set_source_rgb(cr, 1, 1, 1);
    }
    ~CairoLabel()
    {
        cairo_destroy(cr);
        cairo_font_face_destroy(fontFace);
        cairo_surface_destroy(surface);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    CairoLabel(const CairoLabel&) = delete;
    CairoLabel& operator=(const CairoLabel&) = delete;

    bool Ok() const { return face && cairo_status(cr) == CAIRO_STATUS_SUCCESS; }
    void Draw()
    {
        // Every draw starts at the same baseline point, so repeated calls overwrite the same
        // pixels.
        cairo_move_to(cr, 40, 14);
        cairo_show_text(cr, kLabel);
        // The flush finishes cairo's drawing into the surface inside the timed call.
        cairo_surface_flush(surface);
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    cairo_font_face_t* fontFace = nullptr;
};

void BM_TenCharacterLabelVsCairoShowText(benchmark::State& state)
{
    CCInitToolkit();
    {
        CCFontDesc desc;
        desc.size = 10;
        desc.r = desc.g = desc.b = desc.a = 255;
        CCFont* font = CCFontCache::GetFont(desc);
        CCDrawContext ctx(160, 20);
        CairoLabel cairo;
        if (!font->HasFace() || !cairo.Ok())
            state.SkipWithError("a face did not open");
        else
            MeasureAgainstPeer(
                state, 3.0, 16, [&] { ctx.DrawText(font, kLabel, {0, 0, 160, 20}, CCALIGN_CENTER); },
                [&] { cairo.Draw(); });
    }
    CCExitToolkit();
}
BENCHMARK(BM_TenCharacterLabelVsCairoShowText)->UseManualTime()->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

} // namespace
