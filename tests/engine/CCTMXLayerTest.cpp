/*
 * Google Test cases for CCTMXLayer, which load small maps through the TileMapTest fixture's
 * loadLayer and load helpers. They check where each cell sits for orthogonal, isometric and
 * hexagonal maps, along with the layer offset and each cell's vertex Z. A randomised case then
 * checks that edits keep four views of the layer in step: the GID grid, atlasIndexArray, the atlas
 * quads and the tile sprites. Further cases cover tile sprites made by tileAt, removal, assertion
 * messages, releaseMap, and the pixels drawn into an offscreen target. layerOf keeps each loaded
 * map alive in map_, because it hands out a raw pointer into that map.
 */
#include "engine/CCTMXLayer.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCTextureAtlas.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/TileMapTestSupport.h"

namespace cc_tmx_layer_test {

using fixtures::TMXLayer;
using fixtures::TMXTileset;
using platform::Ref;

// A tileset of 64 × 32 tiles on a 128 × 64 image, so it holds 2 × 2 tiles like the default
// tileset.
const TMXTileset kIsoTiles{.tileWidth = 64, .tileHeight = 32, .imageWidth = 128, .imageHeight = 64};

// A row-major GID list in which each of the given number of cells holds gid.
std::vector<uint32_t> filled(int cells, uint32_t gid = 1) {
    return std::vector<uint32_t>(size_t(cells), gid);
}

// Runs call and returns the AssertionFailure's message, or "(no assertion)" when the call returns
// normally; any other exception passes through.
std::string assertionMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::AssertionFailure& failure) {
        return failure.message();
    }
    return "(no assertion)";
}

class CCTMXLayerTest : public TileMapTest {
protected:
    // The single layer of a freshly loaded map; the map stays alive with the test.
    CCTMXLayer* layerOf(const Ref<CCTMXTiledMap>& map) {
        // Storing a new map in map_ releases the map a previous call kept.
        map_ = map;
        return map ? map->layerNamed("layer") : nullptr;
    }
    // The GID a quad shows, read back from its texture coordinates on the default 2 × 2 tileset.
    static uint32_t gidOfQuad(const ccV3F_C4B_T2F_Quad& q) {
        // Worked example: the half-texel inset puts tl just inside its tile, so a u slightly over
        // 0.5 truncates to column 1 and a v just over 0 to row 0, which gives GID 1 + 1 + 0 = 2.
        int column = int(q.tl.texCoords.u * 2), row = int(q.tl.texCoords.v * 2);
        return uint32_t(1 + column + 2 * row);
    }
    // What the batch node does before drawing: dirty sprites write their quads.
    static void flushDirty(CCTMXLayer* layer) {
        // Walks every descendant but touches only dirty sprites; updateTransform is valid here
        // because tile sprites belong to the layer's batch.
        for (CCSprite* s : layer->descendants()->as<CCSprite>())
            if (s->dirty()) s->updateTransform();
    }

    Ref<CCTMXTiledMap> map_;
};

TEST_F(CCTMXLayerTest, CellsSitByOrientation) {
    // Worked positions on a 10 × 10 map with 32 × 32 orthogonal tiles or 64 × 32 tiles otherwise.
    // Orthogonal is (32x, 32(9 − y)), so (3, 1) sits at (96, 256). Isometric is (32(9 + x − y),
    // 16(18 − x − y)), so (9, 0) sits at (576, 144). Hexagonal steps 48 across per column and 32
    // down per row, with odd columns 16 lower, so (1, 9) sits at (48, −16).
    struct Case {
        const char* orientation;
        TMXTileset tileset;
        CGPoint cell, position;
    } cases[] = {
        {"orthogonal", {}, {0, 0}, {0, 288}},        {"orthogonal", {}, {9, 9}, {288, 0}},
        {"orthogonal", {}, {3, 1}, {96, 256}},       {"isometric", kIsoTiles, {0, 0}, {288, 288}},
        {"isometric", kIsoTiles, {9, 9}, {288, 0}},  {"isometric", kIsoTiles, {9, 0}, {576, 144}},
        {"hexagonal", kIsoTiles, {1, 0}, {48, 272}}, {"hexagonal", kIsoTiles, {2, 0}, {96, 288}},
        {"hexagonal", kIsoTiles, {1, 9}, {48, -16}}, {"hexagonal", kIsoTiles, {0, 9}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " cell " << c.cell.x << "," << c.cell.y);
        // Each case loads a fresh map, and layerOf lets the previous one go.
        CCTMXLayer* layer = layerOf(loadLayer(c.orientation, 10, 10, filled(100), c.tileset));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->positionAt(c.cell), c.position);
        // The cell's quad is drawn there, and its sprite stands there.
        unsigned k = layer->atlasIndexForExistantZ(unsigned(c.cell.x + c.cell.y * 10));
        ccVertex3F bl = layer->textureAtlas()->quads()[k].bl.vertices;
        EXPECT_EQ(CGPointMake(bl.x, bl.y), c.position);
        // tileAt makes a sprite for the cell, and that sprite must stand where the cell's quad was
        // drawn.
        EXPECT_EQ(layer->tileAt(c.cell)->position(), c.position);
        // contentSize is the grid size times the tile size, whatever the orientation.
        EXPECT_EQ(layer->contentSize(), CGSizeMake(10 * c.tileset.tileWidth, 10 * c.tileset.tileHeight));
    }
    // None of these loads writes anything to the log.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(CCTMXLayerTest, OffsetsMoveTheLayer) {
    struct Case {
        const char* orientation;
        TMXTileset tileset;
        CGPoint position;
    } cases[] = {{"orthogonal", {}, {64, -32}}, {"isometric", kIsoTiles, {32, -48}}};
    // Worked example: with the offset of 2 by 1 cells, orthogonal 32 × 32 tiles move the layer by
    // (2 · 32, −1 · 32) = (64, −32), and isometric 64 × 32 tiles move it by (32 · (2 − 1), −16 ·
    // (2 + 1)) = (32, −48).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // The layer element carries an offset of x = 2, y = 1 in cells.
        TMXLayer layer{.gids = filled(4), .attributes = " x=\"2\" y=\"1\""};
        Ref<CCTMXTiledMap> map = load(c.orientation, 2, 2, fixtures::tmxLayerElement(layer), c.tileset);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->layerNamed("layer")->position(), c.position);
    }
}

TEST_F(CCTMXLayerTest, VertexZFromTheLayerProperty) {
    struct Case {
        const char* orientation;
        TMXTileset tileset;
        const char* value;
        CGPoint cell;
        int z;
    } cases[] = {
        {"orthogonal", {}, "automatic", {3, 4}, -6},
        {"orthogonal", {}, "automatic", {0, 9}, -1},
        {"isometric", kIsoTiles, "automatic", {0, 0}, -20},
        {"isometric", kIsoTiles, "automatic", {9, 9}, -2},
        {"orthogonal", {}, "-5", {7, 2}, -5},
        {"isometric", kIsoTiles, "12", {0, 0}, 12},
    };
    // "automatic" gives orthogonal cells −(10 − y), so (3, 4) gets −6, and isometric cells −(20 −
    // x − y), so (9, 9) gets −2. A numeric value is used as it stands for every cell.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.value);
        CCTMXLayer* layer = layerOf(loadLayer(c.orientation, 10, 10, filled(100), c.tileset,
                                              fixtures::tmxProperties({{"cc_vertexz", c.value}})));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->vertexZForPos(c.cell), c.z);
        // The same Z must reach both the cell's quad vertices and the cell's sprite.
        unsigned k = layer->atlasIndexForExistantZ(unsigned(c.cell.x + c.cell.y * 10));
        EXPECT_EQ(layer->textureAtlas()->quads()[k].tl.vertices.z, float(c.z));
        EXPECT_EQ(layer->tileAt(c.cell)->vertexZ(), float(c.z));
    }
}

TEST_F(CCTMXLayerTest, EditsKeepAtlasCellsAndSpritesInStep) {
    // A fixed seed makes the 500 steps the same on every run.
    std::mt19937 random(32);
    std::vector<uint32_t> model(256);
    for (uint32_t& gid : model)
        gid = random() % 2 ? 1 + random() % 4 : 0;
    CCTMXLayer* layer = layerOf(loadLayer("orthogonal", 16, 16, model));
    ASSERT_TRUE(layer);

    for (int step = 0; step < 500; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const CGPoint cell = CGPointMake(float(random() % 16), float(random() % 16));
        const unsigned z = unsigned(cell.x + cell.y * 16);
        // Half the steps set a GID, including 0, which must empty the cell as the model does. A
        // quarter remove a tile, and a quarter call tileAt, which makes a sprite for an occupied
        // cell.
        switch (random() % 4) {
        case 0:
        case 1: {
            uint32_t gid = random() % 5;
            layer->setTileGID(gid, cell);
            model[z] = gid;
            break;
        }
        case 2:
            layer->removeTileAt(cell);
            model[z] = 0;
            break;
        default: {
            CCSprite* sprite = layer->tileAt(cell);
            // tileAt gives a sprite exactly for the occupied cells, tagged with the cell number.
            ASSERT_EQ(sprite != nullptr, model[z] != 0);
            if (sprite) {
                EXPECT_EQ(sprite->tag(), int(z));
            }
        }
        }
        // Sprites made or shifted by the edits write their quads only in updateTransform, so the
        // quads are checked after the flush.
        flushDirty(layer);

        // The rule being checked: atlasIndexArray lists the occupied cell numbers in ascending
        // order, with exactly one quad per entry in the same order.
        std::vector<unsigned> cells, inArray;
        for (unsigned i = 0; i < 256; ++i)
            if (model[i]) cells.push_back(i);
        const ccCArray* array = layer->atlasIndexArray();
        // The entries are cell numbers stored in pointer-sized slots of the ccCArray and read back
        // as integers.
        for (unsigned k = 0; k < array->count; ++k)
            inArray.push_back(unsigned(reinterpret_cast<uintptr_t>(array->items[k])));
        ASSERT_EQ(inArray, cells);
        ASSERT_EQ(layer->textureAtlas()->totalQuads(), cells.size());
        for (unsigned i = 0; i < 256; ++i)
            ASSERT_EQ(layer->tileGIDAt(CGPointMake(float(i % 16), float(i / 16))), model[i]) << "cell " << i;
        // Quad k must sit at the position of the k-th occupied cell and show that cell's GID.
        for (unsigned k = 0; k < cells.size(); ++k) {
            const ccV3F_C4B_T2F_Quad& q = layer->textureAtlas()->quads()[k];
            CGPoint expected = layer->positionAt(CGPointMake(float(cells[k] % 16), float(cells[k] / 16)));
            ASSERT_EQ(CGPointMake(q.bl.vertices.x, q.bl.vertices.y), expected) << "quad " << k;
            ASSERT_EQ(gidOfQuad(q), model[cells[k]]) << "quad " << k;
        }
        // Each tile sprite's tag is its cell number, and its atlasIndex is that cell's rank among
        // the occupied cells.
        for (CCSprite* sprite : layer->children()->as<CCSprite>()) {
            auto place = std::find(cells.begin(), cells.end(), unsigned(sprite->tag()));
            ASSERT_NE(place, cells.end());
            ASSERT_EQ(sprite->atlasIndex(), unsigned(place - cells.begin()));
        }
    }
}

TEST_F(CCTMXLayerTest, TileSpritesAreMadeOnceAndFollowTheirCell) {
    // A 3 × 2 map with row-major GIDs; cell (2, 0) holds GID 2 and is the second occupied cell.
    CCTMXLayer* layer = layerOf(loadLayer("orthogonal", 3, 2, {1, 0, 2, 3, 4, 0}));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->tileAt(CGPointMake(1, 0)), nullptr) << "an empty cell has no sprite";
    CCSprite* sprite = layer->tileAt(CGPointMake(2, 0));
    ASSERT_TRUE(sprite);
    // tileAt makes the sprite once and returns that same sprite afterwards.
    EXPECT_EQ(layer->tileAt(CGPointMake(2, 0)), sprite);
    EXPECT_EQ(layer->children()->count(), 1u);
    EXPECT_EQ(sprite->tag(), 2);
    // The sprite gets slot 1, since only cell 0 is occupied before it. It is anchored at its
    // corner at (2 · 32, (2 − 1 − 0) · 32) = (64, 32) and shows GID 2 from texels (32, 0).
    EXPECT_EQ(sprite->atlasIndex(), 1u);
    EXPECT_EQ(sprite->anchorPoint(), CGPointZero);
    EXPECT_EQ(sprite->position(), CGPointMake(64, 32));
    EXPECT_EQ(sprite->textureRect(), CGRectMake(32, 0, 32, 32));
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 4u) << "the sprite took over its cell's quad";

    // A new GID on a cell with a sprite changes the sprite's picture.
    layer->setTileGID(4, CGPointMake(2, 0));
    EXPECT_EQ(sprite->textureRect(), CGRectMake(32, 32, 32, 32));
    // A quad inserted before the sprite moves it one place up.
    layer->setTileGID(3, CGPointMake(1, 0));
    EXPECT_EQ(sprite->atlasIndex(), 2u);
    // Reordering a tile sprite keeps its cell and its quad.
    layer->reorderChild(sprite, -3);
    EXPECT_EQ(sprite->zOrder(), -3);
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(2, 0)), 4u);
    EXPECT_EQ(sprite->atlasIndex(), 2u);
    // There are now five quads: the four loaded ones plus the new one for cell (1, 0).
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 5u);
    // Removing the sprite empties its cell.
    Ref<CCSprite> keep(sprite);
    layer->removeChild(sprite, true);
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(2, 0)), 0u);
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 4u);
    // The removed sprite no longer uses the batch.
    EXPECT_FALSE(keep->usesBatchNode());
}

TEST_F(CCTMXLayerTest, RemovingAllChildrenEmptiesOnlyTheirCells) {
    CCTMXLayer* layer = layerOf(loadLayer("orthogonal", 2, 2, {1, 2, 3, 4}));
    ASSERT_TRUE(layer);
    // Only cells (0, 0) and (1, 1) get sprites.
    layer->tileAt(CGPointMake(0, 0));
    layer->tileAt(CGPointMake(1, 1));
    layer->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(layer->children()->count(), 0u);
    // Their two quads go with them, while cells (1, 0) and (0, 1) keep theirs.
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 2u);
    std::vector<uint32_t> gids;
    for (CGPoint cell : {CGPointMake(0, 0), CGPointMake(1, 0), CGPointMake(0, 1), CGPointMake(1, 1)})
        gids.push_back(layer->tileGIDAt(cell));
    EXPECT_EQ(gids, (std::vector<uint32_t>{0, 2, 3, 0}));
    // The cells that stayed are still edited in place.
    layer->setTileGID(1, CGPointMake(0, 1));
    // Cell (0, 1) is now the second occupied cell, so its quad is in slot 1.
    EXPECT_EQ(gidOfQuad(layer->textureAtlas()->quads()[1]), 1u);
}

TEST_F(CCTMXLayerTest, WrongCallsAreAssertions) {
    CCTMXLayer* layer = layerOf(loadLayer("orthogonal", 2, 2, {1, 2, 3, 4}));
    ASSERT_TRUE(layer);
    const std::string outside = "TMXLayer: invalid position";
    // Cells past either edge, and negative cells, give the same message from each cell call.
    for (CGPoint cell : {CGPointMake(2, 0), CGPointMake(0, 2), CGPointMake(-1, 0)}) {
        EXPECT_EQ(assertionMessage([&] { layer->tileGIDAt(cell); }), outside);
        EXPECT_EQ(assertionMessage([&] { layer->tileAt(cell); }), outside);
        EXPECT_EQ(assertionMessage([&] { layer->setTileGID(1, cell); }), outside);
        EXPECT_EQ(assertionMessage([&] { layer->removeTileAt(cell); }), outside);
    }
    auto stranger = CCSprite::spriteWithTexture(layer->texture());
    // A sprite cannot be added directly, and removing a sprite that is not one of the layer's
    // tiles is an assertion. Neither call changes the children or the four quads.
    EXPECT_EQ(assertionMessage([&] { layer->addChild(stranger.get(), 0, 1); }),
              "addChild: is not supported on CCTMXLayer. Instead use setTileGID:at:/tileAt:");
    EXPECT_EQ(assertionMessage([&] { layer->removeChild(stranger.get(), true); }),
              "Tile does not belong to TMXLayer");
    EXPECT_EQ(layer->children()->count(), 0u);
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 4u);
    // A null child passes without any assertion.
    layer->removeChild(nullptr, true);
}

TEST_F(CCTMXLayerTest, AReleasedMapKeepsDrawingButRefusesCellCalls) {
    CCTMXLayer* layer = layerOf(loadLayer("orthogonal", 2, 2, {1, 2, 3, 4}));
    ASSERT_TRUE(layer);
    CCSprite* sprite = layer->tileAt(CGPointMake(0, 0));
    // releaseMap drops the GID grid and the atlas index array but keeps the quads, so the layer
    // still draws.
    layer->releaseMap();
    EXPECT_EQ(layer->tiles(), nullptr);
    EXPECT_EQ(layer->atlasIndexArray(), nullptr);
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 4u);
    const std::string released = "TMXLayer: the tiles map has been released";
    const CGPoint cell = CGPointMake(1, 1);
    EXPECT_EQ(assertionMessage([&] { layer->tileGIDAt(cell); }), released);
    EXPECT_EQ(assertionMessage([&] { layer->tileAt(cell); }), released);
    EXPECT_EQ(assertionMessage([&] { layer->setTileGID(2, cell); }), released);
    EXPECT_EQ(assertionMessage([&] { layer->removeTileAt(cell); }), released);
    // Its sprites can still go, with their quads.
    layer->removeChild(sprite, true);
    // Removing the sprite takes its quad with it, so the count goes from 4 to 3.
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 3u);
}

TEST_F(CCTMXLayerTest, DrawsEachTileInItsQuadrantAndClearsARemovedOne) {
    CCTMXLayer* layer = layerOf(loadLayer("orthogonal", 2, 2, {1, 2, 3, 4}));
    ASSERT_TRUE(layer);
    struct Probe {
        int x, y;
        fixtures::Rgba8 colour;
    };
    const fixtures::Rgba8 clear{0, 0, 0, 0};
    // Compares each probe's texel channel by channel and names the position on failure.
    auto expectPixels = [&](const test::OffscreenTarget& target, const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            test::Texel t = target.pixel(p.x, p.y);
            EXPECT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}),
                      (std::vector<int>{p.colour.r, p.colour.g, p.colour.b, p.colour.a}))
                << "at " << p.x << "," << p.y;
        }
    };
    // The top row of the map (cells (0, 0) and (1, 0)) is drawn at the top.
    std::vector<Probe> probes = {{1, 62, kTileColours[0]},  {30, 33, kTileColours[0]},
                                 {33, 62, kTileColours[1]}, {62, 33, kTileColours[1]},
                                 {1, 1, kTileColours[2]},   {30, 30, kTileColours[2]},
                                 {33, 30, kTileColours[3]}, {62, 1, kTileColours[3]}};
    {
        // Each draw gets its own 64 × 64 target, which the 2 × 2 map of 32 × 32 tiles fills
        // exactly.
        test::OffscreenTarget target(64, 64);
        ASSERT_TRUE(target.complete());
        drawAlone(layer);
        savePNG(target, 64, 64, "tmx-quadrants");
        expectPixels(target, probes);
    }
    // Removing cell (1, 0) must clear the top-right quadrant while the other three quadrants stay
    // as they were.
    layer->removeTileAt(CGPointMake(1, 0));
    probes[2].colour = probes[3].colour = clear;
    {
        test::OffscreenTarget target(64, 64);
        drawAlone(layer);
        savePNG(target, 64, 64, "tmx-quadrants-removed");
        expectPixels(target, probes);
    }
}

TEST_F(CCTMXLayerTest, AutomaticVertexZDropsTexelsBelowTheAlphaThreshold) {
    // Tile 1 is faint (alpha 100), tile 2 opaque; the layer keeps texels above half alpha.
    auto png = fixtures::makeTilesetPNG({}, {{255, 0, 0, 100}, {0, 255, 0, 255}});
    // The PNG bytes become the contents of the bundle file.
    sandbox_.addBundleFile("maps/faint.png", std::string(png.begin(), png.end()));
    // cc_alpha_func 0.5 sets the threshold; the faint tile's alpha of 100 out of 255 is about
    // 0.39, below it.
    std::string body = fixtures::tmxProperties({{"cc_vertexz", "automatic"}, {"cc_alpha_func", "0.5"}});
    std::string text = fixtures::tmxMapFile(
        "orthogonal", 2, 1, 32, 32,
        fixtures::tmxTilesetElement({.image = "faint.png"}) +
            fixtures::tmxLayerElement({.width = 2, .height = 1, .gids = {1, 2}, .body = body}));
    sandbox_.addBundleFile("maps/faint.tmx", text);
    CCTMXLayer* layer = layerOf(CCTMXTiledMap::tiledMapWithTMXFile("maps/faint.tmx"));
    ASSERT_TRUE(layer);

    test::OffscreenTarget target(64, 32);
    ASSERT_TRUE(target.complete());
    // Room for the cells' vertex Z (-1 here); the target's projection is put back afterwards.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrthof(0, 64, 0, 32, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
    drawAlone(layer);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Tile 1 covers x 0–31 and tile 2 covers x 32–63 of the single row, so x = 16 and x = 48 probe
    // their centres.
    EXPECT_EQ(target.pixel(16, 16).a, 0) << "the faint tile is dropped";
    EXPECT_EQ(target.pixel(48, 16).g, 255) << "the opaque tile is drawn";
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << "the alpha test ends with the layer";
}

} // namespace cc_tmx_layer_test
