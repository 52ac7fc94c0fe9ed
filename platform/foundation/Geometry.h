// Geometry records of 32-bit floats and the 2D affine transform. Units are whatever the caller works in
// (points for views, pixels for the engine); angles are radians.
#pragma once

namespace platform {

struct Point {
    float x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct Size {
    float width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
struct Rect {
    Point origin;
    Size size;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// | a  b  0 |
// | c  d  0 |   a point (x, y) maps to (a x + c y + tx, b x + d y + ty)
// | tx ty 1 |
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// Distances inside each edge of a rectangle.
struct EdgeInsets {
    float top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

inline constexpr Point PointZero{};
inline constexpr Size SizeZero{};
inline constexpr Rect RectZero{};
inline constexpr AffineTransform AffineTransformIdentity{};

inline Point makePoint(float x, float y) {
    return Point{x, y};
}
inline Size makeSize(float w, float h) {
    return Size{w, h};
}
inline Rect makeRect(float x, float y, float w, float h) {
    return Rect{{x, y}, {w, h}};
}

// Rectangles with a negative size are standardised first, as the platform does.
Rect rectStandardize(const Rect& r);
float rectMinX(const Rect& r);
float rectMaxX(const Rect& r);
float rectMidX(const Rect& r);
float rectMinY(const Rect& r);
float rectMaxY(const Rect& r);
float rectMidY(const Rect& r);
float rectWidth(const Rect& r);
float rectHeight(const Rect& r);
bool rectIsEmpty(const Rect& r);
// Half-open: the max edges are outside.
bool rectContainsPoint(const Rect& r, Point p);
bool rectContainsRect(const Rect& outer, const Rect& inner);
bool rectIntersectsRect(const Rect& a, const Rect& b);
Rect rectIntersection(const Rect& a, const Rect& b); // RectZero-sized at the null origin when disjoint
Rect rectUnion(const Rect& a, const Rect& b);
Rect rectOffset(const Rect& r, float dx, float dy);
Rect rectInset(const Rect& r, float dx, float dy);

AffineTransform affineTransformMake(float a, float b, float c, float d, float tx, float ty);
AffineTransform affineTransformMakeTranslation(float tx, float ty);
AffineTransform affineTransformMakeScale(float sx, float sy);
AffineTransform affineTransformMakeRotation(float radians);
AffineTransform affineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform affineTransformScale(const AffineTransform& t, float sx, float sy);
AffineTransform affineTransformRotate(const AffineTransform& t, float radians);
// t1 then t2.
AffineTransform affineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// A singular transform is returned unchanged.
AffineTransform affineTransformInvert(const AffineTransform& t);
bool affineTransformIsIdentity(const AffineTransform& t);
Point pointApplyAffineTransform(Point p, const AffineTransform& t);
Size sizeApplyAffineTransform(Size s, const AffineTransform& t);
// The bounding box of the transformed corners.
Rect rectApplyAffineTransform(const Rect& r, const AffineTransform& t);

} // namespace platform
