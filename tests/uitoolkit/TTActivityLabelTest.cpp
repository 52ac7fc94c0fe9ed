/*
 * Tests TTActivityLabel: per-style backgrounds, bezel style, indicator, font, text colour and
 * shadow; the shorter initialisers; progress smoothing, where a timer moves the bar 0.01 per tick
 * toward the target; clamping of targets; the layout of bezel, label, indicator and bar;
 * sizeThatFits; and one render. The fixture's tick advances the clock just past one smoothing
 * interval and runs the main loop once, and its false result is read as no timer left. Colours are
 * compared channel by channel within 0.01.
 */
#include "uitoolkit/ui/TTActivityLabel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Text.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

namespace tt_activity_label_test {

using namespace platform;

class TTActivityLabelTest : public test::UITest {
protected:
    // One smoothing interval and a run-loop pass (a hair over the interval, so the timer is always due).
    bool tick() {
        clock.advance(0.0100001);
        return RunLoop::main().runOnce();
    }
    // The default 320x416 frame is what the layout tests centre on: its middle is x 160, y 208.
    static Ref<TTActivityLabel> label(int style, std::string text, Rect frame = makeRect(0, 0, 320, 416)) {
        Ref<TTActivityLabel> label = make<TTActivityLabel>();
        EXPECT_TRUE(label->initWithFrame(frame, style, std::move(text)));
        return label;
    }
    static TTDefaultStyleSheet* sheet() {
        // Null if the global style sheet is not a TTDefaultStyleSheet; the tests assume it is.
        return dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    }
};

// A null colour never matches; each channel may differ by less than 0.01.
bool sameColor(const Color* color, float r, float g, float b, float a) {
    return color && std::abs(color->red() - r) < 0.01f && std::abs(color->green() - g) < 0.01f &&
           std::abs(color->blue() - b) < 0.01f && std::abs(color->alpha() - a) < 0.01f;
}

// Each row gives one style's expected setup, e.g. style 2: a view background black at alpha 0.8,
// no bezel style, a WhiteLarge indicator, white text and a shadow; style 9 has no indicator and
// keeps the label's own font.
TEST_F(TTActivityLabelTest, EachStyleSetsItsBackgroundsIndicatorFontColourAndShadow) {
    Ref<Color> activity = sheet()->tableActivityTextColor();
    struct Case {
        int style;
        float viewWhite, viewAlpha;
        const char* bezel; // null: no style on the bezel
        std::optional<ActivityIndicatorViewStyle> indicator;
        bool bannerFont, whiteText, shadow;
    } cases[] = {
        {0, 0, 0, nullptr, ActivityIndicatorViewStyle::White, false, true, false},
        {1, 0, 0, nullptr, ActivityIndicatorViewStyle::Gray, false, false, false},
        {2, 0, 0.8f, nullptr, ActivityIndicatorViewStyle::WhiteLarge, false, true, true},
        {3, 0, 0, "blackBezel", ActivityIndicatorViewStyle::WhiteLarge, false, true, true},
        {4, 0, 0, "blackBanner", ActivityIndicatorViewStyle::White, true, true, true},
        {5, 0, 0, "whiteBezel", ActivityIndicatorViewStyle::Gray, false, false, false},
        {6, 1, 1, nullptr, ActivityIndicatorViewStyle::Gray, false, false, false},
        {9, 0, 0, nullptr, std::nullopt, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Ref<TTActivityLabel> view = label(c.style, "Loading...");
        EXPECT_EQ(view->style(), c.style);
        EXPECT_EQ(view->autoresizingMask(), 18u);
        EXPECT_TRUE(sameColor(view->backgroundColor(), c.viewWhite, c.viewWhite, c.viewWhite, c.viewAlpha));
        // The bezel's own background is clear in every style; any bezel look comes from its style.
        EXPECT_TRUE(sameColor(view->bezelView()->backgroundColor(), 0, 0, 0, 0));
        EXPECT_EQ(view->bezelView()->style(),
                  c.bezel ? TTStyleSheet::globalStyleSheet()->styleWithSelector(c.bezel).get() : nullptr);
        ASSERT_EQ(view->label()->superview(), view->bezelView());
        EXPECT_EQ(view->bezelView()->superview(), view.get());
        EXPECT_EQ(view->label()->lineBreakMode(), LineBreakModeTailTruncation);
        EXPECT_TRUE(sameColor(view->label()->backgroundColor(), 0, 0, 0, 0));
        if (c.indicator) {
            ASSERT_TRUE(view->activityIndicator());
            EXPECT_EQ(view->activityIndicator()->activityIndicatorViewStyle(), *c.indicator);
            EXPECT_EQ(view->activityIndicator()->superview(), view->bezelView());
            EXPECT_TRUE(view->isAnimating());
            float font =
                (c.bannerFont ? sheet()->activityBannerFont() : sheet()->activityLabelFont())->pointSize();
            EXPECT_EQ(view->font()->pointSize(), font);
            const Color* text = view->label()->textColor();
            if (c.whiteText)
                EXPECT_TRUE(sameColor(text, 1, 1, 1, 1));
            else
                EXPECT_TRUE(text->isEqual(activity.get()));
        } else {
            EXPECT_FALSE(view->activityIndicator());
            EXPECT_FALSE(view->isAnimating());
            EXPECT_EQ(view->font()->pointSize(), Font::labelFontSize()) << "the label's own font";
        }
        if (c.shadow) {
            // Shadowed styles use black at alpha 0.3 offset by one point right and down.
            EXPECT_TRUE(sameColor(view->label()->shadowColor(), 0, 0, 0, 0.3f));
            EXPECT_EQ(view->label()->shadowOffset(), (Size{1, 1}));
        } else {
            EXPECT_FALSE(view->label()->shadowColor());
        }
    }
}

TEST_F(TTActivityLabelTest, TheShorterInitialisersPickTheirDefaults) {
    // makeView with only a frame gives the white-box style and empty text; initWithStyle alone
    // leaves the frame zero.
    Ref<TTActivityLabel> plain = makeView<TTActivityLabel>(makeRect(0, 0, 100, 50));
    EXPECT_EQ(plain->style(), TTActivityLabelStyleWhiteBox);
    EXPECT_EQ(plain->text(), "");
    Ref<TTActivityLabel> styled = make<TTActivityLabel>();
    ASSERT_TRUE(styled->initWithStyle(TTActivityLabelStyleGray));
    EXPECT_EQ(styled->frame(), RectZero);
    EXPECT_EQ(styled->style(), TTActivityLabelStyleGray);
}

// From 0 the bar needs fifty 0.01 steps to reach 0.5 and one more tick to see the target met and
// stop the timer; the 100-tick cap keeps a timer that never stops from looping forever.
TEST_F(TTActivityLabelTest, SmoothingCreepsUpInHundredthsAndThenStopsItsTimer) {
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleWhite, "Saving");
    view->setSmoothesProgress(true);
    view->clearNeedsDisplay();
    view->layoutIfNeeded();
    view->setProgress(0.5f);
    ASSERT_TRUE(view->progressView());
    EXPECT_EQ(view->progressView()->superview(), view->bezelView());
    // Adding the bar on the first setProgress marks the view for layout.
    EXPECT_TRUE(view->needsLayout()) << "the new bar needs a place";
    EXPECT_EQ(view->progressView()->progress(), 0);
    EXPECT_TRUE(view->isSmoothing());

    int ticks = 0;
    float last = 0;
    while (view->isSmoothing() && ticks < 100) {
        ASSERT_TRUE(tick());
        float now = view->progressView()->progress();
        // The step is checked only while smoothing goes on, because the last tick stops the timer
        // without stepping.
        if (view->isSmoothing()) {
            EXPECT_NEAR(now - last, 0.01f, 1e-4f) << "tick " << ticks;
        }
        last = now;
        ++ticks;
    }
    EXPECT_NEAR(ticks, 51, 1) << "fifty steps and the tick that finds the target reached";
    EXPECT_NEAR(view->progressView()->progress(), 0.5f, 0.011f);
    // Fifty float additions of 0.01 may end a hair under 0.5, so the check allows 1e-4 below it.
    EXPECT_GE(view->progressView()->progress(), 0.5f - 1e-4f);
    EXPECT_FALSE(tick()) << "no timer left";
}

// After ten ticks toward 0.5 the bar is at about 0.1; a target below the bar is stored at once,
// but the bar never moves back and the next tick stops smoothing.
TEST_F(TTActivityLabelTest, ALowerTargetStopsAtTheNextTickWhereTheBarIs) {
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleWhite, "Saving");
    view->setSmoothesProgress(true);
    view->setProgress(0.5f);
    for (int i = 0; i < 10; ++i)
        tick();
    float reached = view->progressView()->progress();
    ASSERT_NEAR(reached, 0.1f, 0.001f);
    view->setProgress(0.05f);
    EXPECT_EQ(view->progress(), 0.05f);
    tick();
    EXPECT_FALSE(view->isSmoothing());
    EXPECT_EQ(view->progressView()->progress(), reached);

    // A lower target set while stopped starts the timer only for one tick.
    view->setProgress(0.02f);
    // Setting the target starts the timer again, and its single tick stops it without moving the
    // bar.
    EXPECT_TRUE(view->isSmoothing());
    tick();
    EXPECT_FALSE(view->isSmoothing());
    EXPECT_EQ(view->progressView()->progress(), reached);
}

TEST_F(TTActivityLabelTest, TargetsOutsideTheBarsRangeAreClampedSoSmoothingEnds) {
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleWhite, "Saving");
    view->setSmoothesProgress(true);
    // 2 is stored as 1 and -1 as 0; the clamped target 1 is reached in about 100 steps plus the
    // stopping tick, within the 150-tick cap.
    view->setProgress(2);
    EXPECT_EQ(view->progress(), 1);
    for (int i = 0; i < 150 && view->isSmoothing(); ++i)
        tick();
    EXPECT_FALSE(view->isSmoothing());
    EXPECT_EQ(view->progressView()->progress(), 1);
    view->setProgress(-1);
    EXPECT_EQ(view->progress(), 0);
}

TEST_F(TTActivityLabelTest, WithoutSmoothingTheBarJumpsAtOnce) {
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleWhite, "Saving");
    // Without smoothing the bar takes each value at once, and a later setProgress reuses the same
    // bar.
    view->setProgress(0.7f);
    EXPECT_FALSE(view->isSmoothing());
    EXPECT_FLOAT_EQ(view->progressView()->progress(), 0.7f);
    Ref<ProgressView> bar(view->progressView());
    view->setProgress(0.2f);
    EXPECT_EQ(view->progressView(), bar.get()) << "one bar";
    EXPECT_FLOAT_EQ(bar->progress(), 0.2f);
}

TEST_F(TTActivityLabelTest, ALabelLetGoWhileSmoothingStopsItsTimer) {
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleWhite, "Saving");
    view->setSmoothesProgress(true);
    view->setProgress(1);
    tick();
    // Stopping the indicator keeps its own timer from making tick report work, so only the
    // smoothing timer is tested.
    view->activityIndicator()->stopAnimating(); // its own timer would run on
    Weak<TTActivityLabel> weak(view);
    view = nullptr;
    // Dropping the last strong reference frees the label even while its smoothing timer is
    // scheduled, and that timer is gone after the next pass.
    EXPECT_FALSE(weak) << "the timer does not keep the label";
    EXPECT_FALSE(tick());
}

// The indicator is as tall as the smaller of the WhiteLarge indicator and the text; the content is
// indicator + 6 + text wide and the bezel adds 30 both ways, centred on 160,208 and floored.
TEST_F(TTActivityLabelTest, ABezelIsTheContentPlusThirtyCentredAndNoWiderThanTheScreenLessMargins) {
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleBlackBezel, "Loading...");
    view->layoutIfNeeded();
    Font* font = view->font();
    Size text = sizeWithFont("Loading...", font);
    float indicator = std::min(
        ActivityIndicatorView::sizeForStyle(ActivityIndicatorViewStyle::WhiteLarge).height, text.height);
    Size content{indicator + 6 + text.width, std::max(indicator, text.height)};
    Rect bezel = view->bezelView()->frame();
    EXPECT_EQ(bezel.size, (Size{content.width + 30, content.height + 30}));
    EXPECT_EQ(bezel.origin,
              (Point{std::floor(160 - bezel.size.width / 2), std::floor(208 - bezel.size.height / 2)}));
    Rect label = view->label()->frame();
    EXPECT_EQ(label.origin.x, std::floor(bezel.size.width / 2 - content.width / 2 + indicator + 6));
    EXPECT_EQ(label.size, text);
    EXPECT_EQ(view->activityIndicator()->frame(),
              makeRect(label.origin.x - indicator - 6, label.origin.y, indicator, indicator));

    std::string longText(120, 'W');
    view->setText(longText);
    EXPECT_TRUE(view->needsLayout());
    view->layoutIfNeeded();
    float screen = TTScreenBounds().size.width;
    bezel = view->bezelView()->frame();
    // Long text caps the bezel at the screen width less 20, e.g. 300 wide at x floor(160 - 150) =
    // 10 on a 320-point screen, and the label is cut to fit inside it.
    EXPECT_EQ(bezel.size.width, screen - 20);
    EXPECT_EQ(bezel.origin.x, std::floor(160 - (screen - 20) / 2));
    EXPECT_EQ(view->label()->frame().size.width, screen - 20 - indicator - 6 - 30) << "cut to the bezel";
    // The content is then the bezel less the indicator's room, centred.
    float room = indicator + 6, cut = screen - 20 - room;
    EXPECT_EQ(view->label()->frame().origin.x, std::floor((screen - 20) / 2 - cut / 2 + room));
}

TEST_F(TTActivityLabelTest, AStoppedIndicatorLeavesSixPointsBeforeTheLabel) {
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleGray, "Wait");
    // With the indicator stopped its frame becomes zero, yet the label still starts 6 points after
    // where the content begins.
    view->setIsAnimating(false);
    EXPECT_FALSE(view->isAnimating());
    view->layoutIfNeeded();
    Size text = sizeWithFont("Wait", view->font());
    EXPECT_EQ(view->bezelView()->frame(), makeRect(0, 0, 320, 416)) << "the whole view";
    float contentLeft = std::floor(160 - (6 + text.width) / 2);
    EXPECT_EQ(view->label()->frame().origin.x, contentLeft + 6);
    // The Gray style has no bezel style, so the bezel fills the view; the content is centred in
    // the height less 16 of padding and then moved down by 8.
    EXPECT_EQ(view->label()->frame().origin.y, std::floor((416 - 16) / 2.0f - text.height / 2) + 8);
    EXPECT_EQ(view->activityIndicator()->frame().size, SizeZero);
}

TEST_F(TTActivityLabelTest, TheBarSitsAboveTheLabelAcrossTheBezel) {
    // The bar runs from x 6 across 288 points, the 300-point frame less 6 on each side, above the
    // label, which starts bar + 6 - 1 below the bar's top.
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleWhiteBox, "Uploading", makeRect(0, 0, 300, 100));
    view->setProgress(0.25f);
    view->layoutIfNeeded();
    Size text = sizeWithFont("Uploading", view->font());
    float bar = ProgressView::kDefaultHeight;
    float indicator =
        std::min(ActivityIndicatorView::sizeForStyle(ActivityIndicatorViewStyle::Gray).height, text.height);
    float contentHeight = std::max(indicator, text.height) + bar + 6;
    float top = std::floor((100 - 16) / 2.0f - contentHeight / 2) + 8;
    EXPECT_EQ(view->progressView()->frame(), makeRect(6, top, 288, bar));
    EXPECT_EQ(view->label()->frame().origin.y, top + bar + 6 - 1);
}

// The given width is kept and the height 3 is ignored; the height is one text line plus padding,
// 16 plain or 30 for bezels, plus bar height and a 6-point gap when a bar exists.
TEST_F(TTActivityLabelTest, SizeThatFitsIsOneLineWithPaddingAndTheBar) {
    struct Case {
        int style;
        bool bar;
        float extra;
    } cases[] = {
        {TTActivityLabelStyleWhite, false, 16},
        {TTActivityLabelStyleBlackBezel, false, 30},
        {TTActivityLabelStyleWhiteBezel, true, 30 + ProgressView::kDefaultHeight + 6},
        {TTActivityLabelStyleBlackBanner, true, 16 + ProgressView::kDefaultHeight + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Ref<TTActivityLabel> view = label(c.style, "Text");
        if (c.bar) view->setProgress(0.5f);
        Size size = view->sizeThatFits(Size{250, 3});
        EXPECT_EQ(size.width, 250);
        EXPECT_FLOAT_EQ(size.height, view->font()->ttLineHeight() + c.extra);
    }
}

TEST_F(TTActivityLabelTest, ABezelDrawsBehindWhiteText) {
    Ref<TTActivityLabel> view = label(TTActivityLabelStyleBlackBezel, "Loading", makeRect(0, 0, 200, 120));
    view->setProgress(0.5f);
    view->layoutIfNeeded();
    Ref<Image> image = Renderer::renderView(view.get());
    fixtures::saveRender(image.get(), "tt-activity-label-bezel");
    Rect bezel = view->bezelView()->frame();
    // A pixel 4 points inside the bezel's left edge at mid height must be mostly opaque and dark,
    // while the corner at 2,2 outside the bezel stays fully transparent.
    fixtures::Rgba8 inside =
        fixtures::pixelAt(image.get(), int(bezel.origin.x + 4), int(bezel.origin.y + bezel.size.height / 2));
    EXPECT_GT(inside.a, 100) << "the bezel is painted";
    EXPECT_LT(inside.r, 80) << "dark";
    EXPECT_EQ(fixtures::pixelAt(image.get(), 2, 2).a, 0) << "outside the bezel the view is clear";
}

} // namespace tt_activity_label_test
