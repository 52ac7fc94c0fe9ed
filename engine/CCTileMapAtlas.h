// A tile map laid out by a TGA image: each pixel is a cell, its red value the tile (0: empty), its green and
// blue values kept for the caller. Tiles are equal cells of one tile sheet, drawn as the quads of the atlas
// node, one per cell that held a tile when the map was loaded, in one colour and opacity.
//
// Errors: a map image that cannot be read, is not 24- or 32-bit colour, or has more tiles than an atlas
// holds, and a tile sheet that cannot be loaded or holds no whole tile, make the initialiser answer false
// with one log line (the factory answers null). Wrong calls (cells out of range, a
// released map, red 0) are assertions. Cells: x from the left, y from the bottom. Units: pixels. Main
// thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/CCAtlasNode.h"
#include "engine/Support/TGAlib.h"
#include "engine/ccTypes.h"

class CCTileMapAtlas : public CCAtlasNode {
public:
    // Null when the map image or the tile sheet cannot be used.
    static platform::Ref<CCTileMapAtlas> tileMapAtlasWithTileFile(const std::string& tile,
                                                                  const std::string& mapFile, int tileWidth,
                                                                  int tileHeight);

    CCTileMapAtlas() = default;
    ~CCTileMapAtlas() override;

    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    // Rewrites the quad of a cell that held a tile at load time; nothing for a cell that did not.
    void setTile(ccColor3B tile, CGPoint position);
    ccColor3B tileAt(CGPoint position) const;
    // Frees the map image and the cell index; the quads keep drawing, setTile and tileAt then fail.
    void releaseMap();

    // Writes every quad from the map image, column by column.
    void updateAtlasValues() override;

    // Owned; null after releaseMap.
    const sImageTGA* tgaInfo() const { return tgaInfo_; }
    // Cell key "x,y" → atlas index; null after releaseMap.
    const std::unordered_map<std::string, unsigned>* posToAtlasIndex() const {
        return hasIndex_ ? &posToAtlasIndex_ : nullptr;
    }
    int itemsToRender() const { return itemsToRender_; }

private:
    // False (logged) for a map image it cannot use.
    bool loadTGAfile(const std::string& file);
    void calculateItemsToRender();
    void updateAtlasValueAt(CGPoint position, ccColor3B value, unsigned index);
    // The bytes of cell (x, y): red, green, blue.
    uint8_t* cell(int x, int y) const;

    sImageTGA* tgaInfo_ = nullptr;
    std::unordered_map<std::string, unsigned> posToAtlasIndex_;
    bool hasIndex_ = false;
    int itemsToRender_ = 0;
};
