/*
 * Implements the rectangle and affine-transform arithmetic declared in Geometry.h. Most rectangle
 * queries first pass through rectStandardize, so a rectangle with a negative width or height
 * behaves as the same area with a positive size. rectWidth, rectHeight and rectIsEmpty read the
 * raw size instead. Transforms are built by the make functions and combined through
 * affineTransformConcat. The translate, scale and rotate helpers use it by placing the new step
 * before the existing transform.
 */
#include "platform/foundation/Geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Moves the origin to the low edge and flips the sign, so {10, 0, -4, 3} becomes {6, 0, 4, 3}.
Rect rectStandardize(const Rect& r) {
    Rect s = r;
    if (s.size.width < 0) {
        s.origin.x += s.size.width;
        s.size.width = -s.size.width;
    }
    if (s.size.height < 0) {
        s.origin.y += s.size.height;
        s.size.height = -s.size.height;
    }
    return s;
}

float rectMinX(const Rect& r) {
    return rectStandardize(r).origin.x;
}
float rectMaxX(const Rect& r) {
    Rect s = rectStandardize(r);
    return s.origin.x + s.size.width;
}
float rectMidX(const Rect& r) {
    Rect s = rectStandardize(r);
    return s.origin.x + s.size.width / 2;
}
float rectMinY(const Rect& r) {
    return rectStandardize(r).origin.y;
}
float rectMaxY(const Rect& r) {
    Rect s = rectStandardize(r);
    return s.origin.y + s.size.height;
}
float rectMidY(const Rect& r) {
    Rect s = rectStandardize(r);
    return s.origin.y + s.size.height / 2;
}
float rectWidth(const Rect& r) {
    return std::fabs(r.size.width);
}
float rectHeight(const Rect& r) {
    return std::fabs(r.size.height);
}
// Only an exact zero counts, and the size is not standardised, so {0, 0, -5, 3} is not empty.
bool rectIsEmpty(const Rect& r) {
    return r.size.width == 0 || r.size.height == 0;
}

// With {0, 0, 10, 10}, the point (0, 5) is inside and (10, 5) is outside.
bool rectContainsPoint(const Rect& r, Point p) {
    Rect s = rectStandardize(r);
    return p.x >= s.origin.x && p.x < s.origin.x + s.size.width && p.y >= s.origin.y &&
           p.y < s.origin.y + s.size.height;
}

bool rectContainsRect(const Rect& outer, const Rect& inner) {
    Rect o = rectStandardize(outer), i = rectStandardize(inner);
    return i.origin.x >= o.origin.x && i.origin.y >= o.origin.y &&
           i.origin.x + i.size.width <= o.origin.x + o.size.width &&
           i.origin.y + i.size.height <= o.origin.y + o.size.height;
}

// Rectangles that only touch do not intersect. {0, 0, 10, 10} and {10, 0, 5, 5} give the
// zero-width intersection {10, 0, 0, 5}, so the answer is false.
bool rectIntersectsRect(const Rect& a, const Rect& b) {
    Rect r = rectIntersection(a, b);
    return r.size.width > 0 && r.size.height > 0;
}

Rect rectIntersection(const Rect& a, const Rect& b) {
    Rect s = rectStandardize(a), t = rectStandardize(b);
    float x0 = std::max(s.origin.x, t.origin.x), y0 = std::max(s.origin.y, t.origin.y);
    float x1 = std::min(s.origin.x + s.size.width, t.origin.x + t.size.width);
    float y1 = std::min(s.origin.y + s.size.height, t.origin.y + t.size.height);
    // Only a real gap returns RectZero. Rectangles that share an edge fall through and give a
    // zero-width or zero-height rectangle lying on that edge.
    if (x1 < x0 || y1 < y0) return RectZero;
    return Rect{{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect rectUnion(const Rect& a, const Rect& b) {
    // An empty side (zero width or height) adds nothing, wherever it lies, so the union is the
    // other rectangle, standardised.
    if (rectIsEmpty(a)) return rectStandardize(b);
    if (rectIsEmpty(b)) return rectStandardize(a);
    Rect s = rectStandardize(a), t = rectStandardize(b);
    float x0 = std::min(s.origin.x, t.origin.x), y0 = std::min(s.origin.y, t.origin.y);
    float x1 = std::max(s.origin.x + s.size.width, t.origin.x + t.size.width);
    float y1 = std::max(s.origin.y + s.size.height, t.origin.y + t.size.height);
    return Rect{{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect rectOffset(const Rect& r, float dx, float dy) {
    Rect s = rectStandardize(r);
    s.origin.x += dx;
    s.origin.y += dy;
    return s;
}

Rect rectInset(const Rect& r, float dx, float dy) {
    Rect s = rectStandardize(r);
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    // Shrinking too far collapses to RectZero rather than a negative size. Insetting {0, 0, 10,
    // 10} by 6 leaves a width of -2 and answers RectZero. A negative dx or dy grows the rectangle.
    if (s.size.width < 0 || s.size.height < 0) return RectZero;
    return s;
}

AffineTransform affineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}
AffineTransform affineTransformMakeTranslation(float tx, float ty) {
    return {1, 0, 0, 1, tx, ty};
}
AffineTransform affineTransformMakeScale(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}
AffineTransform affineTransformMakeRotation(float radians) {
    float s = std::sin(radians), c = std::cos(radians);
    return {c, s, -s, c, 0, 0};
}

// The translation is the first operand, so points are moved by it before t is applied.
AffineTransform affineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return affineTransformConcat(affineTransformMakeTranslation(tx, ty), t);
}
AffineTransform affineTransformScale(const AffineTransform& t, float sx, float sy) {
    return affineTransformConcat(affineTransformMakeScale(sx, sy), t);
}
AffineTransform affineTransformRotate(const AffineTransform& t, float radians) {
    return affineTransformConcat(affineTransformMakeRotation(radians), t);
}

// This is the row-vector product t1 × t2: a point goes through t1 first, then t2. Translating by
// (5, 0) then scaling by 2 maps (1, 0) to (12, 0), while the other order gives (7, 0).
AffineTransform affineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform affineTransformInvert(const AffineTransform& t) {
    float det = t.a * t.d - t.b * t.c;
    // Only an exactly zero determinant is refused. A nearly singular transform is still inverted
    // and can give very large entries.
    if (det == 0) return t;
    float inv = 1 / det;
    return {t.d * inv,
            -t.b * inv,
            -t.c * inv,
            t.a * inv,
            (t.c * t.ty - t.d * t.tx) * inv,
            (t.b * t.tx - t.a * t.ty) * inv};
}

bool affineTransformIsIdentity(const AffineTransform& t) {
    return t == AffineTransformIdentity;
}

Point pointApplyAffineTransform(Point p, const AffineTransform& t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// A size is a vector, so tx and ty are not added.
Size sizeApplyAffineTransform(Size s, const AffineTransform& t) {
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

// The result is axis-aligned. A quarter-turn rotation of {0, 0, 2, 1} maps the corners to about
// (0, 0), (0, 2), (-1, 0) and (-1, 2), giving {-1, 0, 1, 2}. Angles that are not quarter turns
// give a box larger than the rotated shape.
Rect rectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
    Rect s = rectStandardize(r);
    Point p[4] = {pointApplyAffineTransform(s.origin, t),
                  pointApplyAffineTransform({s.origin.x + s.size.width, s.origin.y}, t),
                  pointApplyAffineTransform({s.origin.x, s.origin.y + s.size.height}, t),
                  pointApplyAffineTransform({s.origin.x + s.size.width, s.origin.y + s.size.height}, t)};
    // The extremes start at the first corner, so the loop needs no infinities.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect{{x0, y0}, {x1 - x0, y1 - y0}};
}

} // namespace platform
