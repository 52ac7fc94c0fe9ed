/*
 * Tests check that CCLabelAtlas turns each character of its string into one quad of its texture
 * atlas. Each quad's texture coordinates come from a grid of fixed-size cells and are inset by
 * half a texel, and its vertices are laid out left to right at the cell width. The fixture's label
 * helper builds every label on the shared cell map. Other tests draw offscreen to check each
 * cell's colour and its edges, how a shorter or longer string changes the capacity and the drawn
 * quads, and opacity with premultiplied alpha.
 */
#include "engine/CCLabelAtlas.h"

#include <gtest/gtest.h>

#include "tests/engine/AtlasTestSupport.h"

namespace cc_label_atlas_test {

using platform::Ref;

class CCLabelAtlasTest : public AtlasTest {
protected:
    // The cells are 16 × 24 and '.' is the first mapped character, so a character's cell index is
    // its code minus that of '.'. For example, '0' (48) minus '.' (46) gives cell 2.
    Ref<CCLabelAtlas> label(const std::string& text) {
        return CCLabelAtlas::labelAtlasWithString(text, writeCellMap(), 16, 24, '.');
    }
};

TEST_F(CCLabelAtlasTest, EachCharacterIsAQuadOnItsCellInsetByHalfATexel) {
    // The map is 256 × 48 in a 256 × 64 texture: 16 cells a row, texel edges at 1/512 and 1/128.
    struct Case {
        char c;
        int column, row;
    };
    const Case cases[] = {
        {'.', 0, 0},
        {'0', 2, 0},   // code 48, two after the first
        {'>', 0, 1},   // the seventeenth cell starts the second row
        {'-', 15, 15}, // below the first character: wraps to cell 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        // Two leading dots put the character under test third, so its quad is always at index 2,
        // whatever the character.
        auto atlas = label(std::string("..") + c.c);
        ASSERT_TRUE(atlas);
        const ccV3F_C4B_T2F_Quad& q = atlas->textureAtlas()->quads()[2];
        // The half-texel inset is doubled over a 512 denominator. Left is (column·16 + 0.5)/256,
        // and the width is 15 texels, so 30/512. For column 2 that gives left = 65/512 and right =
        // 95/512.
        float left = (2 * c.column * 16 + 1) / 512.f, right = left + 30 / 512.f;
        // The same inset applies vertically over the 64-texel height. Top is (row·24 + 0.5)/64 and
        // the height is 23 texels, giving 46/128. Row 1 starts at 49/128.
        float top = (2 * c.row * 24 + 1) / 128.f, bottom = top + 46 / 128.f;
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, left);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, top);
        EXPECT_FLOAT_EQ(q.br.texCoords.u, right);
        EXPECT_FLOAT_EQ(q.br.texCoords.v, bottom);
        EXPECT_FLOAT_EQ(q.bl.texCoords.u, left);
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, bottom);
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, right);
        EXPECT_FLOAT_EQ(q.tr.texCoords.v, top);
        // Index 2 spans x 32...48, y 0...24; the colour comes from GL at draw time.
        EXPECT_EQ((std::vector<float>{q.tl.vertices.x, q.tl.vertices.y, q.br.vertices.x, q.br.vertices.y}),
                  (std::vector<float>{32, 24, 48, 0}));
        EXPECT_EQ((std::vector<float>{q.bl.vertices.x, q.bl.vertices.y, q.tr.vertices.x, q.tr.vertices.y}),
                  (std::vector<float>{32, 0, 48, 24}));
        // A zero colour in the quad shows that the label does not bake its colour into the
        // vertices.
        EXPECT_EQ(q.tl.colors, (ccColor4B{0, 0, 0, 0}));
    }
}

TEST_F(CCLabelAtlasTest, DrawsEachCellsOwnColourWithoutBleeding) {
    auto atlas = label("0>");
    ASSERT_TRUE(atlas);
    // Two characters at 16 each give a width of 32; the height is one cell.
    EXPECT_EQ(atlas->contentSize(), (CGSize{32, 24}));
    test::OffscreenTarget target(64, 32);
    ASSERT_TRUE(target.complete());
    drawAlone(atlas.get());
    // '0' is cell 2 on row 0, and '>' is cell 16, which is column 0 of row 1.
    const fixtures::Rgba8 expected[2] = {cellColor(2, 0), cellColor(0, 1)};
    // Each cell is sampled at its left, middle and right column and its top, middle and bottom
    // row. A neighbour's colour bleeding in would show at these edges first.
    for (int i = 0; i < 2; ++i)
        for (int y : {0, 12, 23})
            for (int x : {0, 8, 15}) {
                SCOPED_TRACE(testing::Message() << "cell " << i << " at " << x << "," << y);
                test::Texel t = target.pixel(i * 16 + x, y);
                EXPECT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}),
                          (std::vector<int>{expected[i].r, expected[i].g, expected[i].b, 255}));
            }
    // x 40 lies past the 32-point string, so it must stay transparent.
    EXPECT_EQ(target.pixel(40, 12).a, 0) << "nothing beyond the string";
}

TEST_F(CCLabelAtlasTest, AShorterStringKeepsTheCapacityAndDrawsOnlyItsQuads) {
    auto atlas = label("00000");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->textureAtlas()->capacity(), 5u);
    // Shrinking the string keeps the atlas capacity at 5, while the content size follows the new
    // string.
    atlas->setString("00");
    EXPECT_EQ(atlas->string(), "00");
    EXPECT_EQ(atlas->textureAtlas()->capacity(), 5u);
    EXPECT_EQ(atlas->contentSize(), (CGSize{32, 24}));
    {
        test::OffscreenTarget target(96, 32);
        drawAlone(atlas.get());
        // x 24 lies in the second character (16…32), and x 40 lies where the old third character
        // was (32…48).
        EXPECT_EQ(target.pixel(24, 12).a, 255);
        EXPECT_EQ(target.pixel(40, 12).a, 0) << "the old third character is not drawn";
    }

    // Growing past the capacity raises it to the string's length, and the width becomes 7 · 16 =
    // 112.
    atlas->setString("0000000");
    EXPECT_EQ(atlas->textureAtlas()->capacity(), 7u);
    EXPECT_EQ(atlas->contentSize(), (CGSize{112, 24}));
    atlas->setString("");
    // An empty string has zero width but keeps the cell height.
    EXPECT_EQ(atlas->contentSize(), (CGSize{0, 24}));
}

TEST_F(CCLabelAtlasTest, HalfOpacityDrawsHalfTheColourWithPremultipliedAlpha) {
    // A plain white 32 × 24 image makes the drawn colour depend only on the opacity. Both dots use
    // cell 0.
    auto atlas = CCLabelAtlas::labelAtlasWithString("..", writePNG("white.png", 32, 24, {255, 255, 255, 255}),
                                                    16, 24, '.');
    ASSERT_TRUE(atlas);
    atlas->setOpacity(128);
    test::OffscreenTarget target(32, 32);
    drawAlone(atlas.get());
    test::Texel t = target.pixel(20, 10);
    // With premultiplied alpha, 255 · 128/255 ≈ 128 for both colour and alpha. The tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(t.r, 128, 1);
    EXPECT_NEAR(t.a, 128, 1);
}

} // namespace cc_label_atlas_test
