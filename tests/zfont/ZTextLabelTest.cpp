/*
 * Checks the label's font choice, its text rectangle, line alignment, shrink-to-fit with each
 * baseline mode and its text colours, mostly by drawing into a canvas and measuring the box of
 * inked pixels. Each test's fixture puts a font file into a temporary bundle as "Dash.ttf" and
 * resets the shared font manager, so every test builds its registry afresh. Teardown also clears
 * the platform font lookup hook, which creating the registry installs. label() makes a label in
 * the "Dash" font with the given text, and drawn() paints a label into a canvas of its bounds and
 * returns the ink box.
 */
#include "external/zfont/ZTextLabel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "FontFiles.h"
#include "external/zfont/FontManager.h"
#include "external/zfont/ZMutableAttributedString.h"
#include "external/zfont/ZStringDrawing.h"
#include "tests/support/InkFixtures.h"
#include "tests/support/TempSandbox.h"

namespace z_text_label_test {

using fixtures::Canvas;
using fixtures::InkBox;
using platform::Color;
using platform::makeRect;
using platform::Range;
using platform::Rect;
using platform::Ref;

class ZTextLabelTest : public testing::Test {
protected:
    void SetUp() override {
        // Registered as "Dash.ttf" so that labels asking for "Dash" find this face; the first test
        // checks the family name it resolves to.
        auto bytes = fontfiles::read(fontfiles::kDejaVuSans);
        sandbox.addBundleFile("Dash.ttf", std::string(bytes.begin(), bytes.end()));
        // Reset after the file is in place, so the next shared manager is built with it.
        FontManager::resetSharedManager();
    }
    void TearDown() override {
        // Cleared so that a later test's platform font lookups do not go through this test's
        // registry.
        platform::Font::setLookupHook({});
        FontManager::resetSharedManager();
    }

    Ref<ZTextLabel> label(Rect frame, const char* text, float size = 16) {
        auto l = platform::make<ZTextLabel>();
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
        // void.
        EXPECT_TRUE(l->initWithFrame(frame, "Dash", size));
        l->setText(text);
        return l;
    }
    static InkBox drawn(ZTextLabel* l, uint8_t threshold = 64) {
        // The canvas takes the bounds truncated to whole pixels.
        Canvas canvas(int(l->bounds().size.width), int(l->bounds().size.height));
        l->drawInContext(canvas.context());
        // Only pixels passing `threshold` count toward the box. The colour test uses 250 so that
        // only nearly solid pixels count.
        return canvas.ink(threshold);
    }

    fixtures::TempSandbox sandbox;
};

TEST_F(ZTextLabelTest, FontsFromTheRegistryOrAPlatformFont) {
    auto l = label(makeRect(0, 0, 100, 30), "x");
    ASSERT_TRUE(l->zFont());
    EXPECT_EQ(l->zFont()->fontName(), "DejaVu Sans");
    EXPECT_EQ(l->pointSize(), 16.0f);

    platform::FontFace* face = l->cgFont();
    ZFont* before = l->zFont();
    l->setCGFont(face); // same font: nothing
    l->setPointSize(16);
    // Setting the same face or the same size does not replace the label's font object.
    EXPECT_EQ(l->zFont(), before);
    l->setPointSize(20);
    // A new size keeps the face, and a new face below keeps the size.
    EXPECT_EQ(l->cgFont(), face);
    EXPECT_EQ(l->pointSize(), 20.0f);
    Ref<platform::Font> other = platform::Font::systemFontWithName("Helvetica", 12);
    l->setCGFont(other->face());
    EXPECT_EQ(l->cgFont(), other->face());
    EXPECT_EQ(l->pointSize(), 20.0f);

    auto missing = platform::make<ZTextLabel>();
    // An unknown name still initialises the label, just without a registry font.
    EXPECT_TRUE(missing->initWithFrame(makeRect(0, 0, 10, 10), "Nothing", 12));
    EXPECT_FALSE(missing->zFont());
    auto byFace = platform::make<ZTextLabel>();
    // Initialising by face takes that face with the requested size.
    byFace->initWithFrame(makeRect(0, 0, 10, 10), face, 9);
    EXPECT_EQ(byFace->cgFont(), face);
    EXPECT_EQ(byFace->pointSize(), 9.0f);
}

TEST_F(ZTextLabelTest, TextRectUsesTheFontsMetrics) {
    auto l = label(makeRect(0, 0, 300, 100), "Hello");
    Rect one = l->textRectForBounds(l->bounds(), 1);
    EXPECT_EQ(one.size.height, 19.0f); // the font's leading at 16 points
    EXPECT_EQ(one.size.width, sizeWithZFont("Hello", l->zFont()).width);
    EXPECT_EQ(l->textRectForBounds(makeRect(5, 5, 20, 10), 1), makeRect(5, 5, 20, 10)); // capped

    l->setText("one two three four five six seven eight nine ten eleven twelve");
    // At 90 points wide the sentence wraps. A limit of two lines keeps the height above one line
    // and no more than two.
    Rect two = l->textRectForBounds(makeRect(0, 0, 90, 100), 2);
    EXPECT_LE(two.size.height, 2 * 19.0f);
    EXPECT_GT(two.size.height, 19.0f);
    // Zero lines means no limit, so the whole wrapped text is taller than two lines.
    EXPECT_GT(l->textRectForBounds(makeRect(0, 0, 90, 100), 0).size.height, two.size.height);
}

TEST_F(ZTextLabelTest, OneLineIsAlignedInTheRectangle) {
    struct Case {
        platform::TextAlignment alignment;
        float center;
    };
    auto probe = label(makeRect(0, 0, 200, 40), "Hello");
    float width = sizeWithZFont("Hello", probe->zFont()).width;
    // Expected ink centres in a 200-wide rect: left-aligned text starts at 0, centred text sits at
    // 100, and right-aligned text ends at 200.
    const Case cases[] = {
        {platform::TextAlignmentLeft, width / 2},
        {platform::TextAlignmentCenter, 100},
        {platform::TextAlignmentRight, 200 - width / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        auto l = label(makeRect(0, 0, 200, 40), "Hello");
        l->setTextAlignment(c.alignment);
        InkBox ink = drawn(l.get());
        ASSERT_FALSE(ink.empty());
        // The tolerance allows for the glyphs' ink not spanning exactly the measured width.
        EXPECT_NEAR(ink.centerX(), c.center, 2.5);
        // The line box of height 19 is centred: it starts at round(21 / 2) = 11 (rounded half away).
        EXPECT_GE(ink.top, 11);
        EXPECT_LE(ink.bottom, 11 + 19);
    }
}

TEST_F(ZTextLabelTest, ShrinkToFitAndBaselines) {
    const char* text = "HHHHHHHHHHHH"; // no descenders: the ink's bottom is the baseline
    auto wide = label(makeRect(0, 0, 400, 40), text);
    InkBox unshrunk = drawn(wide.get());
    float natural = sizeWithZFont(text, wide->zFont()).width;
    // The text is wider than the 100-point labels below, so they have to shrink.
    ASSERT_GT(natural, 100);

    auto shrink = [&](float minimum, platform::BaselineAdjustment adjustment) {
        auto l = label(makeRect(0, 0, 100, 40), text);
        l->setAdjustsFontSizeToFitWidth(true);
        l->setMinimumFontSize(minimum);
        l->setBaselineAdjustment(adjustment);
        return drawn(l.get());
    };
    // Shrunk to width / natural width x 16 points: the whole line fits the width.
    InkBox fitted = shrink(4, platform::BaselineAdjustmentAlignBaselines);
    EXPECT_LE(fitted.right, 101);
    EXPECT_GT(fitted.right - fitted.left, 90);
    // Aligning baselines keeps the shrunk text's baseline where the unshrunk 16-point text had it.
    EXPECT_NEAR(fitted.bottom, unshrunk.bottom, 1);
    float shrunkSize = 100 / natural * 16;
    // Worked example: with a natural width of 160, shrunkSize is 100 / 160 × 16 = 10 and capHeight
    // is ceil(10 / 2048 × 1493) = ceil(7.29) = 8 pixels.
    float capHeight = std::ceil(shrunkSize / 2048 * 1493);
    EXPECT_NEAR(fitted.bottom - fitted.top, capHeight, 1.5);

    int centred = shrink(4, platform::BaselineAdjustmentAlignCenters).bottom;
    int none = shrink(4, platform::BaselineAdjustmentNone).bottom;
    // With no adjustment the shrunk glyphs sit highest. Centring lowers them, and aligning
    // baselines lowers them furthest.
    EXPECT_LT(none, centred);
    EXPECT_LT(centred, fitted.bottom);

    // Not below the minimum: at 12 points the text is cut to the width.
    InkBox atMinimum = shrink(12, platform::BaselineAdjustmentAlignBaselines);
    EXPECT_LE(atMinimum.right, 101);
    // With a 12-point floor the ink height follows 12 points, ceil(8.75) = 9, rather than the
    // fitted size.
    EXPECT_NEAR(atMinimum.bottom - atMinimum.top, std::ceil(12.0f / 2048 * 1493), 1.5);

    // Without shrinking the font keeps its size.
    auto fixed = label(makeRect(0, 0, 100, 40), text);
    // Both draws use the same label. Their height matches the unshrunk text because no shrinking
    // is asked for.
    EXPECT_NEAR(drawn(fixed.get()).bottom - drawn(fixed.get()).top, unshrunk.bottom - unshrunk.top, 1);
}

TEST_F(ZTextLabelTest, ColoursOfTextAndAttributedText) {
    auto l = label(makeRect(0, 0, 120, 40), "IIIIIIII", 30);
    l->setTextColor(Color::blueColor().get());
    Canvas canvas(120, 40);
    l->drawInContext(canvas.context());
    // Threshold 250 keeps only nearly solid pixels, so the sampled colour is not blended with the
    // background.
    InkBox ink = canvas.ink(250);
    ASSERT_FALSE(ink.empty());
    uint8_t rgba[4];
    // Samples the ink's left edge at its vertical middle, inside a stroke of the first glyph.
    canvas.pixel(ink.left, int(ink.centerY()), rgba);
    // Blue text has a full blue channel and no red.
    EXPECT_EQ(rgba[2], 255);
    EXPECT_EQ(rgba[0], 0);

    // Attributed: the first half red, the second without a colour (the text colour; white when highlighted).
    auto attributed = platform::make<ZMutableAttributedString>();
    attributed->initWithString("IIIIIIII");
    // Red covers characters 0 to 3. Characters 4 to 7 carry no colour attribute.
    attributed->addAttribute(ZForegroundColorAttributeName, platform::Value(Color::redColor()), Range{0, 4});
    l->setZAttributedText(attributed.get());
    EXPECT_NE(l->zAttributedText(), attributed.get()); // a copy
    auto colourAt = [&](bool highlighted, bool firstHalf) {
        l->setHighlighted(highlighted);
        canvas.clear();
        l->drawInContext(canvas.context());
        InkBox box = canvas.ink(250);
        int x = box.left;
        uint8_t p[4];
        // Find the first fully inked column of the half asked for.
        for (x = firstHalf ? box.left : int(box.centerX()) + 1; x < box.right; ++x) {
            canvas.pixel(x, int(box.centerY()), p);
            if (p[3] > 250) break;
        }
        // Returns the colour of the pixel where the search stopped.
        return std::array<uint8_t, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(colourAt(false, true), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(colourAt(false, false), (std::array<uint8_t, 3>{0, 0, 255}));
    // Highlighting changes only the uncoloured half: the red attribute still applies, while the
    // rest turns white instead of taking the text colour.
    EXPECT_EQ(colourAt(true, true), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(colourAt(true, false), (std::array<uint8_t, 3>{255, 255, 255}));
}

TEST_F(ZTextLabelTest, TextTexturesUseTheRegistryThroughTheLookup) {
    FontManager::sharedManager(); // creating the registry installs the lookup
    Ref<platform::Font> font = platform::Font::fontWithName("Dash", 16);
    ASSERT_TRUE(font);
    // The platform font's face is the same object the registry holds for "Dash", so both paths
    // draw with one face.
    EXPECT_EQ(font->face(), FontManager::sharedManager()->fontWithName("Dash").get());
}

} // namespace z_text_label_test
