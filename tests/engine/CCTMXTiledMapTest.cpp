/*
 * Drives CCTMXTiledMap with TMX text built by the fixtures and loaded through the TileMapTest
 * fixture's load. The tests check which layers become child nodes, what those layers hold and
 * draw, and which files yield no map at all. Refused files are written into the sandbox bundle as
 * maps/map.tmx and opened with tiledMapWithTMXFile. Each case clears the captured log first, so
 * the line it expects can only come from that load. Tests that expect a clean load also check that
 * the log stayed empty.
 */
#include "engine/CCTMXTiledMap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCTextureAtlas.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/TileMapTestSupport.h"

namespace cc_tmx_tiled_map_test {

using fixtures::TMXLayer;
using fixtures::TMXTileset;
using platform::Ref;

class CCTMXTiledMapTest : public TileMapTest {};

// Three tile layers and an object group. The hidden layer must be skipped, so tags and z orders
// count only visible layers, and trees, third in the file, gets 1.
TEST_F(CCTMXTiledMapTest, VisibleLayersBecomeChildrenInFileOrder) {
    std::string layers =
        fixtures::tmxLayerElement({.name = "ground", .width = 3, .height = 1, .gids = {1, 2, 3}}) +
        fixtures::tmxLayerElement({.name = "hidden", .attributes = " visible=\"0\""}) +
        fixtures::tmxLayerElement({.name = "trees", .width = 1, .height = 4, .gids = {4, 0, 0, 4}}) +
        "<objectgroup name=\"spawns\"><object name=\"start\" x=\"32\" y=\"64\"/></objectgroup>\n";
    TMXTileset tileset{.body = "<tile id=\"1\">" + fixtures::tmxProperties({{"solid", "yes"}}) + "</tile>"};
    Ref<CCTMXTiledMap> map =
        load("orthogonal", 3, 4, layers, tileset, fixtures::tmxProperties({{"music", "park.mp3"}}));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->mapSize(), CGSizeMake(3, 4));
    EXPECT_EQ(map->tileSize(), CGSizeMake(32, 32));
    EXPECT_EQ(map->mapOrientation(), CCTMXOrientationOrtho);

    // Only the two visible tile layers become children; the object group adds no node.
    ASSERT_EQ(map->children()->count(), 2u);
    CCTMXLayer* ground = map->layerNamed("ground");
    CCTMXLayer* trees = map->layerNamed("trees");
    ASSERT_TRUE(ground && trees);
    EXPECT_EQ(ground->tag(), 0);
    EXPECT_EQ(ground->zOrder(), 0);
    EXPECT_EQ(trees->tag(), 1);
    EXPECT_EQ(trees->zOrder(), 1);
    EXPECT_EQ(map->layerNamed("hidden"), nullptr);
    EXPECT_EQ(map->layerNamed("nothing"), nullptr);
    // As wide as the widest layer and as high as the highest.
    EXPECT_EQ(map->contentSize(), CGSizeMake(96, 128));
    // Trees holds two non-zero GIDs among its four cells, so only two quads are filled.
    EXPECT_EQ(trees->textureAtlas()->totalQuads(), 2u);

    ASSERT_TRUE(map->objectGroupNamed("spawns"));
    EXPECT_EQ(map->groupNamed("spawns"), map->objectGroupNamed("spawns"));
    EXPECT_EQ(map->objectGroupNamed("spawns")->objects().size(), 1u);
    EXPECT_EQ(map->objectGroupNamed("exits"), nullptr);
    EXPECT_EQ(map->propertyNamed("music").stringValue(), "park.mp3");
    EXPECT_TRUE(map->propertyNamed("speed").isNull());
    // The tileset's tile with id 1 carries the property and is found under GID 2, while GID 1 has
    // no entry and yields null rather than an empty dictionary.
    ASSERT_TRUE(map->propertiesForGID(2));
    EXPECT_EQ((*map->propertiesForGID(2))["solid"].stringValue(), "yes");
    EXPECT_EQ(map->propertiesForGID(1), nullptr);
    EXPECT_TRUE(log_.lines().empty());
}

// A layer whose every GID is 0 gets no tileset, texture or quads, yet it is still a child found by
// name.
TEST_F(CCTMXTiledMapTest, AnAllEmptyLayerHasNoTilesetAndDrawsNothing) {
    Ref<CCTMXTiledMap> map = load("orthogonal", 2, 2,
                                  fixtures::tmxLayerElement({.name = "empty", .gids = {0, 0, 0, 0}}) +
                                      fixtures::tmxLayerElement({.name = "full"}));
    ASSERT_TRUE(map);
    EXPECT_TRUE(log_.lines().empty());
    CCTMXLayer* empty = map->layerNamed("empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->tileset(), nullptr);
    EXPECT_EQ(empty->texture(), nullptr);
    EXPECT_EQ(empty->textureAtlas()->totalQuads(), 0u);
    EXPECT_EQ(empty->tileAt(CGPointMake(1, 1)), nullptr);
    // With no tileset there is nothing to draw a new tile from.
    try {
        // Here the assertion surfaces as a thrown AssertionFailure; the checks after it show the
        // failed call left the GID at 0 and the atlas empty.
        empty->setTileGID(1, CGPointMake(1, 1));
        ADD_FAILURE() << "no assertion";
    } catch (const platform::AssertionFailure& failure) {
        EXPECT_EQ(failure.message(), "TMX: Only 1 tilset per layer is supported");
    }
    EXPECT_EQ(empty->tileGIDAt(CGPointMake(1, 1)), 0u);
    EXPECT_EQ(empty->textureAtlas()->totalQuads(), 0u);
    test::OffscreenTarget target(64, 64);
    // A transparent pixel at (16, 16) shows that drawing the layer alone put nothing into the 64 ×
    // 64 target.
    drawAlone(empty);
    EXPECT_EQ(target.pixel(16, 16).a, 0);
}

TEST_F(CCTMXTiledMapTest, FilesItCannotDrawMakeNoMap) {
    const std::string tileset = fixtures::tmxTilesetElement({});
    const std::string secondTileset = fixtures::tmxTilesetElement({.name = "more", .firstGid = 5});
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    } cases[] = {
        {"no tileset", fixtures::tmxMapFile("orthogonal", 2, 2, 32, 32, fixtures::tmxLayerElement({})),
         "TMXTiledMap: Map not found. Please check the filename."},
        {"two tilesets in a layer",
         fixtures::tmxMapFile("orthogonal", 2, 2, 32, 32,
                              tileset + secondTileset + fixtures::tmxLayerElement({.gids = {1, 5, 0, 0}})),
         "TMX: Only 1 tilset per layer is supported"},
        {"GIDs below the only tileset",
         fixtures::tmxMapFile("orthogonal", 2, 2, 32, 32,
                              fixtures::tmxTilesetElement({.firstGid = 3}) +
                                  fixtures::tmxLayerElement({.gids = {1, 2, 0, 0}})),
         "TMX: Only 1 tilset per layer is supported"},
        {"hexagonal offset",
         fixtures::tmxMapFile("hexagonal", 2, 2, 32, 32,
                              tileset + fixtures::tmxLayerElement({.attributes = " x=\"1\""})),
         "offset for hexagonal map not implemented yet"},
        {"layer without tiles",
         fixtures::tmxMapFile("orthogonal", 2, 2, 32, 32,
                              tileset + fixtures::tmxLayerElement({.name = "short", .gids = {1, 2, 3}})),
         "layer 'short' has no tile data"},
        {"more tiles than an atlas draws",
         fixtures::tmxMapFile("orthogonal", 1025, 1024, 32, 32,
                              tileset +
                                  fixtures::tmxLayerElement({.name = "huge",
                                                             .width = 1025,
                                                             .height = 1024,
                                                             .gids = std::vector<uint32_t>(1025 * 1024, 1)})),
         "layer 'huge' has 1049600 tiles"},
        {"missing tileset image",
         fixtures::tmxMapFile("orthogonal", 2, 2, 32, 32,
                              fixtures::tmxTilesetElement({.image = "nowhere.png"}) +
                                  fixtures::tmxLayerElement({})),
         "cannot load the tileset image"},
    };
    // The tileset PNG is written once before the loop, so cases that name tiles.png find their
    // image. The huge case is 1025 × 1024 = 1049600 cells, all GID 1, and the log must carry that
    // count.
    auto png = fixtures::makeTilesetPNG({}, kTileColours);
    sandbox_.addBundleFile("maps/tiles.png", std::string(png.begin(), png.end()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        sandbox_.addBundleFile("maps/map.tmx", c.text);
        EXPECT_EQ(CCTMXTiledMap::tiledMapWithTMXFile("maps/map.tmx"), nullptr);
        EXPECT_TRUE(log_.contains(c.logged)) << testing::PrintToString(log_.lines());
    }
    log_.clear();
    // A file that does not exist also yields null and logs something; the exact line is not
    // checked.
    EXPECT_EQ(CCTMXTiledMap::tiledMapWithTMXFile("maps/absent.tmx"), nullptr);
    EXPECT_FALSE(log_.lines().empty());
}

// Each variant leaves the tileset without a usable image while the layer uses GID 1, so no map may
// be made; the two source variants log more after the opening parenthesis.
TEST_F(CCTMXTiledMapTest, ATilesetWithoutAnImageMakesNoMap) {
    // An empty "source" names the map's own folder, as does ".".
    struct Case {
        const char* name;
        std::string image;
        const char* logged;
    } cases[] = {
        {"no image element", "", "layer 'ground': the tileset 'bare' has no image"},
        {"empty source", "<image source=\"\" width=\"16\" height=\"16\"/>",
         "layer 'ground': the tileset 'bare' has no image ("},
        {"a folder as source", "<image source=\".\" width=\"16\" height=\"16\"/>",
         "layer 'ground': the tileset 'bare' has no image ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        const std::string tileset =
            "<tileset firstgid=\"1\" name=\"bare\" tilewidth=\"16\" tileheight=\"16\">" + c.image +
            "</tileset>\n";
        // Uncompressed data keeps the layer itself readable, so only the tileset's image decides
        // the outcome.
        const TMXLayer layer{.name = "ground",
                             .width = 2,
                             .height = 1,
                             .gids = {1, 1},
                             .compression = fixtures::TMXCompression::None};
        sandbox_.addBundleFile(
            "maps/map.tmx",
            fixtures::tmxMapFile("orthogonal", 2, 1, 16, 16, tileset + fixtures::tmxLayerElement(layer)));
        EXPECT_EQ(CCTMXTiledMap::tiledMapWithTMXFile("maps/map.tmx"), nullptr);
        EXPECT_TRUE(log_.contains(c.logged)) << testing::PrintToString(log_.lines());
    }
}

// Only the first and last of 62500 cells hold tiles, yet the atlas reserves 21876 quads up front
// while filling just 2.
TEST_F(CCTMXTiledMapTest, ALargeSparseLayerStartsWithAThirdOfItsCellsPastOneDrawsQuads) {
    // 250 × 250 cells ask for 21,876 quads at the usual 35 %: more than one indexed draw addresses.
    std::vector<uint32_t> gids(250 * 250, 0);
    gids[0] = 1;
    gids[250 * 250 - 1] = 4;
    Ref<CCTMXTiledMap> map =
        load("orthogonal", 250, 250, fixtures::tmxLayerElement({.width = 250, .height = 250, .gids = gids}));
    ASSERT_TRUE(map);
    CCTMXLayer* layer = map->layerNamed("layer");
    EXPECT_EQ(layer->textureAtlas()->capacity(), 21876u);
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 2u);
    // Cell (125, 125) has z = 125 + 125 × 250 = 31375, between the first tile's z of 0 and the
    // last tile's z of 62499. The new quad therefore lands at atlas index 1, between the two.
    layer->setTileGID(2, CGPointMake(125, 125));
    EXPECT_EQ(layer->atlasIndexForExistantZ(125 + 125 * 250), 1u);
}

// A hexagonal layer asking for automatic vertex z logs that this is unsupported, and then reports
// 0 both from vertexZForPos and on the tile sprite.
TEST_F(CCTMXTiledMapTest, AutomaticVertexZOnAHexagonalMapIsLoggedAndZero) {
    TMXTileset tileset{.tileWidth = 64, .tileHeight = 32, .imageWidth = 128, .imageHeight = 64};
    TMXLayer layer{.body = fixtures::tmxProperties({{"cc_vertexz", "automatic"}})};
    Ref<CCTMXTiledMap> map = load("hexagonal", 2, 2, fixtures::tmxLayerElement(layer), tileset);
    ASSERT_TRUE(map);
    EXPECT_TRUE(log_.contains("TMX Hexa zOrder not supported"));
    CCTMXLayer* hex = map->layerNamed("layer");
    EXPECT_EQ(hex->vertexZForPos(CGPointMake(1, 1)), 0);
    EXPECT_EQ(hex->tileAt(CGPointMake(1, 1))->vertexZ(), 0);
}

} // namespace cc_tmx_tiled_map_test
