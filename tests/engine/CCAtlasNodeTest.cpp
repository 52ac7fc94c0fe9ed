/*
 * Checks how CCAtlasNode sets itself up from a tile image: the cell grid and atlas capacity it
 * works out, the blend function and opacity mode it picks from the texture's alpha, how opacity
 * and colour combine into the colour it hands GL, and how it fails on missing or too small images.
 * AtlasProbe subclasses the node only to expose its protected color_, so the drawn colour can be
 * checked apart from the colour the node reports. Every node here is built through
 * AtlasProbe::make with 16x24 cells and room for 4 items.
 */
#include "engine/CCAtlasNode.h"

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "tests/engine/AtlasTestSupport.h"

namespace cc_atlas_node_test {

using platform::Ref;

// Reads the colour the node hands GL.
class AtlasProbe : public CCAtlasNode {
public:
    // Gives back null when initWithTileFile fails, so callers test failure through the Ref's truth
    // value; the fixed arguments explain the 16x24 cells and the capacity of 4 expected below.
    static Ref<AtlasProbe> make(const std::string& file) {
        auto node = platform::make<AtlasProbe>();
        return node->initWithTileFile(file, 16, 24, 4) ? node : nullptr;
    }
    ccColor3B drawnColor() const { return color_; }
};

class CCAtlasNodeTest : public AtlasTest {};

TEST_F(CCAtlasNodeTest, CellsAndBlendingComeFromTheTexture) {
    struct Case {
        const char* name;
        fixtures::PngColor kind;
        bool premultiplied;
        ccBlendFunc blend;
    };
    const Case cases[] = {
        {"image with alpha", fixtures::PngColor::RGBA, true, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}},
        {"opaque image", fixtures::PngColor::RGB, false, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases write the same file name, so the cache is emptied each pass to make the
        // second image load instead of reusing the first texture.
        CCTextureCache::purgeSharedTextureCache();
        // 100 × 50 pixels hold 6 whole cells across and 2 down.
        auto node = AtlasProbe::make(writePNG("map.png", 100, 50, {255, 255, 255, 255}, c.kind));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->itemsPerRow(), 6);
        EXPECT_EQ(node->itemsPerColumn(), 2);
        EXPECT_EQ(node->textureAtlas()->capacity(), 4u);
        EXPECT_EQ(node->doesOpacityModifyRGB(), c.premultiplied);
        EXPECT_EQ(node->blendFunc(), c.blend);
        EXPECT_EQ(node->opacity(), 255);
        EXPECT_EQ(node->color(), ccWHITE);
    }
}

TEST_F(CCAtlasNodeTest, OpacityScalesTheDrawnColourOnlyWithPremultipliedAlpha) {
    auto node = AtlasProbe::make(writePNG("map.png", 32, 24, {255, 255, 255, 255}));
    ASSERT_TRUE(node && node->doesOpacityModifyRGB());
    node->setOpacity(128);
    // Opacity 128 of 255 scales each white channel to 128; then 200 * 128 / 255 gives 100 and 100
    // * 128 / 255 gives 50, while color() keeps the unscaled value.
    EXPECT_EQ(node->drawnColor(), ccc3(128, 128, 128));
    EXPECT_EQ(node->color(), ccWHITE);
    node->setColor(ccc3(200, 100, 0));
    EXPECT_EQ(node->drawnColor(), ccc3(100, 50, 0));
    EXPECT_EQ(node->color(), ccc3(200, 100, 0));

    // Turning the mode off restores the plain colour at once, and later opacity changes no longer
    // touch it.
    node->setOpacityModifyRGB(false);
    EXPECT_EQ(node->drawnColor(), ccc3(200, 100, 0));
    EXPECT_EQ(node->color(), ccc3(200, 100, 0));
    node->setOpacity(10);
    EXPECT_EQ(node->drawnColor(), ccc3(200, 100, 0));
}

TEST_F(CCAtlasNodeTest, MissingOrTooSmallImagesMakeNoNodeAndTheBaseHasNoQuads) {
    platform::LogCapture log;
    EXPECT_FALSE(AtlasProbe::make("missing.png"));
    // 15 pixels across is less than one 16-pixel cell, even though 40 rows hold one 24-pixel cell
    // down.
    EXPECT_FALSE(AtlasProbe::make(writePNG("small.png", 15, 40, {255, 255, 255, 255})));
    EXPECT_TRUE(log.contains("holds no whole 16x24 cell"));

    auto node = AtlasProbe::make(writePNG("map.png", 32, 24, {255, 255, 255, 255}));
    ASSERT_TRUE(node);
    // The base class throws the named exception instead of filling quads, so only a subclass that
    // overrides updateAtlasValues can produce them.
    try {
        node->updateAtlasValues();
        ADD_FAILURE() << "the base filled quads";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), "CCAtlasNode:Abstract");
        EXPECT_EQ(e.reason(), "updateAtlasValue not overriden");
    }
}

} // namespace cc_atlas_node_test
