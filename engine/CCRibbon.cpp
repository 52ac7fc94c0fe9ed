/*
 * A ribbon is stored as segments of up to 50 points, each with two edge vertices, texture
 * coordinates, a colour pair and the clock time it was added. addPointAt primes on its first call,
 * then turns each location into edges perpendicular to the direction of travel and appends them to
 * the last segment, starting another when that one is full. draw hands the ribbon clock to every
 * segment; each ages its points, skips the dead ones and marks itself finished, and addPointAt
 * later moves finished segments to the reuse list.
 */
#include "engine/CCRibbon.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>

#include "engine/CCTextureCache.h"
#include "engine/Support/CGPointExtension.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/gl/GLES.h"

using platform::Ref;

// ---- CCRibbonSegment

bool CCRibbonSegment::init() {
    reset();
    return true;
}

void CCRibbonSegment::reset() {
    end = 0;
    begin = 0;
    finished = false;
}

void CCRibbonSegment::draw(float curTime, float fadeTime, ccColor4B color) {
    // All 50 slots have died, so the segment draws nothing more.
    if (begin >= kPoints) {
        finished = true;
        return;
    }
    // A clock at 0 uses one flat colour and leaves the colour array off.
    if (curTime == 0) {
        glColor4ub(color.r, color.g, color.b, color.a);
    } else {
        glEnableClientState(GL_COLOR_ARRAY);
        for (unsigned i = begin; i < end; ++i) {
            uint8_t alpha = color.a;
            // Without a fade time the points keep the colour's alpha and never die.
            if (fadeTime > 0) {
                // Age as a fraction of the fade time: fade 2, added at 1, now 2 gives 0.5 and
                // alpha 127.
                const float age = (curTime - creationTime[i]) / fadeTime;
                if (age > 1) {
                    // Advancing begin drops the point from the range drawn below; its colour is
                    // still written, with alpha 0.
                    ++begin;
                    alpha = 0;
                } else {
                    // A point newer than the ribbon's clock (a negative step, or times set by the
                    // caller) is fully opaque, not past 255.
                    const float value = 255 - age * 255;
                    alpha = value >= 255 ? 255 : value > 0 ? static_cast<uint8_t>(value) : 0;
                }
            }
            // Eight bytes per point: RGBA for the left vertex and for the right vertex.
            uint8_t* c = &colors[i * 8];
            c[0] = c[4] = color.r;
            c[1] = c[5] = color.g;
            c[2] = c[6] = color.b;
            c[3] = c[7] = alpha;
        }
        // All three arrays are offset to begin, so the strip starts at the first live point.
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, &colors[begin * 8]);
    }
    glVertexPointer(3, GL_FLOAT, 0, &verts[begin * 6]);
    glTexCoordPointer(2, GL_FLOAT, 0, &coords[begin * 4]);
    // Two vertices per point: begin 3 and end 10 draw 14.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(end - begin) * 2);
    // Restores white after the flat-colour path set the current colour.
    if (curTime == 0) glColor4ub(255, 255, 255, 255);
}

std::string CCRibbonSegment::description() const {
    return platform::format("<%s = %08" PRIXPTR " | end = %i, begin = %i>", std::string(className()).c_str(),
                            reinterpret_cast<uintptr_t>(this), int(end), int(begin));
}

// ---- CCRibbon

namespace {

Ref<CCRibbonSegment> newSegment() {
    auto segment = platform::make<CCRibbonSegment>();
    segment->init();
    return segment;
}

// Copies point `from` of one segment into point `to` of another.
void copyPoint(const CCRibbonSegment& source, unsigned from, CCRibbonSegment& target, unsigned to) {
    // Time, both edge vertices and both texture coordinates; colours are recomputed at each draw.
    target.creationTime[to] = source.creationTime[from];
    std::memcpy(&target.verts[to * 6], &source.verts[from * 6], sizeof(float) * 6);
    std::memcpy(&target.coords[to * 4], &source.coords[from * 4], sizeof(float) * 4);
}

// The left edge gets u 0 and the right edge u 1, both with the same v and with z 0.
void setPoint(CCRibbonSegment& segment, unsigned index, float time, CGPoint left, CGPoint right, float v) {
    segment.creationTime[index] = time;
    float* vert = &segment.verts[index * 6];
    vert[0] = left.x;
    vert[1] = left.y;
    vert[2] = 0;
    vert[3] = right.x;
    vert[4] = right.y;
    vert[5] = 0;
    float* coord = &segment.coords[index * 4];
    coord[0] = 0;
    coord[1] = v;
    coord[2] = 1;
    coord[3] = v;
}

} // namespace

Ref<CCRibbon> CCRibbon::ribbonWithWidth(float width, const std::string& image, float length, ccColor4B color,
                                        float fade) {
    auto ribbon = platform::make<CCRibbon>();
    return ribbon->initWithWidth(width, image, length, color, fade) ? ribbon : nullptr;
}

bool CCRibbon::initWithWidth(float width, const std::string& image, float length, ccColor4B color,
                             float fade) {
    // Texture coordinates along the strip divide by it.
    PLATFORM_ASSERT(length > 0, "CCRibbon: the texture length must be greater than 0");
    if (!CCNode::init()) return false;
    segments_.clear();
    deletedSegments_.clear();
    segments_.push_back(newSegment());
    textureLength_ = length;
    color_ = color;
    fadeTime_ = fade;
    lastLocation_ = CGPointZero;
    lastWidth_ = width / 2;
    texVPos_ = 0;
    curTime_ = 0;
    delta_ = 0;
    pastFirstPoint_ = false;
    blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

    Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(image);
    if (!texture) {
        platform::log("CCRibbon: cannot load the image '%s'", image.c_str());
        return false;
    }
    setTexture(texture.get());
    // The texture repeats along the strip.
    texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    return true;
}

void CCRibbon::setTexture(CCTexture2D* texture) {
    texture_ = Ref<CCTexture2D>(texture);
    setContentSize(texture ? texture->contentSize() : CGSizeZero);
}

CGPoint CCRibbon::rotatePoint(CGPoint point, float rotation) {
    const float c = std::cos(rotation), s = std::sin(rotation);
    return CGPoint{point.x * c - point.y * s, point.y * c + point.x * s};
}

float CCRibbon::sideOfLine(CGPoint p, CGPoint l1, CGPoint l2) {
    // For the line from (0,0) to (1,0), the point (0,1) gives -1, a point below gives +1, and a
    // point on the line gives 0.
    return (p.x - l1.x) * (l2.y - l1.y) + (p.y - l1.y) * (l1.x - l2.x);
}

void CCRibbon::update(ccTime dt) {
    curTime_ += dt;
    // delta_ is kept so addPointAt can date a segment's first point one step back.
    delta_ = dt;
}

void CCRibbon::addPointAt(CGPoint location, float width) {
    const float h = width * 0.5f;
    // The first call only records location and half width; no strip exists before two points.
    if (!pastFirstPoint_) {
        lastWidth_ = h;
        lastLocation_ = location;
        pastFirstPoint_ = true;
        return;
    }

    // Direction back to the last point plus a quarter turn: moving from (0,0) to (10,0) gives r =
    // 3π/2, so p1 is (10, h) and p2 is (10, -h).
    const float r = ccpToAngle(ccpSub(lastLocation_, location)) + 1.5707964f;
    const CGPoint p1 = ccpAdd(rotatePoint(CGPoint{-h, 0}, r), location);
    const CGPoint p2 = ccpAdd(rotatePoint(CGPoint{h, 0}, r), location);
    // V grows by distance over length: 32 pixels with length 64 adds 0.5, so the texture repeats
    // once every 64 pixels.
    const float tend = texVPos_ + ccpDistance(lastLocation_, location) / textureLength_;

    // Finished segments other than the one taking points wait for reuse.
    Ref<CCRibbonSegment> seg = segments_.back();
    for (const auto& segment : segments_)
        if (segment != seg && segment->finished &&
            std::find(deletedSegments_.begin(), deletedSegments_.end(), segment) == deletedSegments_.end())
            deletedSegments_.push_back(segment);
    // Everything on the reuse list leaves segments_, so only the current segment and unfinished
    // ones are drawn.
    std::erase_if(segments_, [&](const Ref<CCRibbonSegment>& segment) {
        return std::find(deletedSegments_.begin(), deletedSegments_.end(), segment) != deletedSegments_.end();
    });

    if (seg->end >= CCRibbonSegment::kPoints) {
        Ref<CCRibbonSegment> next;
        if (!deletedSegments_.empty()) {
            next = deletedSegments_.front();
            deletedSegments_.erase(deletedSegments_.begin());
            next->reset();
        } else {
            next = newSegment();
        }
        // The new segment starts where the full one ends, so the strip has no gap.
        copyPoint(*seg, seg->end - 1, *next, 0);
        next->end = 1;
        segments_.push_back(next);
        seg = next;
    }

    // An empty segment gets the previous location as its first point, with the last width and the
    // current direction, dated one step back at curTime_ - delta_.
    if (seg->end == 0) {
        const CGPoint left = ccpAdd(lastLocation_, rotatePoint(CGPoint{-lastWidth_, 0}, r));
        const CGPoint right = ccpAdd(lastLocation_, rotatePoint(CGPoint{lastWidth_, 0}, r));
        setPoint(*seg, 0, curTime_ - delta_, left, right, texVPos_);
        seg->end = 1;
    }

    setPoint(*seg, seg->end, curTime_, p1, p2, tend);
    seg->end += 1;

    texVPos_ = tend;
    lastLocation_ = location;
    lastWidth_ = h;
}

void CCRibbon::draw() {
    if (segments_.empty()) return;
    // Off for flat colour; each segment turns it on when its clock runs, and it is turned on again
    // at the end.
    glDisableClientState(GL_COLOR_ARRAY);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    // The blend function is set only when it differs from the default, and the default is put back
    // afterwards.
    const bool newBlend = blendFunc_ != ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    for (const auto& segment : segments_)
        segment->draw(curTime_, fadeTime_, color_);
    if (newBlend) glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
    glEnableClientState(GL_COLOR_ARRAY);
}
