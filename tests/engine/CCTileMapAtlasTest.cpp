/*
 * Tests building a tile-map atlas from a TGA map image and a PNG tile sheet, both written into the
 * bundle by hand-made bytes. Each map pixel's red component picks a tile of the sheet, zero
 * meaning an empty cell; the atlas makes one quad per non-empty cell and records its quad index by
 * "x,y" key. The tests check quad order, texture coordinates and vertices, tile reads and rewrites
 * through tileAt and setTile, releaseMap, logged rejection of unusable maps and sheets, and the
 * drawn pixels.
 */
#include "engine/CCTileMapAtlas.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCTextureAtlas.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "tests/engine/AtlasTestSupport.h"

namespace cc_tile_map_atlas_test {

using platform::Ref;

// A map image: uncompressed true colour (type 2) or grey (type 3), bottom row first; `cells` are RGB(A)
// values in row order, written as the format stores them (blue first).
std::vector<uint8_t> tgaFile(int width, int height, int depth, const std::vector<std::vector<uint8_t>>& cells,
                             uint8_t type = 2) {
    // The 18-byte header follows the TGA layout: byte 2 is the image type, bytes 12–15 the width
    // and height as little-endian 16-bit values, byte 16 the bits per pixel, and all other bytes
    // zero, so there is no image ID or colour map.
    std::vector<uint8_t> bytes = {0,
                                  0,
                                  type,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  uint8_t(width),
                                  uint8_t(width >> 8),
                                  uint8_t(height),
                                  uint8_t(height >> 8),
                                  uint8_t(depth),
                                  0};
    // Nothing checks that the cell count matches width × height, which the "truncated" case uses
    // to write a short file.
    for (const auto& c : cells) {
        if (c.size() == 1) {
            bytes.push_back(c[0]);
            continue;
        }
        // An RGB cell {5, 6, 7} is written as 7, 6, 5; a fourth value is appended as alpha after
        // the reversed three.
        bytes.insert(bytes.end(), {c[2], c[1], c[0]});
        if (c.size() == 4) bytes.push_back(c[3]);
    }
    return bytes;
}

// Turns a vertex into a vector so EXPECT_EQ can compare all three coordinates and print them on
// failure.
std::vector<float> xyz(ccVertex3F v) {
    return {v.x, v.y, v.z};
}

// Any exception other than AssertionFailure propagates and fails the calling test.
std::string assertionMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::AssertionFailure& failure) {
        return failure.message();
    }
    return "(no assertion)";
}

class CCTileMapAtlasTest : public AtlasTest {
protected:
    std::string writeMap(const std::string& name, const std::vector<uint8_t>& bytes) {
        sandbox_.addBundleFile(name, std::string(bytes.begin(), bytes.end()));
        return name;
    }
    // A 64 × 64 sheet of 16-pixel tiles, tile i (row-major from the top) of its own colour.
    std::string writeSheet() {
        // Tile index is x / 16 + 4 × (y / 16); pixel (40, 20) lies in tile 2 + 4 = 6.
        auto png = fixtures::makePNG(
            64, 64, [](int x, int y, int, int) { return tileColour(x / 16 + 4 * (y / 16)); });
        sandbox_.addBundleFile("sheet.png", std::string(png.begin(), png.end()));
        return "sheet.png";
    }
    // Red grows by 15 per tile and green falls by 15, so tile 5 is (75, 180, 90) and tile 1 is
    // (15, 240, 90), distinct for every index 0–15.
    static fixtures::Rgba8 tileColour(int i) {
        return fixtures::Rgba8{uint8_t(15 * i), uint8_t(255 - 15 * i), 90, 255};
    }

    // The 4 × 2 map: cell (1, 0) holds tile 5, cell (0, 1) tile 1, the rest nothing.
    Ref<CCTileMapAtlas> example(int depth = 24) {
        // An empty cell is depth / 8 zero bytes: three for 24-bit, four for 32-bit.
        std::vector<uint8_t> empty(depth / 8, 0);
        std::vector<uint8_t> five = {5, 6, 7}, one = {1, 2, 3};
        if (depth == 32) {
            five.push_back(255);
            one.push_back(255);
        }
        // Cell index is y × 4 + x in file order, so five at index 1 is cell (1, 0) and one at
        // index 4 is cell (0, 1); the red component names the tile.
        std::vector<std::vector<uint8_t>> cells = {empty, five, empty, empty, one, empty, empty, empty};
        return CCTileMapAtlas::tileMapAtlasWithTileFile(
            writeSheet(), writeMap("map.tga", tgaFile(4, 2, depth, cells)), 16, 16);
    }

    // Captures log lines per test; MapImagesItCannotUseMakeNoAtlas clears it per case and counts
    // the lines.
    platform::LogCapture log_;
};

TEST_F(CCTileMapAtlasTest, QuadsFollowTheMapColumnByColumn) {
    for (int depth : {24, 32}) {
        SCOPED_TRACE(testing::Message() << depth << "-bit map");
        // The texture cache is purged between depths so the second pass loads the sheet anew.
        CCTextureCache::purgeSharedTextureCache();
        Ref<CCTileMapAtlas> atlas = example(depth);
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->itemsToRender(), 2);
        EXPECT_EQ(atlas->textureAtlas()->totalQuads(), 2u);
        // Quads go column by column, so cell (0, 1) in column 0 gets index 0 before cell (1, 0) in
        // column 1.
        EXPECT_EQ(atlas->posToAtlasIndex()->at("0,1"), 0u);
        EXPECT_EQ(atlas->posToAtlasIndex()->at("1,0"), 1u);
        EXPECT_EQ(atlas->posToAtlasIndex()->size(), 2u);
        // 4 cells × 16 pixels by 2 cells × 16 pixels gives 64 × 32.
        EXPECT_EQ(atlas->contentSize(), CGSizeMake(64, 32));

        // Tile 5 is row 1, column 1 of the sheet, inset by half a texel.
        const ccV3F_C4B_T2F_Quad& q = atlas->textureAtlas()->quads()[1];
        // Tile 5 spans pixels 16–32 of the 64-pixel sheet; inset by half a texel that is 16.5 / 64
        // = 33/128 to 31.5 / 64 = 63/128.
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, 33.f / 128);
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, 63.f / 128);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, 33.f / 128);
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, 63.f / 128);
        // Cell (1, 0) covers x 16–32 and y 0–16, so its corners are (16, 0) and (32, 16).
        EXPECT_EQ(xyz(q.bl.vertices), (std::vector<float>{16, 0, 0}));
        EXPECT_EQ(xyz(q.tr.vertices), (std::vector<float>{32, 16, 0}));
        EXPECT_EQ(xyz(atlas->textureAtlas()->quads()[0].bl.vertices), (std::vector<float>{0, 16, 0}));

        EXPECT_EQ(atlas->tileAt(CGPointMake(1, 0)), ccc3(5, 6, 7));
        EXPECT_EQ(atlas->tileAt(CGPointMake(3, 1)), ccc3(0, 0, 0));
    }
}

// Tile 2 is row 0, column 2: u starts at 32.5 / 64 = 65/128 and v at 0.5 / 64 = 1/128.
TEST_F(CCTileMapAtlasTest, SetTileRewritesOnlyCellsThatHadATile) {
    Ref<CCTileMapAtlas> atlas = example();
    ASSERT_TRUE(atlas);
    // An empty cell has no quad to rewrite: nothing changes, not even the stored pixel.
    atlas->setTile(ccc3(3, 0, 0), CGPointMake(2, 0));
    EXPECT_EQ(atlas->tileAt(CGPointMake(2, 0)), ccc3(0, 0, 0));
    EXPECT_EQ(atlas->textureAtlas()->totalQuads(), 2u);

    atlas->setTile(ccc3(2, 40, 50), CGPointMake(1, 0));
    EXPECT_EQ(atlas->tileAt(CGPointMake(1, 0)), ccc3(2, 40, 50));
    const ccV3F_C4B_T2F_Quad& q = atlas->textureAtlas()->quads()[1];
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 65.f / 128) << "tile 2 is column 2 of row 0";
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 1.f / 128);

    // Valid positions here are x 0–3 and y 0–1, so x = 4 and y = 2 each assert, as does a red of
    // zero, which would mean no tile.
    EXPECT_EQ(assertionMessage([&] { atlas->setTile(ccc3(0, 1, 1), CGPointMake(1, 0)); }),
              "R component must be non 0");
    EXPECT_EQ(assertionMessage([&] { atlas->setTile(ccc3(1, 0, 0), CGPointMake(4, 0)); }),
              "Invalid position.x");
    EXPECT_EQ(assertionMessage([&] { atlas->tileAt(CGPointMake(0, 2)); }), "Invalid position.y");

    // Releasing the map drops the pixel data and the position index but keeps the quads already
    // built, so the atlas can still draw while tileAt and setTile assert.
    atlas->releaseMap();
    EXPECT_EQ(atlas->tgaInfo(), nullptr);
    EXPECT_EQ(atlas->posToAtlasIndex(), nullptr);
    EXPECT_EQ(atlas->textureAtlas()->totalQuads(), 2u);
    EXPECT_EQ(assertionMessage([&] { atlas->tileAt(CGPointMake(1, 0)); }), "tgaInfo must not be nil");
    EXPECT_EQ(assertionMessage([&] { atlas->setTile(ccc3(1, 0, 0), CGPointMake(1, 0)); }),
              "tgaInfo must not be nil");
}

// Each unusable map must make the factory return null and log exactly one line containing the
// listed phrase.
TEST_F(CCTileMapAtlasTest, MapImagesItCannotUseMakeNoAtlas) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    } cases[] = {
        {"colour-mapped",
         {0, 1, 1, 0, 0, 1, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 9, 9, 9, 0},
         "colour-mapped"},
        {"8-bit grey", tgaFile(2, 1, 8, {{1}, {2}}, 3), "only 24- and 32-bit"},
        {"16-bit", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 16, 0, 1, 2}, "only 24- and 32-bit"},
        {"truncated", tgaFile(2, 2, 24, {{1, 0, 0}}), "cannot read"},
        {"missing", {}, "cannot open the file"},
        {"more tiles than an atlas",
         tgaFile(1025, 1024, 24, std::vector<std::vector<uint8_t>>(1025 * 1024, {1, 0, 0})),
         "more tiles than one atlas"},
    };
    const std::string sheet = writeSheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // An empty byte list stands for a missing file: nothing is written and the name absent.tga
        // is never created.
        const std::string map = c.bytes.empty() ? "absent.tga" : writeMap("bad.tga", c.bytes);
        EXPECT_EQ(CCTileMapAtlas::tileMapAtlasWithTileFile(sheet, map, 16, 16), nullptr);
        EXPECT_EQ(log_.lines().size(), 1u);
        EXPECT_TRUE(log_.contains(c.logged)) << testing::PrintToString(log_.lines());
    }
}

// An 8-pixel-wide sheet holds no whole 16-pixel tile, so no atlas is made; an absent sheet fails
// the same way.
TEST_F(CCTileMapAtlasTest, ASheetWithoutAWholeTileMakesNoAtlas) {
    auto png = fixtures::makePNG(8, 64, fixtures::solid({255, 255, 255, 255}));
    sandbox_.addBundleFile("narrow.png", std::string(png.begin(), png.end()));
    const std::string map = writeMap("map.tga", tgaFile(1, 1, 24, {{1, 0, 0}}));
    EXPECT_EQ(CCTileMapAtlas::tileMapAtlasWithTileFile("narrow.png", map, 16, 16), nullptr);
    EXPECT_EQ(CCTileMapAtlas::tileMapAtlasWithTileFile("absent.png", map, 16, 16), nullptr);
}

// Probes sit a pixel inside each cell's edges: (17, 1) and (30, 14) inside cell (1, 0), (1, 17)
// and (14, 30) inside cell (0, 1), while (8, 8) in cell (0, 0) and (40, 24) in cell (2, 1) are
// empty cells and must stay transparent black.
TEST_F(CCTileMapAtlasTest, DrawsTheChosenTileInItsCell) {
    Ref<CCTileMapAtlas> atlas = example();
    ASSERT_TRUE(atlas);
    test::OffscreenTarget target(64, 32);
    ASSERT_TRUE(target.complete());
    drawAlone(atlas.get());
    struct Probe {
        int x, y;
        fixtures::Rgba8 colour;
    } probes[] = {{17, 1, tileColour(5)},  {30, 14, tileColour(5)}, {1, 17, tileColour(1)},
                  {14, 30, tileColour(1)}, {8, 8, {0, 0, 0, 0}},    {40, 24, {0, 0, 0, 0}}};
    for (const Probe& p : probes) {
        test::Texel t = target.pixel(p.x, p.y);
        EXPECT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}),
                  (std::vector<int>{p.colour.r, p.colour.g, p.colour.b, p.colour.a}))
            << "at " << p.x << "," << p.y;
    }
}

} // namespace cc_tile_map_atlas_test
