// The play scene's path layer: it holds the one path being drawn, turns the finger's movements into path
// points 10 pixels apart, snaps the path to a toilet of the person's kind, ends it when the finger enters an
// obstacle of the level or when it holds 120 points. Positions are pixels of the GL surface.
//
// The obstacle test uses the level's obstacle polygons as given (concave ones included), in physics units
// of 32 pixels around the window centre. Main thread only.
#pragma once

#include <vector>

#include "engine/CCNode.h"
#include "game/Path.h"

class MovingObject;
class TargetObjects;

// Half the signed area of the polygon; positive for counter-clockwise order.
float polygonSignedArea(const std::vector<CGPoint>& polygon);
// True when P lies inside the triangle A, B, C (counter-clockwise), its edges included.
bool isPointInsideTriangle(CGPoint a, CGPoint b, CGPoint c, CGPoint p);
// Whether the corner at list positions u, v, w of the first n entries of `indices` is an ear.
bool isEarAtCorner(const std::vector<CGPoint>& polygon, int u, int v, int w, int n,
                   const std::vector<int>& indices);
// Ear clipping: appends three corners per triangle to `triangles`. False for fewer than 3 vertices or a
// polygon that is not simple (the triangles found so far stay).
bool triangulatePolygon(const std::vector<CGPoint>& polygon, std::vector<CGPoint>& triangles);

class GamePaths : public CCNode {
public:
    static platform::Ref<GamePaths> paths();

    // Starts a path for a person that can follow one (states 1, 2, 5) unless a path is being drawn.
    void startPathForObject(MovingObject* object, CGPoint touchLocation);
    void addPathPointsFromTouch(CGPoint location, TargetObjects* targets);
    void addPathPointsForLineFrom(CGPoint from, CGPoint to, TargetObjects* targets);
    // Points 10 pixels apart from `from` (exclusive) towards `to`, none within 3 pixels of `to`, then `to`.
    static void splitLineFrom(CGPoint from, CGPoint to, std::vector<CGPoint>& points);
    void endPath();

    Path* drawingPath() const { return drawingPath_; }
    MovingObject* pathFollowObject() const { return pathFollowObject_.get(); }
    bool isDrawingPath() const { return isDrawingPath_; }

private:
    // Whether `location` lies inside an obstacle of the current level.
    bool isInsideObstacle(CGPoint location) const;

    Path* drawingPath_ = nullptr;
    platform::Ref<MovingObject> pathFollowObject_;
    CGPoint touchBeganLocation_{};
    bool isDrawingPath_ = false;
};
