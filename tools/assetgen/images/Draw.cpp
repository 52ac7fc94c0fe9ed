/*
 * Holds the drawing helpers the pictures share: colour arithmetic, an off-screen Canvas that turns
 * its cairo surface into PNG bytes, and path builders for polygons, smoothed polygons, rounded
 * rectangles, ellipses and circles. It also holds a repeatable hash for scattering details and
 * text drawing over fonts loaded from files. Each path builder starts a fresh path and leaves
 * filling or stroking to the caller, while fillCircle and fillEllipse also set the colour and
 * fill. Fonts are opened lazily, on first use, into one shared Faces record; useFontFiles resets
 * that record so that the next text call opens the new paths.
 */
#include "tools/assetgen/images/Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

namespace assetgen {

// Interpolates each channel linearly, alpha included. t = 0 gives this colour and t = 1 gives o; a
// t outside [0, 1] extrapolates without clamping.
Colour Colour::mix(Colour o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

namespace {
// Converts one sRGB channel in [0, 1] to linear light, using the straight segment at or below
// 0.04045.
double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

// Relative luminance from the linearised channels, with alpha ignored: white gives 1 and black
// gives 0.
double luminance(Colour c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The brighter luminance always goes on top, so argument order does not matter. The result runs
// from 1 for equal colours to 21 for black against white (1.05 / 0.05).
double contrastRatio(Colour a, Colour b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Returns the hue in degrees in [0, 360), or 0 for a grey whose channels are all equal. For
// example, (0, 1, 0) takes the green branch: (0 − 0) / 1 + 2 = 2, which gives 120. For (1, 0,
// 0.5), fmod(−0.5, 6) = −0.5 gives −30, which wraps to 330.
double hue(Colour c) {
    double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    double d = mx - mn;
    if (d <= 0) return 0;
    double h;
    if (mx == c.r)
        h = std::fmod((c.g - c.b) / d, 6.0);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

// The pixel size rounds width × scale up, less 1e-9, so a product that should be whole but carries
// a rounding error, such as 88.00000000001, stays 88 and does not become 89. The context is scaled
// once so that callers draw in points, and round joins and caps are the starting state for every
// picture.
Canvas::Canvas(double width, double height, double scale)
    : width_(width), height_(height), scale_(scale), pixelWidth_(int(std::ceil(width * scale - 1e-9))),
      pixelHeight_(int(std::ceil(height * scale - 1e-9))),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_)),
      cr_(cairo_create(surface_)) {
    cairo_scale(cr_, scale, scale);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Returns an empty vector if the surface has no data or if the image cannot be made.
std::vector<uint8_t> Canvas::png() const {
    // Flushing puts any pending drawing into the pixel data before it is read.
    cairo_surface_flush(surface_);
    // cairo's ARGB32 is premultiplied, one native-endian word per pixel.
    std::vector<uint8_t> pixels(size_t(pixelWidth_) * size_t(pixelHeight_) * 4);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    if (!data) return {};
    for (int y = 0; y < pixelHeight_; ++y) {
        // In the surface, rows start stride bytes apart, which can be more than width × 4; the
        // output rows are packed with no gap.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(stride) * size_t(y));
        uint8_t* out = pixels.data() + size_t(pixelWidth_) * 4 * size_t(y);
        for (int x = 0; x < pixelWidth_; ++x, out += 4) {
            uint32_t v = row[x];
            // Reorders each word's A, R, G, B bytes into R, G, B, A. The values stay
            // premultiplied, which matches the format passed to imageWithPixels.
            out[0] = uint8_t(v >> 16), out[1] = uint8_t(v >> 8), out[2] = uint8_t(v),
            out[3] = uint8_t(v >> 24);
        }
    }
    auto image =
        platform::Image::imageWithPixels(std::move(pixels), pixelWidth_, pixelHeight_,
                                         platform::ImagePixelFormat::RGBA8Premultiplied, float(scale_));
    if (!image) return {};
    return image->pngRepresentation();
}

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The first point starts the subpath, each later point adds an edge, and closing adds the edge
// back to the first point. An empty list leaves only an empty path.
void polygonPath(cairo_t* cr, const std::vector<Pt>& points) {
    cairo_new_path(cr);
    for (size_t i = 0; i < points.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

// Rounds every corner. The path starts at the midpoint of the first edge and, for each corner,
// curves to the next edge's midpoint with that corner as control, so it passes through the edge
// midpoints and never through the vertices. With fewer than three points the path is left empty.
// The last step, i = n, uses corner p[0] and ends back at mid(0).
void smoothPolygonPath(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_path(cr);
    const size_t n = p.size();
    if (n < 3) return;
    auto mid = [&](size_t i) {
        const Pt& a = p[i % n];
        const Pt& b = p[(i + 1) % n];
        return Pt{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    Pt start = mid(0);
    cairo_move_to(cr, start.x, start.y);
    for (size_t i = 1; i <= n; ++i) {
        const Pt& c = p[i % n];
        Pt m = mid(i);
        double x0, y0;
        cairo_get_current_point(cr, &x0, &y0);
        // A quadratic through the corner as control point, written as a cubic.
        cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0), m.x + 2.0 / 3 * (c.x - m.x),
                       m.y + 2.0 / 3 * (c.y - m.y), m.x, m.y);
    }
    cairo_close_path(cr);
}

// The radius is capped at half the shorter side, so a 10 × 4 rectangle asked for r = 5 gets r = 2
// and semicircular ends. The four arcs run clockwise from the top-right corner, and cairo adds the
// straight sides between them.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    // restore undoes the scale before anything is stroked, so the scale only stretches the unit
    // circle into the ellipse. The line width of a later stroke is left unaffected.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double r, Colour c) {
    circlePath(cr, cx, cy, r);
    setColour(cr, c);
    cairo_fill(cr);
}

void fillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Colour c) {
    ellipsePath(cr, cx, cy, rx, ry);
    setColour(cr, c);
    cairo_fill(cr);
}

// Mixes three integers into a number in [0, 1), and the same inputs always give the same value.
// The low 24 bits of the final word are divided by 2^24, so the largest possible result is 1 −
// 2^-24.
double hashUnit(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = 2166136261u;
    for (uint32_t v : {a, b, c}) {
        h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
        h *= 16777619u;
        h ^= h >> 15;
    }
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return (h & 0xFFFFFF) / double(0x1000000);
}

namespace {
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kBookFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FaceRelease {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using FacePtr = std::unique_ptr<cairo_font_face_t, FaceRelease>;

// A cairo face over a FreeType face of its own, which lives as long as cairo keeps the face.
FacePtr openFace(const std::string& path) {
    // Initialised once, on the first call. If that fails, library stays null and every later
    // openFace returns null.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    static cairo_user_data_key_t ownerKey;
    FT_Face ft = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), 0, &ft) != 0) return nullptr;
    FacePtr face(cairo_ft_font_face_create_for_ft_face(ft, 0));
    // The FreeType face is attached as user data with FT_Done_Face as its destructor, so it is
    // released when cairo destroys the font face. If attaching fails, face's deleter destroys the
    // cairo face on return and the FreeType face is released here by hand.
    auto done = [](void* owned) { FT_Done_Face(static_cast<FT_Face>(owned)); };
    if (cairo_font_face_set_user_data(face.get(), &ownerKey, ft, done) != CAIRO_STATUS_SUCCESS) {
        FT_Done_Face(ft);
        return nullptr;
    }
    return face;
}

// Shared font state: the paths to open, the opened faces, and whether opening has been tried. The
// tried flag means a missing file is opened and logged only once.
struct Faces {
    std::string boldPath = kBoldFont, bookPath = kBookFont;
    FacePtr bold, book;
    bool tried = false;
};
Faces& faces() {
    static Faces instance;
    return instance;
}

cairo_font_face_t* loadFace(bool bold) {
    Faces& f = faces();
    // Both faces are opened together on the first call for either weight. A failure is logged and
    // leaves that face null.
    if (!f.tried) {
        f.tried = true;
        f.bold = openFace(f.boldPath);
        f.book = openFace(f.bookPath);
        if (!f.bold)
            platform::log("assetgen: the font %s is missing (fonts-dejavu-core)", f.boldPath.c_str());
        if (!f.book)
            platform::log("assetgen: the font %s is missing (fonts-dejavu-core)", f.bookPath.c_str());
    }
    return bold ? f.bold.get() : f.book.get();
}

// Does nothing when the face is missing, leaving the context's current font in place. Gray
// antialiasing with hinting and metric hinting turned off keeps glyph shapes and advances
// unrounded, so a measured width holds at any canvas scale.
void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_font_face_t* face = loadFace(bold);
    if (!face) return;
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}
} // namespace

// Replacing the record drops both opened faces and clears tried, so the next text call opens the
// new files. An empty path keeps the default for that weight. Call this before drawing any text
// that should use the fonts it names.
void useFontFiles(const std::string& bold, const std::string& book) {
    Faces& f = faces();
    f = Faces{};
    if (!bold.empty()) f.boldPath = bold;
    if (!book.empty()) f.bookPath = book;
}

// Loads the faces if they are not loaded yet, and is true only when both weights opened.
bool haveFonts() {
    return loadFace(true) && loadFace(false);
}

cairo_font_face_t* fontFace(bool bold) {
    return loadFace(bold);
}

// Measures inside save/restore so the font choice does not stay on the context. It returns the
// advance, the distance the pen moves, not the inked width; drawText centres on the same measure.
double textWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
    cairo_save(cr);
    selectFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    return e.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Colour fill,
              Colour outlineColour, double outline, bool bold) {
    // Without the face, nothing is drawn.
    if (!loadFace(bold)) return;
    cairo_save(cr);
    selectFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centred on the advance and on the capitals' height (0.73 of the size in DejaVu Sans), so rows of
    // different texts line up whatever their letters.
    double x = cx - e.x_advance / 2;
    // 0.365 is half of 0.73, so the baseline sits 0.365 × size below cy and the capitals' middle
    // lands on cy. For a size-22 heading that is 8.03 points.
    double y = cy + size * 0.365;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // The stroke straddles the glyph outline, so a width of outline × 2 leaves outline points
    // showing outside once the fill covers the inner half. stroke_preserve keeps the path for that
    // fill.
    if (outline > 0) {
        setColour(cr, outlineColour);
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace assetgen
