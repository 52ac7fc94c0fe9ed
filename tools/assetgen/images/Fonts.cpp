/*
 * Makes bitmap fonts: for each scale it measures the printable ASCII glyphs, packs them into a
 * page, draws them outlined, and writes the page PNG with a BMFont-style text descriptor. The
 * sizes, padding and positions in the descriptor come from the same measurements used to draw the
 * page, so the two match. Each font name is recorded once, under its 1x descriptor name.
 */
#include "tools/assetgen/images/Fonts.h"

#include <cmath>

#include "platform/foundation/Strings.h"
#include "tools/assetgen/images/Palette.h"

namespace assetgen {

namespace {

struct FontSpec {
    const char* name; // without extension
    double size;      // points
    double outline;   // points
    Colour fill;
};

void writeFont(Output& out, const FontSpec& spec) {
    const std::string page = std::string(spec.name) + ".png";
    for (double scale : kScales) {
        const double size = spec.size * scale, outline = spec.outline * scale;
        // For outline 2.0 this gives (2 + 1) × 1 = 3 pixels at 1x and 6 at 2x. For outline 1.6,
        // ceil gives 2, so the padding is again 3 and 6.
        const int pad = int((std::ceil(spec.outline) + 1) * scale); // the same room at both scales
        // Measure every printable ASCII glyph at the pixel size.
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* m = cairo_create(probe);
        cairo_set_font_face(m, fontFace(true));
        cairo_set_font_size(m, size);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(m, options);
        cairo_font_extents_t fe;
        cairo_font_extents(m, &fe);
        // lineHeight adds padding above and below to the rounded-up ascent plus descent.
        const int ascent = int(std::ceil(fe.ascent)),
                  lineHeight = int(std::ceil(fe.ascent + fe.descent)) + 2 * pad;
        struct Glyph {
            int code, x, y, w, h, xoffset, yoffset, advance;
            double bearingX, bearingY;
        };
        std::vector<Glyph> glyphs;
        const int pageWidth = int(256 * scale);
        // Glyphs are packed in rows starting one pixel in from the edge, with 2 pixels between
        // cells and rows. This matches the descriptor's spacing=2,2. A row wraps when the cell
        // plus one pixel of border would pass the page width.
        int x = 1, y = 1, row = 0;
        for (int code = 32; code < 127; ++code) {
            char text[2] = {char(code), 0};
            cairo_text_extents_t e;
            cairo_text_extents(m, text, &e);
            Glyph g{};
            g.code = code;
            g.advance = int(std::lround(e.x_advance));
            g.bearingX = e.x_bearing;
            g.bearingY = e.y_bearing;
            // One pixel more than the ink for its fractional start, and room for the outline.
            g.w = code == ' ' ? 0 : int(std::ceil(e.width)) + 1 + 2 * pad;
            g.h = code == ' ' ? 0 : int(std::ceil(e.height)) + 1 + 2 * pad;
            g.xoffset = int(std::floor(e.x_bearing)) - pad;
            // y_bearing is negative, so this is the cell's top measured from the top of the line.
            // For example, ascent 19 and bearing −14.3 (floored to −15) give 4. The ink starts pad
            // pixels below that, which agrees with base = ascent + pad.
            g.yoffset = ascent + int(std::floor(e.y_bearing));
            if (x + g.w + 1 > pageWidth) {
                x = 1;
                y += row + 2;
                row = 0;
            }
            g.x = x;
            g.y = y;
            x += g.w + 2;
            row = std::max(row, g.h);
            glyphs.push_back(g);
        }
        // The page ends one pixel below the tallest cell of the last row.
        const int pageHeight = y + row + 1;
        cairo_destroy(m);
        cairo_surface_destroy(probe);

        // Scale 1, because every size here is already in pixels.
        Canvas canvas(pageWidth, pageHeight, 1);
        cairo_t* cr = canvas.cr();
        cairo_set_font_face(cr, fontFace(true));
        cairo_set_font_size(cr, size);
        cairo_set_font_options(cr, options);
        for (const Glyph& g : glyphs) {
            if (g.w == 0) continue;
            char text[2] = {char(g.code), 0};
            // Subtracting the floored bearing puts the ink's left edge at g.x + pad plus the
            // bearing's fraction. The extra pixel in the cell width covers that fraction.
            const double ox = g.x + pad - std::floor(g.bearingX);
            const double oy = g.y + pad - std::floor(g.bearingY);
            cairo_new_path(cr);
            cairo_move_to(cr, ox, oy);
            cairo_text_path(cr, text);
            setColour(cr, kInk);
            cairo_set_line_width(cr, outline * 2);
            // The stroke goes first and the fill on top, so only the outer half of the 2 × outline
            // stroke shows, giving an outline `outline` pixels wide.
            cairo_stroke_preserve(cr);
            setColour(cr, spec.fill);
            cairo_fill(cr);
        }
        cairo_font_options_destroy(options);

        // The size is the rounded pixel size at this scale. The padding is the same on all four
        // sides.
        std::string fnt =
            platform::format("info face=\"DejaVu Sans Bold\" size=%d bold=1 italic=0 charset=\"\" "
                             "unicode=0 stretchH=100 smooth=1 aa=1 padding=%d,%d,%d,%d spacing=2,2\n",
                             int(std::lround(size)), pad, pad, pad, pad);
        // base is the baseline's distance from the top of the padded line.
        fnt += platform::format("common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                                lineHeight, ascent + pad, pageWidth, pageHeight);
        fnt += platform::format("page id=0 file=\"%s\"\n", page.c_str());
        fnt += platform::format("chars count=%d\n", int(glyphs.size()));
        for (const Glyph& g : glyphs)
            fnt +=
                platform::format("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                                 "page=0 chnl=0\n",
                                 g.code, g.x, g.y, g.w, g.h, g.xoffset, g.yoffset, g.advance);
        // Every scale other than 1 writes "@2x" files.
        const std::string suffix = scale == 1 ? "" : "@2x";
        out.writeFile(std::string(spec.name) + suffix + ".png", canvas.png());
        out.writeText(std::string(spec.name) + suffix + ".fnt", fnt);
    }
    // Recorded once per font, after all scales are written.
    out.record(std::string("font ") + spec.name + ".fnt");
}

} // namespace

void writeFonts(Output& out) {
    // The score of the play screen: digits 14.6 points high, to be read at a glance while playing.
    writeFont(out, {"playscreen", 20, 2.0, kCream});
    // The same outline padding as playscreen at each scale (see the pad example), with smaller
    // text.
    writeFont(out, {"levelscreen", 13, 1.6, kCream});
}

} // namespace assetgen
