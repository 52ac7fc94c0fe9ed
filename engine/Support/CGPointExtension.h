// Point math on CGPoint (two 32-bit floats). Angles are radians.
#pragma once

#include <cmath>
#include <utility>

#include "engine/ccTypes.h"

inline CGPoint ccp(float x, float y) {
    return CGPoint{x, y};
}

inline CGPoint ccpNeg(CGPoint v) {
    return ccp(-v.x, -v.y);
}
inline CGPoint ccpAdd(CGPoint a, CGPoint b) {
    return ccp(a.x + b.x, a.y + b.y);
}
inline CGPoint ccpSub(CGPoint a, CGPoint b) {
    return ccp(a.x - b.x, a.y - b.y);
}
inline CGPoint ccpMult(CGPoint v, float s) {
    return ccp(v.x * s, v.y * s);
}
inline CGPoint ccpMidpoint(CGPoint a, CGPoint b) {
    return ccpMult(ccpAdd(a, b), 0.5f);
}
inline float ccpDot(CGPoint a, CGPoint b) {
    return a.x * b.x + a.y * b.y;
}
// z of the 3D cross product.
inline float ccpCross(CGPoint a, CGPoint b) {
    return a.x * b.y - a.y * b.x;
}
// Counter-clockwise and clockwise perpendiculars.
inline CGPoint ccpPerp(CGPoint v) {
    return ccp(-v.y, v.x);
}
inline CGPoint ccpRPerp(CGPoint v) {
    return ccp(v.y, -v.x);
}
// Projection of a onto b.
inline CGPoint ccpProject(CGPoint a, CGPoint b) {
    return ccpMult(b, ccpDot(a, b) / ccpDot(b, b));
}
// Complex multiplication: a rotated by b's angle and scaled by b's length; ccpUnrotate undoes it.
inline CGPoint ccpRotate(CGPoint a, CGPoint b) {
    return ccp(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x);
}
inline CGPoint ccpUnrotate(CGPoint a, CGPoint b) {
    return ccp(a.x * b.x + a.y * b.y, a.y * b.x - a.x * b.y);
}
inline float ccpLengthSQ(CGPoint v) {
    return ccpDot(v, v);
}
inline CGPoint ccpFromSize(CGSize s) {
    return ccp(s.width, s.height);
}
// The unit vector of the angle.
inline CGPoint ccpForAngle(float a) {
    return ccp(std::cos(a), std::sin(a));
}

inline float clampf(float value, float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    return value < minInclusive ? minInclusive : value < maxInclusive ? value : maxInclusive;
}
inline CGPoint ccpClamp(CGPoint p, CGPoint minInclusive, CGPoint maxInclusive) {
    return ccp(clampf(p.x, minInclusive.x, maxInclusive.x), clampf(p.y, minInclusive.y, maxInclusive.y));
}

float ccpLength(CGPoint v);
float ccpDistance(CGPoint a, CGPoint b);
// A zero vector gives non-numbers: callers check before normalising.
CGPoint ccpNormalize(CGPoint v);
float ccpToAngle(CGPoint v);
// a (1 - t) + b t, per component.
CGPoint ccpLerp(CGPoint a, CGPoint b, float t);
// Bounds inclusive; variance 0 is exact equality.
bool ccpFuzzyEqual(CGPoint a, CGPoint b, float variance);
CGPoint ccpCompMult(CGPoint a, CGPoint b);
// Signed angle from a to b, and its magnitude.
float ccpAngleSigned(CGPoint a, CGPoint b);
float ccpAngle(CGPoint a, CGPoint b);
// v rotated by `angle` about `pivot`.
CGPoint ccpRotateByAngle(CGPoint v, CGPoint pivot, float angle);
// Intersection of the infinite lines A-B and C-D. On success *s is the parameter along A->B and *t along
// C->D (either pointer may be null). NO for parallel lines or a line whose two points coincide.
bool ccpLineIntersect(CGPoint A, CGPoint B, CGPoint C, CGPoint D, float* s, float* t);
