#include "tools/assetgen/images/ToolkitImages.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// The refresh header's text colour family: a blue that reads on its pale grey-blue background.
constexpr Colour kArrowBlue = Colour::hex(0x3A6FB5);
constexpr Colour kArrowEdge = Colour::hex(0x1F4677);
constexpr Colour kMarkerInk = Colour::hex(0x4F5A6B);

// An arrow pointing up (the header turns it over while the table is pulled), filling the picture.
void blueArrow(cairo_t* cr, double w, double h) {
    const double cx = w / 2, head = w * 0.95, shaft = w * 0.36, headDepth = h * 0.42;
    polygonPath(cr, {{cx, 1.5},
                     {cx + head / 2, 1.5 + headDepth},
                     {cx + shaft / 2, 1.5 + headDepth},
                     {cx + shaft / 2, h - 1.5},
                     {cx - shaft / 2, h - 1.5},
                     {cx - shaft / 2, 1.5 + headDepth},
                     {cx - head / 2, 1.5 + headDepth}});
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(body, 0, kArrowBlue.r, kArrowBlue.g, kArrowBlue.b, 1);
    Colour light = kArrowBlue.lighter(0.35);
    cairo_pattern_add_color_stop_rgba(body, 0.45, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 1, kArrowBlue.r, kArrowBlue.g, kArrowBlue.b, 1);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setColour(cr, kArrowEdge);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A marker at one end of a scrolled tab strip: the strip fades out towards the middle under a chevron
// pointing to the hidden tabs.
void overflowMarker(cairo_t* cr, double w, double h, bool left) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(left ? 0 : w, 0, left ? w : 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0.93, 0.94, 0.96, 0.95);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0.93, 0.94, 0.96, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    const double tipX = left ? 3.5 : w - 3.5, backX = left ? 9.5 : w - 9.5, cy = h / 2;
    cairo_move_to(cr, backX, cy - 6);
    cairo_line_to(cr, tipX, cy);
    cairo_line_to(cr, backX, cy + 6);
    setColour(cr, kMarkerInk);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The launcher's delete badge: a dark disc ringed in white with a white cross, its shadow below it (the
// picture is 3 points higher than wide for the shadow).
void closeButton(cairo_t* cr, double w, double) {
    const double cx = w / 2, cy = w / 2, r = w / 2 - 2;
    fillCircle(cr, cx, cy + 2, r + 1, Colour{0, 0, 0, 0.35});
    circlePath(cr, cx, cy, r);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgba(body, 0, 0.35, 0.35, 0.37, 1);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.05, 0.05, 0.06, 1);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double arm = r * 0.42;
    cairo_move_to(cr, cx - arm, cy - arm);
    cairo_line_to(cr, cx + arm, cy + arm);
    cairo_move_to(cr, cx + arm, cy - arm);
    cairo_line_to(cr, cx - arm, cy + arm);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The search bar's magnifier: a grey ring with a short handle to the lower right.
void searchIcon(cairo_t* cr, double w, double h) {
    const double r = w * 0.32, cx = r + 1.5, cy = r + 1.5;
    cairo_set_source_rgba(cr, 0.45, 0.47, 0.5, 1);
    cairo_set_line_width(cr, 1.8);
    cairo_arc(cr, cx, cy, r, 0, 2 * 3.14159265358979);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + r * 0.72, cy + r * 0.72);
    cairo_line_to(cr, w - 2, h - 2);
    cairo_stroke(cr);
}

// The browser's back and forward arrows: a solid white triangle; bars show only its shape.
void arrowIcon(cairo_t* cr, double w, double h, bool back) {
    const double tip = back ? 2 : w - 2, base = back ? w - 3 : 3;
    polygonPath(cr, {{tip, h / 2}, {base, 2}, {base, h - 2}});
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.5);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// The photo browser's stand-in while a photo loads: a pale frame around hills under a sun.
void photoPlaceholder(cairo_t* cr, double w, double h) {
    const double inset = 4;
    cairo_rectangle(cr, inset + 0.5, inset + 0.5, w - 2 * inset - 1, h - 2 * inset - 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    polygonPath(cr, {{inset + 3, h - inset - 3},
                     {w * 0.38, h * 0.45},
                     {w * 0.56, h * 0.66},
                     {w * 0.7, h * 0.54},
                     {w - inset - 3, h - inset - 3}});
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.72, h * 0.3, w * 0.08, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A toolbar arrow: a white triangle pointing right (or left), for the dark bars of the photo browser.
void stepArrow(cairo_t* cr, double w, double h, bool next) {
    const double tip = next ? w - 3 : 3, back = next ? 5 : w - 5;
    polygonPath(cr, {{back, 3}, {tip, h / 2}, {back, h - 3}});
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

} // namespace

void writeToolkitImages(Output& out) {
    const std::string folder = kToolkitImagesFolder;
    out.picture(folder + "blueArrow.png", 26, 52,
                [](cairo_t* cr, double w, double h) { blueArrow(cr, w, h); });
    out.picture(folder + "overflowLeft.png", 18, 40,
                [](cairo_t* cr, double w, double h) { overflowMarker(cr, w, h, true); });
    out.picture(folder + "overflowRight.png", 18, 40,
                [](cairo_t* cr, double w, double h) { overflowMarker(cr, w, h, false); });
    out.picture(folder + "closeButton.png", 26, 29,
                [](cairo_t* cr, double w, double h) { closeButton(cr, w, h); });
    out.picture(folder + "backIcon.png", 18, 20,
                [](cairo_t* cr, double w, double h) { arrowIcon(cr, w, h, true); });
    out.picture(folder + "forwardIcon.png", 18, 20,
                [](cairo_t* cr, double w, double h) { arrowIcon(cr, w, h, false); });
    out.picture(folder + "searchIcon.png", 14, 15,
                [](cairo_t* cr, double w, double h) { searchIcon(cr, w, h); });
    out.picture(folder + "photoDefault.png", 80, 60,
                [](cairo_t* cr, double w, double h) { photoPlaceholder(cr, w, h); });
    out.picture(folder + "nextIcon.png", 20, 22,
                [](cairo_t* cr, double w, double h) { stepArrow(cr, w, h, true); });
    out.picture(folder + "previousIcon.png", 20, 22,
                [](cairo_t* cr, double w, double h) { stepArrow(cr, w, h, false); });
}

} // namespace assetgen
