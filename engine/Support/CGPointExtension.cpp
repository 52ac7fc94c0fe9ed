/*
 * Out-of-line point math built on the inline helpers: lengths, angles, interpolation, rotation
 * about a pivot and line intersection, all in float radians.
 */
#include "engine/Support/CGPointExtension.h"

#include <cfloat>

float ccpLength(CGPoint v) {
    return std::sqrt(ccpLengthSQ(v));
}

float ccpDistance(CGPoint a, CGPoint b) {
    return ccpLength(ccpSub(a, b));
}

CGPoint ccpNormalize(CGPoint v) {
    return ccpMult(v, 1.0f / ccpLength(v));
}

float ccpToAngle(CGPoint v) {
    return std::atan2(v.y, v.x);
}

CGPoint ccpLerp(CGPoint a, CGPoint b, float t) {
    return ccpAdd(ccpMult(a, 1.f - t), ccpMult(b, t));
}

bool ccpFuzzyEqual(CGPoint a, CGPoint b, float variance) {
    return a.x - variance <= b.x && b.x <= a.x + variance && a.y - variance <= b.y && b.y <= a.y + variance;
}

CGPoint ccpCompMult(CGPoint a, CGPoint b) {
    return ccp(a.x * b.x, a.y * b.y);
}

float ccpAngleSigned(CGPoint a, CGPoint b) {
    CGPoint a2 = ccpNormalize(a);
    CGPoint b2 = ccpNormalize(b);
    // atan2 of the cross and dot of the unit vectors gives a counter-clockwise-positive angle;
    // (1,0) to (0,1) gives π/2, to (0,-1) gives -π/2.
    float angle = std::atan2(a2.x * b2.y - a2.y * b2.x, ccpDot(a2, b2));
    return std::fabs(angle) < FLT_EPSILON ? 0.f : angle;
}

float ccpAngle(CGPoint a, CGPoint b) {
    // Rounding can push the dot product just past ±1, where acos gives NaN, hence the clamp.
    float angle = std::acos(clampf(ccpDot(ccpNormalize(a), ccpNormalize(b)), -1.f, 1.f));
    return std::fabs(angle) < FLT_EPSILON ? 0.f : angle;
}

CGPoint ccpRotateByAngle(CGPoint v, CGPoint pivot, float angle) {
    CGPoint r = ccpSub(v, pivot);
    // Rotates the offset from the pivot, then adds the pivot back; v (2,1) about (1,1) by π/2
    // gives (1,2).
    float c = cosf(angle), s = sinf(angle);
    return ccpAdd(ccp(r.x * c - r.y * s, r.x * s + r.y * c), pivot);
}

bool ccpLineIntersect(CGPoint A, CGPoint B, CGPoint C, CGPoint D, float* s, float* t) {
    CGPoint p43 = ccpSub(D, C);
    if (ccpFuzzyEqual(p43, CGPointZero, FLT_EPSILON)) return false;
    CGPoint p21 = ccpSub(B, A);
    if (ccpFuzzyEqual(p21, CGPointZero, FLT_EPSILON)) return false;
    CGPoint p13 = ccpSub(A, C);

    float d1343 = ccpDot(p13, p43);
    float d4321 = ccpDot(p43, p21);
    float d1321 = ccpDot(p13, p21);
    float d4343 = ccpDot(p43, p43);
    float d2121 = ccpDot(p21, p21);

    float denominator = d2121 * d4343 - d4321 * d4321;
    if (std::fabs(denominator) < FLT_EPSILON) return false;

    // For A(0,0) B(2,0) C(1,-1) D(1,1): denominator 16, s = 0.5, t = 0.5, both giving (1,0).
    float ss = (d1343 * d4321 - d1321 * d4343) / denominator;
    if (s) *s = ss;
    if (t) *t = (d1343 + d4321 * ss) / d4343;
    return true;
}
