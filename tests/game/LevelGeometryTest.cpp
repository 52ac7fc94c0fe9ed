// The level layout data: the quoted obstacle examples as given, polygon counts and vertex limits, winding,
// one park at both scales, and toilets and the spawns' ways in kept clear of obstacles.
#include <gtest/gtest.h>

#include <cmath>

#include "game/LevelGeometry.h"

namespace level_geometry_test {

using game::LevelGeometry;
using game::LevelPoint;
using game::ObstaclePolygon;

// Shoelace formula: each vertex is paired with its predecessor, and the index wraps so that vertex
// 0 pairs with the last one. Worked example: the square (0,0),(1,0),(1,1),(0,1) sums to 0+0+1+1 =
// 2, giving +1, so counter-clockwise winding with y up gives a positive area. With a count of 0
// the loop never runs and the area is 0.
double signedArea(const ObstaclePolygon& p) {
    double sum = 0;
    for (int i = 0; i < p.count; ++i) {
        const LevelPoint& q = p.vertices[(i + p.count - 1) % p.count];
        const LevelPoint& r = p.vertices[i];
        sum += q.x * r.y - r.x * q.y;
    }
    return sum / 2;
}

// Even-odd ray casting: each edge that a rightward horizontal ray from pt crosses flips the
// result. The straddle test before the && guarantees a.y != b.y, so the division never divides by
// zero. Points lying exactly on an edge may land on either side.
bool inside(const ObstaclePolygon& p, LevelPoint pt) {
    bool c = false;
    for (int i = 0, j = p.count - 1; i < p.count; j = i++) {
        const LevelPoint &a = p.vertices[j], &b = p.vertices[i];
        if ((a.y > pt.y) != (b.y > pt.y) && pt.x < a.x + (pt.y - a.y) * (b.x - a.x) / (b.y - a.y)) c = !c;
    }
    return c;
}

TEST(LevelGeometry, TheQuotedPolygonsAreKeptAsGivenConcaveOnesIncluded) {
    // The polygons are compared with exact float equality, so any change to the listed values or
    // to their rounding fails here.
    const ObstaclePolygon first = LevelGeometry::obstaclePolygons(1, 1)[0];
    const LevelPoint expected[] = {{-5.381f, -0.4031f},
                                   {-6.475f, -0.07187f},
                                   {-7.481f, -0.07187f},
                                   {-7.469f, -0.725f},
                                   {-5.491f, -0.9563f}};
    ASSERT_EQ(first.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(first.vertices[i].x, expected[i].x);
        EXPECT_EQ(first.vertices[i].y, expected[i].y);
    }
    // Level 5's first polygon is written here in pixels at scale 1. The expected value is pixels
    // times the scale divided by 32, computed in double and then narrowed; for example, -238 at
    // scale 2 gives -476/32 = -14.875.
    const LevelPoint level5[] = {{-238, -128}, {-204, -120}, {-171, -74}, {-152, -10},
                                 {-193, 10},   {-148, 29},   {-185, 106}, {-238, 150}};
    for (float s : {1.0f, 2.0f}) {
        const ObstaclePolygon p = LevelGeometry::obstaclePolygons(5, s)[0];
        // ASSERT rather than EXPECT, so the loop never reads past a shorter vertex list.
        ASSERT_EQ(p.count, 8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(p.vertices[i].x, float(double(level5[i].x) * s * 0.03125));
            EXPECT_EQ(p.vertices[i].y, float(double(level5[i].y) * s * 0.03125));
        }
        // The notch at (-193, 10) makes it concave: a point of its hull lies outside it.
        EXPECT_FALSE(inside(p, {float(-160 * s / 32), 10 * s / 32}));
    }
}

TEST(LevelGeometry, CountsVertexLimitsAndWindingPerLevel) {
    // Per level: the exact polygon count and the bounds that every polygon's vertex count must
    // fall within. Levels 0 and 6 lie outside the range and must give empty lists.
    struct Case {
        int level;
        size_t polygons;
        int minVertices, maxVertices;
    } cases[] = {{1, 12, 4, 5}, {2, 9, 4, 8}, {3, 4, 7, 8}, {4, 4, 7, 8},
                 {5, 4, 7, 8},  {0, 0, 0, 0}, {6, 0, 0, 0}};
    for (const Case& c : cases)
        for (float s : {1.0f, 2.0f, 1.5f}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " scale " + std::to_string(s));
            auto polygons = LevelGeometry::obstaclePolygons(c.level, s);
            EXPECT_EQ(polygons.size(), c.polygons);
            for (const auto& p : polygons) {
                EXPECT_GE(p.count, c.minVertices);
                EXPECT_LE(p.count, c.maxVertices);
                // A positive signed area means counter-clockwise winding.
                EXPECT_GT(signedArea(p), 0) << "counter-clockwise";
            }
        }
}

TEST(LevelGeometry, TheScaleTwoListsShowTheSameParkAtTwiceThePixels) {
    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level) {
        // Pixel lists at scales 1 and 2 must match within 0.1 after doubling, which allows for
        // small rounding in the separately listed larger data.
        auto small = LevelGeometry::obstaclePolygonsInPixels(level, 1);
        auto large = LevelGeometry::obstaclePolygonsInPixels(level, 2);
        // Sizes are asserted first so that indexing large[i] below stays in range.
        ASSERT_EQ(small.size(), large.size());
        for (size_t i = 0; i < small.size(); ++i)
            for (int k = 0; k < small[i].count; ++k) {
                EXPECT_NEAR(large[i].vertices[k].x, 2 * small[i].vertices[k].x, 0.1) << level << "/" << i;
                EXPECT_NEAR(large[i].vertices[k].y, 2 * small[i].vertices[k].y, 0.1) << level << "/" << i;
            }
    }
    // Any other factor takes the standard lists of levels 1 and 2.
    EXPECT_EQ(LevelGeometry::obstaclePolygons(1, 1.5f)[3].vertices[2].x,
              LevelGeometry::obstaclePolygons(1, 1)[3].vertices[2].x);
}

TEST(LevelGeometry, ToiletsAndTheWaysInFromEverySpawnAreClearOfObstacles) {
    for (int level = game::kFirstLevel; level <= game::kLastLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Scale 1 pixels, to match the 480 by 320 window given to spawnLocation below.
        const auto polygons = LevelGeometry::obstaclePolygonsInPixels(level, 1);
        auto blocked = [&](LevelPoint p) {
            for (const auto& polygon : polygons)
                if (inside(polygon, p)) return true;
            return false;
        };
        for (const auto& toilet : LevelGeometry::toilets(level))
            EXPECT_FALSE(blocked(toilet.position)) << "toilet " << toilet.number;
        for (const auto& spawn : LevelGeometry::spawnPoints(level)) {
            const LevelPoint s = LevelGeometry::spawnLocation(spawn, 480, 320, 1);
            // Samples 101 points on the straight line from the spawn to the window centre (240,
            // 160). Worked example: from (-200, 208), k = 50 gives (20, 184).
            for (int k = 0; k <= 100; ++k) {
                const LevelPoint p{s.x + (240 - s.x) * k / 100, s.y + (160 - s.y) * k / 100};
                // Spawns lie outside the window, so only the samples that fall inside it are
                // checked against obstacles.
                if (p.x < 0 || p.y < 0 || p.x > 480 || p.y > 320) continue;
                EXPECT_FALSE(blocked(p)) << "from " << s.x << ", " << s.y << " at " << p.x << ", " << p.y;
            }
        }
    }
}

TEST(LevelGeometry, SpawnLocationsFollowTheWindowAndTheScale) {
    struct Case {
        int level;
        size_t index;
        float s;
        LevelPoint expected;
    } cases[] = {
        {1, 0, 1, {-200, 208}}, {1, 0, 2, {-400, 416}}, {2, 1, 1, {681, -201}},
        {3, 1, 2, {720, 1040}}, {0, 1, 1, {-130, 420}},
    };
    for (const Case& c : cases) {
        auto spawns = LevelGeometry::spawnPoints(c.level);
        // Guards spawns[c.index] against a shorter list.
        ASSERT_LT(c.index, spawns.size());
        LevelPoint p = LevelGeometry::spawnLocation(spawns[c.index], 480 * c.s, 320 * c.s, c.s);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.level;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.level;
    }
    EXPECT_EQ(LevelGeometry::spawnPoints(1).size(), 5u);
    EXPECT_EQ(LevelGeometry::spawnPoints(2).size(), 8u);
    // Level 7 lies beyond the last level yet still yields two spawns, unlike the empty obstacle
    // lists.
    EXPECT_EQ(LevelGeometry::spawnPoints(7).size(), 2u);
}

TEST(LevelGeometry, ToiletsSpritesAndPondsPerLevel) {
    // Toilet counts indexed by level 0 to 6, with none for the two out-of-range levels; the sprite
    // list must have the same length as the toilet list.
    const size_t toilets[] = {0, 4, 3, 4, 3, 2, 0};
    for (int level = 0; level <= 6; ++level) {
        EXPECT_EQ(LevelGeometry::toilets(level).size(), toilets[level]) << level;
        EXPECT_EQ(LevelGeometry::toiletSprites(level).size(), toilets[level]) << level;
    }
    // The fourth toilet of level 1 has number 0 and type 5, so numbers do not follow list order.
    EXPECT_EQ(LevelGeometry::toilets(1)[3].number, 0);
    EXPECT_EQ(LevelGeometry::toilets(1)[3].type, 5);
    EXPECT_EQ(LevelGeometry::ponds().size(), 2u);
    EXPECT_EQ(LevelGeometry::ducks().size(), 5u);
    EXPECT_EQ(LevelGeometry::backgroundImage(6), "");
    EXPECT_EQ(LevelGeometry::toiletFrameList(4), "level4iphone.plist");
}

} // namespace level_geometry_test
