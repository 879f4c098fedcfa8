// Our artwork: a dark hardware panel with light wells for values, amber lamps
// and light control faces (the page tints faces on hover by multiplying).
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "tools/artwork/Artwork.h"

namespace
{
// A colour with components from 0 to 1, as cairo takes them.
struct Rgb
{
    double r, g, b;
};

constexpr Rgb kPanelTop{0.235, 0.247, 0.267};
constexpr Rgb kPanelBottom{0.165, 0.176, 0.192};
constexpr Rgb kEdgeDark{0.067, 0.071, 0.082};
constexpr Rgb kEdgeLight{0.345, 0.361, 0.388};
constexpr Rgb kCaption{0.820, 0.827, 0.800};
constexpr Rgb kCaptionDim{0.560, 0.575, 0.560};
constexpr Rgb kWellTop{0.925, 0.910, 0.855};
constexpr Rgb kWellBottom{0.840, 0.820, 0.750};
constexpr Rgb kDeepWell{0.075, 0.082, 0.094};
constexpr Rgb kFaceTop{0.880, 0.870, 0.835};
constexpr Rgb kFaceBottom{0.690, 0.680, 0.640};
constexpr Rgb kAmber{1.000, 0.690, 0.180};
constexpr Rgb kAmberDim{0.290, 0.220, 0.120};
constexpr double kPi = 3.14159265358979323846;

class Fonts
{
public:
    // Opens FreeType and the regular and bold faces from dir. A face file that fails to open is
    // replaced by a cairo toy face looked up by family name.
    explicit Fonts(const std::string& dir)
    {
        FT_Init_FreeType(&library);
        regular = Open(dir + "/LiberationSans-Regular.ttf");
        bold = Open(dir + "/LiberationSans-Bold.ttf");
    }
    ~Fonts()
    {
        // The cairo faces go before the FreeType faces they were made from, and the library goes
        // last, after its faces.
        cairo_font_face_destroy(regular);
        cairo_font_face_destroy(bold);
        for (FT_Face f : faces)
            FT_Done_Face(f);
        FT_Done_FreeType(library);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;

private:
    cairo_font_face_t* Open(const std::string& path)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
            return cairo_toy_font_face_create("Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        // Only faces that opened are kept, so the destructor frees exactly those. Toy fallbacks
        // own no FreeType face.
        faces.push_back(face);
        return cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
};

// DrawArtwork sets this before any painter runs. Text, CentredBaseline and LabelOption reach the
// faces through it.
Fonts* gFonts = nullptr;

void Set(cairo_t* cr, const Rgb& c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius is limited to half the shorter side so that opposite corners never overlap: w 10,
    // h 8 and r 5 give r 4.
    r = std::min(r, std::min(w, h) / 2);
    // A new sub-path keeps the first arc from being joined by a line to the current point.
    cairo_new_sub_path(cr);
    // Corners are added clockwise on cairo's downward y axis, starting at the top right.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Gradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom)
{
    // The gradient is vertical only: x is 0 at both ends, so the colour changes with y alone
    // between y0 and y1.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The source keeps its own reference, so the pattern can be released at once.
    cairo_pattern_destroy(p);
}

void FillGradientRect(cairo_t* cr, double x, double y, double w, double h, const Rgb& top, const Rgb& bottom)
{
    cairo_rectangle(cr, x, y, w, h);
    Gradient(cr, y, y + h, top, bottom);
    cairo_fill(cr);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, const Rgb& c, double a = 1.0)
{
    cairo_rectangle(cr, x, y, w, h);
    Set(cr, c, a);
    cairo_fill(cr);
}

// A sunken frame: dark line above and left, light line below and right.
void Bevel(cairo_t* cr, double x, double y, double w, double h, bool sunken)
{
    const Rgb& tl = sunken ? kEdgeDark : kEdgeLight;
    const Rgb& br = sunken ? kEdgeLight : kEdgeDark;
    FillRect(cr, x, y, w, 1, tl);
    FillRect(cr, x, y, 1, h, tl);
    // Bottom and right are drawn last, so they take the top-right and bottom-left corner pixels.
    FillRect(cr, x, y + h - 1, w, 1, br);
    FillRect(cr, x + w - 1, y, 1, h, br);
}

enum class Align
{
    left,
    centre,
    right
};

void Text(cairo_t* cr, const std::string& s, double x, double y, double w, double size, bool bold, const Rgb& c,
          Align align = Align::left)
{
    cairo_set_font_face(cr, bold ? gFonts->bold : gFonts->regular);
    cairo_set_font_size(cr, size);
    // Options are set on each call: slight hinting and grey antialiasing, so glyphs carry no
    // colour fringes.
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    // x and w bound the line for alignment, and y is the baseline. Offsets are rounded to whole
    // pixels: centring an advance of 40 in a w of 100 puts the text at x + 30.
    double tx = x;
    if (align == Align::centre)
        tx = x + std::round((w - ext.x_advance) / 2);
    else if (align == Align::right)
        tx = x + w - std::round(ext.x_advance);
    Set(cr, c);
    cairo_move_to(cr, tx, y);
    cairo_show_text(cr, s.c_str());
}

// The baseline that puts the capitals of a caption half above and half below centreY.
double CentredBaseline(cairo_t* cr, double centreY, double size, bool bold)
{
    cairo_set_font_face(cr, bold ? gFonts->bold : gFonts->regular);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "H", &ext);
    // The y_bearing of a capital is negative, the distance from the baseline up to its top, so
    // moving down by half of it centres the letter. A bearing of -8 at centre 53.5 gives baseline
    // 58.
    return std::round(centreY - ext.y_bearing / 2);
}

void PanelGround(cairo_t* cr, double w, double h)
{
    // Every second row gets a faint white line. (y * 7919) % 5 picks one of five strengths: y 2
    // gives 3, which is alpha 0.018.
    FillGradientRect(cr, 0, 0, w, h, kPanelTop, kPanelBottom);
    // fine horizontal brushing
    for (int y = 0; y < h; y += 2)
        FillRect(cr, 0, y, w, 1, {1, 1, 1}, 0.012 + 0.01 * ((y * 7919) % 5) / 5.0);
}

void Screw(cairo_t* cr, double x, double y)
{
    // A 3-px disc lit from above, with a dark slot drawn across it on the diagonal.
    cairo_arc(cr, x, y, 3, 0, 2 * kPi);
    Gradient(cr, y - 3, y + 3, {0.55, 0.56, 0.57}, {0.25, 0.26, 0.28});
    cairo_fill(cr);
    cairo_move_to(cr, x - 2, y + 1);
    cairo_line_to(cr, x + 2, y - 1);
    Set(cr, kEdgeDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void LightWell(cairo_t* cr, double x, double y, double w, double h)
{
    FillGradientRect(cr, x, y, w, h, kWellTop, kWellBottom);
    // Darker top and left lines against a light bottom and right make the well read as sunk into
    // the panel. The second top line softens the shadow.
    FillRect(cr, x, y, w, 1, {0.35, 0.34, 0.30});
    FillRect(cr, x, y, 1, h, {0.45, 0.44, 0.40});
    FillRect(cr, x + 1, y + 1, w - 2, 1, {0.70, 0.68, 0.62});
    FillRect(cr, x, y + h - 1, w, 1, {0.96, 0.95, 0.91});
    FillRect(cr, x + w - 1, y, 1, h, {0.96, 0.95, 0.91});
}

void DarkWell(cairo_t* cr, double x, double y, double w, double h)
{
    FillRect(cr, x, y, w, h, kDeepWell);
    Bevel(cr, x, y, w, h, true);
}

void Face(cairo_t* cr, double x, double y, double w, double h, bool pressed, double radius = 2.5)
{
    // The path is inset half a pixel so the 1-px outline falls on whole pixels.
    RoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    // Pressed faces reverse the gradient, dark at the top and light at the bottom.
    if (pressed)
        Gradient(cr, y, y + h, {0.58, 0.57, 0.54}, {0.74, 0.73, 0.69});
    else
        Gradient(cr, y, y + h, kFaceTop, kFaceBottom);
    // Preserve keeps the path for the outline that follows.
    cairo_fill_preserve(cr);
    Set(cr, kEdgeDark, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (!pressed)
    {
        // A white line just inside the top edge gives a raised face its highlight. Pressed faces
        // go without it.
        cairo_move_to(cr, x + 2, y + 1.5);
        cairo_line_to(cr, x + w - 2, y + 1.5);
        Set(cr, {1, 1, 1}, 0.55);
        cairo_stroke(cr);
    }
}

void Lamp(cairo_t* cr, double cx, double cy, double r, bool lit, const Rgb& colour = kAmber)
{
    // A lit lamp first gets a halo out to 2.2 times its radius, fading from 0.6 alpha to none,
    // drawn under the lens.
    if (lit)
    {
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 2.2);
        cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, cx, cy, r * 2.2, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // The lens gradient starts a third of the radius up and left of centre, so its brightest spot
    // sits toward the top left.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, 0, cx, cy, r);
    if (lit)
    {
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.97, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 1, colour.r, colour.g * 0.85, colour.b * 0.6);
    }
    else
    {
        // Unlit lamps keep the hue at a fraction of its strength, darker toward the rim.
        cairo_pattern_add_color_stop_rgb(p, 0, colour.r * 0.45, colour.g * 0.40, colour.b * 0.35);
        cairo_pattern_add_color_stop_rgb(p, 1, colour.r * 0.18, colour.g * 0.16, colour.b * 0.15);
    }
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Set(cr, kEdgeDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Frame conventions of toggles: 0 on, 1 off, 2 pressed.
void Switch(cairo_t* cr, int frame)
{
    DarkWell(cr, 2, 1, 13, 20);
    const bool on = frame == 0;
    // The lever top sits at 3 when on, at 11 when off, and at 7, between the two, while pressed.
    const double leverY = frame == 0 ? 3 : frame == 1 ? 11 : 7;
    RoundRect(cr, 3.5, leverY + 0.5, 10, 8, 1.5);
    Gradient(cr, leverY, leverY + 8, kFaceTop, kFaceBottom);
    cairo_fill_preserve(cr);
    Set(cr, kEdgeDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Two grooves across the lever.
    FillRect(cr, 5, leverY + 3, 7, 1, {0.45, 0.44, 0.40});
    FillRect(cr, 5, leverY + 5, 7, 1, {0.45, 0.44, 0.40});
    // The amber strip at the foot of the well shows only in the on frame.
    if (on)
        FillRect(cr, 4, 19, 9, 1, kAmber);
}

void ChoiceIcon(cairo_t* cr, int which, int frame)
{
    // Frame 0 is selected, with amber ink and an underline. Frame 2 is pressed, and any other
    // frame is plain.
    Face(cr, 0, 0, 20, 21, frame == 2);
    const Rgb ink = frame == 0 ? Rgb{0.80, 0.45, 0.0} : Rgb{0.22, 0.23, 0.25};
    Set(cr, ink);
    cairo_set_line_width(cr, 1.6);
    const double cx = 10, cy = 10;
    // which picks the glyph, and any value other than 0, 1 or 2 draws the bar.
    switch (which)
    {
    case 0: // single note
        cairo_arc(cr, cx - 1.5, cy + 3.5, 2.6, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_move_to(cr, cx + 1, cy + 3.5);
        cairo_line_to(cr, cx + 1, cy - 5);
        cairo_stroke(cr);
        break;
    case 1: // chord: three stacked dots
        for (int i = 0; i < 3; ++i)
        {
            cairo_arc(cr, cx, cy - 5 + 5 * i, 2, 0, 2 * kPi);
            cairo_fill(cr);
        }
        break;
    case 2: // rising line
        cairo_move_to(cr, cx - 6, cy + 5);
        cairo_line_to(cr, cx - 2, cy + 1);
        cairo_line_to(cr, cx + 1, cy + 3);
        cairo_line_to(cr, cx + 6, cy - 5);
        cairo_stroke(cr);
        break;
    default: // sustained bar
        cairo_rectangle(cr, cx - 6, cy - 1.5, 12, 3);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 6.5, cy - 5, 1.5, 10);
        cairo_fill(cr);
        break;
    }
    if (frame == 0)
        FillRect(cr, 3, 18, 14, 1, kAmber);
}

// A labelled option on the dark panel: lamp at the left, caption beside it.
void LabelOption(cairo_t* cr, int w, int h, const std::string& label, int frame)
{
    const bool on = frame == 0;
    // The lamp radius is at most 3 and leaves 1.5 px above and below: h 14 gives 3 and h 8 gives
    // 2.5.
    const double r = std::min(3.0, h / 2.0 - 1.5);
    Lamp(cr, 1.5 + r, h / 2.0, r, on);
    // Frame 2, pressed, lays a light wash over the whole option.
    if (frame == 2)
        FillRect(cr, 0, 0, w, h, {1, 1, 1}, 0.12);
    // shrink the caption until it fits beside the lamp
    const double left = 2 * r + 5;
    double size = h >= 14 ? 10 : 9;
    cairo_set_font_face(cr, gFonts->regular);
    // The size steps down by half a point from 10, or from 9 for rows under 14 px, until the
    // advance fits in w - left - 1. It stops at 7 even if the caption still does not fit. With r 3
    // the caption starts at x 11, so a 60-px option leaves it 48 px.
    for (cairo_text_extents_t ext;; size -= 0.5)
    {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, label.c_str(), &ext);
        if (ext.x_advance <= w - left - 1 || size <= 7)
            break;
    }
    // Text sets the size again, so the fitted size is passed on. The baseline sits 3.5 px below
    // the middle.
    Text(cr, label, left, h / 2.0 + 3.5, w, size, false, on ? Rgb{1.0, 0.86, 0.55} : kCaptionDim);
}

// An option of its own on a light face, where a bare caption would read as the caption of the
// control beside it; the right 3 px stay clear, to keep the face off its neighbour.
void LabelButton(cairo_t* cr, int w, int h, const std::string& label, int frame)
{
    const int faceW = w - 3;
    Face(cr, 0, 0, faceW, h, frame == 2);
    // The lamp is lit in frame 0, and the face is pressed in frame 2. The caption is centred from
    // just after the lamp to just inside the face: w 53 gives a 50-px face and 37 px for the
    // caption.
    Lamp(cr, 7, h / 2.0, 2.5, frame == 0);
    Text(cr, label, 12, h / 2.0 + 3.5, faceW - 13, 9, false, {0.14, 0.15, 0.16}, Align::centre);
}

void Knob(cairo_t* cr, int frame, int frames)
{
    const double cx = 16, cy = 15, R = 13.5;
    // scale dots from lower left to lower right
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven dots 27 degrees apart sweep 270 degrees at radius 14.1, just outside the knob.
        // They run from -225 degrees, lower left because y grows downward, to 45 degrees, lower
        // right.
        const double a = (-225 + 27.0 * i) * kPi / 180;
        FillRect(cr, std::round(cx + (R + 0.6) * std::cos(a)) - 0.5, std::round(cy + (R + 0.6) * std::sin(a)) - 0.5, 1, 1,
                 kCaptionDim, 0.9);
    }
    // A dark disc 0.8 px lower shows as a shadow under the knob body.
    cairo_arc(cr, cx, cy + 0.8, 11.5, 0, 2 * kPi);
    Set(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 11, 0, 2 * kPi);
    // The body's diagonal gradient runs light at the top left to dark at the bottom right, and a
    // flatter inner cap follows.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 11, cy - 11, cx + 11, cy + 11);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.43, 0.46);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.13, 0.14);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx, cy, 8.5, 0, 2 * kPi);
    Gradient(cr, cy - 8.5, cy + 8.5, {0.30, 0.31, 0.33}, {0.20, 0.21, 0.23});
    cairo_fill(cr);
    // The pointer moves evenly over the same 270 degrees, from -225 at frame 0 to 45 at the last
    // frame. With 5 frames, frame 2 points straight up at -90. The strip needs at least two frames
    // for this division.
    const double a = (-225 + 270.0 * frame / (frames - 1)) * kPi / 180;
    // The pointer runs from 3 to 10 px out from the centre, across the cap.
    cairo_move_to(cr, cx + 3 * std::cos(a), cy + 3 * std::sin(a));
    cairo_line_to(cr, cx + 10 * std::cos(a), cy + 10 * std::sin(a));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.2);
    Set(cr, kAmber);
    cairo_stroke(cr);
}

void Tab(cairo_t* cr, const std::string& caption, int frame)
{
    // Tabs use frame 1 for selected, unlike toggles, where frame 0 is on.
    const bool selected = frame == 1;
    RoundRect(cr, 1.5, 3.5, 97, 29, 4);
    if (selected)
        Gradient(cr, 3, 33, {0.93, 0.92, 0.88}, {0.80, 0.78, 0.72});
    else
        Gradient(cr, 3, 33, {0.62, 0.62, 0.60}, {0.47, 0.47, 0.46});
    cairo_fill_preserve(cr);
    Set(cr, kEdgeDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // An amber bar under the caption area marks the selected tab.
    if (selected)
        FillRect(cr, 20, 29, 60, 2, kAmber);
    Text(cr, caption, 14, 22, 80, 12, true, selected ? Rgb{0.12, 0.12, 0.13} : Rgb{0.20, 0.21, 0.22}, Align::centre);
}

void WindowButton(cairo_t* cr, unsigned id, int frame)
{
    // Id 207 never draws pressed; in frame 0 its glyph lights instead. Other ids draw pressed in
    // frame 1.
    const bool pressed = (id == 207) ? false : frame == 1;
    Face(cr, 0, 0, 20, 14, pressed, 2);
    const bool lit = id == 207 && frame == 0;
    Set(cr, lit ? Rgb{0.80, 0.45, 0.0} : Rgb{0.18, 0.19, 0.20});
    cairo_set_line_width(cr, 1.6);
    // 206 draws a cross, 207 a dot on a stem, and any other id a short bar near the bottom.
    if (id == 206)
    {
        cairo_move_to(cr, 6.5, 3.5);
        cairo_line_to(cr, 13.5, 10.5);
        cairo_move_to(cr, 13.5, 3.5);
        cairo_line_to(cr, 6.5, 10.5);
        cairo_stroke(cr);
    }
    else if (id == 207)
    {
        cairo_arc(cr, 10, 5.5, 2.8, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_move_to(cr, 10, 8);
        cairo_line_to(cr, 10, 12);
        cairo_stroke(cr);
    }
    else
        FillRect(cr, 6, 9, 8, 2, lit ? kAmber : Rgb{0.18, 0.19, 0.20});
}

void Background(cairo_t* cr)
{
    // The full 640 by 480 window ground, with header, tab strip, content frame and footer drawn
    // over the brushed panel.
    PanelGround(cr, 640, 480);
    // header bar
    FillGradientRect(cr, 0, 0, 640, 20, {0.10, 0.105, 0.115}, {0.17, 0.18, 0.19});
    FillRect(cr, 0, 20, 640, 1, kEdgeDark);
    FillRect(cr, 0, 21, 640, 1, kEdgeLight, 0.5);
    Text(cr, "Rq5 velvaneth", 10, 14, 200, 11, true, kCaption);
    Text(cr, "editor", 92, 14, 100, 11, false, kCaptionDim);
    // A sunken well at the right end of the header bar.
    DarkWell(cr, 556, 3, 78, 20 - 3);
    // tab backdrop
    FillGradientRect(cr, 0, 25, 640, 34, {0.13, 0.14, 0.15}, {0.19, 0.20, 0.21});
    FillRect(cr, 0, 58, 640, 1, kEdgeDark);
    // content frame behind the panels
    Bevel(cr, 20, 38, 603, 372, true);
    // footer
    FillGradientRect(cr, 0, 429, 640, 51, {0.13, 0.14, 0.15}, {0.09, 0.095, 0.105});
    FillRect(cr, 0, 429, 640, 1, kEdgeDark);
    FillRect(cr, 0, 430, 640, 1, kEdgeLight, 0.6);
    DarkWell(cr, 30, 440, 120, 16);
    // The three status lamps (175 to 211) in a well of their own; the file well holds both
    // labels and both buttons, Load ending at 500.
    DarkWell(cr, 172, 440, 42, 16);
    DarkWell(cr, 218, 440, 285, 16);
    Text(cr, "Device", 30, 468, 120, 9, false, kCaptionDim);
    Text(cr, "Status", 172, 468, 42, 9, false, kCaptionDim, Align::centre);
    Text(cr, "Settings file", 218, 468, 200, 9, false, kCaptionDim);
    // maker's mark
    RoundRect(cr, 510.5, 434.5, 112, 30, 4);
    Set(cr, kEdgeLight, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Text(cr, "QUOBRA", 510, 455, 112, 15, true, kCaption, Align::centre);
    // Screws on either side of the device well, level with the captions.
    Screw(cr, 8, 472);
    Screw(cr, 164, 472);
}

void PanelFrame(cairo_t* cr)
{
    // The panel is 601 by 370, the inside of the window's 603 by 372 content frame, with a raised
    // bevel.
    PanelGround(cr, 601, 370);
    Bevel(cr, 0, 0, 601, 370, false);
}

void RowBand(cairo_t* cr, double y, double h)
{
    // A faint light band across the panel inside its 4-px margins, closed by a dark line on its
    // last row.
    FillRect(cr, 4, y, 593, h, {1, 1, 1}, 0.035);
    FillRect(cr, 4, y + h - 1, 593, 1, kEdgeDark, 0.6);
}

void OverviewPanel(cairo_t* cr)
{
    PanelFrame(cr);
    const char* captions[8] = {"Instrument", "Mode", "Option", "Controller", "Program Change", "Velocity Filter",
                               "Curve A", "Curve B"};
    // Rows are 31 px apart from y 46. A band starts 5 px above its row and is 31 tall, so it
    // covers exactly one row pitch, ending 5 px above the next row.
    const int rows[8] = {46, 77, 108, 139, 170, 201, 232, 263};
    // Middle of what each row shows in a column: the menu, the four icons, the switch, the switch
    // and its menu together, and for the knob rows the value field beside the knob.
    const double middles[8] = {53.5, 87.5, 119, 148.5, 184, 215, 246, 277};
    for (int i = 0; i < 8; ++i)
    {
        if (i % 2 == 0)
            RowBand(cr, rows[i] - 5, 31);
        // Captions are right-aligned to end at x 134 and centred on their row's middle, so a
        // caption lines up with its control whatever the control's height.
        Text(cr, captions[i], 10, CentredBaseline(cr, middles[i], 11, false), 124, 11, false, kCaption, Align::right);
    }
    const char* letters = "ABCD";
    for (int k = 0; k < 4; ++k)
    {
        // Columns are 110 apart from x 140, each with a 100-px well. Separators fall 6 px left of
        // every column after the first, in the 10-px gap: at 244 for the column at 250.
        const double x = 140 + 110 * k;
        // The letter sits above the active-configuration lamp, which the page lays at y 20 to 39.
        DarkWell(cr, x, 1, 100, 39);
        Text(cr, std::string(1, letters[k]), x, 16, 100, 13, true, kAmber, Align::centre);
        if (k > 0)
            FillRect(cr, x - 6, 40, 1, 260, kEdgeDark, 0.7);
    }
    Screw(cr, 8, 8);
    Screw(cr, 593, 8);
    Screw(cr, 8, 362);
    Screw(cr, 593, 362);
}

void ConfigurationPanel(cairo_t* cr)
{
    PanelFrame(cr);
    // A dark heading strip, 16 px tall, across the top inside the bevel.
    FillGradientRect(cr, 1, 1, 599, 16, {0.12, 0.13, 0.14}, {0.16, 0.17, 0.18});
    // Each heading over its column of controls (row panel x + 42). The two knob columns lie only
    // 8 px apart, too close for two centred headings, so theirs lean away from each other.
    struct Heading
    {
        const char* text;
        double x, w;
        Align align;
    } headings[] = {
        {"Zone", 14, 24, Align::centre},       {"Note Range", 44, 130, Align::centre},
        {"Opt", 182, 17, Align::centre},       {"Mode", 206, 53, Align::centre},
        {"Bend/Scale", 240, 65, Align::right}, {"Transp.", 315, 40, Align::left},
        {"Range 2", 350, 154, Align::centre},  {"Delay", 518, 28, Align::centre},
        {"Chan", 556, 28, Align::centre},
    };
    for (const auto& h : headings)
        Text(cr, h.text, h.x, 12, h.w, 9.5, true, kCaption, h.align);
    for (int r = 0; r < 6; ++r)
    {
        // Six rows 56 px apart below the strip, each 55 tall with a dark line under it. Row 5
        // starts at 297 and ends at 353.
        const double y = 17 + 56 * r;
        if (r % 2 == 0)
            FillRect(cr, 1, y, 599, 55, {1, 1, 1}, 0.03);
        FillRect(cr, 1, y + 55, 599, 1, kEdgeDark, 0.7);
        // The row number well sits at x 16 and is 20 wide. Its number is centred over 14 to 38,
        // which shares the well's centre at 26.
        DarkWell(cr, 16, y + 2, 20, 14);
        Text(cr, std::to_string(r + 1), 14, y + 13, 24, 10, true, kAmber, Align::centre);
    }
}

void SettingsPanel(cairo_t* cr)
{
    PanelFrame(cr);
    struct Caption
    {
        const char* text;
        double x, y, w;
    } captions[] = {
        {"Device Name", 20, 25, 144},    {"Erase Settings", 20, 50, 144}, {"Firmware Update", 20, 76, 144},
        {"Knob Drag Mode", 20, 104, 144}, {"Display Notes", 20, 135, 144}, {"Latency Test", 20, 162, 144},
        {"Firmware", 20, 252, 144},       {"Bootloader", 20, 278, 144},    {"Editor", 20, 304, 144},
        {"Unique ID", 20, 334, 80},       {"Option 0", 330, 58, 132},
        {"Controller Msg.", 330, 81, 132}, {"Option 2", 330, 106, 132}, {"Pedal", 270, 129, 52},
        {"Channel", 380, 129, 84},        {"Controller", 380, 153, 84},    {"Enable", 380, 178, 84},
    };
    // Captions are right-aligned within their width, with the baseline 12 px below the listed top.
    for (const auto& c : captions)
        Text(cr, c.text, c.x, c.y + 12, c.w, 11, false, kCaption, Align::right);
    // Over its track: left of it lies the global option 1 button.
    Text(cr, "Volume", 468, 24, 124, 11, false, kCaption, Align::centre);
    // ground for the light version and id texts
    DarkWell(cr, 166, 246, 168, 80);
    DarkWell(cr, 104, 330, 230, 24);
    // An etched divider above the Versions heading: a dark line with a faint light one below it.
    FillRect(cr, 20, 224, 300, 1, kEdgeDark);
    FillRect(cr, 20, 225, 300, 1, kEdgeLight, 0.5);
    Text(cr, "Versions", 20, 240, 144, 10, true, kCaptionDim);
    // volume track with its arrows
    // Down to the slider's bottom edge and no further: the option 0 switch starts there.
    DarkWell(cr, 468, 27, 124, 28);
    // The track line runs from 480 to 580, between the two arrows.
    FillRect(cr, 480, 41, 100, 2, {0.35, 0.36, 0.38});
    // Ten ticks spread evenly from 482 to 578 and rounded to whole pixels: i 1 gives 492.67, drawn
    // at 493.
    for (int i = 0; i <= 9; ++i)
        FillRect(cr, std::round(482 + 96.0 * i / 9), 46, 1, 4, kCaptionDim);
    Set(cr, kCaption);
    // The left arrow has its tip at 470, and the right arrow mirrors it with its tip at 590.
    cairo_move_to(cr, 470, 42);
    cairo_line_to(cr, 478, 37);
    cairo_line_to(cr, 478, 47);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 590, 42);
    cairo_line_to(cr, 582, 37);
    cairo_line_to(cr, 582, 47);
    cairo_close_path(cr);
    cairo_fill(cr);
    Screw(cr, 8, 8);
    Screw(cr, 593, 8);
    Screw(cr, 8, 362);
    Screw(cr, 593, 362);
}

void NoteRange(cairo_t* cr)
{
    // A translucent 130 by 32 box on half-pixel edges, so its outline stays sharp.
    RoundRect(cr, 0.5, 0.5, 129, 31, 2);
    Set(cr, {0.12, 0.13, 0.14}, 0.6);
    cairo_fill_preserve(cr);
    Set(cr, kEdgeLight, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    FillRect(cr, 1, 1, 128, 10, kDeepWell);
    // Ticks every 12 px under the dark strip, alternating 3 and 2 px long. The last of the eleven
    // sits at x 121.
    for (int k = 0; k * 12 < 128; ++k)
        FillRect(cr, 1 + 12 * k, 11, 1, k % 2 ? 2 : 3, kCaptionDim);
}

using Painter = std::function<void(cairo_t*, int frame, int frames)>;

// Maps each image id to a painter for one frame. A painter gets the frame index and the strip's
// frame count and draws from 0, 0 in frame coordinates.
std::map<unsigned, Painter> Painters()
{
    std::map<unsigned, Painter> p;
    const std::map<unsigned, const char*> tabs = {{128, "Overview"}, {131, "A"}, {132, "B"},
                                                  {133, "C"},        {134, "D"}, {129, "Settings"}};
    for (const auto& [id, caption] : tabs)
    {
        const std::string text = caption;
        // The caption is copied into the lambda, which outlives the loop variable.
        p[id] = [text](cairo_t* cr, int f, int) { Tab(cr, text, f); };
    }
    // A lamp that is lit in every frame.
    p[172] = [](cairo_t* cr, int, int) { Lamp(cr, 9, 10, 3, true); };
    for (unsigned id : {206u, 207u, 208u})
        p[id] = [id](cairo_t* cr, int f, int) { WindowButton(cr, id, f); };
    p[200] = [](cairo_t* cr, int, int) { Background(cr); };
    p[402] = [](cairo_t* cr, int, int) { OverviewPanel(cr); };
    p[401] = [](cairo_t* cr, int, int) { ConfigurationPanel(cr); };
    p[400] = [](cairo_t* cr, int, int) { SettingsPanel(cr); };
    for (unsigned id : {170u, 171u})
        p[id] = [](cairo_t* cr, int f, int) {
            DarkWell(cr, 0, 0, 63, 19);
            RoundRect(cr, 4.5, 4.5, 54, 10, 5);
            if (f == 1)
                Gradient(cr, 4, 15, {1, 0.85, 0.5}, kAmber);
            else
                Gradient(cr, 4, 15, {0.36, 0.29, 0.18}, kAmberDim);
            cairo_fill(cr);
        };
    // Plain light wells in several sizes, one frame each.
    p[135] = [](cairo_t* cr, int, int) { LightWell(cr, 0, 0, 99, 15); };
    p[141] = [](cairo_t* cr, int, int) { LightWell(cr, 0, 0, 99, 16); };
    p[144] = [](cairo_t* cr, int, int) { LightWell(cr, 0, 0, 28, 14); };
    p[150] = [](cairo_t* cr, int, int) { LightWell(cr, 0, 0, 40, 16); };
    p[213] = [](cairo_t* cr, int, int) { LightWell(cr, 0, 0, 66, 14); };
    p[136] = [](cairo_t* cr, int f, int) { Switch(cr, f); };
    // Ids 137 to 140 draw ChoiceIcon glyphs 0 to 3.
    for (unsigned id = 137; id <= 140; ++id)
        p[id] = [id](cairo_t* cr, int f, int) { ChoiceIcon(cr, int(id - 137), f); };
    p[142] = [](cairo_t* cr, int, int) {
        // A face with a dark area on its left and three grip lines on its right.
        Face(cr, 0, 0, 40, 24, false, 3);
        FillGradientRect(cr, 1, 1, 29, 22, {0.22, 0.23, 0.25}, {0.12, 0.13, 0.14});
        for (int i = 0; i < 3; ++i)
            FillRect(cr, 32 + 2.5 * i, 5, 1, 14, kEdgeDark, 0.8);
    };
    p[143] = [](cairo_t* cr, int, int) { NoteRange(cr); };
    p[147] = [](cairo_t* cr, int f, int frames) { Knob(cr, f, frames); };
    // A pixel low in their 12 x 12 frames, so they sit in the middle of the 16-px footer well.
    p[160] = [](cairo_t* cr, int f, int) { Lamp(cr, 6, 7, 4, f == 1, {0.35, 1.0, 0.35}); };
    p[161] = [](cairo_t* cr, int f, int) { Lamp(cr, 6, 7, 4, f == 1, {1.0, 0.35, 0.25}); };
    p[209] = [](cairo_t* cr, int f, int) {
        Face(cr, 0, 0, 28, 22, false);
        Set(cr, {0.18, 0.19, 0.20});
        cairo_set_line_width(cr, 1.6);
        // Frame 0 draws a dial with its needle, and any other frame a double-headed arrow.
        if (f == 0)
        {
            cairo_arc(cr, 14, 11, 6, 0.75 * kPi, 2.25 * kPi);
            cairo_stroke(cr);
            cairo_move_to(cr, 14, 11);
            cairo_line_to(cr, 18, 7);
            cairo_stroke(cr);
        }
        else
        {
            cairo_move_to(cr, 6, 11);
            cairo_line_to(cr, 22, 11);
            cairo_stroke(cr);
            cairo_move_to(cr, 6, 8);
            cairo_line_to(cr, 3, 11);
            cairo_line_to(cr, 6, 14);
            cairo_move_to(cr, 22, 8);
            cairo_line_to(cr, 25, 11);
            cairo_line_to(cr, 22, 14);
            cairo_stroke(cr);
        }
    };
    // A blank face, pressed in frame 1.
    p[210] = [](cairo_t* cr, int f, int) { Face(cr, 0, 0, 40, 16, f == 1); };
    p[214] = [](cairo_t* cr, int f, int) { LabelButton(cr, 53, 16, "Option 1", f); };
    return p;
}
} // namespace

cairo_surface_t* DrawArtwork(const ArtworkEntry& entry, const std::string& fontDir)
{
    // Fonts and painters are built on the first call only, so the fontDir of that first call
    // serves every later one.
    static Fonts fonts(fontDir);
    gFonts = &fonts;
    static const std::map<unsigned, Painter> painters = Painters();
    // Ids with a caption here are drawn by LabelOption. They are looked up before the painters.
    static const std::map<unsigned, std::string> labels = {{145, "Scale"},    {146, "Pitch Bend"}, {211, "Opt 9"},
                                                           {212, "On"},       {148, "Option 5"},
                                                           {149, "15"}};
    // One surface holds all frames side by side, and the caller owns it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.Width(), entry.height);
    cairo_t* cr = cairo_create(surface);
    for (int f = 0; f < entry.frames; ++f)
    {
        cairo_save(cr);
        // Each frame is clipped to its own column and the origin is moved there, so a painter
        // cannot spill into a neighbour; save and restore undo both. An id with neither a caption
        // nor a painter leaves its frame transparent.
        cairo_rectangle(cr, f * entry.frameWidth, 0, entry.frameWidth, entry.height);
        cairo_clip(cr);
        cairo_translate(cr, f * entry.frameWidth, 0);
        const auto label = labels.find(entry.id);
        const auto painter = painters.find(entry.id);
        if (label != labels.end())
            LabelOption(cr, entry.frameWidth, entry.height, label->second, f);
        else if (painter != painters.end())
            painter->second(cr, f, entry.frames);
        cairo_restore(cr);
    }
    if (entry.bits == 24)
    {
        // opaque images: flatten onto black so every alpha is 255
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    // Flushing completes cairo's drawing before MakeImageBlob reads the pixel data directly.
    cairo_surface_flush(surface);
    return surface;
}
