#include "tools/assetgen/images/AppsImages.h"

#include "tools/assetgen/images/Draw.h"

namespace assetgen {

namespace {

constexpr Colour kBannerTop = Colour::hex(0x2F7D3B);
constexpr Colour kBannerBottom = Colour::hex(0x1C5426);
constexpr Colour kBannerInk = Colour::hex(0xFFF6D8);
constexpr Colour kBannerShadow = Colour::hex(0x10331A);
constexpr Colour kHeaderFill = Colour::hex(0xDCEBD3);
constexpr Colour kHeaderLight = Colour::hex(0xF4FAF0);
constexpr Colour kHeaderEdge = Colour::hex(0x8DB07F);
constexpr Colour kIconBack = Colour::hex(0x9AA7B4);
constexpr Colour kIconInk = Colour::hex(0xF1F4F7);

void verticalGradient(cairo_t* cr, double h, Colour top, Colour bottom) {
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(fill, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(fill, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

// A green banner with the heading in its middle. It is wider than any row and the title row centres it, so
// the row shows its middle at any width; the heading stays inside the 30-point band a landscape row shows.
void titleBanner(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, h, kBannerTop, kBannerBottom);
    cairo_rectangle(cr, 0, 0, w, 1.5);
    setColour(cr, kBannerTop.lighter(0.4));
    cairo_fill(cr);
    const char* heading = "More Goodies";
    double size = 22, half = textWidth(cr, heading, size) / 2;
    for (int i = 0; i < 3; ++i) {
        fillCircle(cr, w / 2 - half - 18 - i * 12, h / 2, 3.5, kBannerInk);
        fillCircle(cr, w / 2 + half + 18 + i * 12, h / 2, 3.5, kBannerInk);
    }
    drawText(cr, heading, w / 2, h / 2, size, kBannerInk, kBannerShadow, 2);
}

// A rounded tile with a plain play symbol: what a row shows until its icon has loaded.
void iconPlaceholder(cairo_t* cr, double w, double h) {
    roundedRectPath(cr, 1, 1, w - 2, h - 2, w * 0.18);
    verticalGradient(cr, h, kIconBack.lighter(0.25), kIconBack);
    polygonPath(cr, {{w * 0.38, h * 0.3}, {w * 0.72, h * 0.5}, {w * 0.38, h * 0.7}});
    setColour(cr, kIconInk);
    cairo_fill(cr);
}

// Stretched with 1-point left and top caps: a light top line, the fill, and a darker bottom edge.
void headerStrip(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, kHeaderFill);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, w, 1);
    setColour(cr, kHeaderLight);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    setColour(cr, kHeaderEdge);
    cairo_fill(cr);
}

} // namespace

void writeAppsImages(Output& out) {
    out.picture("orvo_horiz_goodies_title.png", 1024, 50, titleBanner);
    out.picture("AppIcon.png", 57, 57, iconPlaceholder);
    out.picture("tableCellHeaderBackground.png", 4, 4, headerStrip);
}

} // namespace assetgen
