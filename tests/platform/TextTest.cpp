/*
 * Tests the text stack from font naming to pixels: platform font names map onto installed families
 * and faces, and fonts give metrics in points scaled from font units. TextLayout wraps or
 * truncates a string into lines, and drawTextInBitmap and drawAtPoint rasterise those lines into
 * caller buffers or the current image context. Canvas is an 8-bit alpha buffer whose bounding box
 * of strong coverage lets tests check where ink lands, and lineTexts flattens a layout to its line
 * strings for comparison. Many tests first measure a string with sizeWithFont and derive widths or
 * expected positions from it, so they hold whatever the exact glyph advances are. The lookup hook
 * and the once-per-name log memory are shared by all tests, so the tests that depend on them set
 * or reset them explicitly.
 */
#include "platform/ui/Text.h"

#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "tests/support/ImageFixtures.h"

namespace text_test {

using namespace platform;

// An A8 canvas with the ink's bounding box (coverage above half).
struct Canvas {
    // Rows are width bytes apart, one coverage byte per pixel, zeroed on construction.
    int width, height;
    std::vector<uint8_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w * h), 0) {}

    // The stride passed is width, matching the packed rows; returns whatever drawTextInBitmap
    // reports.
    bool draw(std::string_view text, Rect rect, const Font* font, LineBreakMode mode = LineBreakModeWordWrap,
              TextAlignment alignment = TextAlignmentLeft) {
        return drawTextInBitmap(pixels.data(), width, height, size_t(width), ImagePixelFormat::Alpha8, text,
                                rect, font, mode, alignment);
    }
    // Inclusive pixel bounds; the starting values let the first inked pixel set all four.
    struct Box {
        int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
        bool empty() const { return maxX < 0; }
        // maxX + 1 is the right edge of the last inked column, so columns 10 to 19 give (10 + 20)
        // / 2 = 15.
        float centerX() const { return (minX + maxX + 1) / 2.0f; }
    };
    // Scans columns from fromX up to but not including toX; a negative toX means the full width.
    Box ink(int fromX = 0, int toX = -1) const {
        Box b;
        if (toX < 0) toX = width;
        for (int y = 0; y < height; ++y)
            for (int x = fromX; x < toX; ++x)
                if (pixels[size_t(y * width + x)] > 128) {
                    b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                    b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
                }
        return b;
    }
};

// Reports a missing font as a test failure but still returns the null result, so callers may need
// their own ASSERT.
Ref<Font> helvetica(float size) {
    auto font = Font::fontWithName("Helvetica", size);
    EXPECT_TRUE(font);
    return font;
}

std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& l : layout.lines())
        out.push_back(l.text);
    return out;
}

// Expected bytes of the ellipsis that the truncating modes insert.
const std::string kEllipsis = "\xE2\x80\xA6";

TEST(FontTest, PlatformNamesMapOntoInstalledFamilies) {
    struct Case {
        const char* name;
        FontDescription expected;
    };
    // Each name maps to a family plus bold and italic flags; a name with no mapping comes back as
    // its own family with neither flag.
    const Case cases[] = {
        {"Helvetica", {"Liberation Sans", false, false}},
        {"Helvetica-Bold", {"Liberation Sans", true, false}},
        {"Helvetica-BoldOblique", {"Liberation Sans", true, true}},
        {"Helvetica Neue", {"Liberation Sans", false, false}},
        {"ArialMT", {"Liberation Sans", false, false}},
        {"Arial-BoldMT", {"Liberation Sans", true, false}},
        {"Arial Bold Italic", {"Liberation Sans", true, true}},
        {"ArialRoundedMTBold", {"Liberation Sans", true, false}},
        {"Courier", {"Liberation Mono", false, false}},
        {"CourierNewPS-BoldMT", {"Liberation Mono", true, false}},
        {"Times New Roman", {"Liberation Serif", false, false}},
        {"TimesNewRomanPSMT", {"Liberation Serif", false, false}},
        {"Georgia-Italic", {"Liberation Serif", false, true}},
        {"Marker Felt", {"DejaVu Sans", false, false}},
        {"MarkerFelt-Thin", {"DejaVu Sans", false, false}},
        {"MarkerFelt-Wide", {"DejaVu Sans", true, false}},
        {"sans-serif", {"Liberation Sans", false, false}},
        {"DejaVu Serif Bold", {"DejaVu Serif", true, false}},
        {"Zapfino", {"Zapfino", false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describeFontName(c.name), c.expected) << c.name;
}

TEST(FontTest, NamesResolveToInstalledFaces) {
    auto bold = Font::fontWithName("Helvetica-Bold", 17);
    auto mono = Font::fontWithName("Courier", 12);
    auto marker = Font::fontWithName("Marker Felt", 30);
    ASSERT_TRUE(bold && mono && marker);
    // The family is the installed one, while fontName keeps the name asked for.
    EXPECT_EQ(bold->familyName(), "Liberation Sans");
    EXPECT_TRUE(bold->face()->isBold());
    EXPECT_EQ(bold->fontName(), "Helvetica-Bold");
    EXPECT_EQ(mono->familyName(), "Liberation Mono");
    EXPECT_EQ(marker->familyName(), "DejaVu Sans");
    // Faces are shared across names and sizes: the system font and a 9-point lookup of another
    // name mapped to the same family give the same face object.
    EXPECT_EQ(Font::systemFontOfSize(14)->face(), Font::fontWithName("Arial", 9)->face()); // one shared face
    EXPECT_TRUE(Font::italicSystemFontOfSize(14)->face()->isItalic());

    // Clears the memory of names already warned about, so the warning below is the first for this
    // name.
    Font::resetMatchedNames();
    LogCapture logs;
    // An unknown name still yields a font.
    auto unknown = Font::fontWithName("Zapfino", 20);
    ASSERT_TRUE(unknown);
    Font::fontWithName("Zapfino", 21);
    EXPECT_EQ(logs.lines().size(), 1u); // once per name
    EXPECT_TRUE(logs.contains("no font named \"Zapfino\""));
    // A size of zero or NaN yields no font.
    EXPECT_FALSE(Font::fontWithName("Helvetica", 0));
    EXPECT_FALSE(Font::fontWithName("Helvetica", NAN));
    // Reset again so later tests see no names remembered from this one.
    Font::resetMatchedNames();
}

TEST(FontTest, MetricsAreInPointsAndScaleWithSize) {
    auto font = helvetica(20);
    ASSERT_TRUE(font);
    // 2048 units per em gives a scale of 20 / 2048, about 0.0098 points per unit at size 20.
    EXPECT_EQ(font->face()->unitsPerEm(), 2048);
    EXPECT_FLOAT_EQ(font->unitScale(), 20.0f / 2048);
    EXPECT_GT(font->ascender(), font->capHeight());
    EXPECT_GT(font->capHeight(), font->xHeight());
    EXPECT_GT(font->xHeight(), 0);
    EXPECT_LT(font->descender(), 0);
    // The descender is negative, so ascender minus descender is the full glyph span, and the line
    // height is at least that.
    EXPECT_GE(font->lineHeight(), font->ascender() - font->descender());
    EXPECT_NEAR(font->capHeight(), 0.69f * 20, 0.5f); // a typical sans serif cap height

    auto twice = font->fontWithSize(40);
    // Asking for the current size returns the same object rather than a new one.
    EXPECT_EQ(font->fontWithSize(20).get(), font.get());
    // A separately looked-up 40-point font counts as equal, and the 20-point original does not.
    EXPECT_TRUE(twice->isEqual(helvetica(40).get()));
    EXPECT_FALSE(twice->isEqual(font.get()));
    // Metrics scale linearly with point size.
    EXPECT_FLOAT_EQ(twice->ascender(), 2 * font->ascender());
    EXPECT_FLOAT_EQ(twice->lineHeight(), 2 * font->lineHeight());
}

TEST(FontTest, LookupHookAnswersFirstAndDefaultsToNoSuchFont) {
    auto serif = Font::fontWithName("DejaVu Serif", 10);
    ASSERT_TRUE(serif);
    // Holding a Ref keeps a reference to the face for the hook to use.
    Ref<FontFace> registered(serif->face());
    // The hook is consulted before the built-in mapping; returning nullptr for other names lets
    // the normal lookup run, as the second lookup shows.
    Font::setLookupHook([registered](const std::string& name, float size) -> Ref<Font> {
        return name == "Registered" ? Font::fontWithFace(registered.get(), size, name) : nullptr;
    });
    auto hooked = Font::fontWithName("Registered", 15);
    auto system = Font::fontWithName("Helvetica", 15);
    // Cleared before the asserts so a failure cannot leave the hook installed for later tests.
    Font::setLookupHook(nullptr);
    ASSERT_TRUE(hooked && system);
    EXPECT_EQ(hooked->face(), registered.get());
    EXPECT_EQ(hooked->pointSize(), 15);
    EXPECT_EQ(hooked->fontName(), "Registered");
    EXPECT_EQ(system->familyName(), "Liberation Sans");
    // Without the hook "Registered" is an unknown name; the capture takes its warning, and the
    // font falls back to another face.
    LogCapture logs;
    EXPECT_NE(Font::fontWithName("Registered", 15)->face(), registered.get());
}

TEST(FontTest, FacesLoadFromFilesAndDataAndRefuseOthers) {
    auto sans = helvetica(12);
    // copyTable takes a table tag as a 32-bit number and returns the table's bytes, or nothing for
    // an absent tag.
    auto name = sans->face()->copyTable(0x6E616D65); // 'name'
    ASSERT_TRUE(name);
    EXPECT_GT(name->size(), 6u);
    EXPECT_FALSE(sans->face()->copyTable(0x51515151)); // no such table
    EXPECT_FALSE(sans->face()->postScriptName().empty());

    LogCapture logs;
    // A file of five arbitrary bytes, a missing path and empty data are each refused with one log
    // line, three in all, tagged "Font:".
    EXPECT_FALSE(FontFace::faceWithFile(fixtures::writeFixture("not-a-font.ttf", {1, 2, 3, 4, 5})));
    EXPECT_FALSE(FontFace::faceWithFile(fixtures::fixturePath("missing.ttf")));
    EXPECT_FALSE(FontFace::faceWithData({}, "empty"));
    EXPECT_EQ(logs.lines().size(), 3u);
    EXPECT_TRUE(logs.contains("Font:"));
}

TEST(TextTest, MeasuresOneLine) {
    auto font = helvetica(20);
    Size a = sizeWithFont("a", font.get()), ab = sizeWithFont("ab", font.get()),
         abab = sizeWithFont("abab", font.get());
    EXPECT_GT(a.width, 0);
    EXPECT_GT(abab.width, ab.width);
    EXPECT_GT(ab.width, a.width);
    // The height is the line height rounded up to whole points.
    EXPECT_EQ(a.height, std::ceil(font->lineHeight()));
    EXPECT_EQ(sizeWithFont("", font.get()), SizeZero);
    // Empty text or a null font measures zero.
    EXPECT_EQ(sizeWithFont("abc", nullptr), SizeZero);
    // Unhinted advances: twice the size is twice as wide, give or take the rounding up.
    Size big = sizeWithFont("Park Dash", helvetica(40).get()), small = sizeWithFont("Park Dash", font.get());
    EXPECT_NEAR(big.width, 2 * small.width, 2);
    // Trailing spaces hang and do not widen the line.
    EXPECT_EQ(sizeWithFont("ab   ", font.get()), ab);
}

TEST(TextTest, WrapsIntoMoreLinesWhenNarrow) {
    auto font = helvetica(16);
    const char* text = "one two three four five six";
    // The kTextUnlimited height leaves only the width to force breaks.
    Size wide = sizeWithFont(text, font.get(), Size{1000, kTextUnlimited});
    Size narrow = sizeWithFont(text, font.get(), Size{80, kTextUnlimited});
    EXPECT_EQ(wide.height, std::ceil(font->lineHeight()));
    EXPECT_GT(narrow.height, 2 * font->lineHeight());
    EXPECT_LE(narrow.width, 80);

    float oneTwo = sizeWithFont("one two", font.get()).width;
    // One point wider than "one two", so those two words just fit and "three" must go to the next
    // line.
    auto layout = TextLayout::wrapped("one two three", font.get(), Size{oneTwo + 1, kTextUnlimited},
                                      LineBreakModeWordWrap);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"one two", "three"}));
    EXPECT_FALSE(layout.truncated());
}

TEST(TextTest, LineBreakingCases) {
    auto font = helvetica(16);
    // w is the width of four letters; w + 1 lets exactly "abcd" fit on a line.
    float w = sizeWithFont("abcd", font.get()).width;
    struct Case {
        const char* name;
        const char* text;
        float width;
        LineBreakMode mode;
        int maxLines;
        std::vector<std::string> lines;
        bool truncated, brokeWords;
    };
    // maxLines 0 puts no limit on lines; brokeWords is set when word wrap has to split a word, and
    // splitting in character wrap does not count.
    const Case cases[] = {
        {"hard breaks",
         "ab\ncd\r\nef\rgh",
         1000,
         LineBreakModeWordWrap,
         0,
         {"ab", "cd", "ef", "gh"},
         false,
         false},
        {"blank line", "ab\n\ncd", 1000, LineBreakModeWordWrap, 0, {"ab", "", "cd"}, false, false},
        {"long word split", "abcdabcd", w + 1, LineBreakModeWordWrap, 0, {"abcd", "abcd"}, false, true},
        {"character wrap", "abcd abcd", w + 1, LineBreakModeCharacterWrap, 0, {"abcd", "abcd"}, false, false},
        {"line limit", "abcd abcd abcd", w + 1, LineBreakModeWordWrap, 2, {"abcd", "abcd"}, true, false},
        {"narrower than a letter", "abc", 1, LineBreakModeCharacterWrap, 0, {"a", "b", "c"}, true, false},
        {"clip keeps the rest", "ab cd ef", w + 1, LineBreakModeClip, 1, {"ab cd ef"}, true, false},
        {"tail on last line",
         "abcd abcd abcd abcd",
         w + 1,
         LineBreakModeTailTruncation,
         2,
         {"abcd", "ab" + kEllipsis},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout =
            TextLayout::wrapped(c.text, font.get(), Size{c.width, kTextUnlimited}, c.mode, c.maxLines);
        EXPECT_EQ(lineTexts(layout), c.lines);
        EXPECT_EQ(layout.truncated(), c.truncated);
        EXPECT_EQ(layout.brokeWords(), c.brokeWords);
    }
    // The rectangle's height limits the lines too, to at least one.
    float lh = font->lineHeight();
    // 2.5 line heights fit two whole lines; a 1-point height still gives one line.
    EXPECT_EQ(
        TextLayout::wrapped("a b c d", font.get(), Size{1, 2.5f * lh}, LineBreakModeWordWrap).lines().size(),
        2u);
    EXPECT_EQ(TextLayout::wrapped("a b c d", font.get(), Size{1, 1}, LineBreakModeWordWrap).lines().size(),
              1u);
}

TEST(TextTest, TruncatesOneLineWithTheEllipsis) {
    auto font = helvetica(16);
    const std::string text = "Hello wonderful world";
    // 60% of the natural width forces every mode to drop something.
    float width = sizeWithFont(text, font.get()).width * 0.6f;
    struct Case {
        LineBreakMode mode;
        std::string prefix, suffix;
        bool ellipsis;
    };
    // Each mode's expected start and end of the shown line, and whether the ellipsis appears; word
    // wrap's line starts and ends with "Hello", and clip keeps the whole text.
    const Case cases[] = {
        {LineBreakModeTailTruncation, "Hello w", kEllipsis, true},
        {LineBreakModeHeadTruncation, kEllipsis, "ful world", true},
        {LineBreakModeMiddleTruncation, "Hello", "world", true},
        {LineBreakModeWordWrap, "Hello", "Hello", false},
        {LineBreakModeCharacterWrap, "Hello w", "", false},
        {LineBreakModeClip, text, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto layout = TextLayout::singleLine(text, font.get(), width, c.mode);
        ASSERT_EQ(layout.lines().size(), 1u);
        const std::string& shown = layout.lines()[0].text;
        EXPECT_EQ(shown.rfind(c.prefix, 0), 0u) << shown;
        ASSERT_GE(shown.size(), c.suffix.size()) << shown;
        EXPECT_EQ(shown.compare(shown.size() - c.suffix.size(), c.suffix.size(), c.suffix), 0) << shown;
        EXPECT_EQ(shown.find(kEllipsis) != std::string::npos, c.ellipsis) << shown;
        // Every mode here reports truncation, clip included.
        EXPECT_TRUE(layout.truncated());
        EXPECT_LE(layout.size().width, std::ceil(width));
        // Clip's line keeps the full text's width, so only the other modes must fit within width;
        // the layout size is still capped at the rounded-up width.
        if (c.mode != LineBreakModeClip) {
            EXPECT_LE(layout.lines()[0].width, width + 0.01f);
        }
    }
    // Measuring clipped text gives the rounded-up limit, not the natural width.
    EXPECT_EQ(sizeWithFont(text, font.get(), width, LineBreakModeClip).width, std::ceil(width));
    auto fits = TextLayout::singleLine("Hi", font.get(), width, LineBreakModeTailTruncation);
    EXPECT_EQ(lineTexts(fits), (std::vector<std::string>{"Hi"}));
    EXPECT_FALSE(fits.truncated());
}

TEST(TextTest, MalformedTextIsDrawnSafely) {
    auto font = helvetica(16);
    // Invalid and control byte sequences; each must lay out into at least one line and draw
    // without failing.
    const std::string bad[] = {"\xFF\xFE ok",
                               "cut \xE2\x82",
                               "\xC0\xAF overlong",
                               "\xED\xA0\x80 surrogate",
                               std::string("nul\0inside", 10),
                               "\x01\x02\x7F"};
    for (const std::string& text : bad) {
        auto layout =
            TextLayout::wrapped(text, font.get(), Size{50, kTextUnlimited}, LineBreakModeTailTruncation);
        EXPECT_FALSE(layout.lines().empty()) << text;
        Canvas canvas(64, 64);
        EXPECT_TRUE(canvas.draw(text, makeRect(0, 0, 64, 64), font.get()));
    }
    // The invalid trailing byte is replaced by the byte sequence expected on the next line.
    auto replaced = TextLayout::singleLine("a\xFF", font.get(), kTextUnlimited, LineBreakModeClip);
    EXPECT_EQ(replaced.lines()[0].text, "a\xEF\xBF\xBD");
    // Text made only of control characters has no width.
    EXPECT_EQ(TextLayout::singleLine("\x01\x02", font.get(), kTextUnlimited, LineBreakModeClip).size().width,
              0);
}

TEST(TextTest, AlignmentPlacesInkInTheRect) {
    auto font = helvetica(24);
    struct Case {
        TextAlignment alignment;
        float expectedCenter;
    };
    const float width = 200;
    // Natural width of "HH", used to predict where each alignment centres its ink.
    float textWidth =
        TextLayout::singleLine("HH", font.get(), kTextUnlimited, LineBreakModeClip).lines()[0].width;
    // Left centres at half the text width, center at 100, and right at 200 minus half the text
    // width; the check allows 3 pixels either way.
    const Case cases[] = {{TextAlignmentLeft, textWidth / 2},
                          {TextAlignmentCenter, width / 2},
                          {TextAlignmentRight, width - textWidth / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        Canvas canvas(int(width), 40);
        ASSERT_TRUE(
            canvas.draw("HH", makeRect(0, 4, width, 36), font.get(), LineBreakModeWordWrap, c.alignment));
        auto box = canvas.ink();
        ASSERT_FALSE(box.empty());
        EXPECT_NEAR(box.centerX(), c.expectedCenter, 3);
        // The capitals stand on the baseline, ascender below the rect's top, and reach up by the cap height.
        float baseline = 4 + font->ascender();
        // box.maxY + 1 is the bottom edge of the ink, compared against the baseline at the rect's
        // top of 4 plus the ascender.
        EXPECT_NEAR(box.maxY + 1, baseline, 1);
        EXPECT_NEAR(box.minY, baseline - font->capHeight(), 1);
    }
}

TEST(TextTest, DrawsLinesTopDownAndInColour) {
    auto font = helvetica(20);
    Canvas canvas(120, 80);
    // Three lines of "I", placed from x 10 in a 100-wide rect.
    ASSERT_TRUE(canvas.draw("I\nI\nI", makeRect(10, 0, 100, 80), font.get()));
    float lh = font->lineHeight();
    for (int line = 0; line < 3; ++line) {
        int y = int(line * lh + font->ascender() - font->capHeight() / 2); // the middle of each capital
        bool inked = false;
        // Columns 10 to 29 cover the glyph from the rect's left edge.
        for (int x = 10; x < 30; ++x)
            inked = inked || canvas.pixels[size_t(y * 120 + x)] > 128;
        EXPECT_TRUE(inked) << "line " << line;
    }

    std::vector<uint8_t> rgba(size_t(60 * 30 * 4), 0);
    auto red = Color::redColor();
    // Stride 240 = 60 pixels times 4 bytes.
    ASSERT_TRUE(drawTextInBitmap(rgba.data(), 60, 30, 240, ImagePixelFormat::RGBA8Premultiplied, "W",
                                 makeRect(0, 0, 60, 30), font.get(), LineBreakModeWordWrap, TextAlignmentLeft,
                                 red.get()));
    int opaque = 0;
    // Fully covered pixels must carry the exact red colour; edge pixels with partial alpha are
    // skipped.
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i + 3] == 255) {
            ++opaque;
            EXPECT_EQ(rgba[i], 255);
            EXPECT_EQ(rgba[i + 1], 0);
        }
    EXPECT_GT(opaque, 10);

    LogCapture logs;
    uint8_t tiny[4];
    // A 4-pixel RGBA row needs 16 bytes but the stride gives 4, and the Alpha8 call's stride of 3
    // is below its width of 4; both calls are refused and log under "Text:".
    EXPECT_FALSE(drawTextInBitmap(tiny, 4, 1, 4, ImagePixelFormat::RGBA8, "x", makeRect(0, 0, 4, 1),
                                  font.get(), LineBreakModeWordWrap, TextAlignmentLeft));
    EXPECT_FALSE(drawTextInBitmap(tiny, 4, 1, 3, ImagePixelFormat::Alpha8, "x", makeRect(0, 0, 4, 1),
                                  font.get(), LineBreakModeWordWrap, TextAlignmentLeft));
    EXPECT_TRUE(logs.contains("Text:"));
}

TEST(TextTest, ShrinkToFitChoosesASmallerSize) {
    auto font = helvetica(30);
    const char* text = "A rather long headline";
    float natural = sizeWithFont(text, font.get()).width;
    // Half the natural width at 30 points, 40 points tall.
    Size box{natural / 2, 40};

    // fitFontSize searches down from the font's size to the minimum of 8, with one line allowed.
    float single = fitFontSize(text, font.get(), box, 8, LineBreakModeTailTruncation, 1);
    EXPECT_LT(single, 30);
    EXPECT_GE(single, 8);
    EXPECT_EQ(single, std::floor(single)); // whole-point steps from a whole size
    EXPECT_LE(sizeWithFont(text, font->fontWithSize(single).get()).width, box.width);
    // The result is the largest whole size that fits: one point more overflows the box.
    EXPECT_GT(sizeWithFont(text, font->fontWithSize(single + 1).get()).width, box.width);

    // A wide box keeps 30; one too narrow for any size gives the minimum 8; a minimum above the
    // font's size still returns 30, so the size never grows.
    EXPECT_EQ(fitFontSize(text, font.get(), Size{1000, 100}, 8, LineBreakModeTailTruncation, 1), 30);
    EXPECT_EQ(fitFontSize(text, font.get(), Size{10, 40}, 8, LineBreakModeTailTruncation, 1), 8);
    EXPECT_EQ(fitFontSize(text, font.get(), Size{10, 40}, 40, LineBreakModeTailTruncation, 1), 30);

    // Two lines of the box's width hold more than one: the size can stay larger.
    float twoLines = fitFontSize(text, font.get(), Size{box.width, 200}, 8, LineBreakModeWordWrap, 2);
    EXPECT_GT(twoLines, single);

    // Drawing at a point shrinks the same way and reports the size used.
    float actual = 0;
    // Passes a minimum of 10 and gets the shrunk size back in actual; here the size scales in
    // proportion to width, 30 times half the width over the width, about 15, not a whole-point
    // step.
    Size drawn = sizeWithFont(text, font.get(), 10, &actual, box.width, LineBreakModeTailTruncation);
    EXPECT_LT(actual, 30);
    EXPECT_NEAR(actual, 30 * box.width / natural, 0.1f);
    EXPECT_LE(drawn.width, std::ceil(box.width));
    float floor = 0;
    // A minimum of 25 is above the 15 the width needs, so the size stops at 25.
    sizeWithFont(text, font.get(), 25, &floor, box.width, LineBreakModeTailTruncation);
    EXPECT_EQ(floor, 25);
}

TEST(TextTest, DrawAtPointWithBaselineAdjustment) {
    auto font = helvetica(30);
    const char* text = "HHHHHHHH";
    // Half the natural width again, so the font shrinks from 30 to about 15.
    float width = sizeWithFont(text, font.get()).width / 2;
    struct Case {
        BaselineAdjustment adjustment;
        float (*baseline)(const Font& original, const Font& shrunk); // from the point's y
    };
    // Expected baseline below the point for each adjustment: aligned baselines keep the original
    // ascender; aligned centres put the shrunk line in the middle of the original one, so for line
    // heights L and L/2 the baseline is L/4 plus the shrunk ascender; none uses the shrunk
    // ascender.
    const Case cases[] = {
        {BaselineAdjustmentAlignBaselines, [](const Font& o, const Font&) { return o.ascender(); }},
        {BaselineAdjustmentAlignCenters,
         [](const Font& o, const Font& s) { return (o.lineHeight() - s.lineHeight()) / 2 + s.ascender(); }},
        {BaselineAdjustmentNone, [](const Font&, const Font& s) { return s.ascender(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adjustment);
        // Draws into a fresh 300 by 60 image context, read back as an alpha-only buffer for the
        // Canvas scan.
        beginImageContext(Size{300, 60});
        float actual = 0;
        Size drawn = drawAtPoint(text, makePoint(0, 5), width, font.get(), 5, &actual,
                                 LineBreakModeTailTruncation, c.adjustment);
        auto image = imageFromCurrentImageContext();
        endImageContext();
        ASSERT_TRUE(image);
        Canvas canvas(300, 60);
        canvas.pixels = image->pixels(ImagePixelFormat::Alpha8);
        auto box = canvas.ink();
        EXPECT_NEAR(actual, 15, 0.2f);
        EXPECT_LE(drawn.width, std::ceil(width));
        // Ink must stay within the rounded-up width.
        EXPECT_LE(box.maxX, int(std::ceil(width)));
        EXPECT_NEAR(box.maxY + 1, 5 + c.baseline(*font, *font->fontWithSize(actual)), 1);
    }
}

TEST(TextTest, DrawsOverWhatTheBufferHolds) {
    auto title = Font::fontWithName("Marker Felt", 22);
    auto body = helvetica(13);
    const int w = 240, h = 120;
    // Every byte is 255, so each pixel starts opaque white.
    std::vector<uint8_t> rgba(size_t(w * h * 4), 255); // opaque white
    ASSERT_TRUE(drawTextInBitmap(rgba.data(), w, h, size_t(w * 4), ImagePixelFormat::RGBA8Premultiplied,
                                 "Park Dash", makeRect(0, 4, w, 30), title.get(), LineBreakModeTailTruncation,
                                 TextAlignmentCenter, Color::blueColor().get()));
    ASSERT_TRUE(drawTextInBitmap(rgba.data(), w, h, size_t(w * 4), ImagePixelFormat::RGBA8Premultiplied,
                                 "Lead every walker to the right door before time runs out, then try again.",
                                 makeRect(10, 40, w - 20, 80), body.get(), LineBreakModeTailTruncation,
                                 TextAlignmentLeft, Color::blackColor().get()));
    int blue = 0, black = 0, other = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[size_t((y * w + x) * 4)];
            // Drawing over opaque pixels keeps alpha at 255 everywhere.
            EXPECT_EQ(p[3], 255);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            // Blue counts only in the title band above y 34 and black only in the body from y 40,
            // so only ink in the right area counts toward the minimums.
            if (p[0] < 40 && p[1] < 40 && p[2] > 200)
                blue += y < 34;
            else if (p[0] < 40 && p[1] < 40 && p[2] < 40)
                black += y >= 40;
            else
                ++other; // antialiased edges
        }
    EXPECT_GT(blue, 50);
    EXPECT_GT(black, 200);
    // Blended pixels between ink and white must exist too.
    EXPECT_GT(other, 0);
}

TEST(TextTest, ThreadsShareFontsSafely) {
    // The texture loading thread draws text while the main thread measures with the same faces.
    auto font = helvetica(15);
    const char* text =
        "Concurrent text \xE2\x82\xAC \xC3\xA9t\xC3\xA9 and glyphs no other test uses: \xCE\xA9\xCE\xB2";

    // Four separate canvases and size slots, one per thread, so no two threads write the same
    // buffer.
    std::vector<Canvas> canvases(4, Canvas(160, 60));
    std::vector<Size> sizes(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            auto own = Font::fontWithName(t % 2 ? "Arial" : "Helvetica", 15); // same face, other objects
            for (int k = 0; k < 20; ++k) {
                // Cleared before each draw so the final canvas holds a single drawing.
                canvases[size_t(t)].pixels.assign(canvases[size_t(t)].pixels.size(), 0);
                canvases[size_t(t)].draw(text, makeRect(0, 0, 160, 60), own.get());
                sizes[size_t(t)] = sizeWithFont(text, own.get(), Size{160, 60});
            }
        });
    for (auto& t : threads)
        t.join();
    // Drawn afterwards, so the threads met the Greek glyphs uncached.
    Canvas reference(160, 60);
    // The single-threaded reference must match every thread's pixels and size exactly.
    ASSERT_TRUE(reference.draw(text, makeRect(0, 0, 160, 60), font.get()));
    Size size = sizeWithFont(text, font.get(), Size{160, 60});
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(canvases[size_t(t)].pixels, reference.pixels) << t;
        EXPECT_EQ(sizes[size_t(t)], size) << t;
    }
}

} // namespace text_test
