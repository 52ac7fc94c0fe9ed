/*
 * Builds a tile map node from a TMX file. `CCTMXMapInfo` reads the file, and the map copies its
 * size, orientation, object groups and properties. Each visible layer becomes a `CCTMXLayer`
 * child, made by choosing its tileset and then running `layerWithTilesetInfo` and `setupTiles`.
 * One layer that cannot be drawn refuses the whole map. The content size grows to the largest
 * layer's, and lookups find layers among the children, object groups by name and tile properties
 * by GID.
 */
#include "engine/CCTMXTiledMap.h"

#include <algorithm>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

using platform::Ref;

Ref<CCTMXTiledMap> CCTMXTiledMap::tiledMapWithTMXFile(std::string_view tmxFile) {
    auto map = platform::make<CCTMXTiledMap>();
    return map->initWithTMXFile(tmxFile) ? map : nullptr;
}

bool CCTMXTiledMap::initWithTMXFile(std::string_view tmxFile) {
    PLATFORM_ASSERT(!tmxFile.empty(), "TMXTiledMap: tmx file should not bi nil");
    if (!CCNode::init()) return false;
    // Starts at zero and grows to the widest and tallest layer in the loop below.
    setContentSize(CGSizeZero);

    // The reader logs why it refused the file.
    Ref<CCTMXMapInfo> mapInfo = CCTMXMapInfo::formatWithTMXFile(tmxFile);
    if (!mapInfo) return false;
    if (mapInfo->tilesets().empty()) {
        platform::log("TMXTiledMap: Map not found. Please check the filename. (%.*s has no tileset)",
                      int(tmxFile.size()), tmxFile.data());
        return false;
    }
    mapSize_ = mapInfo->mapSize();
    tileSize_ = mapInfo->tileSize();
    mapOrientation_ = mapInfo->orientation();
    objectGroups_ = mapInfo->objectGroups();
    properties_ = mapInfo->properties();
    tileProperties_ = mapInfo->tileProperties();

    // Counts only the layers added, so hidden layers leave no gaps in the z orders and tags 0, 1,
    // 2 ...
    int index = 0;
    for (const Ref<CCTMXLayerInfo>& layerInfo : mapInfo->layers()) {
        if (!layerInfo->visible()) continue;
        Ref<CCTMXLayer> layer = parseLayer(layerInfo.get(), mapInfo.get());
        // One layer that cannot be drawn makes the whole map fail.
        if (!layer) return false;
        CCNode::addChild(layer.get(), index, index);
        ++index;
        const CGSize own = contentSize(), size = layer->contentSize();
        setContentSize(CGSizeMake(std::max(own.width, size.width), std::max(own.height, size.height)));
    }
    return true;
}

Ref<CCTMXLayer> CCTMXTiledMap::parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    Ref<CCTMXLayer> layer = CCTMXLayer::layerWithTilesetInfo(tileset, layerInfo, mapInfo);
    if (!layer || !layer->setupTiles()) return nullptr;
    return layer;
}

// Scans tilesets from the last to the first and picks the first whose first GID some filled cell
// reaches. Example: with tilesets starting at 1 and 65, GIDs {3, 70} pick the second, which
// `setupTiles` then refuses because 3 is below 65; GIDs {3} pick the first.
CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    const uint32_t* tiles = layerInfo->tiles();
    if (!tiles) return nullptr;
    const size_t cells = size_t(layerInfo->layerSize().width) * size_t(layerInfo->layerSize().height);
    const auto& tilesets = mapInfo->tilesets();
    for (auto it = tilesets.rbegin(); it != tilesets.rend(); ++it) {
        const uint32_t first = (*it)->firstGid();
        for (size_t z = 0; z < cells; ++z)
            if (tiles[z] && tiles[z] >= first) return it->get();
    }
    return nullptr;
}

CCTMXLayer* CCTMXTiledMap::layerNamed(std::string_view layerName) const {
    if (!children_) return nullptr;
    for (CCNode* child : children_->as<CCNode>()) {
        // `dynamic_cast` skips children that are not layers.
        auto* layer = dynamic_cast<CCTMXLayer*>(child);
        if (layer && layer->layerName() == layerName) return layer;
    }
    return nullptr;
}

CCTMXObjectGroup* CCTMXTiledMap::objectGroupNamed(std::string_view groupName) const {
    for (const Ref<CCTMXObjectGroup>& group : objectGroups_)
        if (group->groupName() == groupName) return group.get();
    return nullptr;
}

const platform::Value& CCTMXTiledMap::propertyNamed(std::string_view propertyName) const {
    return properties_[propertyName];
}

const platform::Value::Dictionary* CCTMXTiledMap::propertiesForGID(uint32_t gid) const {
    auto it = tileProperties_.find(gid);
    return it == tileProperties_.end() ? nullptr : &it->second;
}
