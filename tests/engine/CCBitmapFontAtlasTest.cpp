/*
 * Tests how CCBitmapFontAtlas lays out one sprite per character from a parsed font description:
 * where each glyph's centre lands from its offsets, the line height and kerning, how content size
 * grows with lines and advances, and how sprites are reused and hidden when the string changes.
 * The fixture places a 64x64 white image and the description kFont in the sandbox and empties both
 * the texture cache and the font description cache before and after each test, so no label
 * inherits a configuration or texture from another test. Children are looked up by tag, which is
 * the character's index in the string, newlines included.
 */
#include "engine/CCBitmapFontAtlas.h"

#include <gtest/gtest.h>

#include "engine/CCSprite.h"
#include "engine/CCTextureCache.h"
#include "engine/Support/CGPointExtension.h"
#include "platform/foundation/Log.h"
#include "tests/engine/TextureTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace cc_bitmap_font_atlas_test {

// Line height 20. 'A' and 'V' kern by -2; 'Y' hangs 25 pixels below the top of its line; the digits are
// 6 wide and advance by 7.
const char* const kFont = "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
                          "page id=0 file=\"font.png\"\n"
                          "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11\n"
                          "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=3 xadvance=9\n"
                          "char id=86 x=20 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=10\n"
                          "char id=89 x=30 y=0 width=6 height=4 xoffset=0 yoffset=25 xadvance=7\n"
                          "char id=49 x=0 y=20 width=6 height=10 xoffset=0 yoffset=5 xadvance=7\n"
                          "char id=50 x=6 y=20 width=6 height=10 xoffset=0 yoffset=5 xadvance=7\n"
                          "char id=51 x=12 y=20 width=6 height=10 xoffset=0 yoffset=5 xadvance=7\n"
                          "char id=52 x=18 y=20 width=6 height=10 xoffset=0 yoffset=5 xadvance=7\n"
                          "char id=53 x=24 y=20 width=6 height=10 xoffset=0 yoffset=5 xadvance=7\n"
                          "kernings count=1\n"
                          "kerning first=65 second=86 amount=-2\n";

class BitmapFontAtlasTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        CCTextureCache::purgeSharedTextureCache();
        FNTConfigRemoveCache();
        // The image is stored under the name the page line of kFont gives, so building a label can
        // load it as its only page.
        sandbox_.addBundleFile(
            "font.png", bytesAsString(fixtures::makePNG(64, 64, fixtures::solid({255, 255, 255, 255}))));
        sandbox_.addBundleFile("font.fnt", kFont);
    }
    void TearDown() override {
        FNTConfigRemoveCache();
        CCTextureCache::purgeSharedTextureCache();
        TextureTest::TearDown();
    }

    // Reports a failed build together with its text but still returns the null Ref, so the
    // caller's ASSERT stops that case.
    static platform::Ref<CCBitmapFontAtlas> label(const std::string& text) {
        auto made = CCBitmapFontAtlas::bitmapFontAtlasWithString(text, "font.fnt");
        EXPECT_TRUE(made) << text;
        return made;
    }
    // The static_cast assumes every tagged child is a CCSprite.
    static CCSprite* glyph(CCBitmapFontAtlas* label, int tag) {
        return static_cast<CCSprite*>(label->getChildByTag(tag));
    }
};

TEST_F(BitmapFontAtlasTest, LinesStackFromTheTopAndATrailingNewlineAddsNone) {
    struct Case {
        const char* text;
        CGSize size;
        std::vector<std::pair<int, CGPoint>> glyphs; // tag -> centre
    } cases[] = {
        // A: x = 0 + 1 + 10/2, y = pen y + (20 - 2) - 12/2; B: x = 0 + 0 + 8/2, y = pen y + (20 - 3) - 6.
        {"A\nB", {11, 40}, {{0, {6, 32}}, {2, {4, 11}}}},
        {"A\n", {11, 20}, {{0, {6, 12}}}},
        {"A\n\n", {11, 40}, {{0, {6, 32}}}},
        {"AB", {20, 20}, {{0, {6, 12}}, {1, {15, 11}}}},
        // The (A, V) pair kerns across the break: V at 0 + 0 + 10/2 - 2.
        {"A\nV", {11, 40}, {{0, {6, 32}}, {2, {3, 12}}}},
        {"", {0, 20}, {}},
    };
    for (const Case& c : cases) {
        auto l = label(c.text);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->contentSize(), c.size) << c.text;
        // A label built from no characters may have no children collection at all, so a null
        // children() counts as zero.
        EXPECT_EQ(l->children() ? l->children()->count() : 0u, c.glyphs.size()) << c.text;
        for (auto [tag, centre] : c.glyphs) {
            CCSprite* sprite = glyph(l.get(), tag);
            ASSERT_TRUE(sprite) << c.text << " " << tag;
            EXPECT_EQ(sprite->position(), centre) << c.text << " " << tag;
            EXPECT_EQ(sprite->anchorPoint(), ccp(0.5f, 0.5f));
        }
    }
}

TEST_F(BitmapFontAtlasTest, AKerningPairMovesTheSecondGlyphAndShortensTheAdvance) {
    auto kerned = label("AV");
    auto plain = label("VA");
    ASSERT_TRUE(kerned && plain);
    EXPECT_EQ(kerned->kerningAmountForFirst('A', 'V'), -2);
    EXPECT_EQ(kerned->kerningAmountForFirst('V', 'A'), 0);
    // V: 11 + 0 + 10/2 - 2; the line is 11 + 10 - 2 wide.
    EXPECT_EQ(glyph(kerned.get(), 1)->position().x, 14);
    EXPECT_EQ(kerned->contentSize().width, 19);
    // Without a kerning pair, A follows V's advance of 10 and sits at its xoffset 1 plus half its
    // width 5; the line is 10 + 11 = 21 wide.
    EXPECT_EQ(glyph(plain.get(), 1)->position().x, 10 + 1 + 5);
    EXPECT_EQ(plain->contentSize().width, 21);
}

TEST_F(BitmapFontAtlasTest, AYOffsetBelowTheLineGivesANegativeTerm) {
    auto l = label("Y");
    ASSERT_TRUE(l);
    // 0 + (20 - 25) - 4/2
    EXPECT_EQ(glyph(l.get(), 0)->position(), ccp(3, -7));
}

// Tags 0 to 4 are the five digits, kept so the later check can prove the same sprite objects come
// back.
TEST_F(BitmapFontAtlasTest, ShorterStringsHideSpritesAndLongerOnesShowThemAgain) {
    auto l = label("12345");
    ASSERT_TRUE(l);
    std::vector<CCSprite*> sprites;
    for (int tag = 0; tag < 5; ++tag)
        sprites.push_back(glyph(l.get(), tag));

    // Shrinking keeps all five children and only hides the surplus; the content is two advances of
    // 7 wide and one line high.
    l->setString("12");
    ASSERT_EQ(l->children()->count(), 5u);
    EXPECT_EQ(l->contentSize(), (CGSize{14, 20}));
    for (int tag = 0; tag < 5; ++tag)
        EXPECT_EQ(glyph(l.get(), tag)->visible(), tag < 2) << tag;

    l->setString("12345");
    ASSERT_EQ(l->children()->count(), 5u);
    for (int tag = 0; tag < 5; ++tag) {
        CCSprite* sprite = glyph(l.get(), tag);
        EXPECT_EQ(sprite, sprites[tag]) << tag;
        EXPECT_TRUE(sprite->visible()) << tag;
        // Each digit's centre is 7 for every earlier digit plus half its width 3, at y = 0 + (20 -
        // 5) - 10 / 2 = 10.
        EXPECT_EQ(sprite->position(), ccp(7 * tag + 3, 10)) << tag;
    }

    // An empty label starts with no room for sprites and grows.
    auto empty = label("");
    ASSERT_TRUE(empty);
    empty->setString("12345");
    EXPECT_EQ(empty->children()->count(), 5u);
    // The fifth digit lands at 4 * 7 + 3 = 31, the same place as in a label built with that text.
    EXPECT_EQ(glyph(empty.get(), 4)->position(), ccp(31, 10));

    // Reused sprites are cut anew: '2' sits at x 6 of the image.
    l->setString("21");
    // The texture rectangle follows the character, not the sprite, so the first sprite now shows
    // '2' from x 6 and the second '1' from x 0.
    EXPECT_EQ(glyph(l.get(), 0)->textureRect().origin.x, 6);
    EXPECT_EQ(glyph(l.get(), 1)->textureRect().origin.x, 0);
}

TEST_F(BitmapFontAtlasTest, ColourAndOpacityReachEverySpriteIncludingLaterOnes) {
    auto l = label("AB");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->color(), ccWHITE);
    EXPECT_EQ(l->opacity(), 255);
    // The opacity mode follows whether the texture has premultiplied alpha, whichever way that
    // turns out.
    EXPECT_EQ(l->doesOpacityModifyRGB(), l->texture()->hasPremultipliedAlpha());
    l->setColor(ccc3(10, 20, 30));
    l->setOpacity(128);
    // Lengthening the string after colour and opacity were set makes a third sprite for 'V', which
    // must take the same values as the first two.
    l->setString("ABV");
    for (int tag = 0; tag < 3; ++tag) {
        EXPECT_EQ(glyph(l.get(), tag)->color(), ccc3(10, 20, 30)) << tag;
        EXPECT_EQ(glyph(l.get(), tag)->opacity(), 128) << tag;
    }
}

TEST_F(BitmapFontAtlasTest, LabelsShareTheirFileUntilThePurge) {
    auto first = label("A");
    auto second = label("B");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->configuration(), second->configuration());

    // Rewriting the file alone would not reach loads that hit the cache; the purge that follows
    // makes the next label read the new line height 30.
    sandbox_.addBundleFile("font.fnt",
                           std::string("common lineHeight=30 base=16 scaleW=64 scaleH=64 pages=1\n"
                                       "page id=0 file=\"font.png\"\n"
                                       "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 "
                                       "xadvance=11\n"));
    CCBitmapFontAtlas::purgeCachedData();
    auto third = label("A");
    ASSERT_TRUE(third);
    EXPECT_NE(third->configuration(), first->configuration());
    EXPECT_EQ(third->contentSize().height, 30);
    // first still holds its height-20 configuration, so two A's lay out 11 + 11 wide and 20 high.
    first->setString("AA"); // the purge left the older labels their description
    EXPECT_EQ(first->contentSize(), (CGSize{22, 20}));
}

TEST_F(BitmapFontAtlasTest, CharactersBeyondTheTableAreUndefinedGlyphs) {
    // U+20AC is one unit beyond the table; U+1F600 is two (a surrogate pair).
    auto l = label("A\u20ACB\U0001F600A");
    ASSERT_TRUE(l);
    // Empty and without advance: each sits at the pen, and the pen does not move.
    for (auto [tag, x] : {std::pair{1, 11}, {3, 20}, {4, 20}}) {
        EXPECT_TRUE(CGRectEqualToRect(glyph(l.get(), tag)->textureRect(), CGRectZero)) << tag;
        EXPECT_EQ(glyph(l.get(), tag)->position().x, x) << tag;
    }
    // B is unaffected by the empty glyph before it: pen 11 plus xoffset 0 plus half of width 8.
    EXPECT_EQ(glyph(l.get(), 2)->position().x, 11 + 4);
    // The last A follows both empty units at pen 20: xoffset 1 plus half its width 10 gives 26.
    EXPECT_EQ(glyph(l.get(), 5)->position().x, 20 + 6);
    EXPECT_EQ(l->contentSize().width, 11 + 9 + 11);
}

TEST_F(BitmapFontAtlasTest, UnreadableDescriptionsAndMissingImagesGiveNoLabel) {
    sandbox_.addBundleFile("noimage.fnt", "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                                          "page id=0 file=\"missing.png\"\n");
    sandbox_.addBundleFile("twopages.fnt", "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=2\n"
                                           "page id=0 file=\"font.png\"\n");
    // A page naming a folder once ended the program from inside the image reader.
    sandbox_.addBundleFile("folderpage.fnt", "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                                             "page id=0 file=\".\"\n");
    platform::LogCapture log;
    // Each file fails for a different reason: no file, a page image that does not exist, two
    // pages, and a page naming a directory.
    for (const char* file : {"absent.fnt", "noimage.fnt", "twopages.fnt", "folderpage.fnt"})
        EXPECT_FALSE(CCBitmapFontAtlas::bitmapFontAtlasWithString("A", file)) << file;
    EXPECT_TRUE(log.contains("no font description from absent.fnt"));
    // Only the absent file and the missing image are checked by message; the other two need only
    // give no label.
    EXPECT_TRUE(log.contains("no font image"));
}

} // namespace cc_bitmap_font_atlas_test
