/*
 * Paints the portable toilet sprites and level 4's extra bridge and duck frames, and gathers them
 * into one sprite sheet per frame list. writeToilets walks every level from the first to the last
 * and asks the level geometry for the level's frame-list name, its toilet targets and its toilet
 * sprites. For each sprite it adds a frame to that list's sheet; the frame's drawing calls
 * drawToilet with the paired target's type and a door side read from the frame name. drawToilet
 * paints body, roof, door and sign plate back to front, and ends with icon, which picks the figure
 * on the plate by toilet type.
 */
#include "tools/assetgen/Toilets.h"

#include <cmath>
#include <map>

#include "game/LevelGeometry.h"
#include "tools/assetgen/Figures.h"
#include "tools/assetgen/images/Palette.h"

namespace assetgen {

namespace {

// Draws a standing figure around (cx, cy), scaled by k: a head circle 4.2k above the centre, a
// rounded torso, then two legs at ±1.1k. One setColour call serves the torso and both legs,
// because building a path leaves the cairo source unchanged.
void manIcon(cairo_t* cr, double cx, double cy, double k, Colour c) {
    fillCircle(cr, cx, cy - 4.2 * k, 1.7 * k, c);
    roundedRectPath(cr, cx - 2.2 * k, cy - 2.0 * k, 4.4 * k, 4.6 * k, 1.2 * k);
    setColour(cr, c);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        roundedRectPath(cr, cx + side * 1.1 * k - 0.8 * k, cy + 2 * k, 1.6 * k, 4.2 * k, 0.7 * k);
        cairo_fill(cr);
    }
}

// Works like manIcon but with a trapezoid body, 3.2k wide at the shoulders and 6.8k at the hem.
// Its legs are narrower and shorter and start 3k below the centre.
void womanIcon(cairo_t* cr, double cx, double cy, double k, Colour c) {
    fillCircle(cr, cx, cy - 4.2 * k, 1.7 * k, c);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 1.6 * k, cy - 2.2 * k);
    cairo_line_to(cr, cx + 1.6 * k, cy - 2.2 * k);
    cairo_line_to(cr, cx + 3.4 * k, cy + 3.2 * k);
    cairo_line_to(cr, cx - 3.4 * k, cy + 3.2 * k);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        roundedRectPath(cr, cx + side * 1.2 * k - 0.7 * k, cy + 3 * k, 1.4 * k, 3.2 * k, 0.6 * k);
        cairo_fill(cr);
    }
}

// Built from strokes rather than fills: a head, one bent line for the seat back, seat and leg, and
// an open wheel arc. It leaves a 1.5k round-capped line width set on the context for whatever is
// drawn next.
void wheelchairIcon(cairo_t* cr, double cx, double cy, double k, Colour c) {
    setColour(cr, c);
    fillCircle(cr, cx - 0.6 * k, cy - 5 * k, 1.6 * k, c);
    cairo_set_line_width(cr, 1.5 * k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 1 * k, cy - 2.6 * k);
    cairo_line_to(cr, cx - 1 * k, cy + 0.8 * k);
    cairo_line_to(cr, cx + 2.6 * k, cy + 0.8 * k);
    cairo_line_to(cr, cx + 3.8 * k, cy + 4 * k);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The arc spans 1.5π radians, so a quarter of the wheel is left open.
    cairo_arc(cr, cx - 1 * k, cy + 2.2 * k, 3.2 * k, -M_PI * 0.15, M_PI * 1.35);
    cairo_stroke(cr);
}

// Chooses the plate figure by toilet type. Types 3, 4 and 5 get one full-size figure. Every other
// type, 6 included, gets a man and a woman at 0.8 scale, set 3.4 points either side of the centre
// so the pair fits on the plate.
void icon(cairo_t* cr, int type, double cx, double cy, Colour c) {
    switch (type) {
    case 3:
        manIcon(cr, cx, cy, 1, c);
        break;
    case 4:
        womanIcon(cr, cx, cy, 1, c);
        break;
    case 5:
        wheelchairIcon(cr, cx, cy, 1, c);
        break;
    default:
        manIcon(cr, cx - 3.4, cy, 0.8, c);
        womanIcon(cr, cx + 3.4, cy, 0.8, c);
        break;
    }
}

// Paints the 84 × 58 bridge frame in fixed frame coordinates: a soft shadow, the deck, the plank
// seams, then a rail along the top edge and one along the bottom.
void bridge(cairo_t* cr) {
    const Colour wood = Colour::hex(0xC08B55), dark = Colour::hex(0x6B4226), mid = Colour::hex(0x9A6A3E);
    fillEllipse(cr, 43, 33, 40, 24, Colour{0, 0, 0, 0.18});
    roundedRectPath(cr, 4, 10, 76, 40, 4);
    setColour(cr, wood);
    cairo_fill(cr);
    setColour(cr, mid);
    cairo_set_line_width(cr, 1);
    // The seams fall at x = 9, 15, … 75. These twelve lines are gathered into one path and stroked
    // once below.
    for (double x = 9; x < 80; x += 6) {
        cairo_move_to(cr, x, 11);
        cairo_line_to(cr, x, 49);
    }
    cairo_stroke(cr);
    // Rails along both sides, with posts.
    for (double y : {8.0, 48.0}) {
        roundedRectPath(cr, 2, y, 80, 4.5, 2.2);
        setColour(cr, dark);
        cairo_fill(cr);
        // Each rail gets five posts, at x = 4, 23, 42, 61 and 80, centred on the rail's
        // mid-height.
        for (double x = 4; x < 82; x += 19)
            fillCircle(cr, x, y + 2.2, 3, mid.darker(0.2));
    }
}

} // namespace

// Paints one 44 × 54 toilet frame in the type's colour. Each shape covers the ones before it, so
// the order must stay body, roof, vent, door, handle, sign plate, icon. The handle sits 3.5 points
// in from the door's left edge (x 10) or its right edge (x 34), depending on doorOnLeft.
void drawToilet(cairo_t* cr, int type, bool doorOnLeft) {
    const Colour c = toiletColour(type);
    const Colour roof = c.lighter(0.45), door = c.lighter(0.12);
    fillEllipse(cr, 23, 49, 19, 5, Colour{0, 0, 0, 0.22});
    roundedRectPath(cr, 5, 12, 34, 38, 3);
    setColour(cr, c);
    // fill_preserve keeps the body path so that the same outline can be stroked in the darker
    // shade.
    cairo_fill_preserve(cr);
    setColour(cr, c.darker(0.45));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The roof overhangs, with a vent.
    roundedRectPath(cr, 3, 4, 38, 11, 5);
    setColour(cr, roof);
    cairo_fill_preserve(cr);
    setColour(cr, c.darker(0.45));
    cairo_stroke(cr);
    roundedRectPath(cr, 17, 1.5, 10, 4, 1.5);
    setColour(cr, roof.darker(0.2));
    cairo_fill(cr);
    // Door with its handle and the round sign of the toilet's kind.
    roundedRectPath(cr, 10, 17, 24, 32, 2.5);
    setColour(cr, door);
    cairo_fill_preserve(cr);
    setColour(cr, c.darker(0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    fillCircle(cr, doorOnLeft ? 13.5 : 30.5, 33, 1.5, kCream);
    // A cream plate under the icon keeps the figure readable, since the figure is drawn in the
    // body colour.
    fillCircle(cr, kToiletIconCentre.x, kToiletIconCentre.y, kToiletIconPlateRadius, kCream);
    icon(cr, type, kToiletIconCentre.x, kToiletIconCentre.y, c);
}

void writeToilets(Output& out) {
    // Frame lists in the order the levels first name them; each holds its levels' toilets.
    std::map<std::string, SpriteSheet> sheets;
    std::vector<std::string> order;
    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level) {
        std::string list = game::LevelGeometry::toiletFrameList(level);
        std::string stem = list.substr(0, list.size() - 6); // without ".plist"
        // A stem seen for the first time gets an empty sheet and its place in order. Later levels
        // that name the same list add their toilets to that same sheet.
        if (!sheets.count(stem)) {
            sheets.emplace(stem, SpriteSheet(stem));
            order.push_back(stem);
        }
        auto targets = game::LevelGeometry::toilets(level);
        auto sprites = game::LevelGeometry::toiletSprites(level);
        // Sprites and targets are paired by index, so the i-th sprite is drawn as the kind of the
        // i-th target. A frame whose name contains "left" gets its door handle on the left.
        for (size_t i = 0; i < sprites.size(); ++i) {
            const int type = targets[i].type;
            const bool left = std::string(sprites[i].frame).find("left") != std::string::npos;
            // The lambda captures type and left by value, so each frame keeps its own pair rather
            // than the loop's variables.
            sheets.at(stem).add(sprites[i].frame, kToiletWidth, kToiletHeight,
                                [type, left](cairo_t* cr, double, double) { drawToilet(cr, type, left); });
        }
    }
    // sheets.at throws std::out_of_range if no level names the "level4iphone" list. The bridge and
    // duck frames join that sheet after its toilets.
    SpriteSheet& level4 = sheets.at("level4iphone");
    level4.add("2041_bridge.png", 84, 58, [](cairo_t* cr, double, double) { bridge(cr); });
    level4.add("2035_ducky.png", 26, 26, [](cairo_t* cr, double, double) { drawDuck(cr, 26, false, true); });
    // Sheets are written in the first-mention order kept by the vector, not in the map's
    // alphabetical key order.
    for (const std::string& stem : order)
        sheets.at(stem).write(out);
}

} // namespace assetgen
