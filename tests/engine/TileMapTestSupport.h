// Shared by the tile map and layer tests: maps written into the test's bundle beside a tileset image of
// solid tiles (GID 1 red, 2 green, 3 blue, 4 yellow on the default 64 × 64 image of 32-pixel tiles),
// captured log lines, and drawn frames saved as PNG files when PARKDASH_FRAME_DIR names a folder.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/CCTMXTiledMap.h"
#include "platform/foundation/Log.h"
#include "tests/engine/AtlasTestSupport.h"
#include "tests/support/TMXFixtures.h"

// The fixtures are written with designated initializers, which name only the fields a case changes.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

inline const std::vector<fixtures::Rgba8> kTileColours = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

class TileMapTest : public AtlasTest {
protected:
    // Writes the tileset image and the map into the bundle and loads the map by its bundle name. The map's
    // own properties go in `beforeTileset`.
    platform::Ref<CCTMXTiledMap> load(const std::string& orientation, int width, int height,
                                      const std::string& layers, fixtures::TMXTileset tileset = {},
                                      const std::string& beforeTileset = "") {
        auto png = fixtures::makeTilesetPNG(tileset, kTileColours);
        sandbox_.addBundleFile("maps/" + tileset.image, std::string(png.begin(), png.end()));
        std::string text =
            fixtures::tmxMapFile(orientation, width, height, tileset.tileWidth, tileset.tileHeight,
                                 beforeTileset + fixtures::tmxTilesetElement(tileset) + layers);
        sandbox_.addBundleFile("maps/map.tmx", text);
        return CCTMXTiledMap::tiledMapWithTMXFile("maps/map.tmx");
    }
    // One map of one layer named "layer".
    platform::Ref<CCTMXTiledMap> loadLayer(const std::string& orientation, int width, int height,
                                           std::vector<uint32_t> gids, fixtures::TMXTileset tileset = {},
                                           const std::string& body = "") {
        fixtures::TMXLayer layer{.width = width, .height = height, .gids = std::move(gids), .body = body};
        return load(orientation, width, height, fixtures::tmxLayerElement(layer), tileset);
    }

    // The target's pixels as <PARKDASH_FRAME_DIR>/<name>.png, when that variable is set.
    static void savePNG(const test::OffscreenTarget& target, int width, int height, const std::string& name) {
        const char* dir = std::getenv("PARKDASH_FRAME_DIR");
        if (!dir || !*dir) return;
        auto png = fixtures::makePNG(width, height, [&](int x, int y, int, int) {
            test::Texel t = target.pixel(x, height - 1 - y);
            return fixtures::Rgba8{t.r, t.g, t.b, t.a};
        });
        std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }

    platform::LogCapture log_;
};
