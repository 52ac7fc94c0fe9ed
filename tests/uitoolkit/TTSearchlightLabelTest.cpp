/*
 * Tests a label that draws its text in a base colour and sweeps a bright spot across it, driven by
 * a timer on the main run loop. The fixture moves a test clock forward by one sweep interval and
 * then runs one run-loop pass, so each step() fires the timer once at most. Rendered images are
 * checked through their red channel, which works because the label is white-ish text on black: a
 * base colour of 0.25 white gives about 64, and the spot pushes it past 200.
 */
#include "uitoolkit/ui/TTSearchlightLabel.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"

namespace tt_searchlight_label_test {

using namespace platform;

// Fixture helpers: step() drives the sweep, label() builds a bold 24-point label on black, and
// brightest() and lastInkColumn() read rendered pixels.
class TTSearchlightLabelTest : public test::UITest {
protected:
    // One step of the sweep and a run-loop pass (a hair over the interval, so the timer is always due).
    bool step() {
        clock.advance(TTSearchlightLabel::kSpotlightInterval + 1e-6);
        // The tests read runOnce()'s result as "something ran", so false after stopAnimating or
        // release means no timer fired.
        return RunLoop::main().runOnce();
    }
    static Ref<TTSearchlightLabel> label(std::string text, Rect frame = makeRect(0, 0, 200, 40)) {
        Ref<TTSearchlightLabel> view = makeView<TTSearchlightLabel>(frame);
        view->setText(std::move(text));
        view->setFont(Font::boldSystemFontOfSize(24).get());
        view->setBackgroundColor(Color::blackColor().get());
        return view;
    }
    // The brightest red component of the columns [from, to) of the image.
    static int brightest(const Image* image, int from, int to) {
        // An empty range (from >= to) gives 0. Every row of each column is scanned, so the result
        // is the red peak anywhere in that vertical band.
        int best = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image->height(); ++y)
                best = std::max<int>(best, fixtures::pixelAt(image, x, y).r);
        return best;
    }
    // The rightmost column with any ink, -1 for none.
    static int lastInkColumn(const Image* image) {
        // Scans from the right edge, one column at a time, and treats a red value above 20 as ink,
        // so faint edge pixels below that do not count.
        for (int x = image->width() - 1; x >= 0; --x)
            if (brightest(image, x, x + 1) > 20) return x;
        return -1;
    }
};

// A label made without the helper shows the defaults: empty text, the global sheet's font size,
// 0.25 white text, a white spot, left alignment, a clear background, centred content, and no
// animation.
TEST_F(TTSearchlightLabelTest, StartsWithItsDefaults) {
    Ref<TTSearchlightLabel> view = makeView<TTSearchlightLabel>(makeRect(0, 0, 100, 20));
    EXPECT_EQ(view->text(), "");
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    ASSERT_TRUE(sheet && view->font());
    EXPECT_EQ(view->font()->pointSize(), sheet->font()->pointSize());
    EXPECT_TRUE(view->textColor()->isEqual(Color::colorWithWhite(0.25f, 1).get()));
    EXPECT_TRUE(view->spotlightColor()->isEqual(Color::whiteColor().get()));
    EXPECT_EQ(view->textAlignment(), TextAlignmentLeft);
    EXPECT_EQ(view->backgroundColor()->alpha(), 0);
    EXPECT_EQ(view->contentMode(), ViewContentMode::Center);
    EXPECT_FALSE(view->isAnimating());
    view->setText("Hi");
    // sizeThatFits ignores the size it is given and answers the measured size of the text.
    EXPECT_EQ(view->sizeThatFits(Size{1, 1}), sizeWithFont("Hi", view->font()));
}

// A second startAnimating while running neither resets the point nor adds a timer: two steps move
// it exactly two kSpotlightSteps from -0.5.
TEST_F(TTSearchlightLabelTest, TwoStartsRunOneTimerAndAStopWhileStoppedOnlyRedraws) {
    Ref<TTSearchlightLabel> view = label("Slide");
    view->startAnimating();
    EXPECT_EQ(view->spotlightPoint(), -0.5f);
    step();
    view->startAnimating();
    EXPECT_FLOAT_EQ(view->spotlightPoint(), -0.5f + TTSearchlightLabel::kSpotlightStep) << "not restarted";
    step();
    EXPECT_FLOAT_EQ(view->spotlightPoint(), -0.5f + 2 * TTSearchlightLabel::kSpotlightStep) << "one timer";

    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_FALSE(step()) << "the timer is gone";
    // Clearing first shows that a stop while already stopped still requests a redraw, even though
    // there is nothing to cancel.
    view->clearNeedsDisplay();
    view->stopAnimating();
    EXPECT_TRUE(view->needsDisplay());
    EXPECT_FALSE(view->isAnimating());
}

// The quiet-range bounds in the final message imply a step of 0.040625. Steps 1–49 reach at most
// 1.490625 and redraw. Steps 50–61 run from 1.53125 to 1.978125 with no redraw, which is 12 quiet
// steps. Step 62 would reach 2.01875, so the point wraps to -0.5.
TEST_F(TTSearchlightLabelTest, TheSweepPausesBetweenOneAndAHalfAndTwoTextWidths) {
    Ref<TTSearchlightLabel> view = label("Slide");
    view->startAnimating();
    int quiet = 0;
    for (int i = 1; i <= 62; ++i) {
        view->clearNeedsDisplay();
        step();
        float point = view->spotlightPoint();
        if (i < 62) {
            EXPECT_NEAR(point, -0.5f + i * TTSearchlightLabel::kSpotlightStep, 1e-4f);
            // A redraw is requested only while the point is at most 1.5; between 1.5 and 2 the
            // timer runs without marking the view dirty.
            EXPECT_EQ(view->needsDisplay(), point <= 1.5f) << "step " << i;
            quiet += !view->needsDisplay();
        } else {
            EXPECT_EQ(point, -0.5f) << "past 2 it starts again";
            EXPECT_TRUE(view->needsDisplay());
        }
    }
    EXPECT_EQ(quiet, 12) << "1.53125 ... 1.978125";
}

TEST_F(TTSearchlightLabelTest, AlignmentsPlaceTheTextInTheFrame) {
    Ref<TTSearchlightLabel> view = label("HIH");
    float width = sizeWithFont("HIH", view->font()).width;
    view->setTextAlignment(TextAlignmentRight);
    Ref<Image> right = Renderer::renderView(view.get());
    fixtures::saveRender(right.get(), "tt-searchlight-right");
    EXPECT_GE(lastInkColumn(right.get()), 200 - 5) << "the text ends at the frame's right edge";
    EXPECT_EQ(brightest(right.get(), 0, int(200 - width) - 2), 0);

    view->setTextAlignment(TextAlignmentCenter);
    view->setNeedsDisplay();
    Ref<Image> centre = Renderer::renderView(view.get());
    // The centred text starts at half the spare width, rounded up: a text width of 51 gives 100 −
    // 25.5 = 74.5, so column 75.
    int start = int(std::ceil(100 - width / 2));
    EXPECT_EQ(brightest(centre.get(), 0, start - 1), 0);
    EXPECT_GT(brightest(centre.get(), start, start + 4), 20) << "an H's stem starts at the rounded-up start";
}

TEST_F(TTSearchlightLabelTest, TheSpotBrightensTheTextAroundIt) {
    Ref<TTSearchlightLabel> view = label("HHHHHHHHHHHH", makeRect(0, 0, 220, 40));
    Ref<Image> plain = Renderer::renderView(view.get());
    int base = brightest(plain.get(), 0, 220);
    // 0.25 white gives a red of about 64 on black, so this is the base text with no spot.
    EXPECT_NEAR(base, 64, 8) << "a label that never animates draws only the base text";

    view->startAnimating();
    float width = view->sizeThatFits(Size{}).width;
    // Each step adds kSpotlightStep, so the loop stops at the first point at or past 0.5, near the
    // middle of the text.
    while (view->spotlightPoint() < 0.5f)
        step(); // the spot near the middle of the text
    // The spot's x is the point taken as a fraction of the text width, measured from the left edge
    // of the left-aligned text.
    float spot = width * view->spotlightPoint();
    Ref<Image> lit = Renderer::renderView(view.get());
    fixtures::saveRender(lit.get(), "tt-searchlight-spot");
    EXPECT_GT(brightest(lit.get(), int(spot) - 3, int(spot) + 3), 200);
    EXPECT_LE(brightest(lit.get(), 0, 20), base + 8) << "far from the spot the text keeps its colour";
    EXPECT_LE(brightest(lit.get(), int(width) - 20, int(width)), base + 8);
}

// The last character is a multi-byte UTF-8 sequence; ink past the width of the first three letters
// shows it was drawn.
TEST_F(TTSearchlightLabelTest, DrawsTextBeyondASingleByteEncoding) {
    Ref<TTSearchlightLabel> view = label("Caf\xC3\xA9");
    Ref<Image> image = Renderer::renderView(view.get());
    fixtures::saveRender(image.get(), "tt-searchlight-cafe");
    float caf = sizeWithFont("Caf", view->font()).width;
    EXPECT_GT(lastInkColumn(image.get()), int(caf) + 4) << "the accented e is drawn";
}

// The label starts animating with a zero frame and is given a real frame only afterwards.
// Mid-sweep, the text still shows nothing brighter than the base of about 64.
TEST_F(TTSearchlightLabelTest, AnEmptyFrameMakesNoMaskAndShowsNoSpot) {
    Ref<TTSearchlightLabel> view = label("HHHHHHHH", RectZero);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    view->setFrame(makeRect(0, 0, 200, 40));
    while (view->spotlightPoint() < 0.5f)
        step();
    Ref<Image> image = Renderer::renderView(view.get());
    EXPECT_NEAR(brightest(image.get(), 0, 200), 64, 8);
}

// The running timer does not keep the label alive: dropping the only Ref destroys it, and the next
// pass finds no timer to run.
TEST_F(TTSearchlightLabelTest, ALabelLetGoWhileAnimatingStopsItsTimer) {
    Ref<TTSearchlightLabel> view = label("Slide");
    view->startAnimating();
    Weak<TTSearchlightLabel> weak(view);
    view = nullptr;
    EXPECT_FALSE(weak);
    EXPECT_FALSE(step());
}

} // namespace tt_searchlight_label_test
