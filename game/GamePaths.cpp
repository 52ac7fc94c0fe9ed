/*
 * Holds the path being drawn for one moving person and the geometry that stops it at obstacles. A
 * touch on a person starts a path at the person's position; later touch points become points about
 * 10 pixels apart. The path ends when it snaps to a nearby target of a type the person accepts,
 * when the finger enters an obstacle, or when it reaches 120 points. Obstacles are tested by
 * ear-clipping each polygon into counter-clockwise triangles. drawingPath_, pathFollowObject_ and
 * isDrawingPath_ are set together in startPathForObject and cleared together in endPath.
 */
#include "game/GamePaths.h"

#include <cmath>

#include "engine/CCDirector.h"
#include "game/ChooseLevelMenuu.h"
#include "game/LevelGeometry.h"
#include "game/MovingObject.h"
#include "game/TargetObjects.h"

using platform::Ref;

namespace {
constexpr int kMaxPathPoints = 120;

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
float cross(CGPoint o, CGPoint a, CGPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
} // namespace

// Shoelace sum over each edge q to p, with q trailing p. Example: (0,0), (1,0), (1,1), (0,1) sums
// to 2 and gives 1. An empty list gives 0.
float polygonSignedArea(const std::vector<CGPoint>& polygon) {
    float area = 0;
    const size_t n = polygon.size();
    for (size_t p = 0, q = n - 1; p < n; q = p++)
        area += polygon[q].x * polygon[p].y - polygon[p].x * polygon[q].y;
    return area * 0.5f;
}

// Each cross product is non-negative when p is on or left of an edge, so a clockwise triangle
// matches no interior point.
bool isPointInsideTriangle(CGPoint a, CGPoint b, CGPoint c, CGPoint p) {
    return cross(b, c, p) >= 0 && cross(c, a, p) >= 0 && cross(a, b, p) >= 0;
}

bool isEarAtCorner(const std::vector<CGPoint>& polygon, int u, int v, int w, int n,
                   const std::vector<int>& indices) {
    const CGPoint a = polygon[size_t(indices[size_t(u)])];
    const CGPoint b = polygon[size_t(indices[size_t(v)])];
    const CGPoint c = polygon[size_t(indices[size_t(w)])];
    // A corner turning clockwise or nearly straight, cross product below 1e-10, is no ear, so
    // reflex and collinear corners are skipped.
    if (cross(a, b, c) < 1e-10f) return false;
    // Every other remaining vertex is tested; one inside or on the triangle rejects the ear.
    for (int k = 0; k < n; ++k) {
        if (k == u || k == v || k == w) continue;
        if (isPointInsideTriangle(a, b, c, polygon[size_t(indices[size_t(k)])])) return false;
    }
    return true;
}

bool triangulatePolygon(const std::vector<CGPoint>& polygon, std::vector<CGPoint>& triangles) {
    int n = int(polygon.size());
    if (n < 3) return false;
    std::vector<int> indices(static_cast<size_t>(n));
    // A clockwise or zero-area polygon is read in reverse, so every emitted triangle is
    // counter-clockwise, as isPointInsideTriangle needs.
    const bool ccw = polygonSignedArea(polygon) > 0;
    for (int i = 0; i < n; ++i)
        indices[size_t(i)] = ccw ? i : n - 1 - i;

    // After 2n tries with no ear the polygon is given up on; the budget is reset after each clip.
    int budget = 2 * n;
    for (int v = n - 1; n > 2;) {
        if (budget-- <= 0) return false;
        // u continues from the last try, wrapped into the list, with v and w following cyclically;
        // the first try is n−1, 0, 1.
        int u = v;
        if (u >= n) u = 0;
        v = u + 1;
        if (v >= n) v = 0;
        int w = v + 1;
        if (w >= n) w = 0;
        if (isEarAtCorner(polygon, u, v, w, n, indices)) {
            for (int corner : {u, v, w})
                triangles.push_back(polygon[size_t(indices[size_t(corner)])]);
            // Dropping the middle corner leaves a smaller polygon; a 4-vertex square ends as 2
            // triangles, 6 points.
            indices.erase(indices.begin() + v);
            --n;
            budget = 2 * n;
        }
    }
    return true;
}

// Null when init fails.
Ref<GamePaths> GamePaths::paths() {
    auto layer = platform::make<GamePaths>();
    return layer->init() ? layer : nullptr;
}

// The touch location is unused; the path starts at the person's position.
void GamePaths::startPathForObject(MovingObject* object, CGPoint) {
    if (isDrawingPath_ || !object || !object->canFollowPath()) return;
    isDrawingPath_ = true;
    touchBeganLocation_ = object->position();
    Ref<Path> path = Path::path();
    path->setDrawingEndPoint(touchBeganLocation_);
    addChild(path.get());
    drawingPath_ = path.get();
    // pathFollowObject_ holds a reference to the person; drawingPath_ is a plain pointer to the
    // child added above.
    pathFollowObject_ = Ref<MovingObject>(object);
    object->startPathFollow(path.get());
}

bool GamePaths::isInsideObstacle(CGPoint location) const {
    CCDirector* director = CCDirector::sharedDirector();
    const CGSize win = director->winSize();
    // Pixels become physics units around the window centre: with a 480 × 320 window and 32 pixels
    // per unit, (272, 192) becomes (1, 1).
    const CGPoint t{(location.x - win.width / 2) / game::kPixelsPerPhysicsUnit,
                    (location.y - win.height / 2) / game::kPixelsPerPhysicsUnit};
    for (const game::ObstaclePolygon& obstacle : game::LevelGeometry::obstaclePolygons(
             ChooseLevelMenuu::getLevel(), director->contentScaleFactor())) {
        std::vector<CGPoint> polygon;
        for (int i = 0; i < obstacle.count; ++i)
            polygon.push_back({obstacle.vertices[i].x, obstacle.vertices[i].y});
        std::vector<CGPoint> triangles;
        triangulatePolygon(polygon, triangles); // one that gives up still offers what it found
        // Each triangle is three consecutive points; an incomplete group at the end is skipped.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            if (isPointInsideTriangle(triangles[i], triangles[i + 1], triangles[i + 2], t)) return true;
    }
    return false;
}

void GamePaths::addPathPointsFromTouch(CGPoint location, TargetObjects* targets) {
    if (!isDrawingPath_) return;
    // A person who can no longer follow a path ends the drawing.
    if (!pathFollowObject_ || !pathFollowObject_->canFollowPath()) {
        endPath();
        return;
    }
    Path* path = drawingPath_;
    // Distance is measured from the last point, or from the person's start when the path has none.
    const CGPoint from = path->getNumPoints() > 0 ? path->getLastPointLocation() : touchBeganLocation_;
    path->setDrawingEndPoint(location);
    // Entering an obstacle adds points up to the touch itself, then ends the path.
    if (isInsideObstacle(location)) {
        addPathPointsForLineFrom(from, location, targets);
        endPath();
        return;
    }
    // The step is 10 × scale truncated to int, 1.5× while the path has at most one point: scale 2
    // gives 20, and 30 at first.
    int minimum = int(10 * CCDirector::sharedDirector()->contentScaleFactor());
    if (path->getNumPoints() <= 1) minimum = int(minimum * 1.5);
    if (std::hypot(location.x - from.x, location.y - from.y) > float(minimum))
        addPathPointsForLineFrom(from, location, targets);
}

void GamePaths::addPathPointsForLineFrom(CGPoint from, CGPoint to, TargetObjects* targets) {
    if (!pathFollowObject_ || !drawingPath_) return;
    // Local references keep the person and path alive while endPath clears the fields.
    Ref<MovingObject> person = pathFollowObject_;
    Ref<Path> path(drawingPath_);
    std::vector<CGPoint> points;
    splitLineFrom(from, to, points);

    static const std::vector<int> kMan{3, 6, 5}, kWoman{4, 6, 5}, kWheelchair{5};
    // type % 3 picks which target types are tried, in order, at each point: 0 tries 3, 6, 5; 1
    // tries 4, 6, 5; 2 tries only 5.
    const int kind = person->def().type % 3;
    const std::vector<int>& types = kind == 0 ? kMan : kind == 1 ? kWoman : kWheelchair;
    for (const CGPoint& p : points) {
        TargetObject* toilet = nullptr;
        for (int type : types) {
            // With no targets, nothing snaps.
            if (targets) toilet = targets->targetCloseToPoint(p, from, type);
            if (toilet) break;
        }
        if (toilet) {
            // A snap ends the path at the target's position instead of at the point.
            path->addEndPoint(toilet->position());
            person->onPathPointAdded();
            endPath();
            return;
        }
        path->addPoint(p);
        person->onPathPointAdded();
        // The path stops at kMaxPathPoints even while the finger moves on.
        if (path->getNumPoints() >= kMaxPathPoints) {
            endPath();
            return;
        }
    }
}

void GamePaths::splitLineFrom(CGPoint from, CGPoint to, std::vector<CGPoint>& points) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    // Length 34 gives 10, 20, 30, then to; length 33 drops the point at 30, leaving 10, 20, then
    // to. A zero length adds only `to`, so nothing is divided by zero.
    int n = int(length / 10);
    if (int(length) % 10 <= 3) --n;
    for (int i = 1; i <= n; ++i)
        points.push_back(
            CGPointMake(from.x + 10 * float(i) * dx / length, from.y + 10 * float(i) * dy / length));
    points.push_back(to);
}

void GamePaths::endPath() {
    // Fields are cleared before endPathDrawing, so a second call returns at once.
    if (!isDrawingPath_) return;
    Ref<Path> path(drawingPath_);
    pathFollowObject_ = nullptr;
    drawingPath_ = nullptr;
    isDrawingPath_ = false;
    if (path) path->endPathDrawing();
}
