/*
 * Builds a tile map from a TGA image whose pixels are cells. The factory makes the node and runs
 * initWithTileFile, which loads and checks the image, counts the cells with a nonzero red byte,
 * sizes the atlas node for that many quads and writes one quad per such cell. The image is kept as
 * the live map: setTile rewrites a cell's bytes and its quad through the index built at load,
 * tileAt reads the bytes, and releaseMap frees both. The count from calculateItemsToRender must
 * match the cells that updateAtlasValues writes, or quad indices would pass the atlas's capacity.
 */
#include "engine/CCTileMapAtlas.h"

#include "engine/CCFileUtils.h"
#include "engine/CCTextureAtlas.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

using platform::Ref;

namespace {

// Index key of a cell, e.g. (3, 12) gives "3,12"; the same text is built at load and in setTile,
// so both must use this helper.
std::string key(int x, int y) {
    return platform::format("%d,%d", x, y);
}

// Answers false so a failing step can log and return in one statement.
bool refuse(const std::string& file, const char* why) {
    platform::log("CCTileMapAtlas: %s: %s", file.c_str(), why);
    return false;
}

} // namespace

Ref<CCTileMapAtlas> CCTileMapAtlas::tileMapAtlasWithTileFile(const std::string& tile,
                                                             const std::string& mapFile, int tileWidth,
                                                             int tileHeight) {
    // A failed init answers null instead of handing out a half-built node.
    auto atlas = platform::make<CCTileMapAtlas>();
    return atlas->initWithTileFile(tile, mapFile, tileWidth, tileHeight) ? atlas : nullptr;
}

CCTileMapAtlas::~CCTileMapAtlas() {
    tgaDestroy(tgaInfo_);
}

bool CCTileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                      int tileHeight) {
    // The item count, the atlas capacity and the content size all come from the map image, so it
    // must load first.
    if (!loadTGAfile(mapFile)) return false;
    calculateItemsToRender();
    // Checked before the atlas node is sized, so no atlas is made for a map it could not draw; the
    // map is freed here because the node stays unusable.
    if (itemsToRender_ > int(CCTextureAtlas::kMaxCapacity)) {
        tgaDestroy(tgaInfo_);
        tgaInfo_ = nullptr;
        return refuse(mapFile, "more tiles than one atlas can draw");
    }
    // The atlas holds exactly one quad per tile cell counted above.
    if (!CCAtlasNode::initWithTileFile(tile, tileWidth, tileHeight, unsigned(itemsToRender_))) return false;
    posToAtlasIndex_.clear();
    // The index is rebuilt from scratch so a second init leaves no stale cells.
    posToAtlasIndex_.reserve(size_t(itemsToRender_));
    hasIndex_ = true;
    updateAtlasValues();
    // One cell per tile, e.g. a 10 × 8 map with 16 × 16 tiles gives 160 × 128 pixels.
    setContentSize(CGSizeMake(float(tgaInfo_->width * itemWidth_), float(tgaInfo_->height * itemHeight_)));
    return true;
}

bool CCTileMapAtlas::loadTGAfile(const std::string& file) {
    PLATFORM_ASSERT(!file.empty(), "file must be non-nil");
    // The caller's name is resolved first; the log lines still show the name as given.
    const std::string path = CCFileUtils::fullPathFromRelativePath(file);
    sImageTGA* info = tgaLoad(path.c_str());
    if (!info) return refuse(file, "out of memory");
    if (info->status != TGAStatusOK) {
        const int status = info->status;
        tgaDestroy(info);
        return refuse(file, status == TGAStatusFileOpenError  ? "cannot open the file"
                            : status == TGAStatusIndexedColor ? "colour-mapped images are not supported"
                                                              : "cannot read the image");
    }
    // Cells are read as three colour bytes: grey or 16-bit pixels would be read past their end.
    if (info->pixelDepth != 24 && info->pixelDepth != 32) {
        tgaDestroy(info);
        return refuse(file, "only 24- and 32-bit colour maps are supported");
    }
    // The previous map is replaced only after the new one passed every check, so a failed reload
    // keeps the old map.
    tgaDestroy(tgaInfo_);
    tgaInfo_ = info;
    return true;
}

uint8_t* CCTileMapAtlas::cell(int x, int y) const {
    // 3 or 4 bytes per cell after loadTGAfile's depth check; e.g. width 10 at 32 bits puts cell
    // (2, 1) at (2 + 10) × 4 = 48.
    const int stride = tgaInfo_->pixelDepth / 8;
    return tgaInfo_->imageData + (size_t(x) + size_t(y) * size_t(tgaInfo_->width)) * size_t(stride);
}

void CCTileMapAtlas::calculateItemsToRender() {
    PLATFORM_ASSERT(tgaInfo_ != nullptr, "tgaInfo must be non-nil");
    itemsToRender_ = 0;
    // Counts the cells whose red byte is nonzero; green and blue never affect whether a cell is
    // drawn.
    for (int y = 0; y < tgaInfo_->height; ++y)
        for (int x = 0; x < tgaInfo_->width; ++x)
            if (cell(x, y)[0]) ++itemsToRender_;
}

void CCTileMapAtlas::updateAtlasValues() {
    PLATFORM_ASSERT(tgaInfo_ != nullptr, "tgaInfo must be non-nil");
    int total = 0;
    // Column by column, so atlas indices run up each column before moving right; the index map
    // records which quad each cell got.
    for (int x = 0; x < tgaInfo_->width; ++x) {
        // The total bound keeps indices below the capacity reserved from calculateItemsToRender.
        for (int y = 0; y < tgaInfo_->height && total < itemsToRender_; ++y) {
            const uint8_t* p = cell(x, y);
            if (!p[0]) continue;
            updateAtlasValueAt(CGPointMake(float(x), float(y)), ccColor3B{p[0], p[1], p[2]}, unsigned(total));
            posToAtlasIndex_[key(x, y)] = unsigned(total);
            ++total;
        }
    }
}

void CCTileMapAtlas::updateAtlasValueAt(CGPoint position, ccColor3B value, unsigned index) {
    const int x = int(position.x), y = int(position.y);
    const int r = value.r;
    // The red value picks the tile in the sheet, read left to right, top to bottom: with 8 tiles
    // per row, red 10 is row 1, column 2.
    const int row = r / itemsPerRow_, column = r % itemsPerRow_;
    CCTexture2D* texture = textureAtlas_->texture();
    const float textureWide = float(texture->pixelsWide());
    const float textureHigh = float(texture->pixelsHigh());
    const float w = float(itemWidth_), h = float(itemHeight_);

    // Texture coordinates are inset half a pixel on every side, so neighbouring tiles in the sheet
    // do not bleed in. With 16-pixel tiles in a 128-pixel-wide sheet, column 2 samples from pixel
    // 32.5 to 47.5.
    const float left = (2 * column * w + 1) / (2 * textureWide);
    const float right = left + (2 * w - 2) / (2 * textureWide);
    const float top = (2 * row * h + 1) / (2 * textureHigh);
    const float bottom = top + (2 * h - 2) / (2 * textureHigh);

    ccV3F_C4B_T2F_Quad quad{};
    // The quad covers cell (x, y) in pixels; its upper corners take the top texture coordinate,
    // the lower ones the bottom.
    quad.tl.vertices = ccVertex3F{float(x * itemWidth_), float((y + 1) * itemHeight_), 0};
    quad.tl.texCoords = ccTex2F{left, top};
    quad.bl.vertices = ccVertex3F{float(x * itemWidth_), float(y * itemHeight_), 0};
    quad.bl.texCoords = ccTex2F{left, bottom};
    quad.tr.vertices = ccVertex3F{float((x + 1) * itemWidth_), float((y + 1) * itemHeight_), 0};
    quad.tr.texCoords = ccTex2F{right, top};
    quad.br.vertices = ccVertex3F{float((x + 1) * itemWidth_), float(y * itemHeight_), 0};
    quad.br.texCoords = ccTex2F{right, bottom};
    textureAtlas_->updateQuad(quad, index);
}

void CCTileMapAtlas::setTile(ccColor3B tile, CGPoint position) {
    PLATFORM_ASSERT(tgaInfo_ != nullptr, "tgaInfo must not be nil");
    PLATFORM_ASSERT(hasIndex_, "posToAtlasIndex must not be nil");
    PLATFORM_ASSERT(position.x >= 0 && position.x < tgaInfo_->width, "Invalid position.x");
    PLATFORM_ASSERT(position.y >= 0 && position.y < tgaInfo_->height, "Invalid position.y");
    PLATFORM_ASSERT(tile.r != 0, "R component must be non 0");
    const int x = int(position.x), y = int(position.y);
    uint8_t* p = cell(x, y);
    // A cell without a quad at load time cannot get one: the quad count is fixed.
    if (p[0] == 0) return;
    auto it = posToAtlasIndex_.find(key(x, y));
    if (it == posToAtlasIndex_.end()) return;
    // The map bytes are updated too, so tileAt and a later updateAtlasValues see the new tile; the
    // cell keeps its quad index.
    p[0] = tile.r;
    p[1] = tile.g;
    p[2] = tile.b;
    updateAtlasValueAt(position, tile, it->second);
}

ccColor3B CCTileMapAtlas::tileAt(CGPoint position) const {
    PLATFORM_ASSERT(tgaInfo_ != nullptr, "tgaInfo must not be nil");
    PLATFORM_ASSERT(position.x >= 0 && position.x < tgaInfo_->width, "Invalid position.x");
    PLATFORM_ASSERT(position.y >= 0 && position.y < tgaInfo_->height, "Invalid position.y");
    const uint8_t* p = cell(int(position.x), int(position.y));
    // A red of 0 means the cell is empty.
    return ccColor3B{p[0], p[1], p[2]};
}

void CCTileMapAtlas::releaseMap() {
    tgaDestroy(tgaInfo_);
    tgaInfo_ = nullptr;
    posToAtlasIndex_.clear();
    // With hasIndex_ false, posToAtlasIndex() answers null and setTile's assertion fires.
    hasIndex_ = false;
}
