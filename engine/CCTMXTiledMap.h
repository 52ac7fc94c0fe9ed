// A tile map read from a TMX file: its size, tile size, orientation, object groups and properties, and one
// CCTMXLayer child for every visible layer (z order and tag 0, 1, 2 ... in file order).
//
// Errors: the file is never trusted. A file that cannot be read, names no tileset or holds a layer that
// cannot be drawn (see CCTMXLayer) makes no map: the initialiser answers false with a log line and the
// factory null. Units: tile sizes in pixels, map size in tiles. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCTMXLayer.h"
#include "engine/CCTMXXMLParser.h"
#include "platform/foundation/Value.h"

class CCTMXTiledMap : public CCNode {
public:
    // `tmxFile` relative to the bundle (or absolute). Null when the map is refused.
    static platform::Ref<CCTMXTiledMap> tiledMapWithTMXFile(std::string_view tmxFile);

    bool initWithTMXFile(std::string_view tmxFile);

    // The first layer child of that name; null when none.
    CCTMXLayer* layerNamed(std::string_view layerName) const;
    // The first object group of that name; null when none.
    CCTMXObjectGroup* objectGroupNamed(std::string_view groupName) const;
    CCTMXObjectGroup* groupNamed(std::string_view groupName) const { return objectGroupNamed(groupName); }
    // The shared null value when the map has no such property.
    const platform::Value& propertyNamed(std::string_view propertyName) const;
    // The tile's properties; null when the GID has none. Valid while the map lives.
    const platform::Value::Dictionary* propertiesForGID(uint32_t gid) const;

    // Columns × rows.
    CGSize mapSize() const { return mapSize_; }
    CGSize tileSize() const { return tileSize_; }
    int mapOrientation() const { return mapOrientation_; }
    const std::vector<platform::Ref<CCTMXObjectGroup>>& objectGroups() const { return objectGroups_; }
    const platform::Value::Dictionary& properties() const { return properties_; }

private:
    // Null (log line) when the layer cannot be drawn.
    platform::Ref<CCTMXLayer> parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // The one tileset the layer's GIDs come from; null for an all-empty layer.
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CGSize mapSize_{};
    CGSize tileSize_{};
    int mapOrientation_ = CCTMXOrientationOrtho;
    std::vector<platform::Ref<CCTMXObjectGroup>> objectGroups_;
    platform::Value::Dictionary properties_;
    std::map<uint32_t, platform::Value::Dictionary> tileProperties_;
};
