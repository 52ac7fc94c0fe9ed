/*
 * Draws the game's interface art: button sprites with pressed variants, the main menu's paper
 * strip and level cards, full 480 × 320 screen backgrounds, and the options slider. Buttons go
 * through pill(), which draws a raised lozenge and then calls a Content callback with the centre
 * of its face, so text buttons and icon buttons share one shape. textButton() and iconButton() add
 * both the normal frame and the "_down" frame of each button. Screens are built from shared pieces
 * (parkBackdrop, panel, title, and the figures and toilets of the other generators) and written as
 * single pictures through Output. Buttons go into sprite sheets, which are written once each group
 * is complete.
 */
#include "tools/assetgen/Interface.h"

#include <algorithm>
#include <cmath>

#include "game/LevelGeometry.h"
#include "tools/assetgen/Figures.h"
#include "tools/assetgen/Levels.h"
#include "tools/assetgen/images/Palette.h"
#include "tools/assetgen/Toilets.h"

namespace assetgen {

namespace {

// The full screen size in points, used by the screen pictures and by the backdrop's hills.
constexpr double W = 480, H = 320;
constexpr Colour kGreen = Colour::hex(0x3FAF5A), kOrange = Colour::hex(0xF08A24),
                 kSky = Colour::hex(0x9ED8F2), kGold = Colour::hex(0xE0A82E), kBlue = Colour::hex(0x3A9AD9),
                 kIndigo = Colour::hex(0x3B5998), kViolet = Colour::hex(0x7A5BC2),
                 kGrass = Colour::hex(0x8CC65A), kPanel = Colour::hex(0xFFF8E8, 0.92);

using Content = std::function<void(cairo_t*, double cx, double cy)>;

// A raised pill: a darker lip below; pressed, it sinks onto the lip and darkens.
void pill(cairo_t* cr, double w, double h, Colour fill, bool pressed, const Content& content,
          double radius = -1) {
    // lip is the darker edge below the face, and sink lowers a pressed face. A negative radius
    // means half the face height, so h = 36 gives (36 − 3 − 2) / 2 = 15.5, which makes fully round
    // ends.
    const double lip = 3, sink = pressed ? 2 : 0, r = radius < 0 ? (h - lip - 2) / 2 : radius;
    const Colour face = pressed ? fill.darker(0.12) : fill;
    // The lip shape sits 3 points lower than the face and is filled first. An unpressed face
    // (bottom at h − 4) leaves 3 points of lip showing; a pressed one (bottom at h − 2) leaves
    // only 1.
    roundedRectPath(cr, 1, 1 + lip, w - 2, h - lip - 2, r);
    setColour(cr, fill.darker(0.35));
    cairo_fill(cr);
    roundedRectPath(cr, 1, 1 + sink, w - 2, h - lip - 2, r);
    setColour(cr, face);
    cairo_fill_preserve(cr);
    setColour(cr, fill.darker(0.45));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A soft shine on the upper half.
    roundedRectPath(cr, 4, 3 + sink, w - 8, (h - lip) * 0.38, r * 0.8);
    setColour(cr, Colour{1, 1, 1, pressed ? 0.12 : 0.22});
    cairo_fill(cr);
    // Content gets the centre of the face, which follows the sink, so labels and icons move down
    // with a pressed face.
    content(cr, w / 2, 1 + sink + (h - lip - 2) / 2);
}

// The lambda holds its own copies of text and size, so it outlives the arguments.
Content label(const std::string& text, double size) {
    return [text, size](cairo_t* cr, double cx, double cy) {
        drawText(cr, text, cx, cy, size, kCream, kInk.withAlpha(0.55), 1.1);
    };
}

// Adds two frames, stem + ".png" unpressed and stem + "_down.png" pressed, each drawing the same
// pill and label.
void textButton(SpriteSheet& sheet, const std::string& stem, double w, double h, Colour fill,
                const std::string& text, double size) {
    for (bool pressed : {false, true})
        sheet.add(stem + (pressed ? "_down.png" : ".png"), w, h,
                  [=](cairo_t* cr, double, double) { pill(cr, w, h, fill, pressed, label(text, size)); });
}

// Like textButton but with any Content. The radius is passed on to pill, so −1 keeps the default
// rounded ends.
void iconButton(SpriteSheet& sheet, const std::string& stem, double w, double h, Colour fill,
                const Content& icon, double radius = -1) {
    for (bool pressed : {false, true})
        sheet.add(stem + (pressed ? "_down.png" : ".png"), w, h,
                  [=](cairo_t* cr, double, double) { pill(cr, w, h, fill, pressed, icon, radius); });
}

// A right-pointing triangle around (cx, cy), with its tip 0.6 s to the right and its back 0.45 s
// to the left.
void triangle(cairo_t* cr, double cx, double cy, double s, Colour c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.45, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.6, cy);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.55);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

// Ten corners starting at the top (−π/2) in steps of π/5, alternately at r and 0.45 r.
void star(cairo_t* cr, double cx, double cy, double r, Colour c) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5, d = i % 2 ? r * 0.45 : r;
        (i ? cairo_line_to : cairo_move_to)(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
    }
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

// The cup is one filled outline of two curves that meet at the bottom centre. The handles are
// stroked half circles, and the stem and base are filled together as one path.
void trophy(cairo_t* cr, double cx, double cy, double s, Colour c) {
    setColour(cr, c);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.5);
    cairo_curve_to(cr, cx + s * 0.42, cy + s * 0.05, cx + s * 0.2, cy + s * 0.15, cx, cy + s * 0.15);
    cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.15, cx - s * 0.42, cy + s * 0.05, cx - s * 0.42,
                   cy - s * 0.5);
    cairo_fill(cr);
    cairo_set_line_width(cr, s * 0.09);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // The right handle runs from −π/2 through 0 to π/2 and the left from π/2 through π to
        // 3π/2, so each bulges away from the cup.
        cairo_arc(cr, cx + side * s * 0.42, cy - s * 0.28, s * 0.16, side > 0 ? -M_PI / 2 : M_PI / 2,
                  side > 0 ? M_PI / 2 : 3 * M_PI / 2);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, cx - s * 0.07, cy + s * 0.1, s * 0.14, s * 0.25);
    roundedRectPath(cr, cx - s * 0.28, cy + s * 0.33, s * 0.56, s * 0.14, s * 0.05);
    cairo_fill(cr);
}

// Sixteen arcs, each π/8 wide and centred on i × π/8, alternate between r and 0.78 r. cairo joins
// each arc to the previous one with a straight line, and those lines form the sides of the teeth.
void gear(cairo_t* cr, double cx, double cy, double r, Colour c, Colour hole) {
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        double a0 = i * M_PI / 8, d = i % 2 ? r * 0.78 : r;
        cairo_arc(cr, cx, cy, d, a0 - M_PI / 16, a0 + M_PI / 16);
    }
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
    // The hole is painted in the given colour rather than cut out; the options button passes its
    // own fill colour.
    fillCircle(cr, cx, cy, r * 0.35, hole);
}

void roll(cairo_t* cr, double cx, double cy, double r) {
    // A toilet roll seen end on: the game's emblem.
    fillCircle(cr, cx, cy, r, kCream);
    circlePath(cr, cx, cy, r);
    setColour(cr, kInk.withAlpha(0.6));
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    fillCircle(cr, cx, cy, r * 0.38, Colour::hex(0xB89A78));
    fillCircle(cr, cx, cy, r * 0.22, kInk.withAlpha(0.7));
}

// Sky, hills and a lawn: the backdrop of the menu screens.
void parkBackdrop(cairo_t* cr, double horizon) {
    // A sky gradient down to the horizon. The hills cover everything below it.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.8, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 1, kSky.lighter(0.45).r, kSky.lighter(0.45).g,
                                     kSky.lighter(0.45).b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Clouds.
    for (int i = 0; i < 4; ++i) {
        // Four clouds about 125 apart, jittered by hashUnit values keyed by their index. Each
        // cloud is three ellipses, with the middle one raised by 5.
        double x = 40 + i * 125 + 30 * hashUnit(3, i), y = 26 + 30 * hashUnit(4, i);
        for (int k = 0; k < 3; ++k)
            fillEllipse(cr, x + k * 13, y - (k == 1 ? 5 : 0), 14, 9, Colour{1, 1, 1, 0.9});
    }
    // Two rolling hills, then the lawn.
    const Colour far = Colour::hex(0xA8D67A), near = kGrass;
    // The far hills start at the horizon and the lawn a little lower. Both run to the bottom edge,
    // so they cover the sky.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, horizon);
    cairo_curve_to(cr, 120, horizon - 40, 220, horizon - 10, 300, horizon - 25);
    cairo_curve_to(cr, 380, horizon - 42, 440, horizon - 20, W, horizon - 30);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    setColour(cr, far);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, horizon + 20);
    cairo_curve_to(cr, 160, horizon - 5, 320, horizon + 30, W, horizon + 8);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    setColour(cr, near);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.1);
    setColour(cr, near.darker(0.1));
    // Ninety small zigzag tufts on the lawn below horizon + 30, all added to one path and stroked
    // once.
    for (int i = 0; i < 90; ++i) {
        double x = hashUnit(9, i) * W, y = horizon + 30 + hashUnit(10, i) * (H - horizon - 30);
        cairo_move_to(cr, x - 2.5, y - 2);
        cairo_line_to(cr, x - 1, y + 1.5);
        cairo_line_to(cr, x + 0.5, y - 2.5);
        cairo_line_to(cr, x + 2, y + 1.5);
    }
    cairo_stroke(cr);
}

// A tree scaled by s, its trunk ending at y + 8 s.
void tree(cairo_t* cr, double x, double y, double s) {
    roundedRectPath(cr, x - 2.5 * s, y - 6 * s, 5 * s, 14 * s, 2 * s);
    setColour(cr, Colour::hex(0x8A5A32));
    cairo_fill(cr);
    fillCircle(cr, x + 1 * s, y - 14 * s, 13 * s, Colour::hex(0x2F6B34));
    fillCircle(cr, x, y - 15 * s, 12 * s, Colour::hex(0x4C8C3C));
    fillCircle(cr, x - 4 * s, y - 19 * s, 5 * s, Colour::hex(0x6FAE4A));
}

// A soft shadow offset down and to the right, then the cream text outlined at 9% of its size.
void title(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    drawText(cr, text, cx + 1.5, cy + 2.5, size, kInk.withAlpha(0.35));
    drawText(cr, text, cx, cy, size, kCream, kInk, size * 0.09);
}

// A shadow offset 2 right and 3 down, then the panel and its border.
void panel(cairo_t* cr, double x, double y, double w, double h) {
    roundedRectPath(cr, x + 2, y + 3, w, h, 12);
    setColour(cr, Colour{0, 0, 0, 0.18});
    cairo_fill(cr);
    roundedRectPath(cr, x, y, w, h, 12);
    setColour(cr, kPanel);
    cairo_fill_preserve(cr);
    setColour(cr, Colour::hex(0xC9B48A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Paints a half-transparent dark wash over the whole surface. The pause and game-over screens
// start with it.
void dim(cairo_t* cr) {
    setColour(cr, Colour{0.08, 0.06, 0.1, 0.5});
    cairo_paint(cr);
}

// The person figures drawn larger for illustrations.
void figure(cairo_t* cr, double cx, double cy, double scale, int kind) {
    // Translating and then scaling about the frame's corner puts the scaled frame's centre on (cx,
    // cy). Every figure here uses phase 0.1.
    const double size = personFrameSize(kind);
    cairo_save(cr);
    cairo_translate(cr, cx - size * scale / 2, cy - size * scale / 2);
    cairo_scale(cr, scale, scale);
    drawPerson(cr, size, kind, 0.1, false);
    cairo_restore(cr);
}

// A person as the play screen shows it (a grey one with its arrow), turned `degrees` clockwise from up.
void figureFacing(cairo_t* cr, double cx, double cy, double scale, int kind, bool unloaded, double degrees) {
    const double size = personFrameSize(kind, unloaded);
    // Translate, rotate, scale, then shift back by half the frame: this order turns the figure
    // about its own centre. At 90 degrees a figure that faces up comes to face right.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -size / 2, -size / 2);
    drawPersonFrame(cr, kind, 0.1, unloaded);
    cairo_restore(cr);
}

void toilet(cairo_t* cr, double cx, double cy, double scale, int type) {
    cairo_save(cr);
    // Centred the same way as figure(), using the toilet's own width and height.
    cairo_translate(cr, cx - kToiletWidth * scale / 2, cy - kToiletHeight * scale / 2);
    cairo_scale(cr, scale, scale);
    drawToilet(cr, type, false);
    cairo_restore(cr);
}

// Toilets of types 3 to 5 stand on the right and the three person kinds to their left, with the
// title and subtitle over the sky.
void mainMenu(cairo_t* cr) {
    parkBackdrop(cr, 150);
    tree(cr, 40, 200, 1.6);
    tree(cr, 450, 190, 1.3);
    tree(cr, 90, 175, 1.0);
    toilet(cr, 330, 190, 1.05, 3);
    toilet(cr, 378, 192, 1.05, 4);
    toilet(cr, 426, 194, 1.05, 5);
    figure(cr, 150, 205, 1.3, 0);
    figure(cr, 200, 215, 1.3, 1);
    figure(cr, 250, 200, 1.3, 2);
    title(cr, "Park Dash", W / 2, 62, 46);
    drawText(cr, "Lead everyone to the right loo!", W / 2, 103, 15, kInk.withAlpha(0.8));
}

// Ignores the size arguments and uses its own 372 × 46, which matches the size it is added with.
void paperStrip(cairo_t* cr, double, double) {
    // The unrolled toilet paper the main menu's buttons sit on.
    const double w = 372, h = 46;
    roundedRectPath(cr, 26, 6, w - 30, h - 12, 4);
    setColour(cr, kCream);
    cairo_fill_preserve(cr);
    setColour(cr, Colour::hex(0xD8CBB0));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double dash[] = {2, 2.5};
    cairo_set_dash(cr, dash, 2, 0);
    // Dotted perforations every 66 points from x = 90 while x stays below 362: at 90, 156, 222,
    // 288 and 354.
    for (double x = 90; x < w - 10; x += 66) {
        cairo_move_to(cr, x, 8);
        cairo_line_to(cr, x, h - 8);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The roll's end goes on last, over the strip's left end.
    roundedRectPath(cr, 4, 2, 30, h - 4, 8);
    setColour(cr, Colour::hex(0xF4ECDA));
    cairo_fill_preserve(cr);
    setColour(cr, Colour::hex(0xD8CBB0));
    cairo_stroke(cr);
    fillEllipse(cr, 19, h / 2, 5, 12, Colour::hex(0xB89A78));
}

void chooseLevel(cairo_t* cr) {
    parkBackdrop(cr, 110);
    title(cr, "Choose a park", 200, 40, 32);
}

// The level choice's hint: a sprite of its own, so that the last page can go without it.
void swipeHint(cairo_t* cr, double w, double h) {
    // A shadow pill, then a cream pill, then the text shifted 17 points left to leave room for the
    // two chevrons near the right end.
    roundedRectPath(cr, 1, 2, w - 2, h - 3, (h - 3) / 2);
    setColour(cr, Colour{0, 0, 0, 0.16});
    cairo_fill(cr);
    roundedRectPath(cr, 1, 1, w - 2, h - 4, (h - 4) / 2);
    setColour(cr, kCream.withAlpha(0.9));
    cairo_fill_preserve(cr);
    setColour(cr, Colour::hex(0xC9B48A));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double cy = (h - 3) / 2 + 1;
    drawText(cr, "Swipe for more parks", w / 2 - 17, cy, 13, kInk);
    triangle(cr, w - 30, cy, 10, kOrange);
    triangle(cr, w - 19, cy, 10, kOrange.withAlpha(0.55));
}

void levelCard(cairo_t* cr, int level, bool pressed) {
    // When pressed, the card's face, thumbnail, badge and title sink by 2 while the shadow stays
    // put.
    const double w = 136, h = 116, sink = pressed ? 2 : 0;
    roundedRectPath(cr, 2, 4, w - 4, h - 6, 10);
    setColour(cr, Colour{0, 0, 0, 0.22});
    cairo_fill(cr);
    roundedRectPath(cr, 2, 1 + sink, w - 4, h - 6, 10);
    setColour(cr, pressed ? kCream.darker(0.1) : kCream);
    cairo_fill_preserve(cr);
    setColour(cr, Colour::hex(0xC9B48A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_save(cr);
    roundedRectPath(cr, 8, 7 + sink, w - 16, 72, 6);
    // The clip keeps the level thumbnail inside the rounded window. Restore lifts it before the
    // badge and the title are drawn.
    cairo_clip(cr);
    drawLevelThumbnail(cr, level, 8, 7 + sink, w - 16, 72);
    cairo_restore(cr);
    fillCircle(cr, 22, 20 + sink, 11, kOrange);
    drawText(cr, std::to_string(level), 22, 20 + sink, 14, kCream, kInk.withAlpha(0.5), 0.8);
    // The longest name shrinks to fit the card.
    const double size = std::min(11.5, 11.5 * (w - 16) / textWidth(cr, levelTitle(level), 11.5));
    drawText(cr, levelTitle(level), w / 2, 95 + sink, size, kInk);
}

void levelScreen(cairo_t* cr, int level) {
    parkBackdrop(cr, 90);
    title(cr, levelTitle(level), 190, 36, 27);
    // The park itself, framed, between the back and start buttons.
    panel(cr, 246, 80, 214, 150);
    drawLevelThumbnail(cr, level, 253, 87, 200, 133.3);
    // The toilets of the park, so the player knows which kinds to look for.
    auto toilets = game::LevelGeometry::toilets(level);
    double x = 40;
    drawText(cr, "Toilets here:", 82, 85, 13, kInk);
    for (const auto& t : toilets) {
        toilet(cr, x, 127, 0.62, t.type);
        x += 34;
    }
    // The statistics panel behind the four labels.
    panel(cr, 12, 212, 222, 94);
}

// A dashed path as the player draws it, ending in an arrowhead.
void drawnPath(cairo_t* cr, const std::vector<Pt>& points, bool arrow) {
    // points[0] starts the path, and each following group of three gives one Bézier segment's two
    // control points and end point. Points left over without a full group are not drawn. At least
    // one point is needed, and two for the arrow.
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        cairo_curve_to(cr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                       points[i + 2].y);
    setColour(cr, kPathLine.withAlpha(0.85));
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double dash[] = {6, 4.5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (!arrow) return;
    // The head points along the line from the last control point to the end, which is the curve's
    // direction where it ends.
    const Pt& end = points.back();
    const Pt& before = points[points.size() - 2];
    const double a = std::atan2(end.y - before.y, end.x - before.x);
    cairo_new_path(cr);
    // The tip lies 7 points ahead. The other two corners sit 7 points out at ±2.4 radians, behind
    // the end.
    cairo_move_to(cr, end.x + std::cos(a) * 7, end.y + std::sin(a) * 7);
    cairo_line_to(cr, end.x + std::cos(a + 2.4) * 7, end.y + std::sin(a + 2.4) * 7);
    cairo_line_to(cr, end.x + std::cos(a - 2.4) * 7, end.y + std::sin(a - 2.4) * 7);
    cairo_close_path(cr);
    setColour(cr, kPathLine.withAlpha(0.95));
    cairo_fill(cr);
}

// Lines of text centred on `cx`, the first at `top`.
void lines(cairo_t* cr, std::initializer_list<const char*> texts, double cx, double top, double size,
           Colour colour = kInk) {
    // Each line is centred on cx, and lines are 1.32 × size apart: 16.5 at size 12.5.
    double y = top;
    for (const char* text : texts) {
        drawText(cr, text, cx, y, size, colour);
        y += size * 1.32;
    }
}

void stepNumber(cairo_t* cr, int n, double cx, double cy) {
    fillCircle(cr, cx, cy, 9, kOrange);
    drawText(cr, std::to_string(n), cx, cy, 11.5, kCream, kInk.withAlpha(0.5), 0.7);
}

void howTo(cairo_t* cr) {
    parkBackdrop(cr, 70);
    title(cr, "How to play", 200, 36, 30);
    panel(cr, 14, 64, 452, 250);
    const Colour rule = Colour::hex(0xC9B48A, 0.7);
    // Rules at y 122, 190 and 258 split the panel into the rows of the four steps.
    for (double y : {122.0, 190.0, 258.0}) {
        cairo_move_to(cr, 34, y);
        cairo_line_to(cr, 446, y);
    }
    setColour(cr, rule);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // textX is the centre of the right-hand text column.
    const double textX = 358, size = 12.5;

    // 1: lead a person to a toilet of their colour.
    stepNumber(cr, 1, 30, 80);
    // Turned 90 degrees, the figure faces right, along the path toward the toilet.
    figureFacing(cr, 62, 94, 1.15, 0, false, 90);
    drawnPath(cr, {{80, 94}, {112, 70}, {140, 118}, {172, 92}}, true);
    toilet(cr, 206, 92, 0.62, 3);
    lines(cr, {"Touch a person and draw", "a path to a toilet."}, textX, 84, size);

    // 2: who may use which toilet: the teal one takes anyone, wheelchair users need it.
    stepNumber(cr, 2, 30, 138);
    // Each entry gives a toilet type, its x and the person kinds shown under it.
    const struct {
        int type;
        double x;
        std::vector<int> kinds;
    } toilets[] = {{3, 58, {0}}, {4, 102, {1}}, {6, 152, {0, 1}}, {5, 222, {0, 1, 2}}};
    for (const auto& t : toilets) {
        toilet(cr, t.x, 144, 0.5, t.type);
        // The figures are centred under their toilet, 23 apart: three figures under x = 222 stand
        // at 199, 222 and 245.
        double fx = t.x - (double(t.kinds.size()) - 1) * 11.5;
        for (int kind : t.kinds) {
            // Wheelchair users are scaled a little less, so their 34-point frame comes out about
            // as large as the others' 32-point one: 26.5 against 26.9.
            figure(cr, fx, 175, kind == 2 ? 0.78 : 0.84, kind);
            fx += 23;
        }
    }
    lines(cr, {"Match the colours!", "Purple: men and women.", "Teal: anyone at all."}, textX, 140, size);

    // 3: the way out. A finished person steps out of the door and waits: lead it out of the park.
    stepNumber(cr, 3, 30, 206);
    toilet(cr, 56, 224, 0.62, 4);
    // A grey (finished) person with its arrow, beside the toilet's door.
    figureFacing(cr, 100, 224, 1.15, 1, true, 90);
    drawnPath(cr, {{120, 224}, {150, 204}, {180, 246}, {234, 224}}, true);
    // The park's edge, a fence with a gap the path leaves through.
    const Colour wood = Colour::hex(0x8A5A32);
    // Two fence pieces, from 196 to 213 and from 235 to 252, leave a gap around y = 224 where the
    // path leaves. Each piece gets two posts and two rails 3 points apart.
    for (auto [from, to] : {std::pair{196.0, 213.0}, std::pair{235.0, 252.0}}) {
        for (double y : {from, to}) {
            roundedRectPath(cr, 226, y - 3, 6, 6, 1.5);
            setColour(cr, wood.darker(0.15));
            cairo_fill(cr);
        }
        for (double dx : {-1.5, 1.5}) {
            cairo_move_to(cr, 229 + dx, from);
            cairo_line_to(cr, 229 + dx, to);
        }
        setColour(cr, wood);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    lines(cr, {"Done? Lead them out of", "the park, or the next one", "bumps into them at the door!"}, textX,
          208, size);

    // 4: keep them apart, mind the glow.
    fillCircle(cr, 62, 286, 17, Colour::hex(0xFF8A30, 0.45));
    // An orange glow lies behind the left person. The pair face each other (90 and −90 degrees)
    // with a warning mark between them.
    stepNumber(cr, 4, 30, 274);
    figureFacing(cr, 62, 286, 1.0, 1, false, 90);
    figureFacing(cr, 104, 286, 1.0, 0, false, -90);
    drawText(cr, "!", 83, 278, 15, Colour::hex(0xE8452C), kInk.withAlpha(0.6), 0.8);
    lines(cr, {"Don't let them bump.", "Glowing people can't wait!"}, textX, 278, size);
}

void options(cairo_t* cr) {
    parkBackdrop(cr, 80);
    title(cr, "Options", W / 2, 42, 32);
    panel(cr, 50, 100, 380, 110);
    // The labels sit at y 134 and 170 (H − 186 and H − 150), inside the panel.
    drawText(cr, "Music", 130, H - 186, 17, kInk);
    drawText(cr, "Effects", 130, H - 150, 17, kInk);
}

void pauseScreen(cairo_t* cr) {
    dim(cr);
    panel(cr, 70, 70, 340, 170);
    title(cr, "Paused", W / 2, 112, 32);
    drawText(cr, "Take a breather.", W / 2, 148, 14, kInk.withAlpha(0.8));
}

void gameOver(cairo_t* cr) {
    // The result texts are labels drawn over this card at 175 and 150 points from the bottom, and the
    // buttons stand around them: the card keeps those places free.
    dim(cr);
    panel(cr, 40, 34, 400, 258);
    // The emblem roll at the top of the card.
    roll(cr, W / 2, 60, 17);
    drawText(cr, "Run over", W / 2, 94, 15, kInk.withAlpha(0.75));
    const double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    setColour(cr, Colour::hex(0xC9B48A));
    cairo_set_line_width(cr, 1.5);
    // A dashed divider across the card at y 182.
    cairo_move_to(cr, 64, 182);
    cairo_line_to(cr, 416, 182);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

} // namespace

const char* levelTitle(int level) {
    // Titles for levels 1 to 5. Any other number gets an empty string.
    switch (level) {
    case 1:
        return "Amber Falls Park";
    case 2:
        return "Mudflats Meadow";
    case 3:
        return "Porcelain Passage";
    case 4:
        return "Goldenstream";
    case 5:
        return "Backdoor Breezeway";
    default:
        return "";
    }
}

// Button sprites go into the "buttons" and "buttonsMainMenu" sheets, and each sheet is written
// once all its frames have been added. The screens, then the slider parts, are written as single
// pictures.
void writeInterface(Output& out) {
    SpriteSheet buttons("buttons");
    // Play-screen controls.
    iconButton(buttons, "2032_UI_pausebtn", 32, 28, kOrange, [](cairo_t* cr, double cx, double cy) {
        for (int side : {-1, 1}) {
            roundedRectPath(cr, cx + side * 3.5 - 2, cy - 6, 4, 12, 1.5);
            setColour(cr, kCream);
            cairo_fill(cr);
        }
    });
    buttons.add("2032_ffbtn_bkgrd.png", 40, 26, [](cairo_t* cr, double, double) {
        roundedRectPath(cr, 1, 1, 38, 24, 9);
        setColour(cr, Colour{0.1, 0.08, 0.05, 0.35});
        cairo_fill(cr);
    });
    iconButton(buttons, "2032_UI_ffbtn", 32, 26, kBlue, [](cairo_t* cr, double cx, double cy) {
        triangle(cr, cx - 4, cy, 9, kCream);
        triangle(cr, cx + 4, cy, 9, kCream);
    });
    // The two play frames draw the same pill and triangle, differing only in the pressed flag.
    buttons.add("2032_UI_playbtn.png", 32, 26, [](cairo_t* cr, double, double) {
        pill(cr, 32, 26, kGreen, false,
             [](cairo_t* cr, double cx, double cy) { triangle(cr, cx + 1, cy, 11, kCream); });
    });
    buttons.add("2032_UI_playbtn_down.png", 32, 26, [](cairo_t* cr, double, double) {
        pill(cr, 32, 26, kGreen, true,
             [](cairo_t* cr, double cx, double cy) { triangle(cr, cx + 1, cy, 11, kCream); });
    });
    // The score's band: solid and dark under the cream digits, so the score reads at a glance over any
    // scenery. It spans the top-right corner above every level's toilets, wide enough for the roll, a score
    // of four digits and the pause button on its right end. The best score (drawn smaller and outlined over
    // the park) has its star beside it, a frame of its own.
    buttons.add("2032_UI_scorearea.png", 124, 28, [](cairo_t* cr, double w, double h) {
        // r rounds the band's bottom-left corner and is half its 28-point height.
        const double r = 14;
        // edge(inset) traces the band inset from its left and bottom sides. The top runs at y =
        // −1, just outside the image, from the right edge to x = inset; the path then goes down,
        // round the corner, and along the bottom back to the right edge.
        auto edge = [&](double inset) {
            cairo_new_path(cr);
            cairo_move_to(cr, w, -1);
            cairo_line_to(cr, inset, -1);
            cairo_line_to(cr, inset, h - r);
            // A negative arc from π to π/2 runs from the left side down round the corner to the
            // bottom, in y-down space.
            cairo_arc_negative(cr, r, h - r, r - inset, M_PI, M_PI / 2);
            cairo_line_to(cr, w, h - inset);
        };
        // Three passes: the full shape in a darker ink as a border, a fill inset by 2.5 with a
        // vertical gradient, and a gold line inset by 1.5. The gold line is stroked without
        // closing, so the right edge gets no line and its top run lies above the image.
        edge(0);
        cairo_close_path(cr);
        setColour(cr, kInk.darker(0.2));
        cairo_fill(cr);
        edge(2.5);
        cairo_close_path(cr);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(shade, 0, 0.27, 0.21, 0.16);
        cairo_pattern_add_color_stop_rgb(shade, 1, kInk.r, kInk.g, kInk.b);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
        edge(1.5);
        setColour(cr, kGold);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The roll sits at the left end, centred at x 14 and at mid-height.
        roll(cr, 14, h / 2, 8);
    });
    buttons.add("2032_UI_beststar.png", 16, 16, [](cairo_t* cr, double w, double h) {
        // A dark star under a smaller gold one gives the star a dark outline 1.8 wide.
        star(cr, w / 2, h / 2, 7, kInk);
        star(cr, w / 2, h / 2, 5.2, kGold);
    });
    // Menu and overlay buttons.
    textButton(buttons, "2025_backbtn", 64, 36, kOrange, "Back", 14);
    textButton(buttons, "2025_startbtn", 112, 46, kGreen, "Start!", 20);
    textButton(buttons, "2026_savebtn", 112, 46, kGreen, "Save", 20);
    textButton(buttons, "2027_menubtn", 84, 38, kOrange, "Menu", 16);
    textButton(buttons, "2027_resumebtn", 104, 42, kGreen, "Resume", 17);
    textButton(buttons, "2029_playagainbtn", 128, 46, kGreen, "Play again", 18);
    textButton(buttons, "2029_tweetbtn", 110, 34, kBlue, "Tweet", 14);
    textButton(buttons, "2029_facebookbtn", 110, 34, kIndigo, "Share", 14);
    textButton(buttons, "2029_highscorebtn", 110, 34, kGold, "High scores", 13);
    buttons.write(out);

    SpriteSheet mainButtons("buttonsMainMenu");
    mainButtons.add("2030_TP.png", 372, 46, paperStrip);
    // d is the size of the main menu's round buttons. A radius of d / 2 is passed to pill for
    // their ends.
    const double d = 56;
    iconButton(
        mainButtons, "2030_playbtn", d, d, kGreen,
        [](cairo_t* cr, double cx, double cy) { triangle(cr, cx + 2, cy, 24, kCream); }, d / 2);
    iconButton(
        mainButtons, "2030_highscorebtn", d, d, kGold,
        [](cairo_t* cr, double cx, double cy) { trophy(cr, cx, cy, 28, kCream); }, d / 2);
    iconButton(
        mainButtons, "2030_howtobtn", d, d, kBlue,
        [](cairo_t* cr, double cx, double cy) { drawText(cr, "?", cx, cy, 30, kCream); }, d / 2);
    iconButton(
        mainButtons, "2030_optionsbtn", d, d, kViolet,
        [](cairo_t* cr, double cx, double cy) { gear(cr, cx, cy, 13, kCream, kViolet); }, d / 2);
    iconButton(
        mainButtons, "2030_orvobtn", d, d, kOrange,
        [](cairo_t* cr, double cx, double cy) { star(cr, cx, cy, 14, kCream); }, d / 2);
    // Draws nothing: an empty frame the size of the round buttons.
    mainButtons.add("2030_spacebtn.png", d, d, [](cairo_t*, double, double) {});
    // Two card frames per level, normal and pressed, named by level number.
    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level)
        for (bool pressed : {false, true})
            mainButtons.add("2039_btn_level" + std::to_string(level) + (pressed ? "_down.png" : ".png"), 136,
                            116, [=](cairo_t* cr, double, double) { levelCard(cr, level, pressed); });
    mainButtons.add("2039_swipehint.png", 212, 28, swipeHint);
    mainButtons.write(out);

    out.picture("2030_bkgrd.png", W, H, [](cairo_t* cr, double, double) { mainMenu(cr); });
    out.picture("2039_chooselevel_bkgrd.png", W, H, [](cairo_t* cr, double, double) { chooseLevel(cr); });
    // Indexed by level − 1, so every level from game::kFirstLevel to game::kLastLevel must fall
    // within its five entries.
    const char* levelScreens[] = {"2025_levelscreen.png", "2038_levelscreen_2.png", "2045_level3_screen.png",
                                  "2038_level4_screen.png", "2033_level5_screen.png"};
    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level)
        out.picture(levelScreens[level - 1], W, H,
                    [level](cairo_t* cr, double, double) { levelScreen(cr, level); });
    out.picture("2028_instructions.png", W, H, [](cairo_t* cr, double, double) { howTo(cr); });
    out.picture("2026_options_screen.png", W, H, [](cairo_t* cr, double, double) { options(cr); });
    out.picture("2027_pausescreen.png", W, H, [](cairo_t* cr, double, double) { pauseScreen(cr); });
    out.picture("2029_winlosescreen.png", W, H, [](cairo_t* cr, double, double) { gameOver(cr); });

    // The volume slider of the options screen: a groove of length 208 with room for the thumb's ends.
    out.picture("slidergroove.png", 224, 16, [](cairo_t* cr, double, double) {
        // A dark groove 220 wide starting at x = 2, with a lighter inner channel.
        roundedRectPath(cr, 2, 3, 220, 10, 5);
        setColour(cr, Colour::hex(0x8A7A5E));
        cairo_fill(cr);
        roundedRectPath(cr, 3, 4.5, 218, 7, 3.5);
        setColour(cr, Colour::hex(0xE8DCC2));
        cairo_fill(cr);
    });
    for (bool selected : {false, true})
        out.picture(selected ? "sliderthumbsel.png" : "sliderthumb.png", 28, 28,
                    [selected](cairo_t* cr, double, double) {
                        // A shadow offset by half a point, then the orange knob, which is darker
                        // in the selected frame.
                        fillCircle(cr, 14.5, 15.5, 12, Colour{0, 0, 0, 0.25});
                        fillCircle(cr, 14, 14, 12, selected ? kOrange.darker(0.15) : kOrange);
                        circlePath(cr, 14, 14, 12);
                        setColour(cr, kOrange.darker(0.45));
                        cairo_set_line_width(cr, 1.4);
                        cairo_stroke(cr);
                        fillCircle(cr, 14, 14, 4.5, kCream);
                    });
}

} // namespace assetgen
