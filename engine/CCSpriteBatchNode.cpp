/*
 * Draws every sprite below this node from one texture atlas in a single call. The descendants
 * array mirrors the atlas in drawing order, so a sprite's place there is its atlas index:
 * negative-z children come before their parent and the rest after it. Adding a child inserts the
 * quads of its whole subtree. Removing one usually leaves null holes that closeHolesNow compacts
 * later. Methods that read or shift indices call closeHoles first, and so does draw before it
 * refreshes dirty quads and draws the atlas.
 */
#include "engine/CCSpriteBatchNode.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>

#include "engine/CCTextureCache.h"
#include "engine/Support/ccGLMatrix.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"
#include "platform/gl/GLES.h"

// ---- Creation

platform::Ref<CCSpriteBatchNode> CCSpriteBatchNode::batchNodeWithTexture(CCTexture2D* texture) {
    return makeWithTexture<CCSpriteBatchNode>(texture, kDefaultSpriteBatchCapacity);
}

// The capacity is only the atlas's first size, since increaseAtlasCapacity grows it when it fills.
platform::Ref<CCSpriteBatchNode> CCSpriteBatchNode::batchNodeWithTexture(CCTexture2D* texture,
                                                                         unsigned capacity) {
    return makeWithTexture<CCSpriteBatchNode>(texture, capacity);
}

platform::Ref<CCSpriteBatchNode> CCSpriteBatchNode::batchNodeWithFile(const std::string& path) {
    return makeWithFile<CCSpriteBatchNode>(path, kDefaultSpriteBatchCapacity);
}

platform::Ref<CCSpriteBatchNode> CCSpriteBatchNode::batchNodeWithFile(const std::string& path,
                                                                      unsigned capacity) {
    return makeWithFile<CCSpriteBatchNode>(path, capacity);
}

// The spriteSheet creators forward to the batchNode ones with the same arguments.
platform::Ref<CCSpriteBatchNode> CCSpriteBatchNode::spriteSheetWithTexture(CCTexture2D* texture) {
    return batchNodeWithTexture(texture);
}

platform::Ref<CCSpriteBatchNode> CCSpriteBatchNode::spriteSheetWithTexture(CCTexture2D* texture,
                                                                           unsigned capacity) {
    return batchNodeWithTexture(texture, capacity);
}

platform::Ref<CCSpriteBatchNode> CCSpriteBatchNode::spriteSheetWithFile(const std::string& path) {
    return batchNodeWithFile(path);
}

platform::Ref<CCSpriteBatchNode> CCSpriteBatchNode::spriteSheetWithFile(const std::string& path,
                                                                        unsigned capacity) {
    return batchNodeWithFile(path, capacity);
}

// The null test skips holes that removeSpriteFromAtlas left and compaction has not yet closed.
CCSpriteBatchNode::~CCSpriteBatchNode() {
    // Sprites held elsewhere outlive us: they must not keep our atlas.
    if (descendants_)
        for (CCSprite* sprite : descendants_->as<CCSprite>())
            if (sprite) sprite->useSelfRender();
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned capacity) {
    if (!CCNode::init()) return false;
    // This is the default for premultiplied textures. updateBlendFunc replaces it for other
    // textures, so it runs only after the atlas, and with it the texture, exists.
    blendFunc_ = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    textureAtlas_ = CCTextureAtlas::textureAtlasWithTexture(texture, capacity);
    if (!textureAtlas_) return false;
    updateBlendFunc();
    children_ = CCArray::arrayWithCapacity(capacity);
    descendants_ = CCArray::arrayWithCapacity(capacity);
    return true;
}

bool CCSpriteBatchNode::initWithFile(const std::string& path, unsigned capacity) {
    platform::Ref<CCTexture2D> texture = CCTextureCache::sharedTextureCache()->addImage(path);
    // This fails when the cache cannot load the image.
    if (!texture) return false;
    return initWithTexture(texture.get(), capacity);
}

// The sprite is in batch mode with this node's texture, but it is not a child, so it has no quad
// until it is added.
platform::Ref<CCSprite> CCSpriteBatchNode::createSpriteWithRect(CGRect rect) {
    return CCSprite::spriteWithBatchNode(this, rect);
}

void CCSpriteBatchNode::initSprite(CCSprite* sprite, CGRect rect) {
    if (!sprite) return;
    // Whether the initialiser succeeds is not reported.
    sprite->initWithBatchNode(this, rect);
}

// ---- Children

CCNode* CCSpriteBatchNode::addChild(CCNode* child, int z, int tag) {
    PLATFORM_ASSERT(child != nullptr, "Argument must be non-nil");
    // The whole subtree is checked before anything changes. Without a texture the name is 0.
    CCSprite::checkBatchSubtree(child, texture() ? texture()->name() : 0,
                                "CCSpriteBatchNode only supports CCSprites as children");

    // The node insertion comes first, so the child has a parent and a place among its siblings for
    // atlasIndexForChild to read.
    CCNode* result = CCNode::addChild(child, z, tag);
    auto* sprite = static_cast<CCSprite*>(child);
    insertChild(sprite, atlasIndexForChild(sprite, z));
    return result;
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (!child) return;
    PLATFORM_ASSERT(children_ && child->parent() == this,
                    "CCSpriteBatchNode doesn't contain the sprite. Can't remove it");
    // Kept alive while its quads go, since the descendants array lets it go first.
    platform::Ref<CCNode> keepAlive(child);
    // The quads go first, which puts the subtree back in self-render before the node removal runs
    // its cleanup.
    removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeChild(child, cleanup);
}

// The index counts children, not atlas slots.
void CCSpriteBatchNode::removeChildAtIndex(unsigned index, bool cleanup) {
    PLATFORM_ASSERT(children_ && index < children_->count(), "Invalid index. Out of bounds");
    removeChild(static_cast<CCNode*>(children_->objectAtIndex(index)), cleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Every descendant, not only the children: grandchildren kept elsewhere must not point at our atlas.
    // The atlas is emptied before the children hear of it, so a sibling removed from their onExit or
    // cleanup finds nothing left to take out.
    closeHoles();
    // The holes were closed above, so every entry is a sprite.
    descendants_->forEach([](platform::Object* object) { static_cast<CCSprite*>(object)->useSelfRender(); });
    descendants_->removeAllObjects();
    textureAtlas_->removeAllQuads();
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int z) {
    PLATFORM_ASSERT(child != nullptr, "Child must be non-nil");
    PLATFORM_ASSERT(children_ && children_->containsObject(child), "Child doesn't belong to Sprite");
    // For any other z, removing and re-adding the child recomputes the atlas place of its whole
    // subtree. The reference keeps it alive between the two steps.
    if (z == child->zOrder()) return;
    platform::Ref<CCNode> keepAlive(child);
    removeChild(child, false);
    addChild(child, z);
}

// ---- Atlas order

unsigned CCSpriteBatchNode::highestAtlasIndexInChild(CCSprite* sprite) {
    // Children are kept in z order, so the last child is drawn last. For example, a sprite at 5
    // with a z -1 child at 4 and a z 2 leaf child at 6 gives 6.
    CCArray* children = sprite->children();
    if (!children || children->count() == 0) return sprite->atlasIndex();
    // The sprite's own quad follows its children of negative z.
    auto* last = static_cast<CCSprite*>(children->lastObject());
    return last->zOrder() < 0 ? sprite->atlasIndex() : highestAtlasIndexInChild(last);
}

unsigned CCSpriteBatchNode::lowestAtlasIndexInChild(CCSprite* sprite) {
    // This mirrors the method above: the first child of negative z holds the subtree's lowest
    // index, and otherwise the sprite itself does.
    CCArray* children = sprite->children();
    if (!children || children->count() == 0) return sprite->atlasIndex();
    auto* first = static_cast<CCSprite*>(children->objectAtIndex(0));
    return first->zOrder() >= 0 ? sprite->atlasIndex() : lowestAtlasIndexInChild(first);
}

unsigned CCSpriteBatchNode::atlasIndexForChild(CCSprite* sprite, int z) {
    // Holes are closed first so that the neighbours' indices are exact.
    closeHoles();
    CCNode* parent = sprite->parent();
    CCArray* siblings = parent->children();
    // From the end: a sprite just added is usually the last child.
    unsigned k = siblings->count();
    while (k > 0 && siblings->data()->items[k - 1] != sprite)
        --k;
    PLATFORM_ASSERT(k > 0, "Child doesn't belong to Sprite");
    --k;
    CCSprite* previous = k > 0 ? static_cast<CCSprite*>(siblings->objectAtIndex(k - 1)) : nullptr;

    // A direct child goes right after the previous sibling's whole subtree. If that subtree spans
    // 3 ... 7, the result is 8. The first child gets 0.
    if (parent == this) return previous ? highestAtlasIndexInChild(previous) + 1 : 0;

    auto* parentSprite = static_cast<CCSprite*>(parent);
    if (!previous) {
        // Siblings are in z order, so a first child with z ≥ 0 has no negative siblings and
        // follows the parent directly.
        if (z >= 0) return parentSprite->atlasIndex() + 1;
        // First of the children below the parent: before those already in the atlas, which precede the
        // parent. (While a subtree joins, the later siblings are not in yet.)
        CCSprite* next =
            k + 1 < siblings->count() ? static_cast<CCSprite*>(siblings->objectAtIndex(k + 1)) : nullptr;
        bool nextBelow = next && next->zOrder() < 0 && next->batchNode() == this &&
                         next->atlasIndex() != CCSpriteNoAtlasIndex;
        return nextBelow ? lowestAtlasIndexInChild(next) : parentSprite->atlasIndex();
    }
    // When both have the same sign of z, the sprite follows the previous sibling's subtree.
    if ((previous->zOrder() < 0) == (z < 0)) return highestAtlasIndexInChild(previous) + 1;
    // The previous sibling is drawn before the parent, this one after it.
    return parentSprite->atlasIndex() + 1;
}

void CCSpriteBatchNode::insertChild(CCSprite* sprite, unsigned index) {
    closeHoles();
    // Valid values run from 0 to the count inclusive, where the count means appending.
    PLATFORM_ASSERT(index <= descendants_->count(), "Invalid index. Out of bounds");
    sprite->useBatchNode(this);
    sprite->setAtlasIndex(index);
    // The inserted quad is the sprite's stale local one. The dirty flag makes the next draw write
    // the transformed corners.
    sprite->setDirty(true);

    // The atlas grows before the insert, since it must not be full.
    if (textureAtlas_->totalQuads() == textureAtlas_->capacity()) increaseAtlasCapacity();
    textureAtlas_->insertQuad(sprite->quad(), index);

    descendants_->insertObject(sprite, index);
    ccArray* d = descendants_->data();
    // Every sprite after the new slot moves up one, keeping each atlas index equal to its place.
    for (unsigned i = index + 1; i < d->count; ++i)
        static_cast<CCSprite*>(d->items[i])->atlasIndex_++;

    if (CCArray* children = sprite->children()) {
        children->forEach([&](platform::Object* object) {
            auto* child = static_cast<CCSprite*>(object);
            // Children are inserted one by one in z order, each after the parent's index has been
            // set, so atlasIndexForChild can place it relative to what is already in.
            insertChild(child, atlasIndexForChild(child, child->zOrder()));
        });
    }
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
    ccArray* d = descendants_->data();
    const unsigned slot = sprite->batchNode_ == this ? sprite->atlasIndex_ : CCSpriteNoAtlasIndex;
    // The fast path needs the atlas to hold exactly the descendants' quads. Quads added through
    // addQuadFromSprite break that, and removal then takes the path below.
    if (slot < d->count && d->items[slot] == sprite && textureAtlas_->totalQuads() == d->count) {
        // In atlas order (slot = atlas index = place among the descendants): leave a hole for closeHoles.
        sprite->useSelfRender();
        // The quad stays in the atlas until compaction, and draw compacts before drawing. Removing
        // a parent at slot 4 with children at 5 and 6 leaves 3 holes.
        d->items[slot] = nullptr;
        ++holes_;
        // The raw slot write bypasses the array, so the reference the array held is dropped here.
        sprite->release();
    } else {
        closeHoles();
        unsigned index = descendants_->indexOfObject(sprite);
        // Not ours (already taken out, or never in): only its subtree may still need to go.
        if (index != CC_INVALID_INDEX) {
            // The sprite's quad is at its atlas index, which differs from its place among the descendants
            // when quads were put in by others (a tile layer's cells).
            textureAtlas_->removeQuadAtIndex(sprite->atlasIndex_);
            sprite->useSelfRender();
            // removeObjectAtIndex releases the array's reference, and this one keeps the sprite
            // alive until the loop ends.
            platform::Ref<CCSprite> keepAlive(sprite);
            descendants_->removeObjectAtIndex(index);
            // Later sprites move down one to follow the removed quad.
            for (unsigned i = index; i < d->count; ++i)
                static_cast<CCSprite*>(d->items[i])->atlasIndex_--;
        }
    }
    if (CCArray* children = sprite->children()) {
        children->forEach([&](platform::Object* object) {
            // Children whose cast yields null are skipped.
            if (auto* child = dynamic_cast<CCSprite*>(object)) removeSpriteFromAtlas(child);
        });
    }
}

// For example, items [A, null, B, null] become [A, B]. B's quad and index move from 2 to 1, and
// the atlas drops the quads from 2 on.
void CCSpriteBatchNode::closeHolesNow() {
    // One pass: the sprites left move down over the holes with their quads, in order.
    ccArray* d = descendants_->data();
    ccV3F_C4B_T2F_Quad* quads = textureAtlas_->quads();
    unsigned kept = 0;
    for (unsigned i = 0; i < d->count; ++i) {
        auto* sprite = static_cast<CCSprite*>(d->items[i]);
        if (!sprite) continue;
        if (kept != i) {
            d->items[kept] = sprite;
            // This relies on quad i belonging to descendant i, which the hole path required when
            // it made each hole.
            quads[kept] = quads[i];
            sprite->atlasIndex_ = kept;
        }
        ++kept;
    }
    d->count = kept;
    textureAtlas_->removeQuadsFromIndex(kept);
    holes_ = 0;
}

// This assigns atlas indices in drawing order: negative-z children, then the node (not the batch
// node itself), then the rest. It returns the next free index and moves no quads. For a child A
// with children B (z -1) and C (z 1), it gives B 0, A 1, C 2 and returns 3.
unsigned CCSpriteBatchNode::rebuildIndexInOrder(CCNode* node, unsigned index) {
    closeHoles();
    CCArray* children = node->children();
    if (children) {
        for (CCSprite* child : children->as<CCSprite>())
            if (child->zOrder() < 0) index = rebuildIndexInOrder(child, index);
    }
    if (node != this) {
        static_cast<CCSprite*>(node)->setAtlasIndex(index);
        ++index;
    }
    if (children) {
        for (CCSprite* child : children->as<CCSprite>())
            if (child->zOrder() >= 0) index = rebuildIndexInOrder(child, index);
    }
    return index;
}

void CCSpriteBatchNode::increaseAtlasCapacity() {
    closeHoles();
    const unsigned capacity = textureAtlas_->capacity();
    // The capacity grows by about a third plus one: 29 becomes 40, 3 becomes 5 and 0 becomes 1.
    unsigned quantity = (capacity * 4 + 4) / 3;
    // Grow up to the atlas's capacity limit, and refuse past it.
    quantity = std::min(quantity, CCTextureAtlas::kMaxCapacity);
    // The assert fires when the limit is already reached or the resize fails.
    bool grown = quantity > capacity && textureAtlas_->resizeCapacity(quantity);
    PLATFORM_ASSERT(grown, "XXX: SpriteSheet#increaseAtlasCapacity SHALL handle this assert");
}

// ---- Quads without children

void CCSpriteBatchNode::addQuadFromSprite(CCSprite* sprite, unsigned index) {
    closeHoles();
    PLATFORM_ASSERT(sprite != nullptr, "Argument must be non-nil");
    // The loop grows until the index fits and there is room for one more quad.
    while (index >= textureAtlas_->capacity() || textureAtlas_->capacity() == textureAtlas_->totalQuads())
        increaseAtlasCapacity();
    // The quad joins the atlas but not the descendants or the children, so the atlas then holds
    // more quads than there are descendants.
    sprite->useBatchNode(this);
    sprite->setAtlasIndex(index);
    textureAtlas_->insertQuad(sprite->quad(), index);
    // Writes the transformed corners over the quad just inserted.
    sprite->updateTransform();
}

CCSpriteBatchNode* CCSpriteBatchNode::addSpriteWithoutQuad(CCSprite* sprite, unsigned index, int tag) {
    closeHoles();
    PLATFORM_ASSERT(sprite != nullptr, "Argument must be non-nil");
    // The atlas indices of other sprites do not change.
    sprite->setAtlasIndex(index);
    unsigned place = 0;
    ccArray* d = descendants_->data();
    // The sprite goes before the first descendant whose atlas index is not lower, so index 3 among
    // 0, 2, 5 lands at place 2.
    while (place < d->count && static_cast<CCSprite*>(d->items[place])->atlasIndex() < index)
        ++place;
    descendants_->insertObject(sprite, place);
    // The plain node insertion: the quad is already in the atlas.
    CCNode::addChild(sprite, int(index), tag);
    return this;
}

// ---- Drawing

void CCSpriteBatchNode::visit() {
    // An invisible batch hides its whole subtree.
    if (!visible_) return;
    ccglPushMatrix();
    const bool gridActive = grid_ && grid_->active();
    if (gridActive) {
        grid_->beforeDraw();
        transformAncestors();
    }
    // Children are not visited one by one: draw shows all their quads in one atlas call.
    transform();
    draw();
    if (gridActive) grid_->afterDraw(this);
    ccglPopMatrix();
}

void CCSpriteBatchNode::updateDirtyQuads() {
    closeHoles();
    // Only sprites flagged dirty are recomputed, and the rest keep their quads as written.
    for (CCSprite* sprite : descendants_->as<CCSprite>())
        if (sprite->dirty()) sprite->updateTransform();
}

void CCSpriteBatchNode::draw() {
    closeHoles();
    // An empty atlas returns before the dirty quads are refreshed.
    if (textureAtlas_->totalQuads() == 0) return;

    updateDirtyQuads();

    const bool newBlend = blendFunc_ != ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    // The blend function is changed only when it differs from the default, and it is restored
    // afterwards.
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    textureAtlas_->drawQuads();
    if (newBlend) glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
}

void CCSpriteBatchNode::updateBlendFunc() {
    CCTexture2D* t = texture();
    // A premultiplied texture leaves blendFunc_ as it is.
    if (!t || !t->hasPremultipliedAlpha()) blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

CCTexture2D* CCSpriteBatchNode::texture() const {
    // This is null before the atlas is created.
    return textureAtlas_ ? textureAtlas_->texture() : nullptr;
}

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    closeHoles();
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
}

std::string CCSpriteBatchNode::description() const {
    // The address is printed in uppercase hex.
    return platform::format("<%s = %08" PRIXPTR " | Tag = %i>", std::string(className()).c_str(),
                            reinterpret_cast<uintptr_t>(this), tag_);
}
