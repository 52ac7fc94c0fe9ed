/*
 * Builds one drawable layer of a tile map from parsed layer, tileset and map info, keeping two
 * structures in step: `tiles_`, the GID of each cell in row order, and `atlasIndexArray_`, the
 * cell index of each quad in atlas order, kept ascending. Plain cells are written as quads through
 * one reused sprite. `tileAt` turns a cell into a child sprite, tagged with its cell index, that
 * takes over the cell's existing quad. Inserting, updating and removing cells edit both structures
 * and shift the atlas indexes held by child sprites so each still names its own quad. Call
 * `initWithTilesetInfo` then `setupTiles` before any cell call; after `releaseMap` cell calls
 * assert.
 */
#include "engine/CCTMXLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/gl/GLES.h"

using platform::Ref;

namespace {

// Rounds to the nearest pixel with halves down; plain truncation would put negative positions a pixel off.
float pixel(float v) {
    return std::floor(v + 0.49f);
}

// Stores a cell index directly in a `ccCArray` slot as a pointer-sized integer, so an entry needs
// no allocation of its own; `cellAt` reads it back the same way.
void* cellValue(unsigned z) {
    return reinterpret_cast<void*>(uintptr_t(z));
}

unsigned cellAt(const ccCArray* array, unsigned k) {
    return unsigned(reinterpret_cast<uintptr_t>(array->items[k]));
}

} // namespace

// Only runs `initWithTilesetInfo`. The caller must still run `setupTiles` before the layer shows
// any tile, as `CCTMXTiledMap::parseLayer` does.
Ref<CCTMXLayer> CCTMXLayer::layerWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo,
                                                 CCTMXMapInfo* mapInfo) {
    auto layer = platform::make<CCTMXLayer>();
    return layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo) ? layer : nullptr;
}

// `tiles_` belongs to the layer once `initWithTilesetInfo` has taken it over from the layer info;
// both pointers are null after `releaseMap`.
CCTMXLayer::~CCTMXLayer() {
    ccCArrayFree(atlasIndexArray_);
    std::free(tiles_);
}

bool CCTMXLayer::initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo,
                                     CCTMXMapInfo* mapInfo) {
    PLATFORM_ASSERT(layerInfo != nullptr && mapInfo != nullptr,
                    "TMXLayer: layer and map info must be non-nil");
    const CGSize size = layerInfo->layerSize();
    // This also catches layers whose data could not be decoded, inflated or matched to the layer
    // size, because the parser then leaves the layer info without tiles.
    if (!layerInfo->tiles()) {
        platform::log("TMXLayer: layer '%s' has no tile data", layerInfo->name().c_str());
        return false;
    }
    const CGPoint offset = layerInfo->offset();
    // `calculateLayerOffset` has no hexagonal formula and answers (0, 0) for it, so such an offset
    // is refused rather than dropped.
    if (mapInfo->orientation() == CCTMXOrientationHex && (offset.x != 0 || offset.y != 0)) {
        platform::log("TMXLayer: layer '%s': offset for hexagonal map not implemented yet",
                      layerInfo->name().c_str());
        return false;
    }

    // Stays null without a tileset, as for a layer whose cells are all 0; the batch node is then
    // set up without a texture.
    Ref<CCTexture2D> texture;
    if (tilesetInfo) {
        // A tileset without an image, or with an empty "source" (which names the map's own folder), has
        // nothing to cut tiles from.
        const std::string& image = tilesetInfo->sourceImage();
        if (image.empty()) {
            platform::log("TMXLayer: layer '%s': the tileset '%s' has no image", layerInfo->name().c_str(),
                          tilesetInfo->name().c_str());
            return false;
        }
        if (platform::isDirectory(image)) {
            platform::log("TMXLayer: layer '%s': the tileset '%s' has no image ('%s' is a folder)",
                          layerInfo->name().c_str(), tilesetInfo->name().c_str(), image.c_str());
            return false;
        }
        texture = CCTextureCache::sharedTextureCache()->addImage(image);
        if (!texture) {
            platform::log("TMXLayer: layer '%s': cannot load the tileset image '%s'",
                          layerInfo->name().c_str(), tilesetInfo->sourceImage().c_str());
            return false;
        }
    }
    // The atlas grows on demand, up to its capacity limit.
    const double cells = double(size.width) * double(size.height);
    // A 10 × 10 layer starts with room for 1 + 100 × 0.35 = 36 quads. The product is taken in
    // double so that very large sizes cannot overflow before the clamp to `kMaxCapacity`.
    const unsigned capacity = unsigned(std::min(1 + cells * 0.35, double(CCTextureAtlas::kMaxCapacity)));
    if (!CCSpriteBatchNode::initWithTexture(texture.get(), capacity)) return false;

    layerName_ = layerInfo->name();
    layerSize_ = size;
    // The layer takes the GID array over. Clearing the info's ownership stops `CCTMXLayerInfo`'s
    // destructor from freeing it; the layer's destructor or `releaseMap` frees it instead.
    tiles_ = layerInfo->tiles();
    layerInfo->setOwnTiles(false);
    // These are the start values for the GID range; `setupTiles` widens them with every filled
    // cell.
    minGID_ = layerInfo->minGID();
    maxGID_ = layerInfo->maxGID();
    opacity_ = layerInfo->opacity();
    properties_ = layerInfo->properties();
    tileset_.reset(tilesetInfo);
    mapTileSize_ = mapInfo->tileSize();
    layerOrientation_ = mapInfo->orientation();
    // Offsets are in tiles; the position moves the whole layer in pixels.
    setPosition(calculateLayerOffset(offset));
    // Room for one entry per cell, and at least one for a layer with no cells.
    atlasIndexArray_ = ccCArrayNew(uint32_t(std::max(1.0, cells)));
    setContentSize(CGSizeMake(size.width * mapTileSize_.width, size.height * mapTileSize_.height));
    // Defaults; `parseInternalProperties`, run by `setupTiles`, may replace them with values from
    // the layer's properties.
    useAutomaticVertexZ_ = false;
    vertexZvalue_ = 0;
    alphaFuncValue_ = 0;
    return true;
}

// Must follow `initWithTilesetInfo`. The whole layer is checked before a single quad is written,
// so a refused layer leaves the atlas empty.
bool CCTMXLayer::setupTiles() {
    PLATFORM_ASSERT(tiles_ && atlasIndexArray_, "TMXLayer: the tiles map has been released");
    // An all-empty layer has no tileset and no texture: nothing below reads them.
    if (tileset_) {
        // `rectForGID` derives the tileset's column count from this image size, so it must be set
        // before any quad is written below.
        tileset_->setImageSize(texture()->contentSize());
        texture()->setAliasTexParameters();
    }
    parseInternalProperties();

    // First pass: counts the filled cells and their GID range without touching the atlas.
    const unsigned columns = unsigned(layerSize_.width), rows = unsigned(layerSize_.height);
    size_t filled = 0;
    uint32_t minGID = 100000, maxGID = 0;
    for (size_t z = 0; z < size_t(columns) * rows; ++z) {
        if (!tiles_[z]) continue;
        ++filled;
        minGID = std::min(minGID, tiles_[z]);
        maxGID = std::max(maxGID, tiles_[z]);
    }
    // Filled cells need a tileset and no GID below its first one. Example: with a tileset starting
    // at GID 65, a layer holding GIDs 3 and 70 has minGID 3 < 65 and is refused, because GID 3
    // belongs to an earlier tileset.
    if (filled > 0 && !(tileset_ && minGID >= tileset_->firstGid() && maxGID >= tileset_->firstGid())) {
        platform::log("TMXLayer: layer '%s': TMX: Only 1 tilset per layer is supported", layerName_.c_str());
        return false;
    }
    // The atlas cannot grow beyond `kMaxCapacity` quads, and each filled cell needs one.
    if (filled > CCTextureAtlas::kMaxCapacity) {
        platform::log("TMXLayer: layer '%s' has %zu tiles, more than the %u one layer can draw",
                      layerName_.c_str(), filled, CCTextureAtlas::kMaxCapacity);
        return false;
    }

    // Going row by row from the top, and left to right within a row, visits cells in ascending
    // order. This lets `appendTileForGID` add each quad at the end of the atlas without searching.
    for (unsigned y = 0; y < rows; ++y) {
        for (unsigned x = 0; x < columns; ++x) {
            uint32_t gid = tiles_[x + size_t(y) * columns];
            if (!gid) continue;
            appendTileForGID(gid, CGPointMake(float(x), float(y)));
            minGID_ = std::min(minGID_, gid);
            maxGID_ = std::max(maxGID_, gid);
        }
    }
    return true;
}

// `cc_vertexz` either switches per-cell vertex Z on with "automatic" or sets one Z for every tile
// from its integer value; without it the vertex Z defaults from `initWithTilesetInfo` stay.
// `cc_alpha_func` is the alpha-test threshold that `draw` uses.
void CCTMXLayer::parseInternalProperties() {
    const platform::Value& vertexZ = properties_["cc_vertexz"];
    if (!vertexZ.isNull()) {
        if (vertexZ.stringValue() == "automatic") {
            useAutomaticVertexZ_ = true;
            if (layerOrientation_ == CCTMXOrientationHex)
                platform::log("TMXLayer: layer '%s': TMX Hexa zOrder not supported, vertex Z 0",
                              layerName_.c_str());
        } else {
            vertexZvalue_ = vertexZ.intValue();
        }
    }
    alphaFuncValue_ = properties_["cc_alpha_func"].floatValue();
}

// ---- Cells

void CCTMXLayer::checkCell(CGPoint p) const {
    // Positions may be fractional: any point inside the layer's bounds passes, and `cellIndex`
    // truncates it to its cell.
    PLATFORM_ASSERT(p.x >= 0 && p.x < layerSize_.width && p.y >= 0 && p.y < layerSize_.height,
                    "TMXLayer: invalid position");
    PLATFORM_ASSERT(tiles_ && atlasIndexArray_, "TMXLayer: the tiles map has been released");
}

// Row-major index. Example: in a 10-column layer, cell (3, 2) is 3 + 2 × 10 = 23, which is also
// the tag its child sprite gets.
static unsigned cellIndex(CGPoint p, CGSize size) {
    return unsigned(p.x) + unsigned(p.y) * unsigned(size.width);
}

uint32_t CCTMXLayer::tileGIDAt(CGPoint position) {
    checkCell(position);
    return tiles_[cellIndex(position, layerSize_)];
}

CCSprite* CCTMXLayer::tileAt(CGPoint position) {
    checkCell(position);
    const unsigned z = cellIndex(position, layerSize_);
    const uint32_t gid = tiles_[z];
    if (!gid) return nullptr;
    // A sprite made earlier for this cell is found by its tag, so asking again returns the same
    // child.
    if (auto* existing = static_cast<CCSprite*>(getChildByTag(int(z)))) return existing;

    auto tile = platform::make<CCSprite>();
    tile->initWithBatchNode(this, tileset_->rectForGID(gid));
    tile->setPosition(positionAt(position));
    tile->setVertexZ(float(vertexZForPos(position)));
    tile->setAnchorPoint(CGPointZero);
    tile->setOpacity(opacity_);
    // The sprite takes over the quad the cell already has, at its current atlas index, instead of
    // adding one; `atlasIndexArray_` and the other quads are left as they are.
    addSpriteWithoutQuad(tile.get(), atlasIndexForExistantZ(z), int(z));
    return tile.get();
}

void CCTMXLayer::setTileGID(uint32_t gid, CGPoint position) {
    checkCell(position);
    const unsigned z = cellIndex(position, layerSize_);
    const uint32_t current = tiles_[z];
    if (gid == current) return;
    // An all-empty layer has no tileset, and one layer draws from one tileset only.
    PLATFORM_ASSERT(gid == 0 || (tileset_ && gid >= tileset_->firstGid()),
                    "TMX: Only 1 tilset per layer is supported");
    // There are four cases. 0 empties the cell. A GID in an empty cell inserts a quad. A cell that
    // is already a child sprite only changes that sprite's texture rect. A plain filled cell has
    // its quad rewritten in place.
    if (gid == 0) {
        removeTileAt(position);
    } else if (current == 0) {
        insertTileForGID(gid, position);
    } else if (auto* sprite = static_cast<CCSprite*>(getChildByTag(int(z)))) {
        sprite->setTextureRect(tileset_->rectForGID(gid));
        tiles_[z] = gid;
    } else {
        updateTileForGID(gid, position);
    }
}

void CCTMXLayer::removeTileAt(CGPoint position) {
    checkCell(position);
    const unsigned z = cellIndex(position, layerSize_);
    // An empty cell has no quad, so there is nothing to remove.
    if (!tiles_[z]) return;
    // The atlas index must be looked up before the cell's entry leaves `atlasIndexArray_`.
    const unsigned atlasIndex = atlasIndexForExistantZ(z);
    tiles_[z] = 0;
    ccCArrayRemoveValueAtIndex(atlasIndexArray_, atlasIndex);
    // A child sprite goes through the batch node's own removal, which takes the sprite and its
    // quad. This class's `removeChild` would run `emptyCellOf` on a cell already emptied above.
    if (auto* sprite = static_cast<CCSprite*>(getChildByTag(int(z)))) {
        CCSpriteBatchNode::removeChild(sprite, true);
        return;
    }
    // A plain quad is removed directly. Child sprites whose quads sat above it shift down one so
    // their atlas indexes still match; for example, removing quad 4 turns a sprite's index 6 into
    // 5.
    textureAtlas()->removeQuadAtIndex(atlasIndex);
    if (CCArray* children = this->children()) {
        for (CCSprite* child : children->as<CCSprite>())
            if (child->atlasIndex() >= atlasIndex) child->setAtlasIndex(child->atlasIndex() - 1);
    }
}

// Rows count down from the top, so y is flipped. Orthogonal example: 32 × 32 tiles in a 10-row
// layer put cell (3, 2) at (96, (10 − 2 − 1) × 32) = (96, 224). Isometric example: 64 × 32 tiles
// in a 10 × 10 layer put cell (0, 0) at (32 × 9, 16 × 18) = (288, 288). Hexagonal layers move odd
// columns down half a tile and space columns at three quarters of the tile width.
CGPoint CCTMXLayer::positionAt(CGPoint p) const {
    const float tw = mapTileSize_.width, th = mapTileSize_.height;
    const float w = layerSize_.width, h = layerSize_.height;
    switch (layerOrientation_) {
    case CCTMXOrientationOrtho:
        return CGPointMake(pixel(p.x * tw), pixel((h - p.y - 1) * th));
    case CCTMXOrientationIso:
        return CGPointMake(pixel(tw / 2 * (w + p.x - p.y - 1)), pixel(th / 2 * (h * 2 - p.x - p.y - 2)));
    case CCTMXOrientationHex: {
        const float d = int(p.x) % 2 == 1 ? -th / 2 : 0;
        return CGPointMake(pixel(p.x * tw * 0.75f), pixel((h - p.y - 1) * th + d));
    }
    default:
        return CGPointZero;
    }
}

// Converts an offset in tiles to pixels; y is negated because the file counts it downwards.
// Example: offset (2, 1) with 32 × 32 orthogonal tiles gives (64, −32).
CGPoint CCTMXLayer::calculateLayerOffset(CGPoint offset) const {
    const float tw = mapTileSize_.width, th = mapTileSize_.height;
    switch (layerOrientation_) {
    case CCTMXOrientationOrtho:
        return CGPointMake(offset.x * tw, -offset.y * th);
    case CCTMXOrientationIso:
        return CGPointMake(tw / 2 * (offset.x - offset.y), th / 2 * (-offset.x - offset.y));
    default:
        // A hexagonal layer with an offset is refused before this.
        return CGPointZero;
    }
}

// With automatic vertex Z, rows nearer the top get lower values. Example: in a 10-row orthogonal
// layer row 0 gets −10 and row 9 gets −1; in a 10 × 10 isometric layer cell (0, 0) gets −20.
int CCTMXLayer::vertexZForPos(CGPoint p) const {
    if (!useAutomaticVertexZ_) return vertexZvalue_;
    switch (layerOrientation_) {
    case CCTMXOrientationOrtho:
        return int(p.y - layerSize_.height);
    case CCTMXOrientationIso: {
        const unsigned maxVal = unsigned(layerSize_.width + layerSize_.height);
        return int(p.x + p.y - float(maxVal));
    }
    case CCTMXOrientationHex:
        // Logged once when the layer was read.
        return 0;
    default:
        PLATFORM_ASSERT(false, "TMX invalid value");
        return 0;
    }
}

// The quads stay in the atlas. From here on cell calls assert and `emptyCellOf` does nothing,
// while tile sprites can still be removed.
void CCTMXLayer::releaseMap() {
    std::free(tiles_);
    tiles_ = nullptr;
    ccCArrayFree(atlasIndexArray_);
    atlasIndexArray_ = nullptr;
}

const platform::Value& CCTMXLayer::propertyNamed(std::string_view name) const {
    return properties_[name];
}

// ---- Cell writers

CCSprite* CCTMXLayer::reusedTileFor(uint32_t gid, CGPoint position) {
    // One sprite, made on first use, is set up again for every cell written, so plain cells need
    // no sprite object of their own. Callers pass only nonzero GIDs, which `setupTiles` and
    // `setTileGID` accept only with a tileset present.
    if (!reusedTile_) reusedTile_ = platform::make<CCSprite>();
    reusedTile_->initWithBatchNode(this, tileset_->rectForGID(gid));
    reusedTile_->setPosition(positionAt(position));
    reusedTile_->setVertexZ(float(vertexZForPos(position)));
    reusedTile_->setAnchorPoint(CGPointZero);
    reusedTile_->setOpacity(opacity_);
    return reusedTile_.get();
}

void CCTMXLayer::appendTileForGID(uint32_t gid, CGPoint position) {
    const unsigned z = cellIndex(position, layerSize_);
    // Appending at the end of the atlas is correct only while cells arrive in ascending order, as
    // in `setupTiles`; `tiles_` already holds the GID there.
    const unsigned index = atlasIndexArray_->count;
    addQuadFromSprite(reusedTileFor(gid, position), index);
    ccCArrayInsertValueAtIndex(atlasIndexArray_, cellValue(z), index);
}

void CCTMXLayer::insertTileForGID(uint32_t gid, CGPoint position) {
    const unsigned z = cellIndex(position, layerSize_);
    // Example: with cells [3, 7, 12] in the atlas, a new cell 9 goes to index 2 and the array
    // becomes [3, 7, 9, 12].
    const unsigned index = atlasIndexForNewZ(z);
    addQuadFromSprite(reusedTileFor(gid, position), index);
    ccCArrayInsertValueAtIndex(atlasIndexArray_, cellValue(z), index);
    // Child sprites at or above the new quad shift up one so their indexes follow their quads; a
    // sprite on cell 12 in the example moves from atlas index 2 to 3.
    if (CCArray* children = this->children()) {
        for (CCSprite* child : children->as<CCSprite>())
            if (child->atlasIndex() >= index) child->setAtlasIndex(child->atlasIndex() + 1);
    }
    tiles_[z] = gid;
}

// Overwrites the cell's existing quad. The reused sprite is pointed at that atlas index and
// `updateTransform` writes the new rect there, so no quad moves.
void CCTMXLayer::updateTileForGID(uint32_t gid, CGPoint position) {
    const unsigned z = cellIndex(position, layerSize_);
    CCSprite* tile = reusedTileFor(gid, position);
    tile->setAtlasIndex(atlasIndexForExistantZ(z));
    tile->updateTransform();
    tiles_[z] = gid;
}

// Binary search, valid because `atlasIndexArray_` stays ascending. Example: in [3, 7, 12], z = 7
// is found at the first middle, index 1. A cell without a quad asserts and answers 0.
unsigned CCTMXLayer::atlasIndexForExistantZ(unsigned z) const {
    const ccCArray* a = atlasIndexArray_;
    unsigned low = 0, high = a->count;
    while (low < high) {
        const unsigned mid = low + (high - low) / 2;
        const unsigned value = cellAt(a, mid);
        if (value == z) return mid;
        if (value < z)
            low = mid + 1;
        else
            high = mid;
    }
    PLATFORM_ASSERT(false, "TMX atlas index not found. Shall not happen");
    return 0;
}

// Linear scan for the first entry greater than z: in [3, 7, 12], z = 9 gives 2, and an empty array
// gives 0.
unsigned CCTMXLayer::atlasIndexForNewZ(unsigned z) const {
    unsigned i = 0;
    while (i < atlasIndexArray_->count && cellAt(atlasIndexArray_, i) <= z)
        ++i;
    return i;
}

// ---- Children

CCNode* CCTMXLayer::addChild(CCNode*, int, int) {
    PLATFORM_ASSERT(false, "addChild: is not supported on CCTMXLayer. Instead use setTileGID:at:/tileAt:");
    return nullptr;
}

void CCTMXLayer::emptyCellOf(CCSprite* sprite) {
    // After releaseMap there are no cells left to empty; the sprite and its quad still go.
    if (!tiles_ || !atlasIndexArray_) return;
    // A child sprite's atlas index is also its position in `atlasIndexArray_`, whose entry names
    // its cell. The GID is cleared and the entry dropped, leaving the quad to the batch node's
    // removal.
    const unsigned atlasIndex = sprite->atlasIndex();
    PLATFORM_ASSERT(atlasIndex < atlasIndexArray_->count, "TMX atlas index not found. Shall not happen");
    tiles_[cellAt(atlasIndexArray_, atlasIndex)] = 0;
    ccCArrayRemoveValueAtIndex(atlasIndexArray_, atlasIndex);
}

// The cell is emptied first, before the batch node removes the sprite and its quad.
void CCTMXLayer::removeChild(CCNode* child, bool cleanup) {
    if (!child) return;
    PLATFORM_ASSERT(children() && children()->containsObject(child), "Tile does not belong to TMXLayer");
    emptyCellOf(static_cast<CCSprite*>(child));
    CCSpriteBatchNode::removeChild(child, cleanup);
}

// Removes one tile sprite at a time through `removeChild`, so each cell is emptied, until no child
// is left.
void CCTMXLayer::removeAllChildrenWithCleanup(bool cleanup) {
    // The inherited removal would empty the whole atlas, plain cells included.
    while (children() && children()->count() > 0)
        removeChild(static_cast<CCNode*>(children()->lastObject()), cleanup);
}

void CCTMXLayer::reorderChild(CCNode* child, int z) {
    PLATFORM_ASSERT(child != nullptr, "Child must be non-nil");
    PLATFORM_ASSERT(children() && children()->containsObject(child), "Tile does not belong to TMXLayer");
    // The inherited reordering removes and re-adds the sprite, which would empty its cell and then fail.
    CCNode::reorderChild(child, z);
}

// ---- Drawing

void CCTMXLayer::draw() {
    // The alpha test runs only with automatic vertex Z, using the `cc_alpha_func` threshold. It is
    // switched off again afterwards so nodes drawn after the layer are not affected.
    if (useAutomaticVertexZ_) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, alphaFuncValue_);
    }
    CCSpriteBatchNode::draw();
    if (useAutomaticVertexZ_) glDisable(GL_ALPHA_TEST);
}
