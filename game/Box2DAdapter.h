// The game's one place that speaks the physics library: a world without gravity or sleeping, circle
// sensors for persons and polygon sensors for obstacles, user data as integers. The physics library only
// detects overlaps here; nothing is simulated. One physics unit is 32 pixels.
//
// Obstacles keep the shape they are given: the library would replace a concave polygon by its hull (and
// its sensor test sees any polygon as convex), so a concave obstacle becomes one fixture per triangle of
// its ear clipping, each carrying the obstacle's user data. Main thread only.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

#include "game/LevelGeometry.h"

namespace game {

inline constexpr float kPhysicsUnitsPerPixel = 0.03125f;

// Gravity (0, 0), bodies never sleep.
std::unique_ptr<b2World> makeWorld();

// A dynamic body at `position` (physics units) with a circle sensor of `radius` (physics units), density 10.
b2Body* addCircleSensor(b2World& world, b2Vec2 position, float radius, uintptr_t bodyUserData);

// A static body at `position` holding the polygon (physics units relative to the body) as sensor fixtures
// of density 10 with `fixtureUserData`. Null for a polygon of fewer than 3 or more than 8 vertices.
b2Body* addPolygonSensor(b2World& world, b2Vec2 position, const ObstaclePolygon& polygon,
                         uintptr_t bodyUserData, uintptr_t fixtureUserData);

// Fills the shape with the vertices as given (counter-clockwise, convex), their normals and centroid.
bool setPolygonVertices(b2PolygonShape& shape, const b2Vec2* vertices, int count);

inline uintptr_t userData(b2Body* body) {
    return body->GetUserData().pointer;
}
inline uintptr_t userData(b2Fixture* fixture) {
    return fixture->GetUserData().pointer;
}

} // namespace game
