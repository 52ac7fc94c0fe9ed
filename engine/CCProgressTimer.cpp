/*
 * Turns a percentage into vertex geometry that draws part of the sprite's texture. setPercentage
 * clamps the value and calls updateProgress, which dispatches to updateRadial (a triangle fan from
 * the anchor point) or updateBar (a four-vertex strip). Both fill vertexData_, a calloc'd array
 * that freeVertexData releases whenever the type or sprite changes, so the next update allocates
 * it again and takes the colour from the sprite. Each vertex goes through setVertex, which turns
 * texture coordinates into pixel positions and applies the sprite's flips to the coordinates it
 * samples. draw only reads vertexData_ and the sprite's texture and blend function.
 */
#include "engine/CCProgressTimer.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "engine/CCTextureCache.h"
#include "engine/Support/CGPointExtension.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "platform/gl/GLES.h"

using platform::Ref;

namespace {

// The corner pairs of the unit square, two bits per corner: read from the top for the counter-clockwise
// sweep and from the bottom for the clockwise one.
constexpr unsigned kBoundaryBits = 0x1e;

// Returns the bit at position number of kBoundaryBits as 0 or 1; callers pair two bits into one
// corner coordinate.
bool bit(unsigned number) {
    return (kBoundaryBits >> number) & 1;
}

// Component-wise product, used to stretch unit-square corners to the texture's used area (maxS,
// maxT).
CGPoint scaled(CGPoint p, CGPoint by) {
    return CGPoint{p.x * by.x, p.y * by.y};
}

} // namespace

// Both factories give null when init fails, for example when the image cannot be loaded.
Ref<CCProgressTimer> CCProgressTimer::progressWithFile(const std::string& file) {
    auto timer = platform::make<CCProgressTimer>();
    return timer->initWithFile(file) ? timer : nullptr;
}

Ref<CCProgressTimer> CCProgressTimer::progressWithTexture(CCTexture2D* texture) {
    auto timer = platform::make<CCProgressTimer>();
    return timer->initWithTexture(texture) ? timer : nullptr;
}

CCProgressTimer::~CCProgressTimer() {
    freeVertexData();
}

// A texture the cache cannot load fails the init before any sprite is made.
bool CCProgressTimer::initWithFile(const std::string& file) {
    Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(file);
    return texture && initWithTexture(texture.get());
}

// percentage_ is set directly without updateProgress, so vertexData_ stays null and draw shows
// nothing until a new percentage arrives.
bool CCProgressTimer::initWithTexture(CCTexture2D* texture) {
    if (!CCNode::init()) return false;
    Ref<CCSprite> sprite = CCSprite::spriteWithTexture(texture);
    if (!sprite) return false;
    setSprite(sprite.get());
    percentage_ = 0;
    freeVertexData();
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    setContentSize(sprite_->contentSize());
    type_ = kCCProgressTimerTypeRadialCCW;
    return true;
}

// The vertices are only dropped here, not rebuilt; draw stays empty until setPercentage gets a
// value different from the current one.
void CCProgressTimer::setType(int type) {
    if (type == type_) return;
    freeVertexData();
    type_ = type;
}

// An equal value returns early, so the vertices are not rebuilt.
void CCProgressTimer::setPercentage(float percentage) {
    if (percentage == percentage_) return;
    // Not-a-number reads as 0.
    percentage_ = percentage > 0 ? std::min(percentage, 100.0f) : 0.0f;
    updateProgress();
}

void CCProgressTimer::setSprite(CCSprite* sprite) {
    if (sprite == sprite_.get()) return;
    sprite_ = Ref<CCSprite>(sprite);
    freeVertexData();
}

// Routing the "percentage" key here is what lets a CCPropertyAction tween the timer; every other
// key goes to CCNode.
void CCProgressTimer::setValue(float value, const std::string& key) {
    if (key == "percentage")
        setPercentage(value);
    else
        CCNode::setValue(value, key);
}

// ---- Geometry

CGPoint CCProgressTimer::boundaryTexCoord(uint8_t index) const {
    // Indices above 3 and the bar types give (0, 0).
    if (index > 3) return CGPointZero;
    if (type_ == kCCProgressTimerTypeRadialCCW)
        return CGPoint{float(bit(7 - 2 * index)), float(bit(6 - 2 * index))};
    if (type_ == kCCProgressTimerTypeRadialCW)
        return CGPoint{float(bit(2 * index + 1)), float(bit(2 * index))};
    return CGPointZero;
}

// u is divided by maxS and v is flipped because texture v grows downwards while positions grow
// upwards; for example, (maxS, 0), the top-right texel, becomes (width, height) of the content
// size.
CGPoint CCProgressTimer::vertexFromTexCoord(CGPoint texCoord) const {
    CCTexture2D* texture = sprite_ ? sprite_->texture() : nullptr;
    if (!texture) return CGPointZero;
    const CGSize size = texture->contentSize();
    return CGPoint{size.width * texCoord.x / texture->maxS(),
                   size.height * (1 - texCoord.y / texture->maxT())};
}

// Requires a sprite with a texture; updateProgress checks both before any caller of this runs.
CGPoint CCProgressTimer::textureMax() const {
    CCTexture2D* texture = sprite_->texture();
    return CGPoint{texture->maxS(), texture->maxT()};
}

ccTex2F CCProgressTimer::flipped(CGPoint texCoord) const {
    const CGPoint tMax = textureMax();
    // Mirrors within the used area: with maxS 0.75, u 0.25 becomes 0.5.
    if (sprite_->flipX()) texCoord.x = tMax.x - texCoord.x;
    if (sprite_->flipY()) texCoord.y = tMax.y - texCoord.y;
    return ccTex2F{texCoord.x, texCoord.y};
}

// Positions come from the unflipped coordinates, so a flipped sprite shows its mirrored picture in the same
// shape.
void CCProgressTimer::setVertex(int index, CGPoint texCoord) {
    const CGPoint position = vertexFromTexCoord(texCoord);
    vertexData_[index].vertices = ccVertex2F{position.x, position.y};
    vertexData_[index].texCoords = flipped(texCoord);
}

// ---- Vertices

void CCProgressTimer::freeVertexData() {
    // Zeroing the count with the pointer is how later updates know they must allocate and colour
    // again.
    std::free(vertexData_);
    vertexData_ = nullptr;
    vertexDataCount_ = 0;
}

void CCProgressTimer::allocateVertexData(int count) {
    // calloc starts every vertex zeroed; colours are filled in by updateColor right after
    // allocation.
    vertexData_ = static_cast<ccV2F_C4F_T2F*>(std::calloc(size_t(count), sizeof(ccV2F_C4F_T2F)));
    PLATFORM_ASSERT(vertexData_ != nullptr, "CCProgressTimer. Not enough memory");
    vertexDataCount_ = count;
}

void CCProgressTimer::updateProgress() {
    // Nothing to show without a picture.
    if (!sprite_ || !sprite_->texture()) {
        freeVertexData();
        return;
    }
    switch (type_) {
    case kCCProgressTimerTypeRadialCCW:
    case kCCProgressTimerTypeRadialCW:
        updateRadial();
        break;
    case kCCProgressTimerTypeHorizontalBarLR:
    case kCCProgressTimerTypeHorizontalBarRL:
    case kCCProgressTimerTypeVerticalBarBT:
    case kCCProgressTimerTypeVerticalBarTB:
        updateBar();
        break;
    default:
        break;
    }
}

// The fan's centre is the anchor point inside the used texture area, so anchor (0.5, 0.5) sweeps
// around the middle of the picture.
void CCProgressTimer::updateRadial() {
    const CGPoint tMax = textureMax();
    const CGPoint mid{anchorPoint_.x * tMax.x, anchorPoint_.y * tMax.y};
    const float alpha = percentage_ * 0.01f;
    const float twoPi = 6.2831855f;
    // The clockwise timer turns by the swept fraction; the counter-clockwise one turns by the
    // remainder, so both start at 12 o'clock and grow from it.
    const float angle = type_ == kCCProgressTimerTypeRadialCW ? twoPi * alpha : twoPi * (1 - alpha);
    const CGPoint topMid{mid.x, 0};
    const CGPoint percentagePoint = ccpRotateByAngle(topMid, mid, angle);

    CGPoint hit = topMid;
    int index = 0;
    // A full timer skips the search: index 4 adds all four corners and the final vertex stays at
    // topMid, closing the fan. At 0, index 0 leaves a fan of mid, topMid, topMid, which covers
    // nothing.
    if (alpha == 1) {
        index = 4;
    } else if (alpha > 0) {
        float best = FLT_MAX;
        // Casts the ray from mid through percentagePoint against each of the five edges; the
        // smallest non-negative ray parameter t is the first edge crossed, and its number becomes
        // index.
        for (int i = 0; i <= 4; ++i) {
            CGPoint a = scaled(boundaryTexCoord(uint8_t(i % 4)), tMax);
            CGPoint b = scaled(boundaryTexCoord(uint8_t((i + 3) % 4)), tMax);
            // The top edge is split at 12 o'clock: its two halves are the first and the last edge swept.
            if (i == 0) b = ccpMidpoint(a, b);
            if (i == 4) a = ccpMidpoint(a, b);
            float s = 0, t = 0;
            if (!ccpLineIntersect(a, b, mid, percentagePoint, &s, &t)) continue;
            // The two half-edges of the top lie on one line, so both would meet the ray; the
            // segment parameter s must be in 0 ... 1 to keep only the half actually hit.
            if ((i == 0 || i == 4) && (s < 0 || s > 1)) continue;
            if (t >= 0 && t < best) {
                best = t;
                index = i;
            }
        }
        // hit is mid + (percentagePoint - mid) * t, the point where the ray first leaves the
        // square.
        hit = ccpAdd(mid, ccpMult(ccpSub(percentagePoint, mid), best));
    }

    // The fan holds mid, topMid, the index corners passed, and the moving hit point; a hit on edge
    // 2 gives 5 vertices.
    const int count = index + 3;
    const bool rebuild = !vertexData_ || count != vertexDataCount_;
    if (count != vertexDataCount_) freeVertexData();
    if (!vertexData_) {
        allocateVertexData(count);
        updateColor();
    }
    // While the edge hit stays the same, only the last vertex moves; the centre and corners are
    // written only when the array was just created.
    if (rebuild) {
        setVertex(0, mid);
        setVertex(1, topMid);
        for (int i = 0; i < index; ++i)
            setVertex(i + 2, scaled(boundaryTexCoord(uint8_t(i)), tMax));
    }
    setVertex(count - 1, hit);
}

void CCProgressTimer::updateBar() {
    const CGPoint tMax = textureMax();
    const float alpha = percentage_ * 0.01f;
    // Strip order: top-left, bottom-left, top-right, bottom-right (texture v grows downwards).
    if (!vertexData_) {
        allocateVertexData(4);
        switch (type_) {
        case kCCProgressTimerTypeHorizontalBarLR:
            setVertex(0, CGPoint{0, 0});
            setVertex(1, CGPoint{0, tMax.y});
            break;
        case kCCProgressTimerTypeHorizontalBarRL:
            setVertex(2, CGPoint{tMax.x, tMax.y});
            setVertex(3, CGPoint{tMax.x, 0});
            break;
        case kCCProgressTimerTypeVerticalBarBT:
            setVertex(1, CGPoint{0, tMax.y});
            setVertex(3, CGPoint{tMax.x, tMax.y});
            break;
        case kCCProgressTimerTypeVerticalBarTB:
            setVertex(0, CGPoint{0, 0});
            setVertex(2, CGPoint{tMax.x, 0});
            break;
        }
        updateColor();
    }
    switch (type_) {
    case kCCProgressTimerTypeHorizontalBarLR:
        // The moving edge slides to the fraction: left-to-right at 50 percent puts vertices 2 and
        // 3 at u = 0.5 * maxS.
        setVertex(3, CGPoint{tMax.x * alpha, tMax.y});
        setVertex(2, CGPoint{tMax.x * alpha, 0});
        break;
    case kCCProgressTimerTypeHorizontalBarRL:
        setVertex(1, CGPoint{tMax.x * (1 - alpha), 0});
        setVertex(0, CGPoint{tMax.x * (1 - alpha), tMax.y});
        break;
    case kCCProgressTimerTypeVerticalBarBT:
        setVertex(0, CGPoint{0, tMax.y * (1 - alpha)});
        setVertex(2, CGPoint{tMax.x, tMax.y * (1 - alpha)});
        break;
    case kCCProgressTimerTypeVerticalBarTB:
        setVertex(1, CGPoint{0, tMax.y * alpha});
        setVertex(3, CGPoint{tMax.x, tMax.y * alpha});
        break;
    }
}

void CCProgressTimer::updateColor() {
    if (!vertexData_ || !sprite_) return;
    const ccColor3B c = sprite_->color();
    // Byte channels scale to 0 ... 1; with premultiplied alpha the colour is also multiplied by
    // the opacity, so opacity 128 roughly halves each channel.
    const float alpha = sprite_->opacity() * 0.003921569f;
    ccColor4F color{c.r * 0.003921569f, c.g * 0.003921569f, c.b * 0.003921569f, alpha};
    if (sprite_->texture() && sprite_->texture()->hasPremultipliedAlpha()) {
        color.r *= alpha;
        color.g *= alpha;
        color.b *= alpha;
    }
    // Every vertex gets the same colour.
    for (int i = 0; i < vertexDataCount_; ++i)
        vertexData_[i].colors = color;
}

void CCProgressTimer::draw() {
    // Nothing is drawn until an update has built the vertices, or when the sprite or its texture
    // is gone.
    if (!vertexData_ || !sprite_ || !sprite_->texture()) return;
    const ccBlendFunc blend = sprite_->blendFunc();
    const bool newBlend = blend != ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    if (newBlend) glBlendFunc(blend.src, blend.dst);

    glBindTexture(GL_TEXTURE_2D, sprite_->texture()->name());
    const auto* base = reinterpret_cast<const uint8_t*>(vertexData_);
    constexpr GLsizei stride = sizeof(ccV2F_C4F_T2F);
    glVertexPointer(2, GL_FLOAT, stride, base + offsetof(ccV2F_C4F_T2F, vertices));
    glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(ccV2F_C4F_T2F, texCoords));
    glColorPointer(4, GL_FLOAT, stride, base + offsetof(ccV2F_C4F_T2F, colors));
    const bool radial = type_ == kCCProgressTimerTypeRadialCCW || type_ == kCCProgressTimerTypeRadialCW;
    // Radial vertices are a fan around mid; bar vertices are a strip of two triangles.
    glDrawArrays(radial ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP, 0, vertexDataCount_);

    // The sprite's blend function is undone so later nodes see the engine default.
    if (newBlend) glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
}
