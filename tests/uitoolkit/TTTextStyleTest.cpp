/*
 * Checks how TTTextStyle measures a text, places it in an area by its two alignments, and draws it
 * with its font, colour and shadow into a TTStyleContext. The text comes from the context's
 * delegate through TTStyleDelegate::TextForLayer. A delegate that offers no text gets its own
 * drawing through DrawLayer instead. FixedSizeTextStyle replaces real measuring with a fixed size,
 * so placement can be checked to the point. The drawing tests render into an image and read its
 * pixels back.
 */
#include "uitoolkit/style/TTTextStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/GraphicsContext.h"
#include "tests/support/RenderFixtures.h"
#include "uitoolkit/style/TTStyleContext.h"

namespace tt_text_style_test {

using namespace platform;

// Measures every text as `measured`, counting the calls.
class FixedSizeTextStyle : public TTTextStyle {
public:
    // Every measure returns measured, whatever text, font or limit is passed, and the call is
    // counted so a test can tell whether the style measured at all.
    Size sizeOfText(std::string_view, Font*, Size) override {
        ++measures;
        return measured;
    }
    Size measured{40, 20};
    int measures = 0;
};

// Supplies a fixed text to the style through the context's delegate.
class TextView : public Object, public TTStyleDelegate::TextForLayer {
public:
    explicit TextView(std::string text) : text_(std::move(text)) {}
    std::string textForLayerWithStyle(TTStyle*) override { return text_; }

private:
    std::string text_;
};

// Has no text to offer, so the style draws nothing itself and calls drawLayer, which this class
// counts.
class ContentView : public Object, public TTStyleDelegate::DrawLayer {
public:
    void drawLayer(TTStyleContext*, TTStyle*) override { ++draws; }
    int draws = 0;
};

// The frame and content frame start at the same rect. After drawing, the content frame holds where
// the text went, which later tests read back.
Ref<TTStyleContext> contextFor(Object* view, Rect content) {
    auto context = make<TTStyleContext>();
    context->setDelegate(view);
    context->setFrame(content);
    context->setContentFrame(content);
    return context;
}

const char* kLongText = "A rather long text that wraps over several lines in a narrow area";

TEST(TTTextStyleTest, PlacesMeasuredTextByItsAlignments) {
    struct Case {
        TextAlignment horizontal;
        TTTextStyle::VerticalAlignment vertical;
        Size measured;
        Rect placed;
    };
    // In a 100x30 area with a 40x20 measure, centre gives x (100-40)/2 = 30 and y (30-20)/2 = 5,
    // and right/bottom gives 60 and 10. A measure 120 wide is wider than the area, so x clamps to
    // 0 whatever the alignment.
    const Case cases[] = {
        {TextAlignmentCenter, TTTextStyle::VerticalAlignmentCenter, {40, 20}, {{30, 5}, {40, 20}}},
        {TextAlignmentRight, TTTextStyle::VerticalAlignmentBottom, {40, 20}, {{60, 10}, {40, 20}}},
        {TextAlignmentLeft, TTTextStyle::VerticalAlignmentCenter, {40, 20}, {{0, 5}, {40, 20}}},
        {TextAlignmentCenter, TTTextStyle::VerticalAlignmentTop, {120, 20}, {{0, 0}, {120, 20}}},
        {TextAlignmentRight, TTTextStyle::VerticalAlignmentCenter, {120, 20}, {{0, 5}, {120, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.vertical << " " << c.measured.width);
        auto style = make<FixedSizeTextStyle>();
        style->measured = c.measured;
        style->setTextAlignment(c.horizontal);
        style->setVerticalAlignment(c.vertical);
        EXPECT_EQ(style->rectForText("x", Size{100, 30}, nullptr), c.placed);
    }
    auto topLeft = make<FixedSizeTextStyle>();
    topLeft->setTextAlignment(TextAlignmentLeft);
    topLeft->setVerticalAlignment(TTTextStyle::VerticalAlignmentTop);
    EXPECT_EQ(topLeft->rectForText("x", Size{100, 30}, nullptr), makeRect(0, 0, 100, 30));
    // Left and top alignment needs no offset, so the style returns the whole area and skips
    // measuring.
    EXPECT_EQ(topLeft->measures, 0) << "left-top text gets the whole area unmeasured";
}

TEST(TTTextStyleTest, SeveralLinesAreCutToTheirLineCount) {
    auto font = Font::systemFontOfSize(14);
    auto style = TTTextStyle::styleWithFont(font.get(), nullptr);
    style->setLineBreakMode(LineBreakModeWordWrap);
    // A line count of 0 sets no limit, so the whole wrapped height is measured.
    style->setNumberOfLines(0);
    Size all = style->sizeOfText(kLongText, font.get(), Size{60, 1000});
    // Proves the text wraps at width 60, so the two-line cap below actually cuts something.
    ASSERT_GT(all.height, 3 * font->ttLineHeight()) << "the fixture wraps to more than 2 lines";
    style->setNumberOfLines(2);
    EXPECT_LE(style->sizeOfText(kLongText, font.get(), Size{60, 1000}).height, 2 * font->ttLineHeight());
    style->setNumberOfLines(1);
    // With one line, the result equals the unconstrained single-line size, so the width limit of
    // 60 is ignored.
    EXPECT_EQ(style->sizeOfText(kLongText, font.get(), Size{60, 1000}), sizeWithFont(kLongText, font.get()));
}

TEST(TTTextStyleTest, MeasuresTheViewsTextWithinTheContentWidth) {
    auto font = Font::systemFontOfSize(14);
    auto style = TTTextStyle::styleWithFont(font.get(), nullptr);
    style->setNumberOfLines(0);
    style->setLineBreakMode(LineBreakModeWordWrap);
    auto view = make<TextView>(kLongText);

    auto unlimited = contextFor(view.get(), makeRect(0, 0, 0, 0));
    // addToSize adds the text's size to the given size. Here 1 and 2 are added to the one-line
    // width and height.
    Size wide = style->addToSize(Size{1, 2}, unlimited.get());
    Size oneLine = sizeWithFont(kLongText, font.get());
    EXPECT_EQ(wide, (Size{1 + oneLine.width, 2 + oneLine.height})) << "width 0 sets no limit: one line";
    auto narrow = contextFor(view.get(), makeRect(0, 0, 60, 0));
    // A 60-wide content frame limits the width, so the same text wraps past two lines.
    EXPECT_GT(style->addToSize(Size{}, narrow.get()).height, 2 * font->ttLineHeight());

    // A plain object answers neither delegate interface, so the style has no text to add.
    auto silent = make<Object>();
    auto none = contextFor(silent.get(), makeRect(0, 0, 60, 0));
    EXPECT_EQ(style->addToSize(Size{5, 5}, none.get()), (Size{5, 5})) << "no text, nothing added";

    // Without any font the system font measures.
    auto plain = make<TTTextStyle>();
    auto one = make<TextView>("Hello");
    // The style was made with no font, so it measures with the system font at its standard size.
    EXPECT_EQ(plain->addToSize(Size{}, contextFor(one.get(), RectZero).get()),
              sizeWithFont("Hello", Font::systemFontOfSize(Font::systemFontSize()).get()));
}

TEST(TTTextStyleTest, DrawsTheTextCentredAndNotesWhereItWent) {
    auto style =
        TTTextStyle::styleWithFont(Font::boldSystemFontOfSize(20).get(), Color::blackColor().get(), nullptr);
    auto view = make<TextView>("Hi");
    Rect content = makeRect(10, 10, 100, 30);
    auto context = contextFor(view.get(), content);
    beginImageContext(Size{120, 50});
    style->draw(context.get());
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    fixtures::saveRender(image.get(), "text-style-centred");
    // Drawing the text marks the context as having drawn its content.
    EXPECT_TRUE(context->didDrawContent());
    Size measured = sizeWithFont("Hi", Font::boldSystemFontOfSize(20).get());
    Rect placed = context->contentFrame();
    // Centred in the 100x30 content frame at (10, 10): x is 10 + round(50 - w/2) and y is 10 +
    // round(15 - h/2), with the offsets rounded to whole points.
    EXPECT_EQ(placed.origin.x, 10 + std::round(50 - measured.width / 2)) << "in the context's coordinates";
    EXPECT_EQ(placed.origin.y, 10 + std::round(15 - measured.height / 2));
    EXPECT_EQ(placed.size, measured);
    // The ink sits around the middle of the content frame.
    long sum = 0, count = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x)
            if (fixtures::pixelAt(image.get(), x, y).a > 128) sum += x, ++count;
    ASSERT_GT(count, 20);
    // The mean x of the opaque pixels must fall within 4 of 60, the content frame's centre (10 +
    // 100/2).
    EXPECT_NEAR(double(sum) / count, 60, 4);
}

TEST(TTTextStyleTest, WithoutTextTheViewDrawsItsContent) {
    auto view = make<ContentView>();
    auto context = contextFor(view.get(), makeRect(0, 0, 10, 10));
    // The style has no font and the delegate offers no text, so the style falls back to the view's
    // own drawing, once.
    make<TTTextStyle>()->draw(context.get());
    EXPECT_EQ(view->draws, 1);
    EXPECT_TRUE(context->didDrawContent());
}

TEST(TTTextStyleTest, ThePositiveShadowOffsetHeightFallsBelowTheText) {
    struct Case {
        float offsetHeight;
        int shift; // of the shadow from the text, in points down
    } cases[] = {{8, 8}, {-8, -8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetHeight);
        auto style =
            TTTextStyle::styleWithFont(Font::boldSystemFontOfSize(20).get(), Color::blackColor().get(), 0,
                                       Color::redColor().get(), Size{0, c.offsetHeight}, nullptr);
        auto view = make<TextView>("Hi");
        auto context = contextFor(view.get(), makeRect(0, 10, 100, 40));
        beginImageContext(Size{100, 60});
        style->draw(context.get());
        Ref<Image> image = imageFromCurrentImageContext();
        endImageContext();
        fixtures::saveRender(image.get(), "text-style-shadow-" + std::to_string(int(c.offsetHeight)));
        // The text covers its shadow where they overlap: the shadow shows past the text's far edge.
        int inkTop = 60, inkBottom = -1, shadowTop = 60, shadowBottom = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                fixtures::Rgba8 p = fixtures::pixelAt(image.get(), x, y);
                // Mostly transparent edge pixels are skipped so anti-aliasing does not count as
                // ink.
                if (p.a < 200) continue;
                // Dark in red and green counts as text, and strong red with little green counts as
                // shadow.
                if (p.r < 60 && p.g < 60) inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                if (p.r > 200 && p.g < 60)
                    shadowTop = std::min(shadowTop, y), shadowBottom = std::max(shadowBottom, y);
            }
        ASSERT_GE(inkBottom, 0);
        ASSERT_GE(shadowBottom, 0);
        // The text is drawn over its shadow, so only the shadow's far edge shows. A downward
        // shadow is checked at the bottom edges and an upward one at the top, within 1 point.
        EXPECT_NEAR(c.shift > 0 ? shadowBottom - inkBottom : shadowTop - inkTop, c.shift, 1);
    }
}

} // namespace tt_text_style_test
