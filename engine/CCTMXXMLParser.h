// The tile-map file format (TMX): an XML file naming the map's grid and tile size, its orientation, tilesets
// (one tile image cut into equal tiles, inline or in a separate tileset file), layers of global tile
// identifiers (GIDs: base64 text of raw, gzip or zlib 32-bit little-endian integers), object groups and
// name/value properties. `CCTMXMapInfo` reads a file into the plain model below; the tiled map turns it
// into nodes.
//
// Errors: the file is never trusted and nothing here asserts on its content. An unreadable or malformed
// file (also one nesting elements deeper than kTMXMaxElementDepth), a data element that is not base64 or
// whose "compression" is not "gzip", and a tileset file that is missing or itself refers to another file
// fail the whole map with a log line, and no map info is made. A layer whose data cannot be decoded, or
// holds fewer GIDs than its cells, keeps no tiles (log line). Elements met without their owner ("tile"
// before any tileset, "object" before any group, a "property" with nothing to apply to) are ignored with a
// log line.
//
// Units: tile and image sizes and object positions in pixels (objects from the bottom-left of the map);
// layer sizes and offsets in tiles. Main thread only; a map info is read-only after its initialiser.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ccTypes.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

enum {
    CCTMXOrientationOrtho = 0,
    CCTMXOrientationHex = 1,
    CCTMXOrientationIso = 2,
};

// Encoding bits of the data element being read.
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
};

// The owner a following "property" element applies to.
enum {
    TMXPropertyNone = 0,
    TMXPropertyMap = 1,
    TMXPropertyLayer = 2,
    TMXPropertyObjectGroup = 3,
    TMXPropertyObject = 4,
    TMXPropertyTile = 5,
};

// Deeper nesting is refused before the XML library, which recurses once per level.
inline constexpr int kTMXMaxElementDepth = 32;

class CCTMXLayerInfo : public platform::Object {
public:
    CCTMXLayerInfo() = default;
    CCTMXLayerInfo(const CCTMXLayerInfo&) = delete;
    CCTMXLayerInfo& operator=(const CCTMXLayerInfo&) = delete;
    ~CCTMXLayerInfo() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Columns and rows.
    CGSize layerSize() const { return layerSize_; }
    void setLayerSize(CGSize size) { layerSize_ = size; }
    // Width × height GIDs, row-major, row 0 the top row of the map; null when the layer has none.
    uint32_t* tiles() const { return tiles_; }
    // Takes a buffer from `malloc`; it is freed with `free` while `ownTiles` is set.
    void setTiles(uint32_t* tiles);
    bool ownTiles() const { return ownTiles_; }
    // Cleared by the layer node that takes the buffer over.
    void setOwnTiles(bool own) { ownTiles_ = own; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint32_t minGID() const { return minGID_; }
    void setMinGID(uint32_t gid) { minGID_ = gid; }
    uint32_t maxGID() const { return maxGID_; }
    void setMaxGID(uint32_t gid) { maxGID_ = gid; }
    // Name → string value.
    const platform::Value::Dictionary& properties() const { return properties_; }
    platform::Value::Dictionary& properties() { return properties_; }
    // In tiles.
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }

private:
    std::string name_;
    CGSize layerSize_;
    uint32_t* tiles_ = nullptr;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool ownTiles_ = true;
    uint32_t minGID_ = 100000;
    uint32_t maxGID_ = 0;
    platform::Value::Dictionary properties_;
    CGPoint offset_;
};

class CCTMXTilesetInfo : public platform::Object {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    uint32_t firstGid() const { return firstGid_; }
    void setFirstGid(uint32_t gid) { firstGid_ = gid; }
    CGSize tileSize() const { return tileSize_; }
    void setTileSize(CGSize size) { tileSize_ = size; }
    // Pixels between tiles and around them.
    uint32_t spacing() const { return spacing_; }
    void setSpacing(uint32_t spacing) { spacing_ = spacing; }
    uint32_t margin() const { return margin_; }
    void setMargin(uint32_t margin) { margin_ = margin; }
    // Full path of the tile image.
    const std::string& sourceImage() const { return sourceImage_; }
    void setSourceImage(std::string path) { sourceImage_ = std::move(path); }
    // Set from the loaded texture by the tiled map.
    CGSize imageSize() const { return imageSize_; }
    void setImageSize(CGSize size) { imageSize_ = size; }

    // The tile's rectangle in the image, in pixels, y from the top of the image. A zero rectangle for a
    // GID below `firstGid` or an image too narrow for one column.
    CGRect rectForGID(uint32_t gid) const;

private:
    std::string name_;
    uint32_t firstGid_ = 0;
    CGSize tileSize_;
    uint32_t spacing_ = 0;
    uint32_t margin_ = 0;
    std::string sourceImage_;
    CGSize imageSize_;
};

class CCTMXObjectGroup : public platform::Object {
public:
    const std::string& groupName() const { return groupName_; }
    void setGroupName(std::string name) { groupName_ = std::move(name); }
    // In pixels.
    CGPoint positionOffset() const { return positionOffset_; }
    void setPositionOffset(CGPoint offset) { positionOffset_ = offset; }
    // Each object: "name", "type" (strings, when given), "x", "y" (integers, pixels from the bottom-left
    // of the map), "width", "height" (the file's strings) and its properties.
    const std::vector<platform::Value::Dictionary>& objects() const { return objects_; }
    std::vector<platform::Value::Dictionary>& objects() { return objects_; }
    const platform::Value::Dictionary& properties() const { return properties_; }
    platform::Value::Dictionary& properties() { return properties_; }

    // The shared null value when the group has no such property.
    const platform::Value& propertyNamed(std::string_view name) const;
    // The first object whose "name" is `name`; null when none. Valid while the group is unchanged.
    const platform::Value::Dictionary* objectNamed(std::string_view name) const;

private:
    std::string groupName_;
    CGPoint positionOffset_;
    std::vector<platform::Value::Dictionary> objects_;
    platform::Value::Dictionary properties_;
};

class CCTMXMapInfo : public platform::Object {
public:
    // `tmxFile` relative to the bundle (or absolute). Null when the file is rejected.
    static platform::Ref<CCTMXMapInfo> formatWithTMXFile(std::string_view tmxFile);

    CCTMXMapInfo();
    bool initWithTMXFile(std::string_view tmxFile);
    // Reads one file (the map, or a tileset file it refers to) into this object; false when rejected.
    bool parseXMLFile(const std::string& xmlFilename);

    // The event handlers, called in document order; false stops the parse and rejects the file.
    bool parserDidStartElement(std::string_view elementName, const platform::Value::Dictionary& attributes);
    bool parserDidEndElement(std::string_view elementName);
    void parserFoundCharacters(std::string_view characters);

    int orientation() const { return orientation_; }
    // Columns and rows.
    CGSize mapSize() const { return mapSize_; }
    CGSize tileSize() const { return tileSize_; }
    const std::vector<platform::Ref<CCTMXLayerInfo>>& layers() const { return layers_; }
    const std::vector<platform::Ref<CCTMXTilesetInfo>>& tilesets() const { return tilesets_; }
    const std::string& filename() const { return filename_; }
    const std::vector<platform::Ref<CCTMXObjectGroup>>& objectGroups() const { return objectGroups_; }
    const platform::Value::Dictionary& properties() const { return properties_; }
    // GID → that tile's properties.
    const std::map<uint32_t, platform::Value::Dictionary>& tileProperties() const { return tileProperties_; }

private:
    void startTileset(const platform::Value::Dictionary& attributes);
    bool startData(const platform::Value::Dictionary& attributes);
    void startObject(const platform::Value::Dictionary& attributes);
    void startProperty(const platform::Value::Dictionary& attributes);
    bool parseTilesetFile(const platform::Value::Dictionary& attributes);
    void endData();

    std::string currentString;
    bool storingCharacters = false;
    int layerAttribs = TMXLayerAttribNone;
    int parentElement = TMXPropertyNone;
    uint32_t parentGID_ = 0;
    std::string filename_;
    int orientation_ = CCTMXOrientationOrtho;
    CGSize mapSize_;
    CGSize tileSize_;
    std::vector<platform::Ref<CCTMXLayerInfo>> layers_;
    std::vector<platform::Ref<CCTMXTilesetInfo>> tilesets_;
    std::vector<platform::Ref<CCTMXObjectGroup>> objectGroups_;
    platform::Value::Dictionary properties_;
    std::map<uint32_t, platform::Value::Dictionary> tileProperties_;

    // While a tileset file is read: its path, and the "firstgid" of the element that referred to it.
    std::string tilesetFile_;
    std::optional<uint32_t> referringFirstGid_;
};
