/*
 * Checks that adding a TTUnclippedView under a chain of clipping views turns clipping off on it
 * and on each superview up to the top, while a sibling branch keeps clipping.
 */
#include "uitoolkit/ui/TTUnclippedView.h"

#include <gtest/gtest.h>

namespace tt_unclipped_view_test {

using namespace platform;

TEST(TTUnclippedViewTest, JoiningASuperviewStopsClippingAllTheWayUp) {
    Ref<View> top = makeView<View>(makeRect(0, 0, 100, 100));
    Ref<View> middle = makeView<View>(makeRect(0, 0, 50, 50));
    Ref<View> sibling = makeView<View>(makeRect(0, 0, 50, 50));
    Ref<TTUnclippedView> unclipped = makeView<TTUnclippedView>(makeRect(0, 0, 20, 20));
    for (View* view : {top.get(), middle.get(), sibling.get(), static_cast<View*>(unclipped.get())})
        view->setClipsToBounds(true);
    top->addSubview(middle.get());
    top->addSubview(sibling.get());
    // All four views clip before they are joined, so the false results below can only come from
    // this addSubview.
    middle->addSubview(unclipped.get());
    EXPECT_FALSE(unclipped->clipsToBounds());
    EXPECT_FALSE(middle->clipsToBounds());
    EXPECT_FALSE(top->clipsToBounds());
    EXPECT_TRUE(sibling->clipsToBounds()) << "only the views above it";
}

} // namespace tt_unclipped_view_test
