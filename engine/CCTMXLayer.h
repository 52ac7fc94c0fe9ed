// One layer of a tile map: a batch node drawing every non-empty cell as a quad of one tileset texture.
//
// A cell (x, y) counts columns from the left and rows from the top, as the map file does; its index is
// z = x + y × columns. Cells are plain quads written by one reused sprite until `tileAt` asks for one; the
// cell then becomes a child sprite tagged z whose quad stays where it was. `atlasIndexArray_` holds the
// cell index of every quad in atlas order, ascending, so quads draw row by row from the top.
//
// Errors: a layer is made from a parsed map file, which is never trusted: `initWithTilesetInfo` and
// `setupTiles` answer false with one log line for what they cannot draw (a hexagonal offset, a layer
// without tile data, more than one tileset, more filled cells than an atlas holds, a tileset without an
// image or whose image cannot be loaded). Wrong calls (cells out of range, released cell data, `addChild`, a
// foreign child) are assertions. Units: positions in pixels; cells and offsets in tiles. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/CCSprite.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCTMXXMLParser.h"
#include "engine/Support/ccCArray.h"
#include "platform/foundation/Value.h"

class CCTMXLayer : public CCSpriteBatchNode {
public:
    // Null when the layer cannot be made (log line).
    static platform::Ref<CCTMXLayer> layerWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo,
                                                          CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCTMXLayer() = default;
    ~CCTMXLayer() override;

    // `tilesetInfo` may be null for a layer without tiles. Does not read the cells yet (`setupTiles`).
    bool initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // Writes a quad for every filled cell, in cell order. False (log line) for a layer the atlas cannot
    // draw; the layer is then of no use.
    bool setupTiles();

    // ---- Cells. Each asserts a cell inside the layer and cell data not released.
    uint32_t tileGIDAt(CGPoint position);
    // The cell's sprite, made on first request and held as a child; null for an empty cell.
    CCSprite* tileAt(CGPoint position);
    // 0 empties the cell; any other GID must be of the layer's tileset (asserted).
    void setTileGID(uint32_t gid, CGPoint position);
    void removeTileAt(CGPoint position);
    // The bottom-left corner of a cell in layer space; (0, 0) for an unknown orientation.
    CGPoint positionAt(CGPoint position) const;
    // Frees the cell data; the quads keep drawing, the cell operations then fail.
    void releaseMap();

    // The shared null value when the layer has no such property.
    const platform::Value& propertyNamed(std::string_view name) const;

    // ---- Children: only tile sprites, made by tileAt.
    using CCSpriteBatchNode::addChild;
    // Always an assertion: cells are added with setTileGID or tileAt.
    CCNode* addChild(CCNode* child, int z, int tag) override;
    // Empties the sprite's cell as well.
    void removeChild(CCNode* child, bool cleanup) override;
    // Each tile sprite as removeChild does; plain quads stay.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Quads stay in cell order: only the sprite's place among the children changes.
    void reorderChild(CCNode* child, int z) override;

    // With automatic vertex Z the alpha test keeps transparent texels out of the depth buffer.
    void draw() override;

    // ---- Properties.
    // Width × height GIDs in cell order; null after releaseMap.
    uint32_t* tiles() const { return tiles_; }
    CCTMXTilesetInfo* tileset() const { return tileset_.get(); }
    const std::string& layerName() const { return layerName_; }
    void setLayerName(std::string name) { layerName_ = std::move(name); }
    CGSize layerSize() const { return layerSize_; }
    CGSize mapTileSize() const { return mapTileSize_; }
    int layerOrientation() const { return layerOrientation_; }
    const platform::Value::Dictionary& properties() const { return properties_; }
    platform::Value::Dictionary& properties() { return properties_; }
    // Quad k shows cell atlasIndexArray()->items[k] (stored as an integer); null after releaseMap.
    const ccCArray* atlasIndexArray() const { return atlasIndexArray_; }
    // The cell's place in the atlas; asserted to have a quad.
    unsigned atlasIndexForExistantZ(unsigned z) const;
    // Where a new quad for cell z goes.
    unsigned atlasIndexForNewZ(unsigned z) const;
    int vertexZForPos(CGPoint position) const;

private:
    CGPoint calculateLayerOffset(CGPoint offset) const;
    void parseInternalProperties();
    void checkCell(CGPoint position) const;
    // The reused sprite set up for that cell and GID.
    CCSprite* reusedTileFor(uint32_t gid, CGPoint position);
    void appendTileForGID(uint32_t gid, CGPoint position);
    void insertTileForGID(uint32_t gid, CGPoint position);
    void updateTileForGID(uint32_t gid, CGPoint position);
    // The cell bookkeeping of removing a tile sprite.
    void emptyCellOf(CCSprite* sprite);

    platform::Ref<CCTMXTilesetInfo> tileset_;
    std::string layerName_;
    CGSize layerSize_{};
    CGSize mapTileSize_{};
    uint32_t* tiles_ = nullptr;
    int layerOrientation_ = CCTMXOrientationOrtho;
    platform::Value::Dictionary properties_;
    uint8_t opacity_ = 255;
    uint32_t minGID_ = 100000;
    uint32_t maxGID_ = 0;
    int vertexZvalue_ = 0;
    bool useAutomaticVertexZ_ = false;
    float alphaFuncValue_ = 0;
    platform::Ref<CCSprite> reusedTile_;
    ccCArray* atlasIndexArray_ = nullptr;
};
