/*
 * Builds the physics pieces the game uses: a world without gravity, dynamic circle sensors and
 * static polygon sensors, with integers as user data. addPolygonSensor puts a polygon in
 * counter-clockwise order and keeps it whole when it is convex. Otherwise it splits the polygon
 * into triangles. Each piece then becomes one sensor fixture, filled through setPolygonVertices.
 */
#include "game/Box2DAdapter.h"

#include <algorithm>
#include <vector>

#include "game/GamePaths.h"

namespace game {

std::unique_ptr<b2World> makeWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0, 0));
    world->SetAllowSleeping(false);
    return world;
}

b2Body* addCircleSensor(b2World& world, b2Vec2 position, float radius, uintptr_t bodyUserData) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    def.userData.pointer = bodyUserData;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 10;
    fixture.isSensor = true;
    body->CreateFixture(&fixture);
    return body;
}

bool setPolygonVertices(b2PolygonShape& shape, const b2Vec2* vertices, int count) {
    // The count must fit the library's vertex limit; an area of 0 (all points on one line) is
    // rejected after the arrays are filled.
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    shape.m_count = count;
    double area = 0, cx = 0, cy = 0;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 a = vertices[i], b = vertices[(i + 1) % count];
        shape.m_vertices[i] = a;
        // Turning the edge a→b clockwise gives the outward normal when the vertices run
        // counter-clockwise.
        b2Vec2 normal(b.y - a.y, a.x - b.x);
        normal.Normalize();
        shape.m_normals[i] = normal;
        // These are shoelace sums: area holds twice the signed area, so cx / (3 × area) is the
        // centroid. For (0,0), (3,0), (0,3) the cross products are 0, 9, 0, so area = 9, cx = cy =
        // 27 and the centroid is (1, 1).
        const double cross = double(a.x) * b.y - double(b.x) * a.y;
        area += cross;
        cx += (double(a.x) + b.x) * cross;
        cy += (double(a.y) + b.y) * cross;
    }
    if (area == 0) return false;
    shape.m_centroid.Set(float(cx / (3 * area)), float(cy / (3 * area)));
    shape.m_radius = b2_polygonRadius;
    return true;
}

namespace {
bool isConvex(const std::vector<CGPoint>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const CGPoint a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        // A counter-clockwise ring is convex when no vertex makes a right turn; straight runs
        // pass.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < 0) return false;
    }
    return true;
}
} // namespace

b2Body* addPolygonSensor(b2World& world, b2Vec2 position, const ObstaclePolygon& polygon,
                         uintptr_t bodyUserData, uintptr_t fixtureUserData) {
    if (polygon.count < 3 || polygon.count > kMaxPolygonVertices) return nullptr;
    std::vector<CGPoint> points;
    for (int i = 0; i < polygon.count; ++i)
        points.push_back({polygon.vertices[i].x, polygon.vertices[i].y});
    // A negative signed area means the other winding, so the ring is reversed before the left-turn
    // test, which expects counter-clockwise order.
    if (polygonSignedArea(points) < 0) std::reverse(points.begin(), points.end());

    std::vector<std::vector<b2Vec2>> pieces;
    if (isConvex(points)) {
        pieces.emplace_back();
        for (const CGPoint& p : points)
            pieces.back().emplace_back(p.x, p.y);
    } else {
        std::vector<CGPoint> triangles;
        triangulatePolygon(points, triangles);
        // Triangle corners come in triples; a trailing incomplete group is dropped.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            pieces.push_back({b2Vec2(triangles[i].x, triangles[i].y),
                              b2Vec2(triangles[i + 1].x, triangles[i + 1].y),
                              b2Vec2(triangles[i + 2].x, triangles[i + 2].y)});
    }

    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = position;
    def.userData.pointer = bodyUserData;
    b2Body* body = world.CreateBody(&def);
    for (const std::vector<b2Vec2>& piece : pieces) {
        b2PolygonShape shape;
        // A degenerate piece is skipped, so the body may end up with fewer fixtures, or none, and
        // is still returned.
        if (!setPolygonVertices(shape, piece.data(), int(piece.size()))) continue;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 10;
        fixture.isSensor = true;
        fixture.userData.pointer = fixtureUserData;
        body->CreateFixture(&fixture);
    }
    return body;
}

} // namespace game
