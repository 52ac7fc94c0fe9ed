/*
 * Implements the geometry helpers in engine units. Touches are read in their own view's
 * coordinates and turned into GL space by the director. The distance tests compare squared
 * lengths. The angle helpers convert between degrees and radians with fixed single-precision
 * constants.
 */
#include "game/MathHelper.h"

#include <cmath>

#include "engine/CCDirector.h"
#include "engine/Support/CGPointExtension.h"

CGPoint MathHelper::getTouchLocation(platform::Touch* touch) {
    // locationInView gives view coordinates with y pointing down; convertToGL turns them into the
    // engine's y-up space.
    platform::Point location = touch->locationInView(touch->view());
    return CCDirector::sharedDirector()->convertToGL(location);
}

CGPoint MathHelper::getTouchesLocation(const platform::TouchSet& touches) {
    platform::Touch* touch = touches.anyObject();
    return touch ? getTouchLocation(touch) : CGPointZero;
}

bool MathHelper::isDistanceBetweenPointGreaterThan(CGPoint a, CGPoint b, float distance) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy > distance * distance;
}

bool MathHelper::isDistanceBetweenPointSmallerThan(CGPoint a, CGPoint b, float distance) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < distance * distance;
}

CGPoint MathHelper::getNormalizedDirectionVector(float angle) {
    // The factor is π / 180, so 90 degrees gives about (0, 1) and 180 gives about (−1, 0).
    const float r = angle * 0.017453292f;
    return CGPointMake(std::cos(r), std::sin(r));
}

float MathHelper::getFixedSpeedDurationBetweenPoint(CGPoint a, CGPoint b, float speed) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    // Expects a positive speed. Example: from (0, 0) to (30, 40) at 100 units per second takes 50
    // / 100 = 0.5 s.
    return std::sqrt(dx * dx + dy * dy) / speed;
}

CGPoint MathHelper::getDistantPointInDirection(float angle, CGPoint location) {
    CGPoint d = getNormalizedDirectionVector(angle);
    // At 2000 units out, the target lies beyond the diagonal of a 960 × 640 window (about 1154),
    // so the mover keeps heading the same way past the screen.
    return CGPointMake(location.x + 2000 * d.x, location.y + 2000 * d.y);
}

CCNode* MathHelper::getClosestNode(CCNode* a, CCNode* b, CGPoint location) {
    auto squared = [location](CCNode* node) {
        const float dx = node->position().x - location.x, dy = node->position().y - location.y;
        return dx * dx + dy * dy;
    };
    return squared(a) > squared(b) ? b : a;
}

float MathHelper::getDirectionFromPoint(CGPoint a, CGPoint b) {
    // ccpToAngle gives the atan2 angle in (−π, π]. Values that are not positive gain 2π, so b
    // directly below a gives −π/2, which becomes 3π/2, or 270 degrees.
    double angle = ccpToAngle(CGPointMake(b.x - a.x, b.y - a.y));
    if (angle <= 0) angle += 2 * M_PI;
    return float(angle * 57.29578);
}
