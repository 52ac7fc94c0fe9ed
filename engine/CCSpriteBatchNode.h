// Draws every sprite below it (children and their sprite descendants at any depth) with one draw call
// from one texture atlas. All of them must use the batch node's texture.
//
// The atlas holds the quads in the order the sprite tree would be drawn: depth first, each sprite's
// children of negative z before its own quad and the others after it, siblings by ascending z (ties in
// insertion order); the batch node itself has no quad. `descendants` holds the sprites in the same order,
// and a sprite's atlasIndex is its place in it. Only the quads of sprites marked dirty are recomputed,
// once per frame, in draw.
//
// Ownership: the batch node owns its atlas and holds every descendant; a sprite that leaves it (removal,
// removeAllChildrenWithCleanup, the batch node's end) goes back to self-render first, so no sprite keeps a
// pointer to a gone atlas. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/CCArray.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/ccMacros.h"
#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"

// Quads a batch node made without a capacity starts with.
inline constexpr unsigned kDefaultSpriteBatchCapacity = 29;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    static platform::Ref<CCSpriteBatchNode> batchNodeWithTexture(CCTexture2D* texture);
    static platform::Ref<CCSpriteBatchNode> batchNodeWithTexture(CCTexture2D* texture, unsigned capacity);
    // Through the shared texture cache; null when the image cannot be loaded.
    static platform::Ref<CCSpriteBatchNode> batchNodeWithFile(const std::string& path);
    static platform::Ref<CCSpriteBatchNode> batchNodeWithFile(const std::string& path, unsigned capacity);
    static platform::Ref<CCSpriteBatchNode> spriteSheetWithTexture(CCTexture2D* texture);
    static platform::Ref<CCSpriteBatchNode> spriteSheetWithTexture(CCTexture2D* texture, unsigned capacity);
    static platform::Ref<CCSpriteBatchNode> spriteSheetWithFile(const std::string& path);
    static platform::Ref<CCSpriteBatchNode> spriteSheetWithFile(const std::string& path, unsigned capacity);

    CCSpriteBatchNode() = default;
    ~CCSpriteBatchNode() override;

    bool initWithTexture(CCTexture2D* texture, unsigned capacity);
    bool initWithFile(const std::string& path, unsigned capacity);

    // A sprite of the batch node's texture and that rectangle (pixels), already in batch mode with this
    // node but not added as its child.
    platform::Ref<CCSprite> createSpriteWithRect(CGRect rect);
    // Initialises the caller's sprite the same way.
    void initSprite(CCSprite* sprite, CGRect rect);

    // ---- Children: sprites of the batch node's texture only (asserted, with their subtrees).
    using CCNode::addChild;
    CCNode* addChild(CCNode* child, int z, int tag) override;
    // Asserts that the sprite is a child.
    void removeChild(CCNode* child, bool cleanup) override;
    // By position in the children array.
    void removeChildAtIndex(unsigned index, bool cleanup);
    // Every descendant goes back to self-render and the atlas is emptied.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int z) override;

    // ---- Atlas order.
    // Where the quad of `sprite` belongs, the sprite being already in its parent's children array at z.
    unsigned atlasIndexForChild(CCSprite* sprite, int z);
    // Puts the sprite (batch mode, dirty) and then its subtree into the atlas and the descendants at `index`;
    // the descendants behind move up by one.
    void insertChild(CCSprite* sprite, unsigned index);
    // Takes the sprite's subtree out of the atlas and back to self-render; the descendants behind move down.
    void removeSpriteFromAtlas(CCSprite* sprite);
    // The last and first atlas indices of the sprite's subtree.
    unsigned highestAtlasIndexInChild(CCSprite* sprite);
    unsigned lowestAtlasIndexInChild(CCSprite* sprite);
    // Renumbers the subtree of `node` in drawing order from `index`; answers the next free index.
    unsigned rebuildIndexInOrder(CCNode* node, unsigned index);
    // Grows the atlas by a third plus one quad (within the atlas's limit).
    void increaseAtlasCapacity();

    // ---- Quads without children, for tile layers that own their atlas order.
    // Writes the sprite's quad at `index` (the quads behind move up) without making it a child: the sprite
    // is put in batch mode with this node and keeps only that atlas index. The atlas grows as needed.
    void addQuadFromSprite(CCSprite* sprite, unsigned index);
    // Makes the sprite a child (z order `index`, `tag`) whose quad is already at atlas index `index`: it is
    // placed among the descendants by atlas index and no quad is inserted. Answers this node.
    CCSpriteBatchNode* addSpriteWithoutQuad(CCSprite* sprite, unsigned index, int tag);

    // ---- Drawing.
    // Draws the node itself only: children are drawn through the atlas.
    void visit() override;
    // Updates the dirty quads, then draws all quads in one call.
    void draw() override;
    // Recomputes the quads of the descendants marked dirty (draw's first step; no GL).
    void updateDirtyQuads();
    void updateBlendFunc();
    void setBlendFunc(ccBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    // The atlas's texture.
    CCTexture2D* texture() const override;
    void setTexture(CCTexture2D* texture) override;

    // Closes the gaps that removals left first, so readers see every quad in place.
    CCTextureAtlas* textureAtlas() const {
        closeHoles();
        return textureAtlas_.get();
    }
    void setTextureAtlas(CCTextureAtlas* atlas) {
        closeHoles();
        textureAtlas_.reset(atlas);
    }
    // Every sprite below the node, in atlas order.
    CCArray* descendants() const {
        closeHoles();
        return descendants_.get();
    }
    // Removals leave gaps in the atlas order that the next reader or the next change closes, all at once:
    // taking many sprites out costs one pass over the others, not one per sprite.
    void closeHoles() const {
        if (holes_) const_cast<CCSpriteBatchNode*>(this)->closeHolesNow();
    }

    std::string description() const override;

protected:
    template <class T> static platform::Ref<T> makeWithTexture(CCTexture2D* texture, unsigned capacity) {
        auto node = platform::make<T>();
        return node->initWithTexture(texture, capacity) ? node : nullptr;
    }
    template <class T> static platform::Ref<T> makeWithFile(const std::string& path, unsigned capacity) {
        auto node = platform::make<T>();
        return node->initWithFile(path, capacity) ? node : nullptr;
    }

private:
    void closeHolesNow();

    platform::Ref<CCTextureAtlas> textureAtlas_;
    ccBlendFunc blendFunc_{CC_BLEND_SRC, CC_BLEND_DST};
    platform::Ref<CCArray> descendants_;
    // Empty slots among the descendants (and their stale quads) left by removals.
    unsigned holes_ = 0;
};
