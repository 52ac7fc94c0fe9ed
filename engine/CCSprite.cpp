/*
 * Draws one textured rectangle, either on its own or as a quad in a batch node's texture atlas.
 * The texture, the rectangle on it, the flips and the frame offset feed setTextureRect, which
 * derives the content size, the offset of the trimmed image and the texture coordinates; colour
 * and opacity feed updateColor. When self-rendered the quad holds local corners that draw or visit
 * send to GL; in batch mode setters only mark the sprite dirty and updateTransform later writes
 * the quad, corners already transformed, into the atlas at atlasIndex_. Children of a batched
 * sprite must be sprites on the same texture, and their quads move with it.
 */
#include "engine/CCSprite.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "engine/CCSpriteBatchNode.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/Support/CGPointExtension.h"
#include "engine/ccMacros.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"
#include "platform/gl/GLES.h"

namespace {

// Builds a sprite and runs the given init on it; a failed init returns null and lets the new
// sprite go.
template <class Init> platform::Ref<CCSprite> makeSprite(Init&& init) {
    auto sprite = platform::make<CCSprite>();
    return init(sprite.get()) ? sprite : nullptr;
}

// Sprites compare textures by GL name; no texture counts as name 0, so two sprites without a
// texture match.
GLuint nameOf(const CCTexture2D* texture) {
    return texture ? texture->name() : 0;
}

} // namespace

// ---- Creation

platform::Ref<CCSprite> CCSprite::node() {
    return makeSprite([](CCSprite* s) { return s->init(); });
}

platform::Ref<CCSprite> CCSprite::spriteWithTexture(CCTexture2D* texture) {
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture); });
}

platform::Ref<CCSprite> CCSprite::spriteWithTexture(CCTexture2D* texture, CGRect rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture, rect); });
}

platform::Ref<CCSprite> CCSprite::spriteWithFile(const std::string& path) {
    return makeSprite([&](CCSprite* s) { return s->initWithFile(path); });
}

platform::Ref<CCSprite> CCSprite::spriteWithFile(const std::string& path, CGRect rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithFile(path, rect); });
}

platform::Ref<CCSprite> CCSprite::spriteWithCGImage(platform::Image* image) {
    return makeSprite([&](CCSprite* s) { return s->initWithCGImage(image); });
}

platform::Ref<CCSprite> CCSprite::spriteWithCGImage(platform::Image* image, const std::string& key) {
    return makeSprite([&](CCSprite* s) { return s->initWithCGImage(image, key); });
}

platform::Ref<CCSprite> CCSprite::spriteWithSpriteFrame(CCSpriteFrame* frame) {
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}

platform::Ref<CCSprite> CCSprite::spriteWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrameName(name); });
}

platform::Ref<CCSprite> CCSprite::spriteWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithBatchNode(batchNode, rect); });
}

platform::Ref<CCSprite> CCSprite::spriteWithSpriteSheet(CCSpriteBatchNode* spriteSheet, CGRect rect) {
    return spriteWithBatchNode(spriteSheet, rect);
}

CCSprite::~CCSprite() = default;

// Resets every field to a self-rendered, white, opaque, unflipped sprite with no texture and an
// empty rectangle; the other inits call it first, so they discard any earlier state.
bool CCSprite::init() {
    if (!CCNode::init()) return false;
    dirty_ = recursiveDirty_ = false;
    useSelfRender();
    opacity_ = 255;
    color_ = colorUnmodified_ = ccWHITE;
    flipX_ = flipY_ = false;
    animations_.reset();
    // Base setter on purpose: the sprite's override would only add a batch mark, and the sprite is
    // not batched here.
    CCNode::setAnchorPoint(ccp(0.5f, 0.5f));
    offsetPosition_ = unflippedOffsetPositionFromCenter_ = CGPointZero;
    // Children inherit every part of this sprite's transform unless changed.
    honorParentTransform_ = CCParentTransformAll;
    hasChildren_ = false;

    quad_ = ccV3F_C4B_T2F_Quad{};
    const ccColor4B white{255, 255, 255, 255};
    // Opaque white corners until a colour is set.
    quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = white;

    // No texture gives plain alpha blending and non-premultiplied colour.
    setTexture(nullptr);
    // An empty rectangle: zero content size and a quad of zero area.
    setTextureRect(CGRectZero, false);
    return true;
}

bool CCSprite::initWithTexture(CCTexture2D* texture, CGRect rect) {
    PLATFORM_ASSERT(texture != nullptr, "Invalid texture for sprite");
    if (!init()) return false;
    setTexture(texture);
    // Unrotated; the untrimmed size equals the rectangle's size.
    setTextureRect(rect, false);
    return true;
}

bool CCSprite::initWithTexture(CCTexture2D* texture) {
    PLATFORM_ASSERT(texture != nullptr, "Invalid texture for sprite");
    CGRect rect = CGRectZero;
    // The whole texture at origin 0, sized by its content size.
    rect.size = texture->contentSize();
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithFile(const std::string& path) {
    PLATFORM_ASSERT(!path.empty(), "Invalid filename for sprite");
    // Loaded through the shared cache, so sprites of one file share a texture.
    platform::Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(path);
    if (!texture) return false;
    return initWithTexture(texture.get());
}

bool CCSprite::initWithFile(const std::string& path, CGRect rect) {
    // An empty path fails here instead of asserting.
    if (path.empty()) return false;
    platform::Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(path);
    if (!texture) return false;
    return initWithTexture(texture.get(), rect);
}

bool CCSprite::initWithCGImage(platform::Image* image) {
    PLATFORM_ASSERT(image != nullptr, "Invalid CGImageRef for sprite");
    // The key is the image's address in hex, at least 8 digits, e.g. 0x1a2b gives 00001A2B, so the
    // same image object reuses its cached texture.
    return initWithCGImage(image, platform::format("%08" PRIXPTR, reinterpret_cast<uintptr_t>(image)));
}

bool CCSprite::initWithCGImage(platform::Image* image, const std::string& key) {
    PLATFORM_ASSERT(image != nullptr, "Invalid CGImageRef for sprite");
    platform::Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addCGImage(image, key);
    if (!texture) return false;
    return initWithTexture(texture.get());
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) return false;
    // A frame list whose image is missing gives frames without a texture: such a sprite shows nothing.
    if (frame->texture()) {
        // The frame's rectangle only; rotation, offset and untrimmed size come from
        // setDisplayFrame below.
        if (!initWithTexture(frame->texture(), frame->rect())) return false;
    } else if (!init()) {
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const std::string& name) {
    // An unknown name gives null, which initWithSpriteFrame then turns into false.
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    PLATFORM_ASSERT(frame != nullptr, "Invalid spriteFrameName for sprite");
    return initWithSpriteFrame(frame);
}

bool CCSprite::initWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect) {
    PLATFORM_ASSERT(batchNode != nullptr, "Invalid batch node for sprite");
    // The quad starts self-rendered; useBatchNode then switches modes but leaves atlasIndex_ as
    // init set it.
    if (!initWithTexture(batchNode->texture(), rect)) return false;
    useBatchNode(batchNode);
    return true;
}

bool CCSprite::initWithSpriteSheet(CCSpriteBatchNode* spriteSheet, CGRect rect) {
    return initWithBatchNode(spriteSheet, rect);
}

// ---- Texture and rectangle

void CCSprite::setTexture(CCTexture2D* texture) {
    texture_.reset(texture);
    // The blend function and colour mode follow the new texture's premultiplied-alpha flag; the
    // stored colour is not recomputed here.
    updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
    // Premultiplied textures use the engine's default blend pair and have their colour scaled by
    // opacity in setColor; others blend by source alpha.
    if (texture_ && texture_->hasPremultipliedAlpha()) {
        blendFunc_ = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
        opacityModifyRGB_ = true;
    } else {
        blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        opacityModifyRGB_ = false;
    }
}

void CCSprite::setTextureRect(CGRect rect) {
    setTextureRect(rect, false, rect.size);
}

void CCSprite::setTextureRect(CGRect rect, bool rotated) {
    setTextureRect(rect, rotated, rect.size);
}

void CCSprite::setTextureRect(CGRect rect, bool rotated, CGSize untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // The content size is the untrimmed size, so a trimmed frame keeps its full layout box.
    setContentSize(untrimmedSize);
    // Reads the texture and the flips, so both must already be set.
    updateTextureCoords(rect);

    // Example: untrimmed 100x80, rect 60x40, frame offset (5,-3) and flipX: relativeOffset becomes
    // (-5,-3) and offsetPosition (15,17), centring the trimmed image in the full box and then
    // shifting it by the offset.
    CGPoint relativeOffset = unflippedOffsetPositionFromCenter_;
    if (flipX_) relativeOffset.x = -relativeOffset.x;
    if (flipY_) relativeOffset.y = -relativeOffset.y;
    offsetPosition_.x = relativeOffset.x + (untrimmedSize.width - rect.size.width) / 2;
    offsetPosition_.y = relativeOffset.y + (untrimmedSize.height - rect.size.height) / 2;

    // In batch mode the corners are left to updateTransform, which applies the node's transform;
    // self-rendered quads keep local corners.
    if (usesBatchNode_)
        dirty_ = true; // the batch node computes the corners in updateTransform
    else
        setSelfRenderVertices();
}

void CCSprite::setSelfRenderVertices() {
    // Local space: bottom-left at the offset, the quad exactly the rectangle's size, z 0.
    float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    quad_.bl.vertices = ccVertex3F{x1, y1, 0};
    quad_.br.vertices = ccVertex3F{x2, y1, 0};
    quad_.tl.vertices = ccVertex3F{x1, y2, 0};
    quad_.tr.vertices = ccVertex3F{x2, y2, 0};
}

CCTexture2D* CCSprite::coordinateTexture() const {
    // Batched sprites take coordinates from the atlas texture, which may differ from texture_.
    if (usesBatchNode_) return textureAtlas_ ? textureAtlas_->texture() : nullptr;
    return texture_.get();
}

void CCSprite::updateTextureCoords(CGRect rect) {
    CCTexture2D* texture = coordinateTexture();
    // Without a texture the coordinates stay as they were.
    if (!texture) return;
    // Half a texel in on every side, so that filtering never reads a neighbouring image of the sheet.
    const float atlasWidth = float(texture->pixelsWide());
    const float atlasHeight = float(texture->pixelsHigh());

    // Rotated rectangles lie a quarter turn on the sheet: their width runs along v and height
    // along u, so the sizes swap, flipX swaps the v ends and flipY the u ends.
    if (rectRotated_) {
        float left = (2 * rect.origin.x + 1) / (2 * atlasWidth);
        float right = left + (rect.size.height * 2 - 2) / (2 * atlasWidth);
        float top = (2 * rect.origin.y + 1) / (2 * atlasHeight);
        float bottom = top + (rect.size.width * 2 - 2) / (2 * atlasHeight);
        if (flipX_) CC_SWAP(top, bottom);
        if (flipY_) CC_SWAP(left, right);
        quad_.bl.texCoords = ccTex2F{left, top};
        quad_.br.texCoords = ccTex2F{left, bottom};
        quad_.tl.texCoords = ccTex2F{right, top};
        quad_.tr.texCoords = ccTex2F{right, bottom};
    } else {
        // Example: atlas 256 pixels wide, rect x 10, width 20: left = 21/512 and right = 59/512,
        // i.e. texels 10.5 to 29.5. v grows with rect.origin.y, so top is the smaller value and
        // the bottom corners take bottom.
        float left = (2 * rect.origin.x + 1) / (2 * atlasWidth);
        float right = left + (rect.size.width * 2 - 2) / (2 * atlasWidth);
        float top = (2 * rect.origin.y + 1) / (2 * atlasHeight);
        float bottom = top + (rect.size.height * 2 - 2) / (2 * atlasHeight);
        if (flipX_) CC_SWAP(left, right);
        if (flipY_) CC_SWAP(top, bottom);
        quad_.bl.texCoords = ccTex2F{left, bottom};
        quad_.br.texCoords = ccTex2F{right, bottom};
        quad_.tl.texCoords = ccTex2F{left, top};
        quad_.tr.texCoords = ccTex2F{right, top};
    }
}

// ---- Colour

void CCSprite::setColor(ccColor3B color) {
    colorUnmodified_ = color;
    // colorUnmodified_ keeps the colour as given; color_ holds what goes into the quad, scaled by
    // opacity for premultiplied textures.
    color_ = opacityModifyRGB_ ? ccc3Premultiplied(color, opacity_) : color;
    updateColor();
}

ccColor3B CCSprite::color() const {
    // Callers get back the colour they set in either mode.
    return opacityModifyRGB_ ? colorUnmodified_ : color_;
}

void CCSprite::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Premultiplied RGB depends on opacity, so it is rebuilt from the kept colour.
    if (opacityModifyRGB_) setColor(colorUnmodified_);
    updateColor();
}

void CCSprite::setValue(float value, const std::string& key) {
    // Only opacity is handled here; other keys go to the base. Values clamp to 0..255 and
    // truncate: 300 gives 255, -4 gives 0, 127.9 gives 127.
    if (key != "opacity") return CCNode::setValue(value, key);
    // Not-a-number reads as 0.
    setOpacity(static_cast<uint8_t>(value > 0 ? std::min(value, 255.0f) : 0.0f));
}

void CCSprite::setOpacityModifyRGB(bool modify) {
    // Read under the old mode, then set again so color_ is rebuilt under the new one.
    ccColor3B current = color();
    opacityModifyRGB_ = modify;
    setColor(current);
}

void CCSprite::updateColor() {
    // Every corner gets the same colour and opacity.
    const ccColor4B c{color_.r, color_.g, color_.b, opacity_};
    quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = c;

    if (!usesBatchNode_) return;
    // A placed batched sprite writes its quad into the atlas at once; one not yet placed waits for
    // the next transform.
    if (atlasIndex_ != CCSpriteNoAtlasIndex && textureAtlas_)
        textureAtlas_->updateQuad(quad_, atlasIndex_);
    else
        dirty_ = true; // written with the next transform
}

// ---- Flips

void CCSprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    // Rebuilds texture coordinates and offset with the same rectangle and size; the content size
    // serves as the untrimmed size.
    setTextureRect(rect_, rectRotated_, contentSize_);
}

void CCSprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    setTextureRect(rect_, rectRotated_, contentSize_);
}

// ---- Frames and animations

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    PLATFORM_ASSERT(frame != nullptr, "CCSprite#setDisplayFrame. Invalid frame");
    // Set first: setTextureRect below reads it for offsetPosition_.
    unflippedOffsetPositionFromCenter_ = frame->offset();
    // Compared by GL name, so a frame on the sprite's current texture keeps texture_ as it is; the
    // texture must be in place before setTextureRect computes coordinates from its size.
    if (nameOf(frame->texture()) != nameOf(texture_.get())) setTexture(frame->texture());
    rectRotated_ = frame->rotated();
    setTextureRect(frame->rect(), frame->rotated(), frame->originalSize());
}

void CCSprite::setDisplayFrame(const std::string& animationName, unsigned index) {
    CCAnimation* animation = animationByName(animationName);
    // An unknown animation or index gives null, caught by the assertion.
    CCSpriteFrame* frame = animation ? animation->frameAtIndex(index) : nullptr;
    PLATFORM_ASSERT(frame != nullptr, "CCSprite#setDisplayFrame. Invalid frame");
    setDisplayFrame(frame);
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const {
    if (!frame) return false;
    // Rotation and untrimmed size are not compared.
    return frame->rect() == rect_ && nameOf(frame->texture()) == nameOf(texture_.get()) &&
           frame->offset() == unflippedOffsetPositionFromCenter_;
}

platform::Ref<CCSpriteFrame> CCSprite::displayedFrame() const {
    // A new frame from the current state each call, with the content size as its original size.
    return CCSpriteFrame::frameWithTexture(texture_.get(), rect_, rectRotated_,
                                           unflippedOffsetPositionFromCenter_, contentSize_);
}

void CCSprite::addAnimation(CCAnimation* animation) {
    if (!animation) return;
    // The map is made on the first animation; a later one of the same name replaces the earlier.
    if (!animations_)
        animations_ = std::make_unique<std::unordered_map<std::string, platform::Ref<CCAnimation>>>();
    (*animations_)[animation->name()].reset(animation);
}

CCAnimation* CCSprite::animationByName(const std::string& animationName) const {
    if (!animations_) return nullptr;
    auto it = animations_->find(animationName);
    return it == animations_->end() ? nullptr : it->second.get();
}

// ---- Batch mode

uint32_t CCSprite::atlasIndex() const {
    // The batch node closes holes before the index is read.
    if (batchNode_) batchNode_->closeHoles();
    return atlasIndex_;
}

void CCSprite::useBatchNode(CCSpriteBatchNode* batchNode) {
    // Marks batch mode; the atlas slot and the quad's corners are left to the batch node and
    // updateTransform.
    usesBatchNode_ = true;
    textureAtlas_ = batchNode->textureAtlas();
    batchNode_ = batchNode;
}

void CCSprite::useSelfRender() {
    // Back to self-rendering: no atlas slot, and the corners rebuilt in local space.
    atlasIndex_ = CCSpriteNoAtlasIndex;
    usesBatchNode_ = false;
    textureAtlas_ = nullptr;
    batchNode_ = nullptr;
    dirty_ = recursiveDirty_ = false;
    setSelfRenderVertices();
}

void CCSprite::markDirtyForBatch() {
    // Already recursively dirty means the subtree was marked earlier, so the walk is skipped;
    // self-rendered sprites need no mark.
    if (!usesBatchNode_ || recursiveDirty_) return;
    dirty_ = recursiveDirty_ = true;
    if (hasChildren_) setDirtyRecursively(true);
}

void CCSprite::setDirtyRecursively(bool dirty) {
    dirty_ = recursiveDirty_ = dirty;
    if (!hasChildren_ || !children_) return;
    // Child sprites are always marked dirty, whatever value this sprite got; non-sprite children
    // are passed over.
    for (CCNode* child : children_->as<CCNode>())
        if (auto* sprite = dynamic_cast<CCSprite*>(child)) sprite->setDirtyRecursively(true);
}

CCSpriteTransformValues CCSprite::getTransformValues() const {
    return CCSpriteTransformValues{position_, scaleX_, scaleY_, rotation_, anchorPointInPixels_};
}

void CCSprite::updateTransform() {
    PLATFORM_ASSERT(
        usesBatchNode_,
        "updateTransform is only valid when CCSprite is being renderd using an CCSpriteBatchNode");

    // Hidden: all four corners collapse to the origin, so the atlas slot draws nothing while
    // keeping its place.
    if (!visible_) {
        quad_.bl.vertices = quad_.br.vertices = quad_.tl.vertices = quad_.tr.vertices = ccVertex3F{0, 0, 0};
    } else {
        CGAffineTransform m;
        // A sprite directly under the batch node, or with no parent, needs only its own transform.
        if (!parent_ || parent_ == static_cast<CCNode*>(batchNode_)) {
            // Most sprites do not turn: no sine and cosine for them.
            float c = 1, s = 0;
            if (rotation_ != 0) {
                // Degrees to radians, negated so that positive angles turn clockwise. Example: 90
                // gives c about 0 and s about -1, so a = 0, b = -scaleX, c = scaleY, d = 0.
                float radians = -rotation_ * 0.017453292f;
                c = std::cos(radians);
                s = std::sin(radians);
            }
            m.a = c * scaleX_;
            m.b = s * scaleX_;
            m.c = -s * scaleY_;
            m.d = c * scaleY_;
            // The translation puts the anchor point at position. Example: no rotation, scale 2,
            // anchor in pixels (50,25): tx = x - 100, ty = y - 50.
            m.tx = position_.x - m.a * anchorPointInPixels_.x - m.c * anchorPointInPixels_.y;
            m.ty = position_.y - m.b * anchorPointInPixels_.x - m.d * anchorPointInPixels_.y;
        } else {
            // The chain of sprites up to the batch node; each one applies the parts of its parent's
            // transform that the child below it honours.
            m = CGAffineTransformIdentity;
            // This sprite's own values are taken whole; from the parent up, each level applies
            // only the parts its child honours.
            int32_t parts = CCParentTransformAll;
            for (CCNode* node = this; node && node != static_cast<CCNode*>(batchNode_);
                 node = node->parent()) {
                // Every node up to the batch node is a sprite, as addChild asserts.
                auto* sprite = static_cast<CCSprite*>(node);
                CCSpriteTransformValues tv = sprite->getTransformValues();
                CGAffineTransform local = CGAffineTransformIdentity;
                if (parts & CCParentTransformTranslate)
                    local = CGAffineTransformTranslate(local, tv.position.x, tv.position.y);
                if (parts & CCParentTransformRotate)
                    local = CGAffineTransformRotate(local, -tv.rotation * 0.017453292f);
                if (parts & CCParentTransformScale)
                    local = CGAffineTransformScale(local, tv.scaleX, tv.scaleY);
                // The anchor shift applies whatever the honoured parts are.
                local = CGAffineTransformTranslate(local, -tv.anchorPoint.x, -tv.anchorPoint.y);
                // Concat applies m first and local after, so a point goes from this sprite up
                // through each parent to the batch node's space.
                m = CGAffineTransformConcat(m, local);
                parts = sprite->honorParentTransform_;
            }
        }

        float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
        float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
        float z = vertexZ_;
        // Each corner through m: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
        quad_.bl.vertices = ccVertex3F{x1 * m.a + y1 * m.c + m.tx, x1 * m.b + y1 * m.d + m.ty, z};
        quad_.br.vertices = ccVertex3F{x2 * m.a + y1 * m.c + m.tx, x2 * m.b + y1 * m.d + m.ty, z};
        quad_.tl.vertices = ccVertex3F{x1 * m.a + y2 * m.c + m.tx, x1 * m.b + y2 * m.d + m.ty, z};
        quad_.tr.vertices = ccVertex3F{x2 * m.a + y2 * m.c + m.tx, x2 * m.b + y2 * m.d + m.ty, z};
    }

    // Written even when hidden, so the slot stops showing the old corners.
    textureAtlas_->updateQuad(quad_, atlasIndex_);
    // Also clears recursiveDirty_, so the next setter marks the subtree again.
    dirty_ = recursiveDirty_ = false;
}

// ---- Children

void CCSprite::checkBatchSubtree(CCNode* node, GLuint textureName, const char* notSpriteMessage) {
    // The whole subtree is checked, since its quads all go into the same atlas.
    auto* sprite = dynamic_cast<CCSprite*>(node);
    PLATFORM_ASSERT(sprite != nullptr, "%s", notSpriteMessage);
    PLATFORM_ASSERT(nameOf(sprite->texture()) == textureName, "CCSprite is not using the same texture id");
    if (CCArray* children = node->children())
        for (CCNode* child : children->as<CCNode>())
            checkBatchSubtree(child, textureName, notSpriteMessage);
}

CCNode* CCSprite::addChild(CCNode* child, int z, int tag) {
    PLATFORM_ASSERT(child != nullptr, "Argument must be non-nil");
    if (usesBatchNode_)
        checkBatchSubtree(child, nameOf(textureAtlas_->texture()),
                          "CCSprite only supports CCSprites as children when using CCSpriteBatchNode");

    CCNode* result = CCNode::addChild(child, z, tag);
    // A sprite made for a batch but not yet in its atlas brings its children along when it joins.
    if (usesBatchNode_ && atlasIndex_ != CCSpriteNoAtlasIndex) {
        // The check above asserted that the child is a sprite.
        auto* sprite = static_cast<CCSprite*>(child);
        // The batch node picks the atlas index from the child's z.
        batchNode_->insertChild(sprite, batchNode_->atlasIndexForChild(sprite, z));
    }
    hasChildren_ = true;
    return result;
}

void CCSprite::removeChild(CCNode* child, bool cleanup) {
    // Nothing happens unless the child is really this sprite's.
    if (!child || !children_ || child->parent() != this) return;
    // The child's quads leave the atlas before the node does.
    if (usesBatchNode_)
        if (auto* sprite = dynamic_cast<CCSprite*>(child)) batchNode_->removeSpriteFromAtlas(sprite);
    CCNode::removeChild(child, cleanup);
    // Recomputed from the count, since other children may remain.
    hasChildren_ = children_->count() > 0;
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (usesBatchNode_ && children_) {
        children_->forEach([&](platform::Object* child) {
            if (auto* sprite = dynamic_cast<CCSprite*>(child)) batchNode_->removeSpriteFromAtlas(sprite);
        });
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    hasChildren_ = false;
}

void CCSprite::reorderChild(CCNode* child, int z) {
    PLATFORM_ASSERT(child != nullptr, "Child must be non-nil");
    PLATFORM_ASSERT(children_ && children_->containsObject(child), "Child doesn't belong to Sprite");
    // Same z: nothing to move.
    if (z == child->zOrder()) return;

    if (usesBatchNode_) {
        // Out and in again: the quads of the child's subtree move to their new place in drawing order.
        platform::Ref<CCNode> keepAlive(child);
        // keepAlive holds the child while it is out of the children array.
        removeChild(child, false);
        addChild(child, z);
    } else {
        CCNode::reorderChild(child, z);
    }
}

// ---- Drawing

void CCSprite::draw() {
    PLATFORM_ASSERT(!usesBatchNode_,
                    "If CCSprite is being rendered by CCSpriteBatchNode, CCSprite#draw SHOULD NOT be called");
    drawQuad(quad_);
}

void CCSprite::drawQuad(const ccV3F_C4B_T2F_Quad& quad) const {
    // Only a non-default blend pair is set, and it is put back to the default after the draw.
    const bool newBlend = blendFunc_ != ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);

    // Name 0 when there is no texture.
    glBindTexture(GL_TEXTURE_2D, nameOf(texture_.get()));
    const auto* base = reinterpret_cast<const uint8_t*>(&quad);
    // The four vertices lie interleaved in the quad: each attribute pointer starts at its field's
    // offset in the first vertex and steps one whole vertex.
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexPointer(3, GL_FLOAT, stride, base + offsetof(ccV3F_C4B_T2F, vertices));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(ccV3F_C4B_T2F, colors));
    glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(ccV3F_C4B_T2F, texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    if (newBlend) glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
}

void CCSprite::visit() {
    // The fast path below serves only visible, self-rendered, childless plain CCSprite objects
    // with no grid, camera or vertexZ; all others go through CCNode::visit. A subclass is excluded
    // because its overrides would be bypassed.
    const bool leaf = !children_ || children_->count() == 0;
    if (!visible_ || usesBatchNode_ || !leaf || grid_ || camera_ || vertexZ_ != 0 ||
        typeid(*this) != typeid(CCSprite)) {
        CCNode::visit();
        return;
    }
    const CGAffineTransform m = nodeToParentTransform();
    // Transforms a copy into the parent's space on the CPU and draws it, leaving quad_ in local
    // space for later frames.
    ccV3F_C4B_T2F_Quad quad = quad_;
    for (ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        const float x = corner->vertices.x, y = corner->vertices.y;
        corner->vertices.x = m.a * x + m.c * y + m.tx;
        corner->vertices.y = m.b * x + m.d * y + m.ty;
    }
    drawQuad(quad);
}

std::string CCSprite::description() const {
    return platform::format(
        "<%s = %08" PRIXPTR " | Rect = (%.2f,%.2f,%.2f,%.2f) | tag = %i | atlasIndex = %i>",
        std::string(className()).c_str(), reinterpret_cast<uintptr_t>(this), double(rect_.origin.x),
        double(rect_.origin.y), double(rect_.size.width), double(rect_.size.height), tag_, int(atlasIndex_));
}

// ---- Geometry and visibility

void CCSprite::setPosition(CGPoint position) {
    // This and each geometry setter below mark the batched quad stale; self-rendered sprites
    // ignore the mark.
    CCNode::setPosition(position);
    markDirtyForBatch();
}

void CCSprite::setRotation(float rotation) {
    CCNode::setRotation(rotation);
    markDirtyForBatch();
}

void CCSprite::setScale(float scale) {
    CCNode::setScale(scale);
    markDirtyForBatch();
}

void CCSprite::setScaleX(float scaleX) {
    CCNode::setScaleX(scaleX);
    markDirtyForBatch();
}

void CCSprite::setScaleY(float scaleY) {
    CCNode::setScaleY(scaleY);
    markDirtyForBatch();
}

void CCSprite::setVertexZ(float vertexZ) {
    CCNode::setVertexZ(vertexZ);
    markDirtyForBatch();
}

void CCSprite::setAnchorPoint(CGPoint anchorPoint) {
    CCNode::setAnchorPoint(anchorPoint);
    markDirtyForBatch();
}

void CCSprite::setIsRelativeAnchorPoint(bool relative) {
    PLATFORM_ASSERT(!usesBatchNode_, "relativeTransformAnchor is invalid in CCSprite");
    CCNode::setIsRelativeAnchorPoint(relative);
}

void CCSprite::setVisible(bool visible) {
    if (visible == visible_) return;
    CCNode::setVisible(visible);
    // A self-rendered sprite reads visible_ when drawn; a batched one must rewrite its quad and
    // its children's.
    if (!usesBatchNode_) return;
    // Always down to the children, even when the subtree was marked dirty earlier in the frame: their
    // quads hold their own visibility.
    dirty_ = recursiveDirty_ = true;
    if (!hasChildren_ || !children_) return;
    children_->forEach([&](platform::Object* object) {
        // Each child sprite gets the same visibility and a dirty subtree, even when it already had
        // that value.
        if (auto* child = dynamic_cast<CCSprite*>(object)) {
            child->setVisible(visible);
            child->setDirtyRecursively(true);
        }
    });
}
