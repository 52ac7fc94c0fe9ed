/*
 * Tests TTPageControl sizing, dot drawing, style caching and taps. DotSheet gives two selectors.
 * "squareDot:" is a box with horizontal margins of 3 and padding of 5 around a solid fill, red
 * normally and green when selected. "plainDot:" is a fill that adds 4 to each side of the size and
 * has no margins. The fixture installs this sheet globally and makes a 101 by 20 control using
 * "squareDot:". render paints a white background and renders the view, so pixel probes can find
 * each dot's edges.
 */
#include "uitoolkit/ui/TTPageControl.h"

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTSolidFillStyle.h"
#include "uitoolkit/style/TTStyleSheet.h"

namespace tt_page_control_test {

using namespace platform;

// Dots 10 by 10 with margins 3 and 3: red, green when selected.
class DotSheet : public TTStyleSheet {
public:
    DotSheet() {
        addStyleOperation("squareDot:", &DotSheet::squareDot);
        addStyleOperation("plainDot:", &DotSheet::plainDot);
    }
    Ref<TTStyle> squareDot(unsigned state) {
        // Only the selected state is green; every other state gets a red dot.
        Ref<Color> color = state == ControlStateSelected ? Color::greenColor() : Color::redColor();
        // Padding of 5 on every side turns an empty fill into a 10 by 10 dot; the margins add 3 on
        // the left and right only.
        return TTBoxStyle::styleWithMargin(EdgeInsets{0, 3, 0, 3}, EdgeInsets{5, 5, 5, 5},
                                           TTSolidFillStyle::styleWithColor(color.get(), nullptr).get());
    }
    // No box style, so no margins: a fill that measures 4 by 4.
    struct SizedFill : TTSolidFillStyle {
        Size addToSize(Size size, TTStyleContext* context) override {
            // Adds 4 to both dimensions, then lets the base class apply any next style.
            return TTStyle::addToSize(Size{size.width + 4, size.height + 4}, context);
        }
    };
    Ref<TTStyle> plainDot(unsigned) {
        Ref<SizedFill> fill = make<SizedFill>();
        // No next style, so the size is 4 by 4.
        fill->initWithNext(nullptr);
        fill->setColor(Color::blueColor().get());
        return fill;
    }
};

class TTPageControlTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        sheet = make<DotSheet>();
        TTStyleSheet::setGlobalStyleSheet(sheet.get());
        control = makeView<TTPageControl>(makeRect(0, 0, 101, 20));
        control->setDotStyle("squareDot:");
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        UITest::TearDown();
    }
    Ref<Image> render() {
        control->setBackgroundColor(Color::whiteColor().get());
        return Renderer::renderView(control.get());
    }
    Ref<DotSheet> sheet;
    Ref<TTPageControl> control;
};

TEST_F(TTPageControlTest, StartsEmptyWithThePageDotStyle) {
    Ref<TTPageControl> fresh = makeView<TTPageControl>(makeRect(0, 0, 50, 10));
    EXPECT_EQ(fresh->dotStyle(), "pageDot:");
    EXPECT_EQ(fresh->numberOfPages(), 0);
    EXPECT_EQ(fresh->currentPage(), 0);
    EXPECT_FALSE(fresh->hidesForSinglePage());
    ASSERT_TRUE(fresh->backgroundColor());
    // The default background is a color with zero alpha.
    EXPECT_EQ(fresh->backgroundColor()->alpha(), 0);
}

TEST_F(TTPageControlTest, FitsTheDotsAndTheMarginsBetweenThem) {
    struct Case {
        const char* style;
        int pages;
        Size size;
    } cases[] = {
        {"squareDot:", 3, {42, 10}}, {"squareDot:", 1, {10, 10}},
        {"squareDot:", 0, {0, 10}}, // not a negative width
        {"plainDot:", 4, {16, 4}},   {"noSuchDot:", 4, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << c.pages);
        control->setDotStyle(c.style);
        control->setNumberOfPages(c.pages);
        // Width is pages times the dot width plus (pages - 1) times the margins 3 + 3: 3 pages
        // give 30 + 12 = 42, one page gives 10, and zero pages give 0. plainDot has no margins, so
        // 4 by 4 gives 16. An unknown selector gives no style and a zero size.
        EXPECT_EQ(control->sizeThatFits(Size{300, 300}), c.size);
    }
}

TEST_F(TTPageControlTest, DrawsTheDotsCentredAndTheCurrentOneInItsOwnLook) {
    control->setNumberOfPages(3);
    control->setCurrentPage(1);
    Ref<Image> image = render();
    fixtures::saveRender(image.get(), "tt-page-control");
    // round(101 / 2 - 21) = 30, then the left margin.
    const fixtures::Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    struct Probe {
        int x;
        fixtures::Rgba8 colour;
    } probes[] = {{32, white}, {33, red},   {42, red}, {43, white}, {48, white}, {49, green},
                  {58, green}, {59, white}, {65, red}, {74, red},   {75, white}};
    for (const Probe& p : probes)
        EXPECT_TRUE(fixtures::near(fixtures::pixelAt(image.get(), p.x, 10), p.colour)) << "x " << p.x;
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(image.get(), 40, 4), white)) << "y round(10 - 5) = 5";
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(image.get(), 40, 5), red));
}

TEST_F(TTPageControlTest, TheDefaultSheetsCurrentDotLooksDifferent) {
    TTStyleSheet::setGlobalStyleSheet(nullptr);
    Ref<TTPageControl> dots = makeView<TTPageControl>(makeRect(0, 0, 101, 20));
    dots->setNumberOfPages(3);
    dots->setBackgroundColor(Color::blackColor().get());
    Ref<Image> image = Renderer::renderView(dots.get());
    fixtures::saveRender(image.get(), "tt-page-control-default");
    // Dots 6 wide, 10 apart: 38 in all, from round(50.5 - 19) = 32.
    fixtures::Rgba8 current = fixtures::pixelAt(image.get(), 35, 10),
                    normal = fixtures::pixelAt(image.get(), 51, 10);
    EXPECT_FALSE(fixtures::near(current, normal, 40));
    EXPECT_FALSE(fixtures::near(normal, {0, 0, 0, 255}, 40)) << "the normal dot is drawn too";
    // x 43 falls in the gap between the first dot, x 32 to 37, and the second, which starts at 42.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(image.get(), 43, 10), {0, 0, 0, 255})) << "between dots";
}

TEST_F(TTPageControlTest, OnePageDrawsNothingUnlessItHidesForASinglePage) {
    control->setNumberOfPages(1);
    Ref<Image> image = render();
    // With hidesForSinglePage off, the spot where the only dot would be stays white.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(image.get(), 50, 10), {255, 255, 255, 255}));
    control->setHidesForSinglePage(true);
    control->setNeedsDisplay();
    image = render();
    // From round(50.5 - 5) = 46 plus the margin 3, the dot covers x 49 to 58, so x 50 lies inside
    // it.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(image.get(), 50, 10), {0, 255, 0, 255}))
        << "the single dot is the current one";
}

TEST_F(TTPageControlTest, DotStylesAreCachedUntilTheNameChanges) {
    TTStyle* normal = control->normalDotStyle();
    TTStyle* current = control->currentDotStyle();
    ASSERT_TRUE(normal && current);
    EXPECT_NE(normal, current);
    control->setDotStyle("squareDot:");
    // Setting the same name again keeps the cached style objects.
    EXPECT_EQ(control->normalDotStyle(), normal);
    EXPECT_EQ(control->currentDotStyle(), current);
    control->setDotStyle("plainDot:");
    // A new name fetches fresh styles: state 0 for the normal dot and state 4 for the current one,
    // and the sheet returns the same objects when asked again.
    EXPECT_EQ(control->normalDotStyle(), sheet->styleWithSelector("plainDot:", 0).get());
    EXPECT_EQ(control->currentDotStyle(), sheet->styleWithSelector("plainDot:", 4).get());
}

TEST_F(TTPageControlTest, ChangedCountsAndPagesRedisplayUnchecked) {
    control->clearNeedsDisplay();
    control->setNumberOfPages(0);
    // Setting the count it already has does not mark the control for redisplay.
    EXPECT_FALSE(control->needsDisplay());
    control->setCurrentPage(7);
    EXPECT_TRUE(control->needsDisplay());
    // A page past the count is stored and marks the control for redisplay.
    EXPECT_EQ(control->currentPage(), 7) << "no bound check";
}

struct ValueRecorder : Object {
    void changed(Object*) { ++count; }
    int count = 0;
};

TEST_F(TTPageControlTest, ATapInEitherHalfGoesOnePageThatWay) {
    Ref<Window> window = makeView<Window>(Screen::mainScreen()->bounds());
    control->setFrame(makeRect(20, 100, 200, 20));
    window->addSubview(control.get());
    window->makeKeyAndVisible();
    Ref<ValueRecorder> recorder = make<ValueRecorder>();
    control->addTarget(recorder.get(), SEL(ValueRecorder, changed), ControlEventValueChanged);
    control->setNumberOfPages(5);
    control->setCurrentPage(2);

    struct Case {
        float x;
        int page;
    } cases[] = {{30, 1}, {210, 2}, {215, 3}, {200, 4}, {125, 4},
                 {60, 3}, {21, 2},  {21, 1},  {21, 0},  {21, 0}};
    // The control spans x 20 to 220 in the window, with its middle at 120. A tap left of the
    // middle goes back a page and a tap right of it goes forward. At either end the page stays
    // put, as at 125 on page 4 and the last tap at 21 on page 0, but each tap still sends the
    // value-changed event, so the count rises every time.
    int sent = 0;
    for (const Case& c : cases) {
        touches.tap({c.x, 110});
        EXPECT_EQ(control->currentPage(), c.page) << "tap at " << c.x;
        EXPECT_EQ(recorder->count, ++sent);
    }
    // The drag starts on the control and is lifted at y 400, outside it.
    touches.drag({50, 110}, {50, 400}, 2);
    EXPECT_EQ(control->currentPage(), 0);
    EXPECT_EQ(recorder->count, sent) << "a touch lifted outside changes nothing";
    control->removeFromSuperview();
}

} // namespace tt_page_control_test
