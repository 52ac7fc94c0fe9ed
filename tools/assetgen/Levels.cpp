/*
 * Paints each level's background picture with cairo. The layers go down in order: ground fill and
 * texture, footpaths from where each spawn route crosses the border into a central hub, a drop
 * shadow under each obstacle, pads under the toilets, each obstacle painted according to its kind,
 * then extras for particular levels. Obstacle outlines come from game::LevelGeometry at scale 1
 * with y flipped to point down. kindsOf pairs outlines with kinds by index, and each obstacle's
 * salt, level * 100 + index, seeds its hashUnit scatter. The file also provides colour lookups for
 * toilets and people, each level's colour lists, and a scaled thumbnail that leaves out texture,
 * shadows, pads and extras.
 */
#include "tools/assetgen/Levels.h"

#include <algorithm>
#include <cmath>

#include "game/LevelGeometry.h"
#include "tools/assetgen/images/Palette.h"

namespace assetgen {

namespace {

// Canvas size in points. Outlines, pads and entry points are flipped against kHeight, spawn
// locations are computed within this area, and the thumbnail scales from it.
constexpr double kWidth = 480, kHeight = 320;

// Obstacle colours, the same on every level; no ground colour is among them.
constexpr Colour kLeafDark = Colour::hex(0x2F6B34), kLeaf = Colour::hex(0x4C8C3C),
                 kLeafLight = Colour::hex(0x6FAE4A);
constexpr Colour kAmberDark = Colour::hex(0xA5521F), kAmber = Colour::hex(0xD9822B),
                 kAmberLight = Colour::hex(0xF0A83A);
constexpr Colour kWaterDeep = Colour::hex(0x2A6FA6), kWater = Colour::hex(0x3E95D1),
                 kWaterLight = Colour::hex(0x7CC3EC);
constexpr Colour kRockDark = Colour::hex(0x6E6A64), kRock = Colour::hex(0x918C84),
                 kRockLight = Colour::hex(0xB3AEA5);
constexpr Colour kSoil = Colour::hex(0x7A4E2E), kMud = Colour::hex(0x8C6240),
                 kMudLight = Colour::hex(0xA67B52);
constexpr Colour kHay = Colour::hex(0xD9AE3F), kHayDark = Colour::hex(0xB88A2A);
constexpr Colour kWoodDark = Colour::hex(0x6B4226), kWood = Colour::hex(0x9A6A3E),
                 kWoodLight = Colour::hex(0xC08B55);
constexpr Colour kRoofDark = Colour::hex(0x7E3326), kRoof = Colour::hex(0xB24E37),
                 kRoofLight = Colour::hex(0xCC6B4E);
constexpr Colour kGlazeDark = Colour::hex(0x244C85), kGlaze = Colour::hex(0x3566A8),
                 kGlazeLight = Colour::hex(0x86AEDD);
constexpr Colour kFlowerRed = Colour::hex(0xE0523F), kFlowerYellow = Colour::hex(0xF4CF3B),
                 kFlowerPink = Colour::hex(0xE77FB0);
constexpr Colour kBin = Colour::hex(0x2F6F58);

// levelStyle copies these 30 colours in this order.
constexpr Colour kObstacleColours[] = {
    kLeafDark,   kLeaf,       kLeafLight, kAmberDark,    kAmber,      kAmberLight, kWaterDeep, kWater,
    kWaterLight, kRockDark,   kRock,      kRockLight,    kSoil,       kMud,        kMudLight,  kHay,
    kHayDark,    kWoodDark,   kWood,      kWoodLight,    kRoofDark,   kRoof,       kRoofLight, kGlazeDark,
    kGlaze,      kGlazeLight, kFlowerRed, kFlowerYellow, kFlowerPink, kBin};

// Six colours per level: base, detail for the texture strokes, path fill and path edge, pad fill
// and pad edge.
struct Ground {
    Colour ground, detail, path, pathEdge, pad, padEdge;
};

// Only levels 2 to 5 have their own entries; level 1 and any other number get the default green.
// Levels 3 and 5 replace the shared pad fill, but every level uses the same pad edge.
Ground groundOf(int level) {
    const Colour pad = Colour::hex(0xD8D2C4), padEdge = Colour::hex(0xC4BDAE);
    switch (level) {
    case 2:
        return {Colour::hex(0xC2D47F),
                Colour::hex(0xAFC46C),
                Colour::hex(0xDCC894),
                Colour::hex(0xCDB880),
                pad,
                padEdge};
    case 3:
        return {Colour::hex(0xE4DED2), Colour::hex(0xD2CBBE), Colour::hex(0xD9C7A6),
                Colour::hex(0xC9B795), Colour::hex(0xCFC9BD), padEdge};
    case 4:
        return {Colour::hex(0xD3CB7F),
                Colour::hex(0xC2B96C),
                Colour::hex(0xE4D7A8),
                Colour::hex(0xD4C690),
                pad,
                padEdge};
    case 5:
        return {Colour::hex(0xC8CCC5), Colour::hex(0xB7BCB4), Colour::hex(0xD5D2C6),
                Colour::hex(0xC4C1B5), Colour::hex(0xE0DDD3), padEdge};
    default:
        return {Colour::hex(0xA9D071),
                Colour::hex(0x98C262),
                Colour::hex(0xE6D3A0),
                Colour::hex(0xD6C28D),
                pad,
                padEdge};
    }
}

// Chooses how an obstacle is painted and whether its outline is rounded.
enum class Kind {
    Trees,
    AmberTrees,
    Hedge,
    Water,
    Pond,
    Rocks,
    Flowers,
    Mud,
    Hay,
    Log,
    Planter,
    Fountain,
    Building,
    Crates
};

// The i-th kind paints the i-th outline from obstacleOutlines. Outlines past the end of this list
// are drawn as Rocks, so an unknown level paints every obstacle as Rocks.
std::vector<Kind> kindsOf(int level) {
    using K = Kind;
    switch (level) {
    case 1:
        return {K::Hedge,   K::Water, K::AmberTrees, K::AmberTrees, K::Trees, K::Rocks,
                K::Flowers, K::Trees, K::AmberTrees, K::Rocks,      K::Hedge, K::Rocks};
    case 2:
        return {K::Mud, K::Hay, K::Pond, K::Rocks, K::Mud, K::Rocks, K::Pond, K::Mud, K::Log};
    case 3:
        return {K::Planter, K::Fountain, K::Fountain, K::Planter};
    case 4:
        return {K::Water, K::Water, K::Trees, K::Trees};
    case 5:
        return {K::Building, K::Building, K::Crates, K::Building};
    default:
        return {};
    }
}

// The level's obstacles as canvas points (y down), from the geometry at scale 1.
std::vector<std::vector<Pt>> obstacleOutlines(int level) {
    // Geometry y points up and canvas y points down, so a vertex at y 300 lands at canvas y 20.
    std::vector<std::vector<Pt>> result;
    for (const game::ObstaclePolygon& p : game::LevelGeometry::obstaclePolygonsInPixels(level, 1)) {
        std::vector<Pt> points;
        for (int i = 0; i < p.count; ++i)
            points.push_back({p.vertices[i].x, kHeight - p.vertices[i].y});
        result.push_back(points);
    }
    return result;
}

struct Box {
    double x0, y0, x1, y1;
};
// The ±1e9 start lets the first point replace every side. An empty list returns this inverted box
// unchanged.
Box boundsOf(const std::vector<Pt>& points) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const Pt& p : points)
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

// Even-odd ray test: c flips for each edge crossed by a rightward ray from p. The first condition
// skips horizontal edges, so the division never has b.y == a.y. An empty polygon returns false
// because the loop never runs.
bool inside(const std::vector<Pt>& poly, Pt p) {
    bool c = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt &a = poly[j], &b = poly[i];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) c = !c;
    }
    return c;
}

// A coordinate as hash input, truncated toward zero. Through a signed integer, so that a negative one
// wraps the same way with every compiler: converted straight to unsigned it would be undefined.
uint32_t hashInput(double v) {
    // Example: -2.7 truncates to -2, which becomes 4294967294.
    return uint32_t(int64_t(v));
}

// Blobs of foliage on a jittered grid inside the polygon, drawn dark rim first, then body, then light.
void foliage(cairo_t* cr, const std::vector<Pt>& poly, double r, Colour dark, Colour mid, Colour light,
             uint32_t salt) {
    // Rows are step = 1.35r apart, odd rows shift by half a step, and x runs one step past the
    // right edge. Each centre is jittered by up to ±r/4 per axis from a hash of its scaled grid
    // position, and only centres inside the polygon are kept. With r = 8 the step is 10.8 and the
    // jitter is ±2. The caller's clip trims circles that cross the edge.
    Box b = boundsOf(poly);
    std::vector<Pt> blobs;
    const double step = r * 1.35;
    int row = 0;
    for (double y = b.y0 + r * 0.5; y <= b.y1; y += step, ++row)
        for (double x = b.x0 + (row % 2 ? step / 2 : 0); x <= b.x1 + step; x += step) {
            Pt p{x + (hashUnit(salt, hashInput(x * 7), hashInput(y * 3)) - 0.5) * r * 0.5,
                 y + (hashUnit(salt + 1, hashInput(x * 5), hashInput(y * 11)) - 0.5) * r * 0.5};
            if (inside(poly, p)) blobs.push_back(p);
        }
    // Each shade goes down for every blob before the next shade starts, so a neighbour's dark rim
    // never covers an earlier blob's body.
    for (const Pt& p : blobs)
        fillCircle(cr, p.x + 0.8, p.y + 1.2, r, dark);
    for (const Pt& p : blobs)
        fillCircle(cr, p.x, p.y, r * 0.86, mid);
    for (const Pt& p : blobs)
        fillCircle(cr, p.x - r * 0.28, p.y - r * 0.3, r * 0.38, light);
}

// Kinds listed here get straight-edged outlines; all others get smoothPolygonPath.
bool organic(Kind kind) {
    return kind != Kind::Planter && kind != Kind::Building && kind != Kind::Crates && kind != Kind::Flowers &&
           kind != Kind::Log;
}

// Organic obstacles get rounded corners; the rounding stays inside the polygon.
void outlinePath(cairo_t* cr, const std::vector<Pt>& poly, Kind kind) {
    if (organic(kind))
        smoothPolygonPath(cr, poly);
    else
        polygonPath(cr, poly);
}

// The save/restore pair keeps each case's clip, colour and line width from reaching the next
// obstacle. base strokes the rim before clip is set, so the rim's outer half shows. Every later
// stroke is clipped to the inside.
void obstacle(cairo_t* cr, const std::vector<Pt>& poly, Kind kind, uint32_t salt) {
    Box b = boundsOf(poly);
    auto base = [&](Colour fill, Colour rim, double rimWidth) {
        outlinePath(cr, poly, kind);
        setColour(cr, fill);
        cairo_fill_preserve(cr);
        setColour(cr, rim);
        cairo_set_line_width(cr, rimWidth);
        cairo_stroke(cr);
    };
    auto clip = [&] {
        outlinePath(cr, poly, kind);
        cairo_clip(cr);
    };
    cairo_save(cr);
    switch (kind) {
    case Kind::Trees:
    case Kind::AmberTrees:
    case Kind::Hedge: {
        bool amber = kind == Kind::AmberTrees;
        Colour dark = amber ? kAmberDark : kLeafDark, mid = amber ? kAmber : kLeaf,
               light = amber ? kAmberLight : kLeafLight;
        // Trees fill and rim in their darkest shade, so the gaps between blobs read as shadow. A
        // hedge uses blobs of radius 4.5 instead of 8.
        base(dark, dark, 1.5);
        clip();
        foliage(cr, poly, kind == Kind::Hedge ? 4.5 : 8, dark, mid, light, salt);
        break;
    }
    case Kind::Water:
    case Kind::Pond:
    case Kind::Fountain: {
        Colour rim = kind == Kind::Fountain ? kGlazeLight : kRock;
        base(kWater, rim, kind == Kind::Fountain ? 4 : 2.5);
        clip();
        // After the clip only the inner half of this 7-point stroke shows, which leaves a deep
        // 3.5-point band inside the shore.
        outlinePath(cr, poly, kind);
        setColour(cr, kWaterDeep);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // Ripples: short light arcs scattered over the water.
        cairo_set_line_width(cr, 1.4);
        setColour(cr, kWaterLight);
        // The 40 candidate points are spread over the bounding box, so the number of ripples
        // depends on how much of the box the polygon fills. Because canvas y points down, the arc
        // from 1.15π to 1.85π is the upper part of a circle with radius 4 to 7.
        for (int i = 0; i < 40; ++i) {
            Pt p{b.x0 + hashUnit(salt, i, 1) * (b.x1 - b.x0), b.y0 + hashUnit(salt, i, 2) * (b.y1 - b.y0)};
            if (!inside(poly, p)) continue;
            cairo_new_path(cr);
            cairo_arc(cr, p.x, p.y, 4 + 3 * hashUnit(salt, i, 3), M_PI * 1.15, M_PI * 1.85);
            cairo_stroke(cr);
        }
        if (kind == Kind::Pond) { // reeds along the rim
            cairo_set_line_width(cr, 1.6);
            // Each edge gets reed clumps at t = 0.15, 0.45 and 0.75, three strokes per clump. The
            // clip keeps only the parts inside the pond.
            for (size_t i = 0; i < poly.size(); ++i) {
                const Pt &a = poly[i], &c = poly[(i + 1) % poly.size()];
                for (double t = 0.15; t < 1; t += 0.3) {
                    Pt p{a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t};
                    setColour(cr, kLeafDark);
                    for (int k = -1; k <= 1; ++k) {
                        cairo_new_path(cr);
                        cairo_move_to(cr, p.x + k * 2, p.y + 3);
                        cairo_line_to(cr, p.x + k * 3.5, p.y - 5);
                        cairo_stroke(cr);
                    }
                }
            }
        }
        if (kind == Kind::Fountain) { // a spout in the middle
            // Every vertex counts equally in this centre, so it is the vertex average, not the
            // area centroid.
            Pt c{0, 0};
            for (const Pt& p : poly)
                c = {c.x + p.x / poly.size(), c.y + p.y / poly.size()};
            fillCircle(cr, c.x, c.y, 9, kGlaze);
            fillCircle(cr, c.x, c.y, 5, kWaterLight);
            fillCircle(cr, c.x - 1.5, c.y - 1.5, 2, kGlazeLight);
        }
        break;
    }
    case Kind::Rocks: {
        base(kRock, kRockDark, 1.6);
        clip();
        // Six pebbles with radius 5 to 11, each with a dark copy offset down-right as a shadow and
        // a small light highlight up-left.
        for (int i = 0; i < 6; ++i) {
            double cx = b.x0 + hashUnit(salt, i, 4) * (b.x1 - b.x0),
                   cy = b.y0 + hashUnit(salt, i, 5) * (b.y1 - b.y0);
            double r = 5 + 6 * hashUnit(salt, i, 6);
            fillEllipse(cr, cx + 1, cy + 1.5, r, r * 0.8, kRockDark);
            fillEllipse(cr, cx, cy, r, r * 0.8, kRock);
            fillEllipse(cr, cx - r * 0.3, cy - r * 0.3, r * 0.45, r * 0.3, kRockLight);
        }
        break;
    }
    case Kind::Flowers: {
        base(kSoil, kWoodDark, 2.5);
        clip();
        const Colour flowers[] = {kFlowerRed, kFlowerYellow, kFlowerPink};
        int n = 0;
        // A grid with 7-point spacing; rows where int(y) is odd shift 3 points right. The petal
        // colour cycles with the running count n plus the row, so neighbouring rows don't line up
        // in colour.
        for (double y = b.y0 + 4; y < b.y1; y += 7)
            for (double x = b.x0 + 4 + (int(y) % 2) * 3; x < b.x1; x += 7, ++n) {
                fillCircle(cr, x, y, 2.6, kLeaf);
                fillCircle(cr, x, y, 1.7, flowers[(n + int(y)) % 3]);
            }
        break;
    }
    case Kind::Mud: {
        base(kMud, kSoil, 1.8);
        clip();
        for (int i = 0; i < 7; ++i) {
            double cx = b.x0 + hashUnit(salt, i, 7) * (b.x1 - b.x0),
                   cy = b.y0 + hashUnit(salt, i, 8) * (b.y1 - b.y0);
            double r = 4 + 5 * hashUnit(salt, i, 9);
            fillEllipse(cr, cx, cy, r * 1.3, r * 0.7, kSoil);
            fillEllipse(cr, cx - r * 0.3, cy - r * 0.2, r * 0.5, r * 0.2, kMudLight);
        }
        break;
    }
    case Kind::Hay: {
        base(kHay, kHayDark, 1.8);
        clip();
        cairo_set_line_width(cr, 1.2);
        setColour(cr, kHayDark);
        // Each straw leans 10 points across the box's height. Starting and ending 20 points
        // outside the box fills the corners despite the lean.
        for (double x = b.x0 - 20; x < b.x1 + 20; x += 4) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, b.y1);
            cairo_line_to(cr, x + 10, b.y0);
            cairo_stroke(cr);
        }
        break;
    }
    case Kind::Log: {
        base(kWood, kWoodDark, 1.8);
        clip();
        cairo_set_line_width(cr, 1.2);
        setColour(cr, kWoodDark);
        // Grain lines fall 3 points from left to right. The light ellipse near the right edge
        // reads as the cut end.
        for (double y = b.y0 + 3; y < b.y1; y += 4) {
            cairo_new_path(cr);
            cairo_move_to(cr, b.x0, y);
            cairo_line_to(cr, b.x1, y - 3);
            cairo_stroke(cr);
        }
        fillEllipse(cr, b.x1 - 4, (b.y0 + b.y1) / 2 - 2, 3.5, 6, kWoodLight);
        break;
    }
    case Kind::Planter: {
        base(kGlaze, kGlazeDark, 2);
        clip();
        // The 9-point stroke shows only its inner 4.5 points as a pale band; foliage follows, and
        // a thin dark stroke then redraws the inner edge on top.
        polygonPath(cr, poly);
        setColour(cr, kGlazeLight);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        // Blue-and-white scrolls on the rim would read as ground: the pattern stays in glaze colours.
        foliage(cr, poly, 7, kLeafDark, kLeaf, kLeafLight, salt);
        polygonPath(cr, poly);
        setColour(cr, kGlazeDark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    }
    case Kind::Building: {
        base(kRoof, kRoofDark, 2);
        clip();
        cairo_set_line_width(cr, 1.3);
        setColour(cr, kRoofDark);
        for (double y = b.y0 + 5; y < b.y1; y += 6) {
            cairo_new_path(cr);
            cairo_move_to(cr, b.x0, y);
            cairo_line_to(cr, b.x1, y);
            cairo_stroke(cr);
            // Rows where int(y) % 12 is 6 or more shift their joints 4 points, staggering the
            // tiles between rows.
            for (double x = b.x0 + (int(y) % 12 < 6 ? 0 : 4); x < b.x1; x += 8) {
                cairo_new_path(cr);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, y - 6);
                cairo_stroke(cr);
            }
        }
        // Vents and a chimney on the roof.
        for (int i = 0; i < 3; ++i) {
            // Vent centres stay in the middle half of the width and the middle 60% of the height.
            // A centre outside the polygon drops that vent, so a roof can have fewer than three.
            double cx = b.x0 + (0.25 + 0.5 * hashUnit(salt, i, 10)) * (b.x1 - b.x0);
            double cy = b.y0 + (0.2 + 0.6 * hashUnit(salt, i, 11)) * (b.y1 - b.y0);
            if (!inside(poly, {cx, cy})) continue;
            roundedRectPath(cr, cx - 6, cy - 5, 12, 10, 2);
            setColour(cr, kRockDark);
            cairo_fill(cr);
            roundedRectPath(cr, cx - 4.5, cy - 3.5, 9, 5, 1.5);
            setColour(cr, kRockLight);
            cairo_fill(cr);
        }
        break;
    }
    case Kind::Crates: {
        base(kBin, kLeafDark, 2);
        clip();
        for (int i = 0; i < 5; ++i) {
            // Centres keep 12 points in from the sides and 10 from the top and bottom, so the
            // 18-point crates mostly stay inside the box. Positions are not tested against the
            // polygon; the clip trims any overhang.
            double cx = b.x0 + 12 + hashUnit(salt, i, 12) * (b.x1 - b.x0 - 24);
            double cy = b.y0 + 10 + hashUnit(salt, i, 13) * (b.y1 - b.y0 - 20);
            roundedRectPath(cr, cx - 9, cy - 9, 18, 18, 2);
            setColour(cr, kWood);
            cairo_fill_preserve(cr);
            setColour(cr, kWoodDark);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 7, cy - 7);
            cairo_line_to(cr, cx + 7, cy + 7);
            cairo_move_to(cr, cx + 7, cy - 7);
            cairo_line_to(cr, cx - 7, cy + 7);
            setColour(cr, kWoodLight);
            cairo_stroke(cr);
        }
        break;
    }
    }
    cairo_restore(cr);
}

// Ground texture: grass tufts on the green levels, tile joints on the plaza, slab joints in the alley.
void groundTexture(cairo_t* cr, int level, const Ground& g) {
    // The plaza gets 20-point tiles with 1-point joints, and level 5 gets 40-point slabs. The
    // lines start half a tile in, and all of them go into one path with a single stroke. Every
    // other level gets 260 zigzag tufts placed by hashUnit with the level as salt.
    cairo_save(cr);
    setColour(cr, g.detail);
    if (level == 3 || level == 5) {
        const double tile = level == 3 ? 20 : 40;
        cairo_set_line_width(cr, level == 3 ? 1 : 1.4);
        for (double x = tile / 2; x < kWidth; x += tile) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, kHeight);
        }
        for (double y = tile / 2; y < kHeight; y += tile) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, kWidth, y);
        }
        cairo_stroke(cr);
    } else {
        cairo_set_line_width(cr, 1.1);
        for (int i = 0; i < 260; ++i) {
            double x = hashUnit(level, i, 21) * kWidth, y = hashUnit(level, i, 22) * kHeight;
            cairo_move_to(cr, x - 2.5, y - 2);
            cairo_line_to(cr, x - 1, y + 1.5);
            cairo_line_to(cr, x + 0.5, y - 2.5);
            cairo_line_to(cr, x + 2, y + 1.5);
            cairo_line_to(cr, x + 3.5, y - 2);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Where the way from a spawn location to the screen centre crosses the border (points, canvas y down).
Pt entryPoint(const game::SpawnPoint& spawn) {
    // t is the fraction of the way from the spawn toward the centre. Taking the largest t over
    // every side the spawn lies beyond gives the point where the route finally enters the screen.
    // Example: spawn (-60, 160) gives dx = 300 and t = 0.2, so the result is (0, 160). A spawn
    // already on screen gives t = 0 and returns itself. Each division happens only when the spawn
    // is past that side, so that delta is never zero.
    game::LevelPoint s = game::LevelGeometry::spawnLocation(spawn, kWidth, kHeight, 1);
    const double cx = kWidth / 2, cy = kHeight / 2, dx = cx - s.x, dy = cy - s.y;
    double t = 0;
    if (s.x < 0) t = std::max(t, -s.x / dx);
    if (s.x > kWidth) t = std::max(t, (kWidth - s.x) / dx);
    if (s.y < 0) t = std::max(t, -s.y / dy);
    if (s.y > kHeight) t = std::max(t, (kHeight - s.y) / dy);
    return {s.x + t * dx, kHeight - (s.y + t * dy)};
}

void footpaths(cairo_t* cr, int level, const Ground& g) {
    cairo_save(cr);
    const Pt centre{kWidth / 2, kHeight / 2};
    // The first pass draws the edge colour 20 wide and the second draws the path colour 16 wide on
    // top, leaving a 2-point edge on each side. The hub circle gets the same treatment at radius
    // 34 and then 32.
    for (int pass = 0; pass < 2; ++pass) {
        setColour(cr, pass ? g.path : g.pathEdge);
        cairo_set_line_width(cr, pass ? 16 : 20);
        for (const game::SpawnPoint& spawn : game::LevelGeometry::spawnPoints(level)) {
            Pt e = entryPoint(spawn);
            // Run the path on past the border so its end is not rounded off inside the screen.
            double dx = e.x - centre.x, dy = e.y - centre.y, len = std::hypot(dx, dy);
            cairo_move_to(cr, centre.x, centre.y);
            cairo_line_to(cr, e.x + dx / len * 20, e.y + dy / len * 20);
            cairo_stroke(cr);
        }
        circlePath(cr, centre.x, centre.y, pass ? 32 : 34);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void pads(cairo_t* cr, int level, const Ground& g) {
    // Each sprite gets a 48 by 56 pad, widened to also cover a 28-point square around the target
    // with the same index. Bounds are worked out with y up and flipped at the end. Example: a
    // sprite at (100, 50) with no larger target gives x 76 to 124 and y 22 to 78, drawn with its
    // top at canvas y 242.
    auto targets = game::LevelGeometry::toilets(level);
    auto sprites = game::LevelGeometry::toiletSprites(level);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const game::ToiletSprite& s = sprites[i];
        double x0 = s.position.x - 24, x1 = s.position.x + 24, y0 = s.position.y - 28, y1 = s.position.y + 28;
        if (i < targets.size()) {
            x0 = std::min(x0, double(targets[i].position.x) - 14);
            x1 = std::max(x1, double(targets[i].position.x) + 14);
            y0 = std::min(y0, double(targets[i].position.y) - 14);
            y1 = std::max(y1, double(targets[i].position.y) + 14);
        }
        roundedRectPath(cr, x0, kHeight - y1, x1 - x0, y1 - y0, 7);
        setColour(cr, g.pad);
        cairo_fill_preserve(cr);
        setColour(cr, g.padEdge);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void stream(cairo_t* cr) {
    // Level 4: the stream between the two ponds runs under the bridge.
    cairo_save(cr);
    // A fixed 60-point square spanning x 210 to 270 and canvas y 140 to 200, painted under the
    // obstacles.
    roundedRectPath(cr, 210, kHeight - 180, 60, 60, 6);
    setColour(cr, kWater);
    cairo_fill(cr);
    cairo_restore(cr);
}

void pondsOnWater(cairo_t* cr) {
    // Level 4's duck ponds: lighter water with lily pads, inside the two water obstacles.
    cairo_save(cr);
    for (const game::ObstaclePolygon& pond : game::LevelGeometry::ponds()) {
        std::vector<Pt> points;
        for (int i = 0; i < pond.count; ++i)
            points.push_back({pond.vertices[i].x + kWidth / 2, kHeight / 2 - pond.vertices[i].y});
        smoothPolygonPath(cr, points);
        setColour(cr, kWaterLight.withAlpha(0.45));
        cairo_fill(cr);
        Box b = boundsOf(points);
        for (int i = 0; i < 5; ++i) {
            // Five candidate pads with salt 41; any outside the pond are dropped. Starting at the
            // centre and closing the path gives a disc with a 0.6-radian wedge missing.
            Pt p{b.x0 + hashUnit(41, i, 1) * (b.x1 - b.x0), b.y0 + hashUnit(41, i, 2) * (b.y1 - b.y0)};
            if (!inside(points, p)) continue;
            cairo_new_path(cr);
            cairo_move_to(cr, p.x, p.y);
            cairo_arc(cr, p.x, p.y, 4.5, 0.4, 2 * M_PI - 0.2);
            cairo_close_path(cr);
            setColour(cr, kLeafLight);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void waterfall(cairo_t* cr, const std::vector<Pt>& pond) {
    // Level 1's falls: light streaks pouring in at the top edge of its pond.
    Box b = boundsOf(pond);
    cairo_save(cr);
    polygonPath(cr, pond);
    cairo_clip(cr);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 7; ++i) {
        double x = b.x0 + 12 + i * (b.x1 - b.x0 - 24) / 6;
        setColour(cr, i % 2 ? kWaterLight : kWater.lighter(0.0));
        cairo_move_to(cr, x, -2);
        cairo_line_to(cr, x + 1, 24 + 6 * hashUnit(7, i));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawShadows(cairo_t* cr, int level) {
    cairo_save(cr);
    // Shadows are offset 1.5 right and 2.5 down at 16% black. They use the same fallback kind as
    // drawObstacles, so shadow and obstacle shapes match and only the offset sliver shows.
    cairo_translate(cr, 1.5, 2.5);
    std::vector<Kind> kinds = kindsOf(level);
    std::vector<std::vector<Pt>> outlines = obstacleOutlines(level);
    for (size_t i = 0; i < outlines.size(); ++i) {
        outlinePath(cr, outlines[i], i < kinds.size() ? kinds[i] : Kind::Rocks);
        setColour(cr, Colour{0, 0, 0, 0.16});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawObstacles(cairo_t* cr, int level) {
    std::vector<std::vector<Pt>> outlines = obstacleOutlines(level);
    std::vector<Kind> kinds = kindsOf(level);
    for (size_t i = 0; i < outlines.size(); ++i)
        obstacle(cr, outlines[i], i < kinds.size() ? kinds[i] : Kind::Rocks, uint32_t(level * 100 + i));
}

} // namespace

// Types 3, 4 and 5 have their own colours; every other type, including unknown ones, gets the
// unisex colour.
Colour toiletColour(int type) {
    switch (type) {
    case 3:
        return kMenColour;
    case 4:
        return kWomenColour;
    case 5:
        return kWheelchairColour;
    default:
        return kUnisexColour;
    }
}

// The type is taken modulo 3. A negative type yields a negative remainder and so falls to the
// default case. An unloaded person gets a fixed darker shade of that colour.
Colour personColour(int type, bool unloaded) {
    switch (type % 3) {
    case 0:
        return unloaded ? Colour::hex(0x3D4A5C) : kMenColour;
    case 1:
        return unloaded ? Colour::hex(0x5A3D48) : kWomenColour;
    default:
        return unloaded ? Colour::hex(0x344D4A) : kWheelchairColour;
    }
}

LevelStyle levelStyle(int level) {
    Ground g = groundOf(level);
    LevelStyle style;
    style.ground = g.ground;
    // The order here is the order of the Ground fields.
    style.groundColours = {g.ground, g.detail, g.path, g.pathEdge, g.pad, g.padEdge};
    style.obstacleColours.assign(std::begin(kObstacleColours), std::end(kObstacleColours));
    return style;
}

// Layer order matters: shadows must go before pads and obstacles, and the extras last. Level 1's
// waterfall uses outline index 1, its Water obstacle, so that level needs at least two outlines.
void drawLevelBackground(cairo_t* cr, int level) {
    Ground g = groundOf(level);
    setColour(cr, g.ground);
    cairo_paint(cr);
    groundTexture(cr, level, g);
    footpaths(cr, level, g);
    if (level == 4) stream(cr);
    drawShadows(cr, level);
    pads(cr, level, g);
    drawObstacles(cr, level);
    if (level == 1) waterfall(cr, obstacleOutlines(1)[1]);
    if (level == 4) pondsOnWater(cr);
}

// The clip and scale map the 480 by 320 canvas onto the given rectangle, and the save/restore pair
// undoes both for the caller.
void drawLevelThumbnail(cairo_t* cr, int level, double x, double y, double width, double height) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / kWidth, height / kHeight);
    Ground g = groundOf(level);
    setColour(cr, g.ground);
    cairo_paint(cr);
    footpaths(cr, level, g);
    if (level == 4) stream(cr);
    drawObstacles(cr, level);
    cairo_restore(cr);
}

// One picture per level from kFirstLevel to kLastLevel, always at the full canvas size. The
// drawing callback ignores the two size arguments.
void writeLevelBackgrounds(Output& out) {
    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level)
        out.picture(game::LevelGeometry::backgroundImage(level), kWidth, kHeight,
                    [level](cairo_t* cr, double, double) { drawLevelBackground(cr, level); });
}

} // namespace assetgen
