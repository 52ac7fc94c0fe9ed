/*
 * Serves fixed per-level tables: obstacle polygons, toilets with their sprites, spawn points,
 * frame-list and background image names, plus the ponds and ducks shared by all levels. Levels 1
 * and 2 keep a separate obstacle list for a content scale of exactly 2. Levels 3 to 5 keep point
 * lists that obstaclePolygons turns into physics units, and obstaclePolygonsInPixels then moves
 * either kind onto the screen around the window centre. Getters answer a view of a constant array
 * or a fresh copy; unknown levels answer empty, except spawnPoints, which falls back to a default
 * list.
 */
#include "game/LevelGeometry.h"

namespace game {

namespace {

// Obstacles of levels 1 and 2 in physics units around the window centre, one list per scale case; those of
// levels 3 to 5 in points around the window centre.
constexpr ObstaclePolygon kLevel1[] = {
    {5,
     {{-5.381f, -0.4031f},
      {-6.475f, -0.07187f},
      {-7.481f, -0.07187f},
      {-7.469f, -0.725f},
      {-5.491f, -0.9563f}}},
    {5, {{-3.5f, 3.375f}, {-2.6562f, 3.0f}, {-1.625f, 3.25f}, {-1.4375f, 5.3125f}, {-3.6875f, 5.3125f}}},
    {5, {{-7.25f, 1.9375f}, {-6.25f, 1.6875f}, {-5.5625f, 2.375f}, {-5.9375f, 3.375f}, {-7.1875f, 3.5f}}},
    {5, {{0.4688f, 2.0625f}, {1.4062f, 1.9375f}, {1.75f, 2.6875f}, {1.25f, 3.375f}, {0.4375f, 3.1875f}}},
    {5, {{3.8125f, 4.125f}, {4.75f, 3.875f}, {5.3125f, 4.375f}, {5.1562f, 5.3125f}, {3.75f, 5.3125f}}},
    {4, {{6.7188f, 4.0625f}, {7.6562f, 3.8125f}, {7.6562f, 5.3125f}, {6.5625f, 5.3125f}}},
    {4, {{0.3125f, -3.75f}, {2.5f, -3.875f}, {2.6875f, -3.0625f}, {0.5f, -2.9375f}}},
    {4, {{-6.875f, -4.0625f}, {-5.625f, -4.25f}, {-5.3125f, -3.4375f}, {-6.5625f, -3.1875f}}},
    {5, {{4.375f, -4.375f}, {5.625f, -4.5625f}, {6.25f, -3.75f}, {5.625f, -2.9375f}, {4.5f, -3.1875f}}},
    {5,
     {{-4.5312f, -4.375f}, {-3.4375f, -4.5625f}, {-3.125f, -3.75f}, {-3.75f, -3.2812f}, {-4.625f, -3.5938f}}},
    {4, {{3.4375f, 0.9375f}, {5.0f, 0.8125f}, {5.0625f, 1.25f}, {3.5f, 1.375f}}},
    {4, {{2.8125f, -2.0312f}, {3.75f, -2.1875f}, {4.0f, -1.5625f}, {3.0625f, -1.3125f}}},
};
// The same twelve polygons as kLevel1 with each coordinate twice its kLevel1 value, to rounding
// (-5.381 becomes -10.762); chosen only when the content scale is exactly 2.
constexpr ObstaclePolygon kLevel1Scale2[] = {
    {5,
     {{-10.762f, -0.8062f},
      {-12.95f, -0.1437f},
      {-14.962f, -0.1437f},
      {-14.938f, -1.45f},
      {-10.982f, -1.9126f}}},
    {5, {{-7.0f, 6.75f}, {-5.3125f, 6.0f}, {-3.25f, 6.5f}, {-2.875f, 10.625f}, {-7.375f, 10.625f}}},
    {5, {{-14.5f, 3.875f}, {-12.5f, 3.375f}, {-11.125f, 4.75f}, {-11.875f, 6.75f}, {-14.375f, 7.0f}}},
    {5, {{0.9375f, 4.125f}, {2.8125f, 3.875f}, {3.5f, 5.375f}, {2.5f, 6.75f}, {0.875f, 6.375f}}},
    {5, {{7.625f, 8.25f}, {9.5f, 7.75f}, {10.625f, 8.75f}, {10.3125f, 10.625f}, {7.5f, 10.625f}}},
    {4, {{13.4375f, 8.125f}, {15.3125f, 7.625f}, {15.3125f, 10.625f}, {13.125f, 10.625f}}},
    {4, {{0.625f, -7.5f}, {5.0f, -7.75f}, {5.375f, -6.125f}, {1.0f, -5.875f}}},
    {4, {{-13.75f, -8.125f}, {-11.25f, -8.5f}, {-10.625f, -6.875f}, {-13.125f, -6.375f}}},
    {5, {{8.75f, -8.75f}, {11.25f, -9.125f}, {12.5f, -7.5f}, {11.25f, -5.875f}, {9.0f, -6.375f}}},
    {5, {{-9.0625f, -8.75f}, {-6.875f, -9.125f}, {-6.25f, -7.5f}, {-7.5f, -6.5625f}, {-9.25f, -7.1875f}}},
    {4, {{6.875f, 1.875f}, {10.0f, 1.625f}, {10.125f, 2.5f}, {7.0f, 2.75f}}},
    {4, {{5.625f, -4.0625f}, {7.5f, -4.375f}, {8.0f, -3.125f}, {6.125f, -2.625f}}},
};
// Each entry is a vertex count and then the vertices; the loops read only the first count
// vertices, so the count must match the vertices listed. Level 2 has nine polygons.
constexpr ObstaclePolygon kLevel2[] = {
    {6,
     {{-4.6875f, 3.375f},
      {-3.4375f, 3.1875f},
      {-2.875f, 3.9062f},
      {-3.125f, 5.3125f},
      {-4.5312f, 5.3125f},
      {-4.9375f, 4.375f}}},
    {5, {{-0.9375f, 3.375f}, {-0.125f, 3.25f}, {0.125f, 3.9375f}, {-0.1875f, 4.5312f}, {-0.875f, 4.4375f}}},
    {5, {{2.0312f, 3.5938f}, {3.2812f, 3.1875f}, {3.9062f, 4.0625f}, {3.75f, 5.3125f}, {2.1875f, 5.3125f}}},
    {4, {{6.625f, 4.0625f}, {7.6562f, 3.9375f}, {7.6562f, 5.3125f}, {6.5f, 5.3125f}}},
    {6,
     {{5.4688f, -1.3125f},
      {6.875f, -1.5625f},
      {7.6562f, -1.25f},
      {7.6562f, -0.3125f},
      {6.25f, -0.125f},
      {5.375f, -0.625f}}},
    {4, {{6.625f, -4.75f}, {7.6562f, -4.875f}, {7.6562f, -3.5938f}, {6.8125f, -3.5f}}},
    {5,
     {{-4.375f, -5.1562f},
      {-2.5f, -5.1562f},
      {-2.3438f, -4.375f},
      {-3.125f, -3.9062f},
      {-4.0625f, -4.0625f}}},
    {5, {{1.875f, -5.1562f}, {3.75f, -5.1562f}, {3.5938f, -4.2188f}, {2.5f, -3.9062f}, {1.75f, -4.375f}}},
    {4, {{-7.1875f, -1.25f}, {-5.4375f, -1.4375f}, {-5.375f, -1.0f}, {-7.125f, -0.8125f}}},
};
// Twice kLevel2 in the same way that kLevel1Scale2 is twice kLevel1: -4.6875 becomes -9.375.
constexpr ObstaclePolygon kLevel2Scale2[] = {
    {6,
     {{-9.375f, 6.75f},
      {-6.875f, 6.375f},
      {-5.75f, 7.8125f},
      {-6.25f, 10.625f},
      {-9.0625f, 10.625f},
      {-9.875f, 8.75f}}},
    {5, {{-1.875f, 6.75f}, {-0.25f, 6.5f}, {0.25f, 7.875f}, {-0.375f, 9.0625f}, {-1.75f, 8.875f}}},
    {5, {{4.0625f, 7.1875f}, {6.5625f, 6.375f}, {7.8125f, 8.125f}, {7.5f, 10.625f}, {4.375f, 10.625f}}},
    {4, {{13.25f, 8.125f}, {15.3125f, 7.875f}, {15.3125f, 10.625f}, {13.0f, 10.625f}}},
    {6,
     {{10.9375f, -2.625f},
      {13.75f, -3.125f},
      {15.3125f, -2.5f},
      {15.3125f, -0.625f},
      {12.5f, -0.25f},
      {10.75f, -1.25f}}},
    {4, {{13.25f, -9.5f}, {15.3125f, -9.75f}, {15.3125f, -7.1875f}, {13.625f, -7.0f}}},
    {5,
     {{-8.75f, -10.3125f}, {-5.0f, -10.3125f}, {-4.6875f, -8.75f}, {-6.25f, -7.8125f}, {-8.125f, -8.125f}}},
    {5, {{3.75f, -10.3125f}, {7.5f, -10.3125f}, {7.1875f, -8.4375f}, {5.0f, -7.8125f}, {3.5f, -8.75f}}},
    {4, {{-14.375f, -2.5f}, {-10.875f, -2.875f}, {-10.75f, -2.0f}, {-14.25f, -1.625f}}},
};
// Points around the window centre. At scale 1 the top edge of 170 becomes 170 / 32 = 5.3125 units,
// the same top edge the level 1 and 2 lists use.
constexpr ObstaclePolygon kLevel3Points[] = {
    {7,
     {{-245.0f, 85.0f},
      {-200.0f, 78.0f},
      {-145.0f, 90.0f},
      {-90.0f, 102.0f},
      {-68.0f, 130.0f},
      {-75.0f, 170.0f},
      {-245.0f, 170.0f}}},
    {7,
     {{90.0f, 170.0f},
      {96.0f, 124.0f},
      {120.0f, 84.0f},
      {180.0f, 56.0f},
      {245.0f, 45.0f},
      {245.0f, 170.0f},
      {160.0f, 176.0f}}},
    {8,
     {{-245.0f, -100.0f},
      {-210.0f, -90.0f},
      {-195.0f, -80.0f},
      {-185.0f, -65.0f},
      {-182.0f, -35.0f},
      {-190.0f, -25.0f},
      {-205.0f, -20.0f},
      {-245.0f, -22.0f}}},
    {7,
     {{60.0f, -165.0f},
      {150.0f, -165.0f},
      {155.0f, -130.0f},
      {140.0f, -110.0f},
      {100.0f, -100.0f},
      {70.0f, -115.0f},
      {58.0f, -140.0f}}},
};
constexpr ObstaclePolygon kLevel4Points[] = {
    {8,
     {{-33.0f, 16.0f},
      {33.0f, 16.0f},
      {42.0f, 62.0f},
      {103.0f, 88.0f},
      {98.0f, 170.0f},
      {-68.0f, 170.0f},
      {-72.0f, 76.0f},
      {-40.0f, 58.0f}}},
    {8,
     {{-40.0f, -75.0f},
      {-65.0f, -90.0f},
      {-62.0f, -170.0f},
      {100.0f, -170.0f},
      {96.0f, -90.0f},
      {45.0f, -72.0f},
      {33.0f, -36.0f},
      {-33.0f, -36.0f}}},
    {7,
     {{155.0f, 108.0f},
      {190.0f, 98.0f},
      {230.0f, 102.0f},
      {250.0f, 120.0f},
      {250.0f, 170.0f},
      {160.0f, 170.0f},
      {150.0f, 138.0f}}},
    {7,
     {{-122.0f, 132.0f},
      {-100.0f, 124.0f},
      {-78.0f, 132.0f},
      {-74.0f, 152.0f},
      {-80.0f, 170.0f},
      {-120.0f, 170.0f},
      {-128.0f, 150.0f}}},
};
constexpr ObstaclePolygon kLevel5Points[] = {
    {8,
     {{-238.0f, -128.0f},
      {-204.0f, -120.0f},
      {-171.0f, -74.0f},
      {-152.0f, -10.0f},
      {-193.0f, 10.0f},
      {-148.0f, 29.0f},
      {-185.0f, 106.0f},
      {-238.0f, 150.0f}}},
    {8,
     {{250.0f, -170.0f},
      {250.0f, 170.0f},
      {190.0f, 130.0f},
      {160.0f, 45.0f},
      {214.0f, 22.0f},
      {216.0f, -22.0f},
      {158.0f, -50.0f},
      {195.0f, -140.0f}}},
    {7,
     {{-135.0f, 170.0f},
      {-140.0f, 130.0f},
      {-125.0f, 112.0f},
      {-100.0f, 108.0f},
      {-80.0f, 120.0f},
      {-72.0f, 140.0f},
      {-70.0f, 170.0f}}},
    {7,
     {{60.0f, 170.0f},
      {65.0f, 120.0f},
      {90.0f, 98.0f},
      {120.0f, 95.0f},
      {145.0f, 110.0f},
      {150.0f, 140.0f},
      {145.0f, 170.0f}}},
};

// One list per level, each with as many entries as that level's sprite list: 4, 3, 4, 3 and 2 for
// levels 1 to 5.
constexpr ToiletTarget kToilets1[] = {
    {6, {80, 128}, 1}, {6, {170, 84}, 2}, {6, {312, 275}, 3}, {5, {415, 236}, 0}};
constexpr ToiletTarget kToilets2[] = {{4, {47, 247}, 1}, {5, {401, 255}, 2}, {3, {230, 52}, 3}};
constexpr ToiletTarget kToilets3[] = {
    {4, {220, 255}, 1}, {5, {75, 215}, 2}, {5, {428, 107}, 3}, {3, {260, 75}, 4}};
constexpr ToiletTarget kToilets4[] = {{4, {70, 260}, 1}, {3, {77, 48}, 2}, {5, {413, 49}, 3}};
constexpr ToiletTarget kToilets5[] = {{5, {58, 169}, 1}, {5, {430, 159}, 2}};

// Each entry holds a frame name, a number counting from 1 in list order, and two points.
constexpr ToiletSprite kSprites1[] = {
    {"2020_porto_bottomleft.png", 1, {82, 105}, {71, 114}},
    {"2020_porto_bottomright.png", 2, {169, 50}, {159, 64}},
    {"2020_porto_topleft.png", 3, {332, 288}, {321, 299}},
    {"2020_porto_topright_handi.png", 4, {435, 250}, {421, 256}},
};
constexpr ToiletSprite kSprites2[] = {
    {"2037_girl_porto_topleft.png", 1, {54, 261}, {39, 268}},
    {"2037_porto_handi.png", 2, {422, 265}, {406, 270}},
    {"2037_porto_bottom.png", 3, {245, 35}, {230, 33}},
};
constexpr ToiletSprite kSprites3[] = {
    {"2045_porto_girl.png", 1, {227, 257}, {212, 260}},
    {"2045_porto_handi_left.png", 2, {92, 216}, {76, 221}},
    {"2045_porto_handi_right.png", 3, {432, 90}, {425, 100}},
    {"2045_porto_boy.png", 4, {279, 68}, {270, 73}},
};
constexpr ToiletSprite kSprites4[] = {
    {"2041_porto_girl.png", 1, {77, 251}, {75, 271}},
    {"2041_porto_boy.png", 2, {90, 45}, {82, 36}},
    {"2041_porto_handi.png", 3, {395, 45}, {412, 39}},
};
constexpr ToiletSprite kSprites5[] = {
    {"2046_porto_handi_left.png", 1, {50, 164}, {50, 169}},
    {"2046_porto_handi_right.png", 2, {442, 150}, {440, 161}},
};

// The fields are width factor, width offset, height factor and height offset, as spawnLocation
// reads them: factor times the size plus offset times the scale. Example at 480 x 320 and scale 1:
// {0, -200, 0.65, 0} gives (-200, 208), left of the screen, and {0.33, 0, 1, 200} gives (158.4,
// 520), above it.
constexpr SpawnPoint kSpawns1[] = {
    {0, -200, 0.65f, 0}, {0, -130, 1, 130}, {0.33f, 0, 1, 200}, {1, 200, 0.55f, 0}, {1, 200, 0.25f, 0}};
// At scale 1, {0, -201, 0, -201} gives (-201, -201), below and to the left of the screen, and {1,
// 201, 0, -201} gives (681, -201) for a width of 480.
constexpr SpawnPoint kSpawns2[] = {{0, -201, 0, -201}, {1, 201, 0, -201}, {0.15f, 0, 1, 200},
                                   {0.7f, 0, 1, 200},  {1, 200, 0.6f, 0}, {1, 200, 0, 0},
                                   {0, -200, 0.6f, 0}, {0, -200, 0, 0}};
constexpr SpawnPoint kSpawns3[] = {{0, -201, 0, -201}, {0.75f, 0, 1, 200}, {0.65f, 0, 1, 200},
                                   {1, 200, 0.5f, 0},  {0, -200, 0.5f, 0}, {0.3f, 0, 0, -201},
                                   {0.15f, 0, 0, -201}};
constexpr SpawnPoint kSpawns4[] = {{1, 200, 0.5f, 0},   {0, -200, 0.5f, 0}, {1, 200, 0.75f, 0},
                                   {0, -200, 0.75f, 0}, {1, 200, 0.25f, 0}, {0, -200, 0.25f, 0}};
constexpr SpawnPoint kSpawns5[] = {{0, -201, 0, -201},  {1, 201, 0, -201},  {0.65f, 0, 1, 200},
                                   {0.25f, 0, 1, 200},  {0.45f, 0, 1, 200}, {0.25f, 0, 0, -201},
                                   {0.75f, 0, 0, -201}, {0.5f, 0, 0, -201}};
// The fallback for any level other than 1 to 5, so spawnPoints never answers empty.
constexpr SpawnPoint kSpawnsOther[] = {{0, -200, 0.5f, 0}, {0, -130, 1, 100}};

// Two polygons in the same count-and-vertices form as the obstacle lists, returned by ponds()
// whatever the level.
constexpr ObstaclePolygon kPonds[] = {
    {5, {{-39, 146}, {-59, 69}, {45, 69}, {44, 106}, {91, 149}}},
    {6, {{-37, -88}, {-50, -152}, {76, -155}, {72, -135}, {90, -109}, {75, -86}}},
};
// Each entry is a number and a point; ducks() answers all five whatever the level.
constexpr Duck kDucks[] = {{6, {193, 236}}, {6, {293, 303}}, {7, {281, 238}}, {6, {218, 30}}, {6, {300, 24}}};

// Only levels 3 to 5 have point lists; a level missing here gets no obstacles from
// obstaclePolygons.
std::span<const ObstaclePolygon> pointLists(int level) {
    switch (level) {
    case 3:
        return kLevel3Points;
    case 4:
        return kLevel4Points;
    case 5:
        return kLevel5Points;
    default:
        return {};
    }
}

} // namespace

std::vector<ObstaclePolygon> LevelGeometry::obstaclePolygons(int level, float contentScaleFactor) {
    // Only an exact 2.0 picks the doubled lists for levels 1 and 2; any other factor, such as 1.5,
    // gets the scale-1 list unchanged.
    const bool scale2 = contentScaleFactor == 2.0f;
    switch (level) {
    case 1:
        return scale2 ? std::vector<ObstaclePolygon>(std::begin(kLevel1Scale2), std::end(kLevel1Scale2))
                      : std::vector<ObstaclePolygon>(std::begin(kLevel1), std::end(kLevel1));
    case 2:
        return scale2 ? std::vector<ObstaclePolygon>(std::begin(kLevel2Scale2), std::end(kLevel2Scale2))
                      : std::vector<ObstaclePolygon>(std::begin(kLevel2), std::end(kLevel2));
    default:
        break;
    }
    // Reached for levels 3 to 5, and for any other level with an empty result. Each vertex is
    // multiplied by the content scale and by 1/32. Example: (-245, 85) gives (-7.65625, 2.65625)
    // at scale 1 and (-15.3125, 5.3125) at scale 2.
    std::vector<ObstaclePolygon> result;
    for (const ObstaclePolygon& points : pointLists(level)) {
        ObstaclePolygon polygon;
        polygon.count = points.count;
        for (int i = 0; i < points.count; ++i)
            polygon.vertices[i] = {float(double(points.vertices[i].x) * contentScaleFactor * 0.03125),
                                   float(double(points.vertices[i].y) * contentScaleFactor * 0.03125)};
        result.push_back(polygon);
    }
    return result;
}

std::vector<ObstaclePolygon> LevelGeometry::obstaclePolygonsInPixels(int level, float contentScaleFactor) {
    std::vector<ObstaclePolygon> polygons = obstaclePolygons(level, contentScaleFactor);
    // The centre is (240, 160) points times the content scale, so at scale 2 it is (480, 320)
    // pixels. Each vertex in units is multiplied by kPixelsPerPhysicsUnit and then moved by that
    // centre.
    const float cx = 240 * contentScaleFactor, cy = 160 * contentScaleFactor;
    for (ObstaclePolygon& polygon : polygons)
        for (int i = 0; i < polygon.count; ++i)
            polygon.vertices[i] = {polygon.vertices[i].x * kPixelsPerPhysicsUnit + cx,
                                   polygon.vertices[i].y * kPixelsPerPhysicsUnit + cy};
    return polygons;
}

// Answers a view of a constant table that stays valid for the whole run; an unknown level gives an
// empty span.
std::span<const ToiletTarget> LevelGeometry::toilets(int level) {
    switch (level) {
    case 1:
        return kToilets1;
    case 2:
        return kToilets2;
    case 3:
        return kToilets3;
    case 4:
        return kToilets4;
    case 5:
        return kToilets5;
    default:
        return {};
    }
}

// Covers the same levels as toilets(), with the same number of entries for each level.
std::span<const ToiletSprite> LevelGeometry::toiletSprites(int level) {
    switch (level) {
    case 1:
        return kSprites1;
    case 2:
        return kSprites2;
    case 3:
        return kSprites3;
    case 4:
        return kSprites4;
    case 5:
        return kSprites5;
    default:
        return {};
    }
}

// Unlike the other getters, an unknown level falls back to kSpawnsOther instead of answering
// empty.
std::span<const SpawnPoint> LevelGeometry::spawnPoints(int level) {
    switch (level) {
    case 1:
        return kSpawns1;
    case 2:
        return kSpawns2;
    case 3:
        return kSpawns3;
    case 4:
        return kSpawns4;
    case 5:
        return kSpawns5;
    default:
        return kSpawnsOther;
    }
}

// Levels 1 and 2 share one frame list; any level outside 1 to 5 answers empty.
std::string LevelGeometry::toiletFrameList(int level) {
    switch (level) {
    case 1:
    case 2:
        return "foregroundObjects.plist";
    case 3:
        return "level3iphone.plist";
    case 4:
        return "level4iphone.plist";
    case 5:
        return "level5iphone.plist";
    default:
        return {};
    }
}

std::string LevelGeometry::backgroundImage(int level) {
    switch (level) {
    case 1:
        return "960environment.png";
    case 2:
        return "2037_level2_bkgrd.png";
    case 3:
        return "2045_level3_environment.png";
    case 4:
        return "2041_level4_bkgrd.png";
    case 5:
        return "2046_level5_bkgrd.png";
    default:
        return {};
    }
}

// The same fixed list for every level; no scale or centre conversion is applied here.
std::span<const ObstaclePolygon> LevelGeometry::ponds() {
    return kPonds;
}

std::span<const Duck> LevelGeometry::ducks() {
    return kDucks;
}

// Example: {1, 200, 0.55, 0} with width 480, height 320 and s = 2 gives (480 + 400, 176) = (880,
// 176).
LevelPoint LevelGeometry::spawnLocation(const SpawnPoint& spawn, float width, float height, float s) {
    return {spawn.widthFactor * width + spawn.widthOffset * s,
            spawn.heightFactor * height + spawn.heightOffset * s};
}

} // namespace game
