/*
 * Tests TTView. A TTView redraws on resize and draws its style chain over its bounds, then its own
 * content, unless a style in the chain reported drawing the content. It measures by passing a zero
 * size through the chain, and lets an assigned layout place its subviews during the layout pass.
 * Probe and DrewContent are style doubles, and ContentCounter records each drawContent call.
 */
#include "uitoolkit/ui/TTView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "uitoolkit/style/TTFlowLayout.h"
#include "uitoolkit/style/TTStyleContext.h"

namespace tt_view_test {

using namespace platform;

// A style that records the frames it is handed and adds a fixed margin when measuring.
struct Probe : TTStyle {
    void draw(TTStyleContext* context) override {
        frames.push_back(context->frame());
        // Calling the base after recording lets the rest of the chain draw too.
        TTStyle::draw(context);
    }
    Size addToSize(Size size, TTStyleContext* context) override {
        sawFont = context->font() != nullptr;
        // Adds 12 by 8 before the base goes on, so the margin reaches the measured size.
        return TTStyle::addToSize(Size{size.width + 12, size.height + 8}, context);
    }
    std::vector<Rect> frames;
    // Starts true, so a false can only come from addToSize seeing a context without a font.
    bool sawFont = true;
};

// Stands for a content style: it says the content was drawn.
struct DrewContent : TTStyle {
    void draw(TTStyleContext* context) override {
        // Setting this flag is what tells the view to skip its own drawContent.
        context->setDidDrawContent(true);
        TTStyle::draw(context);
    }
};

struct ContentCounter : TTView {
    void drawContent(Rect rect) override { contents.push_back(rect); }
    std::vector<Rect> contents;
};

TEST(TTViewTest, ANewViewRedrawsOnResizeAndHasNoStyleOrLayout) {
    Ref<TTView> view = makeView<TTView>(makeRect(0, 0, 10, 10));
    EXPECT_EQ(view->contentMode(), ViewContentMode::Redraw);
    EXPECT_FALSE(view->style());
    EXPECT_FALSE(view->layout());
    // Without a style nothing is added, so the fit is 0 by 0 whatever size is offered.
    EXPECT_EQ(view->sizeThatFits(Size{100, 100}), (Size{0, 0}));
}

TEST(TTViewTest, TheStyleChainDrawsOverTheBoundsThenTheContentUnlessItDrewIt) {
    Ref<ContentCounter> view = makeView<ContentCounter>(makeRect(5, 5, 30, 20));
    Renderer::renderView(view.get());
    ASSERT_EQ(view->contents.size(), 1u) << "without a style only the content is drawn";

    Ref<Probe> probe = make<Probe>();
    probe->init();
    view->clearNeedsDisplay();
    view->setStyle(probe.get());
    EXPECT_TRUE(view->needsDisplay());
    Renderer::renderView(view.get());
    // The view's frame starts at (5, 5), but the style is handed the bounds, starting at (0, 0).
    EXPECT_EQ(probe->frames, (std::vector<Rect>{makeRect(0, 0, 30, 20)}));
    EXPECT_EQ(view->contents.size(), 2u);

    // A style of the chain drew the content: the view does not draw it again. A chain changed in place
    // shows once the view is marked (views keep what they drew).
    probe->setNext(make<DrewContent>().get());
    view->setNeedsDisplay();
    Renderer::renderView(view.get());
    // The probe drew again, but the DrewContent next in the chain kept the content count at 2.
    EXPECT_EQ(probe->frames.size(), 2u);
    EXPECT_EQ(view->contents.size(), 2u);

    view->clearNeedsDisplay();
    view->setStyle(probe.get());
    EXPECT_FALSE(view->needsDisplay()) << "the same style again changes nothing";
}

TEST(TTViewTest, SizeThatFitsIsWhatTheChainAddsToNothing) {
    Ref<TTView> view = makeView<TTView>(makeRect(0, 0, 300, 300));
    Ref<Probe> probe = make<Probe>();
    probe->init();
    view->setStyle(probe.get());
    // The chain starts from zero, not from the offered 100 by 100: 0 + 12 by 0 + 8.
    EXPECT_EQ(view->sizeThatFits(Size{100, 100}), (Size{12, 8}));
    // The measuring context carries no font.
    EXPECT_FALSE(probe->sawFont);
}

TEST(TTViewTest, TheLayoutPlacesTheSubviewsInTheLayoutPass) {
    Ref<TTView> view = makeView<TTView>(makeRect(0, 0, 100, 100));
    Ref<View> a = makeView(makeRect(50, 50, 30, 10)), b = makeView(makeRect(50, 50, 30, 10));
    view->addSubview(a.get());
    view->addSubview(b.get());
    view->layoutIfNeeded();
    EXPECT_EQ(a->frame(), makeRect(50, 50, 30, 10)) << "no layout, nothing moves";

    Ref<TTFlowLayout> flow = make<TTFlowLayout>();
    flow->setSpacing(5);
    view->setLayout(flow.get());
    EXPECT_FALSE(view->needsLayout()) << "setting a layout does not lay out";
    view->setNeedsLayout();
    view->layoutIfNeeded();
    // The flow places a at x 0 and b at 30 + 5 = 35, both on the top row.
    EXPECT_EQ(a->frame(), makeRect(0, 0, 30, 10));
    EXPECT_EQ(b->frame(), makeRect(35, 0, 30, 10));
}

} // namespace tt_view_test
