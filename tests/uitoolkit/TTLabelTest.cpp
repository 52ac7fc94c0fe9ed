/*
 * Checks that a TTLabel's font falls back on the global default style sheet's font and is then
 * kept. Setting text or font marks the label for display only when the value changes. Sizing goes
 * through the style chain and is zero without a style. Drawing also goes through the chain: the
 * label's own drawContent runs while no style is set, and a text style draws the text instead.
 */
#include "uitoolkit/ui/TTLabel.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "platform/ui/Text.h"
#include "tests/support/RenderFixtures.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTTextStyle.h"

namespace tt_label_test {

using namespace platform;

// Counts the labels' own content drawing.
struct ContentLabel : TTLabel {
    // Counts calls instead of drawing, so the test can tell whether the label itself or its style
    // chain drew the content.
    void drawContent(Rect) override { ++contents; }
    int contents = 0;
};

TEST(TTLabelTest, TheFontFallsBackOnTheStyleSheetsAndKeepsIt) {
    Ref<TTLabel> label = make<TTLabel>();
    ASSERT_TRUE(label->initWithText("Hello"));
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->frame(), RectZero);
    // The dynamic_cast gives null unless the global sheet is a TTDefaultStyleSheet, and the ASSERT
    // stops the test before its font is used.
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    ASSERT_TRUE(sheet);
    Font* font = label->font();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), sheet->font()->pointSize());
    // Pointer equality shows that the second call returned the same Font object rather than asking
    // the sheet again.
    EXPECT_EQ(label->font(), font) << "kept, not asked again";
}

TEST(TTLabelTest, OnlyAChangedTextOrFontRedisplays) {
    Ref<TTLabel> label = makeView<TTLabel>(makeRect(0, 0, 50, 20));
    Ref<Font> font = Font::systemFontOfSize(20);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool redisplays;
    } cases[] = {
        {"new text", [&] { label->setText("a"); }, true},
        {"same text", [&] { label->setText("a"); }, false},
        {"new font", [&] { label->setFont(font.get()); }, true},
        {"same font", [&] { label->setFont(font.get()); }, false},
    };
    // The cases depend on their order: "same text" repeats the "a" set by the case before it, and
    // "same font" repeats the font just set. Clearing the flag first isolates each change's own
    // effect.
    for (const Case& c : cases) {
        label->clearNeedsDisplay();
        c.change();
        EXPECT_EQ(label->needsDisplay(), c.redisplays) << c.what;
    }
    EXPECT_EQ(label->font(), font.get());
}

TEST(TTLabelTest, MeasuresTheTextThroughTheChainInTheFontAsSet) {
    Ref<TTLabel> label = make<TTLabel>();
    label->initWithText("Measure me");
    // The text is set, yet with no style sizeThatFits still returns SizeZero.
    EXPECT_EQ(label->sizeThatFits(Size{200, 100}), SizeZero) << "no style, no size";

    label->setStyle(make<TTTextStyle>().get());
    Ref<Font> big = Font::boldSystemFontOfSize(30);
    label->setFont(big.get());
    // Size{} gives a zero constraint, and the result equals the plain size of the text in the bold
    // 30-point font.
    EXPECT_EQ(label->sizeThatFits(Size{}), sizeWithFont("Measure me", big.get()));

    // With no font set the chain falls back on its own, not on the sheet's.
    Ref<TTLabel> plain = make<TTLabel>();
    plain->initWithText("Measure me");
    plain->setStyle(make<TTTextStyle>().get());
    // The expected font is the system font at systemFontSize, not the style sheet's font used in
    // the first test.
    EXPECT_EQ(plain->sizeThatFits(Size{}),
              sizeWithFont("Measure me", Font::systemFontOfSize(Font::systemFontSize()).get()));
}

TEST(TTLabelTest, DrawsItsTextThroughTheChain) {
    Ref<ContentLabel> label = makeView<ContentLabel>(makeRect(0, 0, 80, 30));
    label->setText("HHHH");
    label->setFont(Font::boldSystemFontOfSize(22).get());
    label->setBackgroundColor(Color::whiteColor().get());
    Ref<Image> blank = Renderer::renderView(label.get());
    EXPECT_EQ(label->contents, 1) << "without a style only the own content, which is empty";
    // Samples every 10 pixels along the middle row; all of them must stay white because nothing
    // drew the text.
    for (int x = 5; x < 80; x += 10)
        EXPECT_TRUE(fixtures::near(fixtures::pixelAt(blank.get(), x, 15), {255, 255, 255, 255}));

    label->setStyle(TTTextStyle::styleWithFont(nullptr, Color::blackColor().get(), nullptr).get());
    Ref<Image> image = Renderer::renderView(label.get());
    fixtures::saveRender(image.get(), "tt-label-text");
    EXPECT_EQ(label->contents, 1) << "the text style drew the content";
    int dark = 0;
    // Counts pixels whose red is below 80 over the whole 80x30 image; more than 40 of them on the
    // white ground means the text was drawn.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (fixtures::pixelAt(image.get(), x, y).r < 80) ++dark;
    EXPECT_GT(dark, 40);
}

} // namespace tt_label_test
