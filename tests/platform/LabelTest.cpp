/*
 * Checks how Label lays out and draws its text by rendering labels into an offscreen Canvas and
 * comparing the box around the drawn ink with positions worked out from the font's own
 * measurements. The label helper builds a label with a Helvetica font of the given size, and drawn
 * renders it at its bounds size and returns that ink box. BoxLabel replaces text drawing with a
 * red rectangle, so the rect handed to drawTextInRect and the context it draws into can be checked
 * exactly.
 */
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/ui/GraphicsContext.h"
#include "tests/support/InkFixtures.h"

namespace label_test {

using namespace platform;
using fixtures::Canvas;
using fixtures::InkBox;

// Size defaults to 20 points, and tests that measure text go through the label's font, so their
// expectations follow this size.
Ref<Label> label(Rect frame, const char* text, float size = 20) {
    Ref<Label> l = makeView<Label>(frame);
    l->setText(text);
    l->setFont(Font::systemFontWithName("Helvetica", size).get());
    return l;
}

// The canvas matches the label's bounds, truncated to whole pixels, so ink coordinates are in the
// label's own space whatever its frame origin.
InkBox drawn(Label* l) {
    Canvas canvas(int(l->bounds().size.width), int(l->bounds().size.height));
    l->drawInContext(canvas.context());
    return canvas.ink();
}

// Draws a filled box in place of its text, as the toolkit's labels override the text drawing.
struct BoxLabel : Label {
    // Each call is recorded, then a red box is filled inset 2 points left and right and 3 top and
    // bottom. An ASSERT failure here returns from this method only.
    void drawTextInRect(Rect rect) override {
        rects.push_back(rect);
        GraphicsContext* gc = GraphicsContext::current();
        ASSERT_TRUE(gc);
        gc->setFillColor(Color::redColor().get());
        gc->fillRect(rectInset(rect, 2, 3));
    }
    std::vector<Rect> rects;
};

TEST(LabelTest, SubclassesDrawTheTextIntoTheCurrentContext) {
    Ref<BoxLabel> l = makeView<BoxLabel>(makeRect(5, 5, 20, 10));
    l->setText("x");
    {
        Canvas canvas(20, 10);
        l->drawRect(l->bounds()); // the renderer's way in: the canvas is current
        InkBox ink = canvas.ink();
        // Bounds are 0,0,20,10, so the inset box runs from x 2 to 18 and from y 3 to 7.
        EXPECT_EQ((std::array{ink.left, ink.top, ink.right, ink.bottom}), (std::array{2, 3, 18, 7}));
    }
    {
        Canvas canvas(20, 10);
        {
            Canvas inner(4, 4); // current, yet drawInContext draws into the context it is given
            l->drawInContext(canvas.context());
            // The inner canvas was the current one, so its staying blank shows drawInContext makes
            // its argument current for drawTextInRect.
            EXPECT_TRUE(inner.ink().empty());
        }
        EXPECT_EQ(canvas.ink().left, 2);
        uint8_t rgba[4];
        canvas.pixel(10, 5, rgba);
        EXPECT_EQ((std::array{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    }
    ASSERT_EQ(l->rects.size(), 2u);
    // Both paths hand over the bounds, with origin 0,0, not the frame at 5,5.
    EXPECT_EQ(l->rects[0], l->bounds());
    EXPECT_EQ(l->rects[1], l->bounds());
    // With no current context a label draws nothing and nothing fails.
    ASSERT_EQ(GraphicsContext::current(), nullptr);
    Ref<Label> plain = label(makeRect(0, 0, 50, 20), "Hi");
    plain->drawTextInRect(plain->bounds());
}

TEST(LabelTest, Defaults) {
    Ref<Label> l = makeView<Label>(makeRect(0, 0, 100, 20));
    EXPECT_EQ(l->font()->pointSize(), 17.0f);
    EXPECT_TRUE(l->textColor()->isEqual(Color::blackColor().get()));
    EXPECT_EQ(l->numberOfLines(), 1);
    EXPECT_EQ(l->lineBreakMode(), LineBreakModeTailTruncation);
    EXPECT_EQ(l->textAlignment(), TextAlignmentLeft);
    EXPECT_FALSE(l->isUserInteractionEnabled());
    l->setFont(nullptr);
    // A null font falls back to the 17-point default rather than leaving the label without one.
    EXPECT_EQ(l->font()->pointSize(), 17.0f);
}

TEST(LabelTest, AlignmentPlacesTheLineInTheWidth) {
    struct Case {
        TextAlignment alignment;
        float expectedCenter; // of the ink, in a 200-point label
    };
    Ref<Label> probe = label(makeRect(0, 0, 200, 40), "Hello");
    float width = sizeWithFont("Hello", probe->font()).width;
    // With "Hello" measuring, say, 44 points, the expected centres are 22, 100 and 178.
    const Case cases[] = {
        {TextAlignmentLeft, width / 2},
        {TextAlignmentCenter, 100},
        {TextAlignmentRight, 200 - width / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        Ref<Label> l = label(makeRect(0, 0, 200, 40), "Hello");
        l->setTextAlignment(c.alignment);
        InkBox ink = drawn(l.get());
        ASSERT_FALSE(ink.empty());
        EXPECT_NEAR(ink.centerX(), c.expectedCenter, 2.5);
        // The line box is centred vertically: the ink sits inside it.
        float top = std::round((40 - l->font()->lineHeight()) / 2);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + l->font()->lineHeight() + 1);
    }
}

TEST(LabelTest, ShrinkToFitDownToTheMinimumSize) {
    const char* text = "A rather long line of text";
    Ref<Label> l = label(makeRect(0, 0, 120, 30), text);
    float natural = sizeWithFont(text, l->font()).width;
    ASSERT_GT(natural, 200);

    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumFontSize(6);
    // For a natural width of 240 this gives 10 points, above the minimum of 6, so the line fits
    // without being cut.
    float expected = 120 / natural * 20; // widths scale with the size
    Rect rect = l->textRectForBounds(l->bounds(), 1);
    EXPECT_LE(rect.size.width, 120);
    EXPECT_NEAR(rect.size.height, std::ceil(l->font()->fontWithSize(expected)->lineHeight()), 1);
    InkBox ink = drawn(l.get());
    // Ink wider than 110 of the 120 points shows the whole line was scaled to nearly fill the
    // width rather than truncated.
    EXPECT_GT(ink.right - ink.left, 110); // the whole text, not cut
    EXPECT_LE(ink.right, 121);

    // A minimum the text cannot fit at: drawn at the minimum and cut.
    l->setMinimumFontSize(16);
    rect = l->textRectForBounds(l->bounds(), 1);
    // At 16 points the line is still wider than 160, so the rect is clamped to the full 120 and
    // sized for the minimum font.
    EXPECT_EQ(rect.size.width, 120);
    EXPECT_NEAR(rect.size.height, std::ceil(l->font()->fontWithSize(16)->lineHeight()), 1);
}

TEST(LabelTest, BaselineAdjustmentOfAShrunkLine) {
    // "HH" has no descenders: the ink's bottom is the baseline.
    Ref<Label> full = label(makeRect(0, 0, 300, 40), "HHHHHH");
    // A 300-point label fits six H at 20 points, so this is the baseline with no shrinking.
    int unshrunkBaseline = drawn(full.get()).bottom;
    auto baseline = [](BaselineAdjustment adjustment) {
        Ref<Label> l = label(makeRect(0, 0, 40, 40), "HHHHHH");
        l->setAdjustsFontSizeToFitWidth(true);
        l->setMinimumFontSize(4);
        l->setBaselineAdjustment(adjustment);
        return drawn(l.get()).bottom;
    };
    int aligned = baseline(BaselineAdjustmentAlignBaselines);
    int centred = baseline(BaselineAdjustmentAlignCenters);
    int none = baseline(BaselineAdjustmentNone);
    EXPECT_NEAR(aligned, unshrunkBaseline, 1);
    // A smaller bottom means higher. With no adjustment the shrunk line sits highest, centring
    // lowers it, and aligning baselines brings it back to the unshrunk baseline.
    EXPECT_LT(none, centred);
    EXPECT_LT(centred, aligned);
}

TEST(LabelTest, SeveralLinesAreLimitedAndCentred) {
    const char* text = "one two three four five six seven eight nine ten";
    Ref<Label> l = label(makeRect(0, 0, 80, 200), text);
    float lineHeight = l->font()->lineHeight();
    l->setNumberOfLines(2);
    EXPECT_NEAR(l->textRectForBounds(l->bounds(), 2).size.height, 2 * lineHeight, 1);
    l->setNumberOfLines(0);
    Rect all = l->textRectForBounds(l->bounds(), 0);
    EXPECT_GT(all.size.height, 3 * lineHeight);
    // Drawn with numberOfLines still 0, the wrapped block is centred on the middle of the
    // 200-point height and stays within the 80-point width.
    InkBox ink = drawn(l.get());
    EXPECT_NEAR(ink.centerY(), 100, lineHeight / 2 + 1);
    EXPECT_LE(ink.right, 80);
}

TEST(LabelTest, HighlightedAndDisabledColours) {
    Ref<Label> l = label(makeRect(0, 0, 100, 40), "IIII", 30);
    l->setTextColor(Color::blueColor().get());
    l->setHighlightedTextColor(Color::redColor().get());
    l->setHighlighted(true);
    Canvas canvas(100, 40);
    l->drawInContext(canvas.context());
    InkBox ink = canvas.ink(250);
    ASSERT_FALSE(ink.empty());
    uint8_t rgba[4];
    canvas.pixel(ink.left, (ink.top + ink.bottom) / 2, rgba);
    // Red 255 with blue 0 shows the highlighted colour took the place of the blue text colour.
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);

    l->setHighlighted(false);
    l->setEnabled(false);
    // When disabled and not highlighted, the blue text colour is used at half alpha.
    EXPECT_TRUE(l->currentTextColor()->isEqual(Color::colorWithRed(0, 0, 1, 0.5f).get()));
}

} // namespace label_test
