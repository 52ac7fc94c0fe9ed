// The engine's image node: one textured, coloured quad showing a rectangle of a texture, which may be
// trimmed, stored rotated in the texture, flipped, tinted and faded.
//
// Two modes:
// - self-render: the sprite draws its own quad in draw();
// - batch mode: the sprite is a descendant of a CCSpriteBatchNode and only keeps its quad in the batch
//   node's atlas up to date. Geometry and visibility changes only set flags; the batch node recomputes the
//   quads of dirty sprites (updateTransform) once per frame. Colour changes write the quad at once. The
//   sprite's draw must not run in this mode.
// The batch node switches a sprite into batch mode when it becomes its descendant and back when it leaves.
//
// Units: texture rectangles, positions and offsets in pixels; rotation in degrees, clockwise.
// Ownership: the sprite holds its texture and its animations; the batch node and its atlas are borrowed
// (the batch node holds every sprite below it and returns them to self-render before it lets them go).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/CCAnimation.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCTexture2D.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Image.h"

class CCSpriteBatchNode;
class CCTextureAtlas;

// The atlas index of a sprite that has no quad in an atlas.
inline constexpr uint32_t CCSpriteNoAtlasIndex = 0xFFFFFFFF;

// Which parts of its parent sprite's transform a sprite in batch mode follows.
enum CCParentTransform : int32_t {
    CCParentTransformTranslate = 1 << 0,
    CCParentTransformRotate = 1 << 1,
    CCParentTransformScale = 1 << 2,
    CCParentTransformAll = CCParentTransformTranslate | CCParentTransformRotate | CCParentTransformScale,
};

// What updateTransform reads from each ancestor sprite.
struct CCSpriteTransformValues {
    CGPoint position;
    float scaleX, scaleY;
    // Degrees, clockwise.
    float rotation;
    // Pixels.
    CGPoint anchorPoint;
};

class CCSprite : public CCNode, public CCRGBAProtocol, public CCTextureProtocol {
public:
    // ---- Creation. Null when the initialiser fails.
    static platform::Ref<CCSprite> node();
    static platform::Ref<CCSprite> spriteWithTexture(CCTexture2D* texture);
    static platform::Ref<CCSprite> spriteWithTexture(CCTexture2D* texture, CGRect rect);
    static platform::Ref<CCSprite> spriteWithFile(const std::string& path);
    static platform::Ref<CCSprite> spriteWithFile(const std::string& path, CGRect rect);
    static platform::Ref<CCSprite> spriteWithCGImage(platform::Image* image);
    static platform::Ref<CCSprite> spriteWithCGImage(platform::Image* image, const std::string& key);
    static platform::Ref<CCSprite> spriteWithSpriteFrame(CCSpriteFrame* frame);
    static platform::Ref<CCSprite> spriteWithSpriteFrameName(const std::string& name);
    static platform::Ref<CCSprite> spriteWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect);
    static platform::Ref<CCSprite> spriteWithSpriteSheet(CCSpriteBatchNode* spriteSheet, CGRect rect);

    CCSprite() = default;
    ~CCSprite() override;

    // No texture, an empty rectangle, white and opaque, anchor (0.5, 0.5), self-render.
    bool init() override;
    // The designated initialiser: the texture (asserted) and a rectangle of it in pixels.
    bool initWithTexture(CCTexture2D* texture, CGRect rect);
    // The whole content of the texture.
    bool initWithTexture(CCTexture2D* texture);
    // Through the shared texture cache; false when the image cannot be loaded.
    bool initWithFile(const std::string& path);
    bool initWithFile(const std::string& path, CGRect rect);
    // Through the texture cache under the image's address ("%08X") or the given key.
    bool initWithCGImage(platform::Image* image);
    bool initWithCGImage(platform::Image* image, const std::string& key);
    // False for a null frame.
    bool initWithSpriteFrame(CCSpriteFrame* frame);
    // A frame of the shared frame cache (asserted to exist).
    bool initWithSpriteFrameName(const std::string& name);
    // The batch node's texture, in batch mode with it (not added as its child).
    bool initWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect);
    bool initWithSpriteSheet(CCSpriteBatchNode* spriteSheet, CGRect rect);

    // ---- Texture and rectangle.
    CCTexture2D* texture() const override { return texture_.get(); }
    // Keeps the texture and derives the blend function and opacityModifyRGB from its premultiplied alpha.
    void setTexture(CCTexture2D* texture) override;
    virtual void updateBlendFunc();
    // Not rotated, untrimmed.
    void setTextureRect(CGRect rect);
    void setTextureRect(CGRect rect, bool rotated);
    // `untrimmedSize` becomes the content size; the shown rectangle sits inside it by the frame's offset.
    void setTextureRect(CGRect rect, bool rotated, CGSize untrimmedSize);
    // Texture coordinates of `rect`, inset by half a texel, flips applied.
    void updateTextureCoords(CGRect rect);
    CGRect textureRect() const { return rect_; }
    bool textureRectRotated() const { return rectRotated_; }
    // Bottom-left corner of the shown rectangle inside the untrimmed content area.
    CGPoint offsetPosition() const { return offsetPosition_; }

    // ---- Colour (CCRGBAProtocol) and blending.
    void setColor(ccColor3B color) override;
    // The colour as set, also while the vertices carry it premultiplied by the opacity.
    ccColor3B color() const override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return opacityModifyRGB_; }
    // Writes the colour into the vertices (and the atlas, in batch mode).
    void updateColor();
    void setBlendFunc(ccBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    ccBlendFunc blendFunc() const override { return blendFunc_; }

    // ---- Flips. The content size stays: a trimmed image flips inside its untrimmed area.
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip);
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip);

    // ---- Frames and animations.
    void setDisplayFrame(CCSpriteFrame* frame);
    // Frame `index` of the animation stored under `animationName` (asserted to exist).
    void setDisplayFrame(const std::string& animationName, unsigned index);
    bool isFrameDisplayed(CCSpriteFrame* frame) const;
    // A new frame of what the sprite shows: texture, rectangle, rotation and trimming, so that showing it
    // again restores the sprite exactly.
    platform::Ref<CCSpriteFrame> displayedFrame() const;
    // Stored under the animation's name (replacing one of the same name); null does nothing.
    void addAnimation(CCAnimation* animation);
    // Null when none is stored under the name.
    CCAnimation* animationByName(const std::string& animationName) const;

    // ---- Batch mode.
    void useBatchNode(CCSpriteBatchNode* batchNode);
    void useSpriteSheetRender(CCSpriteBatchNode* spriteSheet) { useBatchNode(spriteSheet); }
    void useSelfRender();
    // Recomputes the quad from the sprite's and its ancestors' transforms and writes it into the atlas.
    // Batch mode only (asserted); the batch node calls it for the dirty sprites before drawing.
    virtual void updateTransform();
    void setDirtyRecursively(bool dirty);
    // In batch mode the batch node first closes the gaps that removals left in its atlas order.
    uint32_t atlasIndex() const;
    void setAtlasIndex(uint32_t index) { atlasIndex_ = index; }
    CCTextureAtlas* textureAtlas() const { return textureAtlas_; }
    void setTextureAtlas(CCTextureAtlas* atlas) { textureAtlas_ = atlas; }
    CCSpriteBatchNode* batchNode() const { return batchNode_; }
    void setBatchNode(CCSpriteBatchNode* batchNode) { batchNode_ = batchNode; }
    bool usesBatchNode() const { return usesBatchNode_; }
    void setUsesBatchNode(bool uses) { usesBatchNode_ = uses; }
    bool dirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }
    // A set of CCParentTransform bits.
    int32_t honorParentTransform() const { return honorParentTransform_; }
    void setHonorParentTransform(int32_t parts) { honorParentTransform_ = parts; }
    ccV3F_C4B_T2F_Quad quad() const { return quad_; }
    CCSpriteTransformValues getTransformValues() const;

    // ---- CCNode.
    using CCNode::addChild;
    // In batch mode children must be sprites of the batch node's texture (asserted, the whole subtree);
    // their quads join the atlas in drawing order.
    CCNode* addChild(CCNode* child, int z, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int z) override;
    void draw() override;
    // A leaf sprite drawing itself (no children, grid, camera or vertex z), of this very class so that no
    // subclass's draw is skipped, takes its corners through its cached transform on the CPU and draws
    // them under the parent's matrix: the same picture without a matrix push, multiply and pop per sprite.
    void visit() override;
    std::string description() const override;
    // Adds "opacity" (clamped to 0 ... 255) to the node's keys.
    void setValue(float value, const std::string& key) override;

    // The geometry setters mark the quad dirty in batch mode.
    void setPosition(CGPoint position) override;
    void setRotation(float rotation) override;
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setVertexZ(float vertexZ) override;
    void setAnchorPoint(CGPoint anchorPoint) override;
    // Not allowed in batch mode (asserted).
    void setIsRelativeAnchorPoint(bool relative) override;
    // In batch mode the value reaches every child, and the subtree is marked dirty.
    void setVisible(bool visible) override;

private:
    friend class CCSpriteBatchNode;

    // A subtree that joins a batch must be sprites of the batch's texture all the way down. Checked before
    // anything changes, so that a refused child leaves the tree as it was.
    static void checkBatchSubtree(CCNode* node, GLuint textureName, const char* notSpriteMessage);

    // The batch node's atlas texture in batch mode, else the sprite's own.
    CCTexture2D* coordinateTexture() const;
    // Self-render corners from the offset and the rectangle's size, z 0.
    void setSelfRenderVertices();
    // Self-render drawing of `quad` with the sprite's texture and blend function.
    void drawQuad(const ccV3F_C4B_T2F_Quad& quad) const;
    // Batch mode: mark dirty once per frame, and the children with it.
    void markDirtyForBatch();

    // What a frame of moving batched sprites reads and writes comes first, after the node's own; what
    // changes rarely follows, and the animations live apart until the first one is added.
    CCSpriteBatchNode* batchNode_ = nullptr;
    CCTextureAtlas* textureAtlas_ = nullptr;
    uint32_t atlasIndex_ = CCSpriteNoAtlasIndex;
    bool dirty_ = false;
    bool recursiveDirty_ = false;
    bool hasChildren_ = false;
    bool usesBatchNode_ = false;
    CGPoint offsetPosition_{};
    CGRect rect_{};
    ccV3F_C4B_T2F_Quad quad_{};
    int32_t honorParentTransform_ = CCParentTransformAll;
    ccBlendFunc blendFunc_{};
    platform::Ref<CCTexture2D> texture_;
    bool rectRotated_ = false;
    CGPoint unflippedOffsetPositionFromCenter_{};
    uint8_t opacity_ = 255;
    ccColor3B color_ = ccWHITE;
    ccColor3B colorUnmodified_ = ccWHITE;
    bool opacityModifyRGB_ = false;
    bool flipX_ = false, flipY_ = false;
    std::unique_ptr<std::unordered_map<std::string, platform::Ref<CCAnimation>>> animations_;
};
