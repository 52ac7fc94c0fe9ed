/*
 * Draws the person figures, ducks and effect sprites with cairo and packs them into named sprite
 * sheets. outlined() fills a path and strokes it in a darker shade of its fill, and most shapes go
 * through it. Later parts paint over earlier ones, so each drawing order decides what overlaps.
 * walker() and wheelchair() draw one figure facing up at a given walk phase; drawPerson() picks
 * between them by kind, and drawPersonFrame() puts a grey figure inside a margin with an arrow
 * ahead of it. writeFigures() steps through kinds, forms and frame indices, hands each frame a
 * drawing lambda holding its own values, and writes each sheet to the Output.
 */
#include "tools/assetgen/Figures.h"

#include <cmath>

#include "tools/assetgen/images/Palette.h"

namespace assetgen {

namespace {

constexpr Colour kShadow{0, 0, 0, 0.2};
constexpr Colour kShoe = Colour::hex(0x2C2A33);
constexpr Colour kManHair = Colour::hex(0x4A2F1D);
constexpr Colour kWomanHair = Colour::hex(0x9C4A1F);
constexpr Colour kWheel = Colour::hex(0x33363B);
constexpr Colour kWheelRim = Colour::hex(0x9AA1A8);
constexpr Colour kGreySkin = Colour::hex(0xC9C0B8);
constexpr Colour kGreyHair = Colour::hex(0x6E6A66);

// fill_preserve keeps the path so the stroke can trace the same outline. The stroke then clears
// it.
void outlined(cairo_t* cr, Colour fill, double width = 0.9) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, fill.darker(0.45));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Grey (unloaded) figures take grey skin and hair. Kind 1 gets the second hair colour and the
// ponytail; any other kind gets the first hair colour.
void head(cairo_t* cr, double cx, double cy, int kind, bool unloaded) {
    const Colour skin = unloaded ? kGreySkin : kSkin;
    const Colour hair = unloaded ? kGreyHair : (kind == 1 ? kWomanHair : kManHair);
    const double r = 4.3;
    // Drawn before the head, so the head covers its upper end.
    if (kind == 1) { // ponytail behind the head
        ellipsePath(cr, cx, cy + 5.6, 2.1, 3.0);
        outlined(cr, hair, 0.7);
    }
    circlePath(cr, cx, cy, r);
    outlined(cr, skin, 0.7);
    // Hair over the back of the head: the bare face shows which way the person looks.
    cairo_save(cr);
    circlePath(cr, cx, cy, r);
    // The clip keeps the hair ellipse inside the head's circle, and cairo_restore drops the clip
    // again.
    cairo_clip(cr);
    // Shifting the hair toward +y puts it on the back of a figure that faces −y (the nose sits at
    // cy − r), so the front half of the head stays bare.
    ellipsePath(cr, cx, cy + (kind == 1 ? 2.2 : 2.8), r + 0.6, r);
    setColour(cr, hair);
    cairo_fill(cr);
    cairo_restore(cr);
    fillCircle(cr, cx, cy - r, 1.0, skin.darker(0.12));                              // nose
    if (kind == 1) fillCircle(cr, cx, cy + 3.4, 1.1, unloaded ? kGreySkin : kCream); // hair tie
}

void walker(cairo_t* cr, double size, int kind, double phase, bool unloaded) {
    const double cx = size / 2, cy = size / 2 + 1;
    // swing runs from −1 to 1 over one cycle: phase 0.25 gives 1 and phase 0.75 gives −1.
    const double swing = std::sin(phase * 2 * M_PI);
    const Colour body = personColour(kind, unloaded);
    const Colour skin = unloaded ? kGreySkin : kSkin;
    fillEllipse(cr, cx + 1, cy + 2, 11, 9, kShadow);
    // Feet step forward and back; arms swing the other way.
    ellipsePath(cr, cx - 4, cy - 3 - swing * 6.5, 2.5, 3.6);
    outlined(cr, kShoe, 0.6);
    ellipsePath(cr, cx + 4, cy - 3 + swing * 6.5, 2.5, 3.6);
    outlined(cr, kShoe, 0.6);
    for (int side : {-1, 1}) {
        // An arm's offset has the opposite sign to the foot on its side: at swing 1 the left hand
        // moves +3.5 (back) while the left foot moves forward.
        double reach = side * swing * 3.5;
        fillCircle(cr, cx + side * 9.6, cy - 1 + reach, 2.5, skin);
        // The sleeve follows the hand at 0.6 of its reach and is drawn after it, so the hand shows
        // past its outer end.
        ellipsePath(cr, cx + side * 8.6, cy + 0.5 + reach * 0.6, 2.8, 3.8);
        outlined(cr, body, 0.7);
    }
    if (kind == 1) { // a wider skirt under the shoulders
        ellipsePath(cr, cx, cy + 1.5, 8.5, 6.5);
        outlined(cr, body.darker(0.12), 0.8);
    }
    // The torso and head come last, covering the inner ends of the arms, the feet and the skirt.
    ellipsePath(cr, cx, cy, 10, 6.4);
    outlined(cr, body, 1.0);
    head(cr, cx, cy - 0.8, kind, unloaded);
}

void wheelchair(cairo_t* cr, double size, double phase, bool unloaded) {
    const double cx = size / 2, cy = size / 2;
    // Uses kind 2's colour, because drawPerson() only sends kind 2 here.
    const Colour body = personColour(2, unloaded);
    const Colour skin = unloaded ? kGreySkin : kSkin;
    fillEllipse(cr, cx + 1, cy + 2.5, 13, 13, kShadow);
    // Wheels at the sides; a rim mark travels round as they turn.
    for (int side : {-1, 1}) {
        double x = cx + side * 11.5;
        roundedRectPath(cr, x - 1.8, cy - 9, 3.6, 18, 1.8);
        outlined(cr, kWheel, 0.6);
        // The right wheel's mark runs half a cycle ahead: at phase 0.7 the left mark is at 0.7 and
        // the right one at fmod(1.2, 1) = 0.2.
        double mark = std::fmod(phase + (side > 0 ? 0.5 : 0), 1.0);
        // As mark goes from 0 to 1, the rim mark moves from cy − 8 to cy + 5 along the wheel.
        roundedRectPath(cr, x - 1.0, cy - 8 + mark * 13, 2.0, 3, 1);
        setColour(cr, kWheelRim);
        cairo_fill(cr);
    }
    // Footrest and legs reach forward.
    roundedRectPath(cr, cx - 6, cy - 14, 12, 3, 1.5);
    outlined(cr, kWheel, 0.5);
    for (int side : {-1, 1}) {
        roundedRectPath(cr, cx + side * 3.4 - 2.3, cy - 12.5, 4.6, 9, 2.3);
        outlined(cr, kShoe.lighter(0.15), 0.5);
    }
    // The seat is painted in the rider's colour.
    roundedRectPath(cr, cx - 9, cy - 5, 18, 14, 3.5);
    outlined(cr, body, 1.0);
    roundedRectPath(cr, cx - 9.5, cy + 8, 19, 3.2, 1.6);
    outlined(cr, body.darker(0.25), 0.6);
    // Arms push the rims forward and back.
    const double push = std::sin(phase * 2 * M_PI) * 3;
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * 6.5, cy + 2);
        cairo_line_to(cr, cx + side * 10, cy - 1 + push);
        setColour(cr, body.darker(0.2));
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
        fillCircle(cr, cx + side * 10, cy - 1 + push, 2.1, skin);
    }
    // Torso, then head, over the seat. head() treats kind 2 like kind 0, so the rider gets the
    // man's hair colour.
    ellipsePath(cr, cx, cy + 2.5, 8, 5.2);
    outlined(cr, body, 1.0);
    head(cr, cx, cy + 1.5, 2, unloaded);
}

void duck(cairo_t* cr, double size, bool small, bool mallard) {
    // k scales a figure designed at 26 points: the 18-point small duck uses k = 18 / 26 ≈ 0.69. cy
    // sits 1.5 k below the centre.
    const double k = size / 26.0, cx = size / 2, cy = size / 2 + 1.5 * k;
    // A mallard gets a brown body and a green head. Otherwise the small duck is a paler yellow
    // than the large one, and the head matches the body.
    const Colour bodyColour =
        mallard ? Colour::hex(0x9A7A55) : (small ? Colour::hex(0xFBE38A) : Colour::hex(0xF7D23B));
    const Colour headColour = mallard ? Colour::hex(0x2F7D4A) : bodyColour;
    // A ring of ripples around the swimmer.
    ellipsePath(cr, cx, cy + 1 * k, 11 * k, 11.5 * k);
    // The half-transparent white ring is stroked, not filled, so the water shows inside it.
    setColour(cr, Colour{1, 1, 1, 0.35});
    cairo_set_line_width(cr, 1.2 * k);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy + 3 * k, 7 * k, 8.5 * k);
    outlined(cr, bodyColour, 0.9 * k);
    for (int side : {-1, 1}) { // folded wings
        ellipsePath(cr, cx + side * 3.6 * k, cy + 4 * k, 3 * k, 5.5 * k);
        outlined(cr, bodyColour.darker(0.12), 0.6 * k);
    }
    circlePath(cr, cx, cy - 5 * k, 4.6 * k);
    outlined(cr, headColour, 0.8 * k);
    // The bill sits at the head's −y edge, so the duck faces the same way as the persons.
    ellipsePath(cr, cx, cy - 10 * k, 2.4 * k, 2.2 * k);
    outlined(cr, Colour::hex(0xF08A24), 0.6 * k);
    for (int side : {-1, 1})
        fillCircle(cr, cx + side * 2.3 * k, cy - 6.3 * k, 0.9 * k, kInk);
}

} // namespace

int walkFrameCount(int kind, bool unloaded) {
    // Wheelchair users have 6 frames in both forms. Other kinds have 16 loaded frames and 14 grey
    // ones.
    if (kind == 2) return 6;
    return unloaded ? 14 : 16;
}

std::string walkFrameName(int kind, int frame, bool unloaded) {
    // Any kind other than 0 or 1 gets the wheelchair stem. For example, kind 1, frame 3, grey
    // gives "2020_girl3_gray.png".
    const char* stem = kind == 0 ? "2020_guy" : kind == 1 ? "2020_girl" : "2020_wc";
    return stem + std::to_string(frame) + (unloaded ? "_gray.png" : ".png");
}

double personFrameSize(int kind) {
    // Wheelchair frames are 34 points square; the others are 32.
    return kind == 2 ? 34 : 32;
}

namespace {
// Room on every side of a grey frame, so that the figure stays centred on the person.
constexpr double kLeaveMargin = 8;
} // namespace

double personFrameSize(int kind, bool unloaded) {
    // Grey frames add the margin on both sides: 32 + 16 = 48 for walkers and 50 for wheelchairs.
    return personFrameSize(kind) + (unloaded ? 2 * kLeaveMargin : 0);
}

void drawPersonFrame(cairo_t* cr, int kind, double phase, bool unloaded) {
    if (!unloaded) {
        drawPerson(cr, personFrameSize(kind), kind, phase, false);
        return;
    }
    // cx is the centre of the larger grey frame, where the arrow goes.
    const double size = personFrameSize(kind, true), cx = size / 2;
    cairo_save(cr);
    // The figure is drawn at its loaded size, shifted by the margin so that it sits centred in the
    // larger frame.
    cairo_translate(cr, kLeaveMargin, kLeaveMargin);
    drawPerson(cr, personFrameSize(kind), kind, phase, true);
    cairo_restore(cr);
    // A bright arrow ahead: done, and wanting to go the way it faces. It turns with the person.
    cairo_new_path(cr);
    // The arrow's points lie between y 2.5 and 8.5, inside the top margin ahead of the figure.
    cairo_move_to(cr, cx - 6, 8.5);
    cairo_line_to(cr, cx, 2.5);
    cairo_line_to(cr, cx + 6, 8.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, Colour::hex(0x1E3A1E));
    cairo_set_line_width(cr, 4.6);
    // A wide dark stroke and then a narrower bright one over the same preserved path give the
    // arrow its outline.
    cairo_stroke_preserve(cr);
    setColour(cr, Colour::hex(0x6FE07A));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

void drawPerson(cairo_t* cr, double size, int kind, double phase, bool unloaded) {
    // Any kind other than 2 is drawn walking.
    if (kind == 2)
        wheelchair(cr, size, phase, unloaded);
    else
        walker(cr, size, kind, phase, unloaded);
}

void drawDuck(cairo_t* cr, double size, bool small, bool mallard) {
    duck(cr, size, small, mallard);
}

void writeFigures(Output& out) {
    SpriteSheet sprites("sprites");
    for (int kind = 0; kind < 3; ++kind)
        for (bool unloaded : {false, true}) {
            const int n = walkFrameCount(kind, unloaded);
            // Phase is i / n. With 16 frames, frame 4 is phase 0.25, the peak of the step. The
            // last frame stops short of 1, so the loop does not repeat its first pose.
            for (int i = 0; i < n; ++i) {
                const double size = personFrameSize(kind, unloaded);
                // The lambda captures kind, i, n and unloaded by value, so each frame keeps its
                // own values whenever the sheet calls it.
                sprites.add(walkFrameName(kind, i, unloaded), size, size, [=](cairo_t* cr, double, double) {
                    drawPersonFrame(cr, kind, double(i) / n, unloaded);
                });
            }
        }
    sprites.add("proximitywarning.png", 32, 32, [](cairo_t* cr, double, double) {
        const Colour red = Colour::hex(0xE8452C);
        fillCircle(cr, 16, 16, 14, red.withAlpha(0.18));
        circlePath(cr, 16, 16, 13.5);
        setColour(cr, red);
        cairo_set_line_width(cr, 2.6);
        const double dash[] = {6, 3.2};
        // A dashed ring. The dash is reset after the stroke so it does not carry into later
        // drawing on this context.
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    });
    sprites.add("ducky.png", 26, 26, [](cairo_t* cr, double, double) { drawDuck(cr, 26, false, false); });
    sprites.add("duckysm.png", 18, 18, [](cairo_t* cr, double, double) { drawDuck(cr, 18, true, false); });
    sprites.write(out);

    SpriteSheet glow("glow");
    // Nine glow frames, 0 to 8, that grow and brighten: frame 8 reaches radius 24 with alpha 0.35
    // + 0.56 = 0.91.
    for (int i = 0; i <= 8; ++i)
        glow.add("2020_glow" + std::to_string(i) + ".png", 48, 48, [i](cairo_t* cr, double, double) {
            cairo_pattern_t* p = cairo_pattern_create_radial(24, 24, 4, 24, 24, 16 + i);
            const double a = 0.35 + 0.07 * i;
            cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.42, 0.12, a);
            cairo_pattern_add_color_stop_rgba(p, 0.6, 1.0, 0.62, 0.15, a * 0.7);
            // The outer stop's alpha of 0 fades the glow out at its edge.
            cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.8, 0.2, 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            // The pattern is released once it has been painted.
            cairo_pattern_destroy(p);
        });
    glow.write(out);

    SpriteSheet splash("panicOccured");
    for (int i = 0; i < 5; ++i)
        splash.add("2020_peesplash" + std::to_string(i) + ".png", 40, 40, [i](cairo_t* cr, double, double) {
            // Five puddles with r = 5 + 2.8 i. Frame 4 has r = 16.2 and is drawn 1.15 r wide and
            // 0.85 r high.
            const double r = 5 + 2.8 * i;
            const Colour pee = Colour::hex(0xF2D648, 0.85);
            fillEllipse(cr, 20, 21, r * 1.15, r * 0.85, pee);
            fillEllipse(cr, 17, 19, r * 0.5, r * 0.3, Colour{1, 1, 0.85, 0.5});
            for (int k = 0; k < 5; ++k) {
                // Droplets sit at five fixed angles outside the puddle, further out and larger as
                // i grows. Their y offset is flattened by 0.75 to match the puddle's shape.
                double a = k * 1.3 + 0.4, d = r * 1.15 + 2 + i;
                fillCircle(cr, 20 + std::cos(a) * d, 21 + std::sin(a) * d * 0.75, 1.2 + 0.25 * i, pee);
            }
        });
    for (int i = 0; i < 7; ++i)
        splash.add("2020_poosplat" + std::to_string(i) + ".png", 40, 40, [i](cairo_t* cr, double, double) {
            // Seven splats with r = 4 + 2.2 i; frame 6 has r = 17.2.
            const double r = 4 + 2.2 * i;
            const Colour poo = Colour::hex(0x7A4A22);
            cairo_new_path(cr);
            for (int k = 0; k <= 12; ++k) { // a blobby rim
                // Thirteen points at 30-degree steps, alternately at 0.8 r and 1.12 r. Point 12
                // lands on point 0 again, which closes the wavy rim.
                double a = k * M_PI / 6, d = r * (k % 2 ? 0.8 : 1.12);
                (k ? cairo_line_to : cairo_move_to)(cr, 20 + std::cos(a) * d, 21 + std::sin(a) * d);
            }
            cairo_close_path(cr);
            setColour(cr, poo);
            cairo_fill(cr);
            // A solid centre, then a lighter highlight up and to the left of it.
            fillCircle(cr, 20, 21, r * 0.75, poo);
            fillEllipse(cr, 18, 19, r * 0.35, r * 0.22, poo.lighter(0.3));
            for (int k = 0; k < 4; ++k) {
                double a = k * 1.7 + 0.9, d = r * 1.2 + 2;
                fillCircle(cr, 20 + std::cos(a) * d, 21 + std::sin(a) * d, 1 + 0.2 * i, poo);
            }
        });
    splash.write(out);

    SpriteSheet indicators("indicators");
    // Draws a right-pointing block arrow in a 24-point square. When pointsRight is false, it
    // mirrors about x = 12 by translating 24 and scaling x by −1.
    auto arrow = [](cairo_t* cr, bool pointsRight) {
        cairo_save(cr);
        if (!pointsRight) {
            cairo_translate(cr, 24, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 3, 8);
        cairo_line_to(cr, 12, 8);
        cairo_line_to(cr, 12, 3);
        cairo_line_to(cr, 22, 12);
        cairo_line_to(cr, 12, 21);
        cairo_line_to(cr, 12, 16);
        cairo_line_to(cr, 3, 16);
        cairo_close_path(cr);
        setColour(cr, Colour::hex(0xFFCF3F));
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    indicators.add("2020_indicator.png", 24, 24, [](cairo_t* cr, double, double) {
        fillCircle(cr, 12, 12, 10, Colour::hex(0xFFCF3F));
        circlePath(cr, 12, 12, 10);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        drawText(cr, "!", 12, 12, 14, kInk);
    });
    indicators.add("2020_indicator_left.png", 24, 24,
                   [arrow](cairo_t* cr, double, double) { arrow(cr, true); });
    indicators.add("2020_indicator_right.png", 24, 24,
                   [arrow](cairo_t* cr, double, double) { arrow(cr, false); });
    indicators.write(out);

    SpriteSheet dial("dial");
    for (int i = 0; i <= 6; ++i)
        dial.add("2020_dial" + std::to_string(i) + ".png", 16, 16, [i](cairo_t* cr, double, double) {
            // Frame 6 is the dial at rest (free, green); frame 0 is fully occupied (red).
            fillCircle(cr, 8, 8, 7, Colour::hex(0x3FAF5A));
            // Seven frames with occupied = (6 − i) / 6: frame 0 gives 1 (all red), frame 3 gives
            // 0.5, and frame 6 gives 0 and skips the wedge.
            const double occupied = (6 - i) / 6.0;
            if (occupied > 0) {
                cairo_new_path(cr);
                cairo_move_to(cr, 8, 8);
                // The wedge starts at the top (−π/2) and runs clockwise, in cairo's y-down space,
                // through occupied × 2π.
                cairo_arc(cr, 8, 8, 7, -M_PI / 2, -M_PI / 2 + occupied * 2 * M_PI);
                cairo_close_path(cr);
                setColour(cr, Colour::hex(0xE0483A));
                cairo_fill(cr);
            }
            circlePath(cr, 8, 8, 7);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            // A cream hub covers the wedge's point.
            fillCircle(cr, 8, 8, 1.6, kCream);
        });
    dial.write(out);
}

} // namespace assetgen
