// A textured strip of a given width drawn through the points added to it, each point fading out over the
// fade time. Points are kept in segments of at most 50; a finished segment (all its points faded) waits for
// reuse, so a long-lived ribbon allocates only a handful of them.
//
// The ribbon keeps its own clock, advanced by its owner through update (a ribbon is not scheduled by
// itself). A fade time of 0 or less means no fading: every point shows the colour's alpha for ever.
//
// Units: points in the ribbon's own space (pixels), widths the full width of the strip, times in seconds.
// Ownership: the ribbon owns its segments and holds its texture. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/CCTexture2D.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"

// The storage of one piece of the strip: for each point its two edge vertices, their texture coordinates
// and colours, and the ribbon time at which it was added.
class CCRibbonSegment : public platform::Object {
public:
    static constexpr unsigned kPoints = 50;

    // Empty: end, begin 0, not finished.
    bool init();
    void reset();
    // Draws points begin ... end - 1 as a triangle strip at ribbon time `curTime`. A point older than the
    // fade time dies and moves begin past it; once begin passes the last slot the segment is finished.
    // Time 0 (a clock that never ran) draws in `color` without per-point alpha.
    void draw(float curTime, float fadeTime, ccColor4B color);
    std::string description() const;

    // Per point, left edge then right edge.
    float verts[kPoints * 6] = {};
    float coords[kPoints * 4] = {};
    uint8_t colors[kPoints * 8] = {};
    float creationTime[kPoints] = {};
    bool finished = false;
    // Points stored, and the first one still visible.
    unsigned end = 0;
    unsigned begin = 0;
};

class CCRibbon : public CCNode, public CCTextureProtocol {
public:
    // Null (with a log line) when the image cannot be loaded.
    static platform::Ref<CCRibbon> ribbonWithWidth(float width, const std::string& image, float length,
                                                   ccColor4B color, float fade);
    // `length` is the strip length one repetition of the texture covers; it must be positive (asserted).
    bool initWithWidth(float width, const std::string& image, float length, ccColor4B color, float fade);

    // Adds a point with the strip's full width there. The first point only primes the ribbon.
    void addPointAt(CGPoint location, float width);
    // Advances the ribbon's clock.
    void update(ccTime dt) override;
    void draw() override;

    // (x cos - y sin, y cos + x sin), angle in radians.
    static CGPoint rotatePoint(CGPoint point, float rotation);
    // Which side of the line l1-l2 the point lies on, by sign.
    static float sideOfLine(CGPoint p, CGPoint l1, CGPoint l2);

    CCTexture2D* texture() const override { return texture_.get(); }
    // Also takes the texture's content size as the node's.
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    float textureLength() const { return textureLength_; }
    void setTextureLength(float length) { textureLength_ = length; }
    ccColor4B color() const { return color_; }
    void setColor(ccColor4B color) { color_ = color; }
    float fadeTime() const { return fadeTime_; }
    float currentTime() const { return curTime_; }

    // Oldest first; the last one takes new points. Borrowed.
    const std::vector<platform::Ref<CCRibbonSegment>>& segments() const { return segments_; }
    // Finished segments waiting for reuse.
    const std::vector<platform::Ref<CCRibbonSegment>>& deletedSegments() const { return deletedSegments_; }

private:
    std::vector<platform::Ref<CCRibbonSegment>> segments_;
    std::vector<platform::Ref<CCRibbonSegment>> deletedSegments_;
    CGPoint lastLocation_{};
    float texVPos_ = 0;
    float curTime_ = 0;
    float fadeTime_ = 0;
    float delta_ = 0;
    float lastWidth_ = 0;
    bool pastFirstPoint_ = false;
    platform::Ref<CCTexture2D> texture_;
    float textureLength_ = 1;
    ccColor4B color_{};
    ccBlendFunc blendFunc_{};
};
