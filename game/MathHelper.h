// Touch locations, distances and directions for the game. Points are engine units (the GL surface's
// pixels); angles are degrees, counter-clockwise from the positive x axis. Main thread only.
#pragma once

#include "engine/CCNode.h"
#include "engine/ccTypes.h"
#include "platform/ui/Touch.h"

class MathHelper : public platform::Object {
public:
    // The touch's location in its own view, converted to GL by the director.
    static CGPoint getTouchLocation(platform::Touch* touch);
    // getTouchLocation of any one touch of the set; the origin for an empty set.
    static CGPoint getTouchesLocation(const platform::TouchSet& touches);
    // Strict comparisons of squared distances, no square root.
    static bool isDistanceBetweenPointGreaterThan(CGPoint a, CGPoint b, float distance);
    static bool isDistanceBetweenPointSmallerThan(CGPoint a, CGPoint b, float distance);
    // (cos r, sin r), r = angle × 0.017453292, in single precision.
    static CGPoint getNormalizedDirectionVector(float angle);
    // Seconds to cover the distance at `speed` units per second.
    static float getFixedSpeedDurationBetweenPoint(CGPoint a, CGPoint b, float speed);
    // `location` + 2000 × the direction of `angle`.
    static CGPoint getDistantPointInDirection(float angle, CGPoint location);
    // `b` when `a` lies strictly farther from `location` than `b`, else `a` (a tie gives `a`).
    static CCNode* getClosestNode(CCNode* a, CCNode* b, CGPoint location);
    // The direction of b - a in (0, 360]: straight along +x is 360, not 0.
    static float getDirectionFromPoint(CGPoint a, CGPoint b);
};

class AssetHelper : public platform::Object {
public:
    // The name itself: every device uses the same files.
    static std::string getDeviceSpecificFileNameFor(const std::string& fileName) { return fileName; }
};
