/*
 * Checks the geometry of the box and inset styles: how padding changes the content frame handed to
 * the delegate and the size a style adds, and how an inset moves the frame and adds to insets. The
 * worked numbers below show that the insets read as top, left, bottom, right.
 */
#include "uitoolkit/style/TTBoxStyle.h"

#include <gtest/gtest.h>

#include "uitoolkit/style/TTContentStyle.h"
#include "uitoolkit/style/TTInsetStyle.h"
#include "uitoolkit/style/TTStyleContext.h"

namespace tt_box_style_test {

using namespace platform;

class ContentView : public Object, public TTStyleDelegate::DrawLayer {
public:
    void drawLayer(TTStyleContext* context, TTStyle*) override { seen = context->contentFrame(); }
    // Holds the content frame passed to drawLayer; the -1 rectangle left in place shows the
    // delegate was never called.
    Rect seen{{-1, -1}, {-1, -1}};
};

TEST(TTBoxStyleTest, PaddingNarrowsTheContentAndGrowsTheSize) {
    auto view = make<ContentView>();
    auto context = make<TTStyleContext>();
    context->setDelegate(view.get());
    context->setContentFrame(makeRect(0, 0, 100, 40));
    auto box = TTBoxStyle::styleWithMargin(EdgeInsets{9, 9, 9, 9}, EdgeInsets{2, 4, 2, 4}, Size{50, 50}, 1,
                                           TTContentStyle::styleWithNext(nullptr).get());
    // Only the padding counts: 10 + 4 + 4 = 18 wide, 10 + 2 + 2 = 14 high.
    EXPECT_EQ(box->addToSize(Size{10, 10}, context.get()), (Size{18, 14}))
        << "margin and minimum not applied";
    box->draw(context.get());
    EXPECT_EQ(view->seen, makeRect(4, 2, 92, 36));
    EXPECT_TRUE(context->didDrawContent());
    EXPECT_EQ(TTBoxStyle::styleWithFloats(2, nullptr)->position(), 2);
}

TEST(TTBoxStyleTest, InsetShrinksTheFrameAndAddsToInsets) {
    auto context = make<TTStyleContext>();
    context->setFrame(makeRect(10, 10, 100, 40));
    auto inset = TTInsetStyle::styleWithInset(EdgeInsets{1, 2, 3, 4}, nullptr);
    inset->draw(context.get());
    // x is 10 + 2, y is 10 + 1, width is 100 - 2 - 4 and height is 40 - 1 - 3.
    EXPECT_EQ(context->frame(), makeRect(12, 11, 94, 36));
    EXPECT_EQ(inset->addToInsets(EdgeInsets{1, 1, 1, 1}, Size{100, 40}), (EdgeInsets{2, 3, 4, 5}));
}

} // namespace tt_box_style_test
