/*
 * Tests a chain of styles linked through next, where draw, addToSize and addToInsets each pass
 * through every style of the main chain. A part style holds a chain of its own that the main pass
 * skips; styleForPart finds it by name and drawPart runs it. Further tests cover appending to a
 * chain, finding a style by class, building gradient stops from colours, and the style context's
 * defaults and its delegate, which is not retained. RecordingStyle logs on draw and adds fixed
 * amounts, so a result shows how many styles took part and in what order.
 */
#include "uitoolkit/style/TTStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uitoolkit/style/TTPartStyle.h"
#include "uitoolkit/style/TTRectangleShape.h"
#include "uitoolkit/style/TTRoundedRectangleShape.h"
#include "uitoolkit/style/TTStyleContext.h"

namespace tt_style_test {

using namespace platform;

// Writes its tag to a log when drawn, and grows sizes and insets by its tag's length, so a test sees which
// styles of a chain took part and in which order.
class RecordingStyle : public TTStyle {
public:
    // initWithNext links the chain before tag and log are set; the log is borrowed, so it has to
    // outlive the style.
    static Ref<RecordingStyle> style(std::string tag, std::vector<std::string>* log,
                                     TTStyle* next = nullptr) {
        auto s = make<RecordingStyle>();
        s->initWithNext(next);
        s->tag_ = std::move(tag);
        s->log_ = log;
        return s;
    }
    void draw(TTStyleContext* context) override {
        log_->push_back(tag_);
        TTStyle::draw(context);
    }
    // Each RecordingStyle adds 1 to the width and 2 to the height before passing on; with two of
    // them in the main chain, 10 x 10 becomes 12 x 14.
    Size addToSize(Size size, TTStyleContext* context) override {
        return TTStyle::addToSize(Size{size.width + 1, size.height + 2}, context);
    }
    // Adds the size's width to the left inset; with width 5 and two recording styles in the main
    // chain, left ends at 10.
    EdgeInsets addToInsets(EdgeInsets insets, Size size) override {
        insets.left += size.width;
        return TTStyle::addToInsets(insets, size);
    }

private:
    std::string tag_;
    std::vector<std::string>* log_ = nullptr;
};
class RecordingSubstyle : public RecordingStyle {};

// Builds a base style that only forwards to next, used as a filler link in chains.
Ref<TTStyle> plainStyle(TTStyle* next = nullptr) {
    auto s = make<TTStyle>();
    s->initWithNext(next);
    return s;
}

TEST(TTStyleTest, ALoneStylePassesSizesAndInsetsThrough) {
    auto lone = plainStyle();
    auto context = make<TTStyleContext>();
    EXPECT_EQ(lone->addToSize(Size{3, 4}, context.get()), (Size{3, 4}));
    EXPECT_EQ(lone->addToInsets(EdgeInsets{1, 2, 3, 4}, Size{10, 10}), (EdgeInsets{1, 2, 3, 4}));
    lone->draw(context.get()); // draws nothing, and needs no drawing context
}

TEST(TTStyleTest, AChainDrawsAndMeasuresThroughEveryStyleButParts) {
    std::vector<std::string> log;
    auto partChain = RecordingStyle::style("in part", &log);
    // The chain runs a, plain, the "image" part, then b; the part's own "in part" chain stays
    // outside the main pass, so drawing logs only "a" and "b".
    auto chain =
        RecordingStyle::style("a", &log,
                              plainStyle(TTPartStyle::styleWithName("image", partChain.get(),
                                                                    RecordingStyle::style("b", &log).get())
                                             .get())
                                  .get());
    auto context = make<TTStyleContext>();
    chain->draw(context.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(chain->addToSize(Size{10, 10}, context.get()), (Size{12, 14}));
    EXPECT_EQ(chain->addToInsets(EdgeInsets{}, Size{5, 0}), (EdgeInsets{0, 10, 0, 0}));

    log.clear();
    // styleForPart searches the chain by name; drawPart then runs only the part's own chain, so
    // the log holds just "in part".
    auto* part = dynamic_cast<TTPartStyle*>(chain->styleForPart("image"));
    ASSERT_TRUE(part);
    part->drawPart(context.get());
    EXPECT_EQ(log, (std::vector<std::string>{"in part"}));
    EXPECT_EQ(chain->styleForPart("title"), nullptr);
}

TEST(TTStyleTest, AddStyleAppendsAtTheEnd) {
    // A chain three long: addStyle walks to its end and links the added style after the third.
    auto first = plainStyle(plainStyle(plainStyle().get()).get());
    auto added = plainStyle();
    first->addStyle(added.get());
    EXPECT_EQ(first->next()->next()->next(), added.get());
    EXPECT_EQ(added->next(), nullptr);

    auto lone = plainStyle();
    auto other = plainStyle();
    lone->addStyle(other.get());
    EXPECT_EQ(lone->next(), other.get());
    auto third = plainStyle();
    // next(style) sets the link and returns the receiver, so calls can be chained.
    EXPECT_EQ(other->next(third.get()), other.get()) << "answers the receiver, for chains in one expression";
    EXPECT_EQ(other->next(), third.get());
}

TEST(TTStyleTest, FirstStyleOfClassMatchesSubclasses) {
    std::vector<std::string> log;
    auto sub = make<RecordingSubstyle>();
    auto chain = plainStyle(sub.get());
    // The search starts at the receiver and matches subclasses, so RecordingStyle finds the
    // RecordingSubstyle and TTStyle finds the receiver itself.
    EXPECT_EQ(chain->firstStyleOfClass<RecordingStyle>(), sub.get());
    EXPECT_EQ(chain->firstStyleOfClass<TTStyle>(), chain.get());
    EXPECT_EQ(chain->firstStyleOfClass<TTPartStyle>(), nullptr);
}

TEST(TTStyleTest, GradientStopsFromGreyRgbAndMissingColours) {
    auto style = plainStyle();
    // A grey colour of white 0.4 and alpha 0.5 gives one stop with red, green and blue all 0.4 and
    // alpha 0.5.
    auto grey = style->newGradientWithColors({Color::colorWithWhite(0.4f, 0.5f)}, 1);
    ASSERT_EQ(grey->stops().size(), 1u);
    const GradientStop& s = grey->stops()[0];
    EXPECT_FLOAT_EQ(s.rgba[0], 0.4f);
    EXPECT_FLOAT_EQ(s.rgba[1], 0.4f);
    EXPECT_FLOAT_EQ(s.rgba[2], 0.4f);
    EXPECT_FLOAT_EQ(s.rgba[3], 0.5f);

    const float at[] = {0.25f, 0.75f};
    // With locations {0.25, 0.75} and a count of 2, only the first two colours are used: the null
    // one gives alpha 0, blue gives a blue component of 1, and red is ignored.
    auto mixed = style->newGradientWithColors({nullptr, Color::blueColor(), Color::redColor()}, at, 2);
    ASSERT_EQ(mixed->stops().size(), 2u) << "only `count` colours";
    EXPECT_FLOAT_EQ(mixed->stops()[0].location, 0.25f);
    EXPECT_FLOAT_EQ(mixed->stops()[0].rgba[3], 0) << "a missing colour is transparent black";
    EXPECT_FLOAT_EQ(mixed->stops()[1].rgba[2], 1);
    // A count of 5 with a single colour still yields one stop, never more stops than colours.
    EXPECT_EQ(style->newGradientWithColors({Color::redColor()}, 5)->stops().size(), 1u)
        << "count past the colours";
}

// Implements only TextForLayer, so a lookup of any other delegate callback answers null.
class TextView : public Object, public TTStyleDelegate::TextForLayer {
public:
    std::string textForLayerWithStyle(TTStyle*) override { return "Hi"; }
};

TEST(TTStyleTest, ContextDefaultsAndItsDelegateIsNotKept) {
    auto context = make<TTStyleContext>();
    EXPECT_EQ(context->shape(), TTRectangleShape::shape()) << "never null";
    auto rounded = TTRoundedRectangleShape::shapeWithRadius(4);
    context->setShape(rounded.get());
    EXPECT_EQ(context->shape(), rounded.get());
    EXPECT_EQ(context->frame(), RectZero);
    EXPECT_FALSE(context->didDrawContent());

    auto view = make<TextView>();
    context->setDelegate(view.get());
    // setDelegate takes no reference, so the count stays 1, and once the view is released the
    // context's delegate reads null.
    EXPECT_EQ(view->retainCount(), 1u);
    ASSERT_TRUE(context->delegateAnswering<TTStyleDelegate::TextForLayer>());
    EXPECT_EQ(context->delegateAnswering<TTStyleDelegate::TextForLayer>()->textForLayerWithStyle(nullptr),
              "Hi");
    EXPECT_EQ(context->delegateAnswering<TTStyleDelegate::DrawLayer>(), nullptr) << "a callback it lacks";
    view = nullptr;
    EXPECT_EQ(context->delegate(), nullptr);
}

} // namespace tt_style_test
