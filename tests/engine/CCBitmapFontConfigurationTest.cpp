/*
 * Tests CCBitmapFontConfiguration, which parses a font description into a line height, one page
 * image path, a glyph table indexed by character code and a kerning map keyed by character pair,
 * and FNTConfigLoadFile, which caches configurations by file name. The cases cover reading fields
 * by position, repeated lines, codes beyond the table, rejected page and size facts, caching only
 * successful loads, emptying the cache by FNTConfigRemoveCache and through the director, and
 * finding description and image files through the sandbox's path rules. Both fixtures clear the
 * configuration cache in their teardown so no load carries into another test.
 */
#include "engine/CCBitmapFontAtlas.h"

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/support/engine/DirectorFixture.h"
#include "platform/foundation/Strings.h"
#include "tests/engine/TextureTestSupport.h"

namespace cc_bitmap_font_configuration_test {

// Smallest accepted header and page lines, shared by many cases: one 64x64 page named font.png and
// line height 20.
const char* const kCommon = "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n";
const char* const kPage = "page id=0 file=\"font.png\"\n";

class BitmapFontConfigurationTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        FNTConfigRemoveCache();
    }
    void TearDown() override {
        FNTConfigRemoveCache();
        TextureTest::TearDown();
    }

    // Returns the path the sandbox reports for the new file, which the path test later passes back
    // as a description name.
    std::string addFont(const std::string& name, const std::string& body) {
        return sandbox_.addBundleFile(name, body);
    }
};

// Builds on the director fixture instead of TextureTest, so it keeps its own sandbox_ for bundle
// files and clears the configuration cache before the base teardown runs.
class BitmapFontCacheDirectorTest : public test::DirectorFixture {
protected:
    void TearDown() override {
        FNTConfigRemoveCache();
        test::DirectorFixture::TearDown();
    }
    EngineDefaultsReset defaults_;
    fixtures::TempSandbox sandbox_;
};

TEST_F(BitmapFontConfigurationTest, ReadsLineHeightImageGlyphsAndKerningByFieldPosition) {
    // The image's contents are never decoded here, so a single byte is enough; only the path it
    // resolves to is compared.
    std::string image = sandbox_.addBundleFile("font.png", "x");
    // Carriage returns are left at line ends; keys are never compared, so the renamed keys of 'B' count.
    addFont("font.fnt", "info face=\"Test\" size=20 padding=1,1,1,1\r\n"
                        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
                        "page id=0 file=\"font.png\"\r\n"
                        "chars count=3\r\n"
                        "char id=65   x=1 y=2 width=10 height=12 xoffset=-1 yoffset=3 xadvance=11 page=0\r\n"
                        "char ident=66 a=12 b=2 c=9 d=12 e=0 f=4 g=10\r\n"
                        "char id=67 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\r\n"
                        "char id=67 x=30 y=40 width=8 height=9 xoffset=2 yoffset=-5 xadvance=9\r\n"
                        "kernings count=3\r\n"
                        "kerning first=65  second=86  amount=-2\r\n"
                        "kerning first=1000 second=65 amount=3\r\n"
                        "kerning first=65 second=86 amount=-4\r\n");
    auto configuration = CCBitmapFontConfiguration::configurationWithFNTFile("font.fnt");
    ASSERT_TRUE(configuration);

    EXPECT_EQ(configuration->commonHeight(), 20u);
    EXPECT_EQ(configuration->atlasName(), image);
    // B's fields are read by position, so a=12 b=2 c=9 d=12 become x, y, width and height, and e,
    // f, g the offsets and advance.
    struct Glyph {
        uint32_t code;
        CGRect rect;
        int32_t xOffset, yOffset, xAdvance;
    } glyphs[] = {
        {65, CGRectMake(1, 2, 10, 12), -1, 3, 11},
        {66, CGRectMake(12, 2, 9, 12), 0, 4, 10},
        {67, CGRectMake(30, 40, 8, 9), 2, -5, 9}, // the later line replaces the earlier
        {68, CGRectZero, 0, 0, 0},                // not in the file
    };
    for (const Glyph& g : glyphs) {
        const _bitmapFontDef& d = configuration->bitmapFontArray()[g.code];
        // An entry never filled keeps charID 0, so code 68 expects 0 while every filled entry
        // expects its own code.
        EXPECT_EQ(d.charID, g.rect.size.width > 0 ? g.code : 0u) << g.code;
        EXPECT_TRUE(CGRectEqualToRect(d.rect, g.rect)) << g.code;
        EXPECT_EQ(d.xOffset, g.xOffset) << g.code;
        EXPECT_EQ(d.yOffset, g.yOffset) << g.code;
        EXPECT_EQ(d.xAdvance, g.xAdvance) << g.code;
    }

    // A repeated pair replaces the first; the first character sits in the high half of the key.
    EXPECT_EQ(configuration->kerningCount(), 2u);
    EXPECT_EQ(configuration->kerningAmount('A', 'V'), -4);
    EXPECT_EQ(configuration->kerningAmount('V', 'A'), 0);
    EXPECT_EQ(configuration->kerningAmount(1000, 'A'), 3);
    // The first code fills the high 16 bits: 1000 << 16 is 65536000, plus 65 gives 65536065.
    EXPECT_EQ(CCBitmapFontConfiguration::kerningKey(1000, 65), (1000 << 16) | 65);
    EXPECT_NE(configuration->description().find("| Kernings:2 | Image = font.png>"), std::string::npos)
        << configuration->description();
    // Padding from the info line is not taken up, so its left edge stays 0.
    EXPECT_EQ(configuration->padding().left, 0);
}

TEST_F(BitmapFontConfigurationTest, WithoutKerningPairsTheTableIsEmpty) {
    sandbox_.addBundleFile("font.png", "x");
    addFont("font.fnt", std::string(kCommon) + kPage + "char id=65 x=0 y=0 width=4 height=4\n");
    auto configuration = CCBitmapFontConfiguration::configurationWithFNTFile("font.fnt");
    ASSERT_TRUE(configuration);
    // With no kerning lines the dictionary stays null rather than empty, and lookups still answer
    // 0.
    EXPECT_EQ(configuration->kerningDictionary(), nullptr);
    EXPECT_EQ(configuration->kerningAmount('A', 'V'), 0);
}

TEST_F(BitmapFontConfigurationTest, GlyphCodesOutsideTheTableAreSkipped) {
    sandbox_.addBundleFile("font.png", "x");
    addFont("font.fnt", std::string(kCommon) + kPage +
                            "char id=2047 x=1 y=1 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n"
                            "char id=2048 x=2 y=2 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n"
                            "char id=70000 x=3 y=3 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n"
                            "char id=-1 x=4 y=4 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n"
                            "char id=99999999999999999999 x=4 y=4 width=5 height=5\n");
    platform::LogCapture log;
    auto configuration = CCBitmapFontConfiguration::configurationWithFNTFile("font.fnt");
    ASSERT_TRUE(configuration);
    // 2047 is the highest code kept; 2048, 70000, -1 and the overflowing id are the four lines
    // skipped.
    EXPECT_EQ(configuration->bitmapFontArray()[2047].xAdvance, 6);
    // No skipped line was written into any lower slot either, so every other advance stays 0.
    for (uint32_t code = 0; code < 2047; ++code)
        ASSERT_EQ(configuration->bitmapFontArray()[code].xAdvance, 0) << code;
    EXPECT_TRUE(log.contains("skipped 4 characters")) << testing::PrintToString(log.lines());
}

TEST_F(BitmapFontConfigurationTest, BadPageFactsAndMissingImageNamesFailTheLoad) {
    sandbox_.addBundleFile("font.png", "x");
    // The size limit is the running configuration's maximum texture size, so the header lines are
    // built one past it and exactly at it.
    int32_t maxSize = CCConfiguration::sharedConfiguration()->maxTextureSize();
    ASSERT_GT(maxSize, 0);
    std::string tooWide =
        platform::format("common lineHeight=20 base=16 scaleW=%d scaleH=64 pages=1\n", int(maxSize + 1));
    std::string tooHigh =
        platform::format("common lineHeight=20 base=16 scaleW=64 scaleH=%d pages=1\n", int(maxSize + 1));
    std::string atLimit = platform::format("common lineHeight=20 base=16 scaleW=%d scaleH=%d pages=1\n",
                                           int(maxSize), int(maxSize));
    // Each failing body breaks one fact: a page count other than 1 or none given, width or height
    // beyond the limit, a negative line height, a page id other than 0, an empty, unterminated or
    // absent file value, or no page line at all, including an empty file.
    struct Case {
        std::string body;
        const char* logged; // null: accepted
    } cases[] = {
        {std::string(kCommon) + kPage, nullptr},
        {atLimit + kPage, nullptr},
        {"common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=2\n" + std::string(kPage), "only 1 page"},
        {"common lineHeight=20 base=16 scaleW=64 scaleH=64\n" + std::string(kPage), "only 1 page"},
        {tooWide + kPage, "larger than supported"},
        {tooHigh + kPage, "larger than supported"},
        {"common lineHeight=-20 base=16 scaleW=64 scaleH=64 pages=1\n" + std::string(kPage),
         "bad line height"},
        {std::string(kCommon) + "page id=1 file=\"font.png\"\n", "only page 0"},
        {std::string(kCommon) + "page id=0 file=\"\"\n", "names no image file"},
        {std::string(kCommon) + "page id=0 file=\"font.png\n", "names no image file"},
        {std::string(kCommon) + "page id=0 file\n", "names no image file"},
        {std::string(kCommon) + "char id=65 x=0 y=0 width=4 height=4\n", "names no font image"},
        {"", "names no font image"},
    };
    for (const Case& c : cases) {
        addFont("case.fnt", c.body);
        platform::LogCapture log;
        auto configuration = CCBitmapFontConfiguration::configurationWithFNTFile("case.fnt");
        if (!c.logged) {
            EXPECT_TRUE(configuration) << c.body;
            continue;
        }
        EXPECT_FALSE(configuration) << c.body;
        EXPECT_TRUE(log.contains(c.logged)) << c.body << testing::PrintToString(log.lines());
        // The cached loader must refuse the same body and return null too.
        EXPECT_FALSE(FNTConfigLoadFile("case.fnt")) << c.body;
    }
}

TEST_F(BitmapFontConfigurationTest, RejectedOrUnreadableFilesAreNotCached) {
    sandbox_.addBundleFile("font.png", "x");
    platform::LogCapture log;
    // late.fnt does not exist yet when first asked for.
    EXPECT_FALSE(FNTConfigLoadFile("late.fnt"));
    EXPECT_TRUE(log.contains("cannot read the font description late.fnt"));
    // Page id 3 is refused like any id other than 0.
    addFont("bad.fnt", std::string(kCommon) + "page id=3 file=\"font.png\"\n");
    EXPECT_FALSE(FNTConfigLoadFile("bad.fnt"));

    // Once the files are fixed, the same names load: nothing negative was remembered.
    addFont("late.fnt", std::string(kCommon) + kPage);
    addFont("bad.fnt", std::string(kCommon) + kPage);
    EXPECT_TRUE(FNTConfigLoadFile("late.fnt"));
    EXPECT_TRUE(FNTConfigLoadFile("bad.fnt"));
}

TEST_F(BitmapFontConfigurationTest, LoadsShareOneConfigurationUntilThePurgeRereadsTheFile) {
    sandbox_.addBundleFile("font.png", "x");
    addFont("font.fnt", std::string(kCommon) + kPage);
    auto first = FNTConfigLoadFile("font.fnt");
    auto second = FNTConfigLoadFile("font.fnt");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->commonHeight(), 20u);

    addFont("font.fnt", "common lineHeight=31 base=16 scaleW=64 scaleH=64 pages=1\n" + std::string(kPage));
    EXPECT_EQ(FNTConfigLoadFile("font.fnt")->commonHeight(), 20u); // cached: the file is not read again
    // Clearing the cache drops only the cache's own references; first still holds its
    // configuration.
    FNTConfigRemoveCache();
    auto reread = FNTConfigLoadFile("font.fnt");
    ASSERT_TRUE(reread);
    EXPECT_NE(reread.get(), first.get());
    EXPECT_EQ(reread->commonHeight(), 31u);
    EXPECT_EQ(first->commonHeight(), 20u); // holders keep theirs
    // The reread configuration is cached in turn, so later loads share it.
    EXPECT_EQ(FNTConfigLoadFile("font.fnt").get(), reread.get());
}

TEST_F(BitmapFontConfigurationTest, FilesAndImagesAreFoundThroughThePathRules) {
    std::string rootImage = sandbox_.addBundleFile("font.png", "x");
    std::string nestedImage = sandbox_.addBundleFile("fonts/font.png", "x");
    addFont("font.fnt", std::string(kCommon) + kPage);
    // A content scale of 2 makes font.fnt resolve to this file, which the expected line height 40
    // shows.
    addFont("font@2x.fnt", "common lineHeight=40 base=32 scaleW=64 scaleH=64 pages=1\n" + std::string(kPage));
    addFont("fonts/small.fnt", std::string(kCommon) + kPage);
    std::string absolute = addFont("fonts/abs.fnt", std::string(kCommon) + kPage);
    struct Case {
        float scale;
        std::string fnt, image;
        uint32_t lineHeight;
    } cases[] = {
        {1, "font.fnt", rootImage, 20},
        {2, "font.fnt", rootImage, 40}, // the high-resolution description is preferred
        {1, "fonts/small.fnt", nestedImage, 20},
        {1, absolute, nestedImage, 20},
    };
    // The image is looked up beside its description: both nested descriptions get fonts/font.png
    // even though a root font.png exists.
    for (const Case& c : cases) {
        // Set before each load because the scale decides whether the @2x description is chosen.
        CCFileUtils::setContentScaleFactor(c.scale);
        auto configuration = CCBitmapFontConfiguration::configurationWithFNTFile(c.fnt);
        ASSERT_TRUE(configuration) << c.fnt;
        EXPECT_EQ(configuration->atlasName(), c.image) << c.fnt;
        EXPECT_EQ(configuration->commonHeight(), c.lineHeight) << c.fnt;
    }
}

TEST_F(BitmapFontCacheDirectorTest, TheDirectorsPurgeEmptiesTheCache) {
    sandbox_.addBundleFile("font.png", "x");
    sandbox_.addBundleFile("font.fnt", std::string(kCommon) + kPage);
    auto before = FNTConfigLoadFile("font.fnt");
    ASSERT_TRUE(before);
    // Purging the director's cached data also empties the font description cache, so the next load
    // builds a new configuration.
    director->purgeCachedData();
    auto after = FNTConfigLoadFile("font.fnt");
    ASSERT_TRUE(after);
    EXPECT_NE(after.get(), before.get());
}

} // namespace cc_bitmap_font_configuration_test
