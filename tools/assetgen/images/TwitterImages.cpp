/*
 * Paints the picture shown while the sign-in loads: a sky gradient with clouds, and a white disc
 * holding a padlock above a caption. writeTwitterImages hands backdrop to Output::picture, which
 * draws it once per scale with the size given in points, so every coordinate here is in points.
 */
#include "tools/assetgen/images/TwitterImages.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr Colour kSkyTop = Colour::hex(0x8FD3F4);
constexpr Colour kSkyBottom = Colour::hex(0xE4F5FC);
constexpr Colour kInk = Colour::hex(0x2A6F97);

void cloud(cairo_t* cr, double x, double y, double size) {
    const Colour white{1, 1, 1, 0.85};
    fillEllipse(cr, x, y, size * 1.3, size * 0.55, white);
    fillCircle(cr, x - size * 0.45, y - size * 0.25, size * 0.5, white);
    fillCircle(cr, x + size * 0.3, y - size * 0.4, size * 0.62, white);
}

// A padlock: the sign-in is about handing over a key, not a password.
void padlock(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, kInk);
    cairo_new_path(cr);
    // Shackle: the upper half-circle from left to right, then a line down the right side; the left
    // leg is a separate subpath.
    cairo_arc(cr, cx, cy - 12, 17, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + 17, cy);
    cairo_move_to(cr, cx - 17, cy);
    cairo_line_to(cr, cx - 17, cy - 12);
    cairo_stroke(cr);
    // The body is filled after the shackle's stroke, so it covers the shackle's lower ends.
    roundedRectPath(cr, cx - 27, cy - 2, 54, 40, 7);
    setColour(cr, kInk);
    cairo_fill(cr);
    // Keyhole: a circle and a slot in the pale sky colour over the dark body.
    fillCircle(cr, cx, cy + 14, 6, kSkyBottom);
    roundedRectPath(cr, cx - 2.5, cy + 15, 5, 13, 2);
    setColour(cr, kSkyBottom);
    cairo_fill(cr);
}

void backdrop(cairo_t* cr, double w, double h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, kSkyTop.r, kSkyTop.g, kSkyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, kSkyBottom.r, kSkyBottom.g, kSkyBottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // Clouds sit at fixed points of the 320 × 416 picture and do not follow w and h.
    cloud(cr, 62, 64, 26);
    cloud(cr, 262, 104, 20);
    cloud(cr, 58, 398, 16);
    cloud(cr, 268, 392, 20);

    // Below the middle, where the "Please Wait…" box of the screen does not cover it.
    const double cx = w / 2, cy = h * 0.63;
    // A faint disc offset down and right under the white one serves as its shadow.
    fillCircle(cr, cx + 1.5, cy + 2.5, 58, Colour{0, 0, 0, 0.12});
    fillCircle(cr, cx, cy, 58, Colour{1, 1, 1, 0.95});
    padlock(cr, cx, cy - 4);
    drawText(cr, "Connecting…", cx, cy + 84, 20, kInk);
}

} // namespace

void writeTwitterImages(Output& out) {
    out.picture("twitter_load.png", 320, 416, [](cairo_t* cr, double w, double h) { backdrop(cr, w, h); });
}

} // namespace assetgen
