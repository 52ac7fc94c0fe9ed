// The engine's value records: colours, vertices, texture coordinates, quads, blend functions and texture
// parameters, plus the geometry names the engine is written with.
//
// All records are plain and copied by value. Field order is memory order: quads and vertices are handed to
// GL as interleaved vertex arrays, so their sizes and offsets are fixed (checked below).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Geometry.h"

// Geometry: the platform's records of 32-bit floats. The engine works in pixels (or points times the
// content scale factor); angles in radians unless a name says degrees.
using CGPoint = platform::Point;
using CGSize = platform::Size;
using CGRect = platform::Rect;
using CGAffineTransform = platform::AffineTransform;
using CGFloat = float;

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};
inline constexpr CGAffineTransform CGAffineTransformIdentity{};

inline CGPoint CGPointMake(float x, float y) {
    return CGPoint{x, y};
}
inline CGSize CGSizeMake(float w, float h) {
    return CGSize{w, h};
}
inline CGRect CGRectMake(float x, float y, float w, float h) {
    return CGRect{{x, y}, {w, h}};
}
inline bool CGPointEqualToPoint(CGPoint a, CGPoint b) {
    return a == b;
}
inline bool CGSizeEqualToSize(CGSize a, CGSize b) {
    return a == b;
}
inline bool CGRectEqualToRect(const CGRect& a, const CGRect& b) {
    return a == b;
}

inline float CGRectGetMinX(const CGRect& r) {
    return platform::rectMinX(r);
}
inline float CGRectGetMaxX(const CGRect& r) {
    return platform::rectMaxX(r);
}
inline float CGRectGetMidX(const CGRect& r) {
    return platform::rectMidX(r);
}
inline float CGRectGetMinY(const CGRect& r) {
    return platform::rectMinY(r);
}
inline float CGRectGetMaxY(const CGRect& r) {
    return platform::rectMaxY(r);
}
inline float CGRectGetMidY(const CGRect& r) {
    return platform::rectMidY(r);
}
inline float CGRectGetWidth(const CGRect& r) {
    return platform::rectWidth(r);
}
inline float CGRectGetHeight(const CGRect& r) {
    return platform::rectHeight(r);
}
inline bool CGRectIsEmpty(const CGRect& r) {
    return platform::rectIsEmpty(r);
}
inline bool CGRectContainsPoint(const CGRect& r, CGPoint p) {
    return platform::rectContainsPoint(r, p);
}
inline bool CGRectContainsRect(const CGRect& a, const CGRect& b) {
    return platform::rectContainsRect(a, b);
}
inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) {
    return platform::rectIntersectsRect(a, b);
}
inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
    return platform::rectIntersection(a, b);
}
inline CGRect CGRectUnion(const CGRect& a, const CGRect& b) {
    return platform::rectUnion(a, b);
}
inline CGRect CGRectOffset(const CGRect& r, float dx, float dy) {
    return platform::rectOffset(r, dx, dy);
}
inline CGRect CGRectInset(const CGRect& r, float dx, float dy) {
    return platform::rectInset(r, dx, dy);
}

inline CGAffineTransform CGAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return platform::affineTransformMake(a, b, c, d, tx, ty);
}
inline CGAffineTransform CGAffineTransformMakeTranslation(float tx, float ty) {
    return platform::affineTransformMakeTranslation(tx, ty);
}
inline CGAffineTransform CGAffineTransformMakeScale(float sx, float sy) {
    return platform::affineTransformMakeScale(sx, sy);
}
inline CGAffineTransform CGAffineTransformMakeRotation(float radians) {
    return platform::affineTransformMakeRotation(radians);
}
inline CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, float tx, float ty) {
    return platform::affineTransformTranslate(t, tx, ty);
}
inline CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, float sx, float sy) {
    return platform::affineTransformScale(t, sx, sy);
}
inline CGAffineTransform CGAffineTransformRotate(const CGAffineTransform& t, float radians) {
    return platform::affineTransformRotate(t, radians);
}
// t1 then t2.
inline CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2) {
    return platform::affineTransformConcat(t1, t2);
}
inline CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t) {
    return platform::affineTransformInvert(t);
}
inline bool CGAffineTransformIsIdentity(const CGAffineTransform& t) {
    return platform::affineTransformIsIdentity(t);
}
inline CGPoint CGPointApplyAffineTransform(CGPoint p, const CGAffineTransform& t) {
    return platform::pointApplyAffineTransform(p, t);
}
inline CGSize CGSizeApplyAffineTransform(CGSize s, const CGAffineTransform& t) {
    return platform::sizeApplyAffineTransform(s, t);
}
inline CGRect CGRectApplyAffineTransform(const CGRect& r, const CGAffineTransform& t) {
    return platform::rectApplyAffineTransform(r, t);
}

// Seconds, single precision.
using ccTime = float;

struct ccColor3B {
    uint8_t r, g, b;
    friend bool operator==(const ccColor3B&, const ccColor3B&) = default;
};
inline constexpr ccColor3B ccc3(uint8_t r, uint8_t g, uint8_t b) {
    return ccColor3B{r, g, b};
}

// `color` scaled by `opacity` / 255, rounded down: the colour a node shows over a texture whose pixels
// carry premultiplied alpha.
inline constexpr ccColor3B ccc3Premultiplied(ccColor3B color, uint8_t opacity) {
    return ccColor3B{uint8_t(color.r * opacity / 255), uint8_t(color.g * opacity / 255),
                     uint8_t(color.b * opacity / 255)};
}

inline constexpr ccColor3B ccWHITE{255, 255, 255};
inline constexpr ccColor3B ccYELLOW{255, 255, 0};
inline constexpr ccColor3B ccBLUE{0, 0, 255};
inline constexpr ccColor3B ccGREEN{0, 255, 0};
inline constexpr ccColor3B ccRED{255, 0, 0};
inline constexpr ccColor3B ccMAGENTA{255, 0, 255};
inline constexpr ccColor3B ccBLACK{0, 0, 0};
inline constexpr ccColor3B ccORANGE{255, 127, 0};
inline constexpr ccColor3B ccGRAY{166, 166, 166};

struct ccColor4B {
    uint8_t r, g, b, a;
    friend bool operator==(const ccColor4B&, const ccColor4B&) = default;
};
inline constexpr ccColor4B ccc4(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return ccColor4B{r, g, b, a};
}

// Components 0 ... 1.
struct ccColor4F {
    float r, g, b, a;
    friend bool operator==(const ccColor4F&, const ccColor4F&) = default;
};
inline constexpr ccColor4F ccc4FFromccc3B(ccColor3B c) {
    return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
}
inline constexpr ccColor4F ccc4FFromccc4B(ccColor4B c) {
    return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

struct ccVertex2F {
    float x, y;
};
// GL surface pixels.
struct ccVertex3F {
    float x, y, z;
};
// 0 ... 1 of the texture's stored (power-of-two) size.
struct ccTex2F {
    float u, v;
};

// One corner of a quad; GL pointers into an array of these use a stride of sizeof(ccV3F_C4B_T2F) (24).
struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
// Corner order matters: the atlas's index pattern assumes top-left, bottom-left, top-right, bottom-right.
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl, bl, tr, br;
};

struct ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

// GL blend factors, as for glBlendFunc.
struct ccBlendFunc {
    uint32_t src, dst;
    friend bool operator==(const ccBlendFunc&, const ccBlendFunc&) = default;
};
// GL enums applied in this order: minification filter, magnification filter, S wrap, T wrap.
struct ccTexParams {
    uint32_t minFilter, magFilter, wrapS, wrapT;
};

// Columns and rows of a grid effect.
struct ccGridSize {
    int x, y;
    friend bool operator==(const ccGridSize&, const ccGridSize&) = default;
};
inline constexpr ccGridSize ccg(int x, int y) {
    return ccGridSize{x, y};
}

static_assert(sizeof(CGPoint) == 8 && sizeof(CGSize) == 8 && sizeof(CGRect) == 16);
static_assert(sizeof(ccColor3B) == 3 && sizeof(ccColor4B) == 4 && sizeof(ccColor4F) == 16);
static_assert(sizeof(ccVertex3F) == 12 && sizeof(ccTex2F) == 8);
static_assert(sizeof(ccV3F_C4B_T2F) == 24);
static_assert(offsetof(ccV3F_C4B_T2F, vertices) == 0 && offsetof(ccV3F_C4B_T2F, colors) == 12 &&
              offsetof(ccV3F_C4B_T2F, texCoords) == 16);
static_assert(sizeof(ccV3F_C4B_T2F_Quad) == 96);
static_assert(offsetof(ccV3F_C4B_T2F_Quad, tl) == 0 && offsetof(ccV3F_C4B_T2F_Quad, bl) == 24 &&
              offsetof(ccV3F_C4B_T2F_Quad, tr) == 48 && offsetof(ccV3F_C4B_T2F_Quad, br) == 72);
static_assert(sizeof(ccV2F_C4B_T2F) == 20);
static_assert(sizeof(ccBlendFunc) == 8 && offsetof(ccBlendFunc, dst) == 4);
static_assert(sizeof(ccTexParams) == 16 && offsetof(ccTexParams, magFilter) == 4 &&
              offsetof(ccTexParams, wrapS) == 8 && offsetof(ccTexParams, wrapT) == 12);

// A 2D vertex with a colour of floats and texture coordinates, 32 bytes, as the progress timer hands it to
// GL with a stride of its size.
struct ccV2F_C4F_T2F {
    ccVertex2F vertices;
    ccColor4F colors;
    ccTex2F texCoords;
};
static_assert(sizeof(ccV2F_C4F_T2F) == 32 && offsetof(ccV2F_C4F_T2F, colors) == 8 &&
              offsetof(ccV2F_C4F_T2F, texCoords) == 24);
