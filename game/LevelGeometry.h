// The levels' layout as plain data, read by the game (physics bodies, the path's obstacle test, toilets,
// scenery, spawning, ponds) and by the asset generator, which draws every obstacle on the same polygons, so
// persons turn and paths end where the picture shows an obstacle.
//
// Units: positions named "points" are points of the 480 × 320 landscape screen (multiply by the content
// scale factor for pixels); obstacle vertices are physics units (32 pixels) around the window centre.
// Polygons are counter-clockwise, at most 8 vertices, and kept as given, concave ones included.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace game {

struct LevelPoint {
    float x = 0, y = 0;
};

inline constexpr int kMaxPolygonVertices = 8;
inline constexpr float kPixelsPerPhysicsUnit = 32;

struct ObstaclePolygon {
    int count = 0;
    LevelPoint vertices[kMaxPolygonVertices];
};

// A toilet the persons must reach: its type (3 men's, 4 women's, 5 wheelchair-accessible, 6 men's and
// women's), where a path ends (points) and its number on the level (0 where the level gives none).
struct ToiletTarget {
    int type;
    LevelPoint position;
    int number;
};

// The drawn toilet of the foreground and its occupied dial (points); the dial's tag is `tag` + 10.
struct ToiletSprite {
    const char* frame;
    int tag;
    LevelPoint position;
    LevelPoint dialPosition;
};

// A spawn location: x = widthFactor × W + widthOffset × s, y = heightFactor × H + heightOffset × s, with
// W × H the window size in pixels and s the content scale factor.
struct SpawnPoint {
    float widthFactor, widthOffset, heightFactor, heightOffset;
};

struct Duck {
    int type;
    LevelPoint position; // points
};

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 5;
inline constexpr float kToiletRadius = 20; // points
inline constexpr const char* kDialFrame = "2020_dial6.png";
inline constexpr float kDialRotation = 17;             // degrees, clockwise
inline constexpr LevelPoint kBridgePosition{240, 150}; // points, level 4

class LevelGeometry {
public:
    LevelGeometry() = delete;

    // The obstacles for a content scale factor, in physics units around the window centre: levels 1 and 2
    // have a list of their own for a factor of exactly 2; levels 3 to 5 scale their point lists (in double
    // precision). Empty for a level without obstacles.
    static std::vector<ObstaclePolygon> obstaclePolygons(int level, float contentScaleFactor);
    // The same polygons as GL pixels of a window of 480 s × 320 s (vertices × 32 + the window centre).
    static std::vector<ObstaclePolygon> obstaclePolygonsInPixels(int level, float contentScaleFactor);

    static std::span<const ToiletTarget> toilets(int level);
    static std::span<const ToiletSprite> toiletSprites(int level);
    static std::span<const SpawnPoint> spawnPoints(int level);
    // The frame list the level's toilets come from; empty outside 1-5.
    static std::string toiletFrameList(int level);
    // The whole background picture of the level; empty outside 1-5.
    static std::string backgroundImage(int level);

    // Level 4's two ponds, in points around the window centre, and its five ducks.
    static std::span<const ObstaclePolygon> ponds();
    static std::span<const Duck> ducks();

    // Where a spawn location lies for a window of `width` × `height` pixels at scale `s`.
    static LevelPoint spawnLocation(const SpawnPoint& spawn, float width, float height, float s);
};

} // namespace game
