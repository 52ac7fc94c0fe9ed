/*
 * Checks that the flow layout places views left to right with padding and spacing, wraps to a new
 * row when the next view would pass the container's width, and returns the size it used. The
 * container is only read: its frame stays as made.
 */
#include "uitoolkit/style/TTFlowLayout.h"

#include <vector>

#include <gtest/gtest.h>

namespace tt_flow_layout_test {

using namespace platform;

Ref<View> container(float width) {
    return makeView(makeRect(7, 9, width, 300));
}

std::vector<Ref<View>> boxes(std::vector<Size> sizes) {
    std::vector<Ref<View>> views;
    for (Size s : sizes)
        views.push_back(makeView(makeRect(-1, -1, s.width, s.height)));
    return views;
}

TEST(TTFlowLayoutTest, FillsRowsAndWraps) {
    Ref<TTFlowLayout> flow = make<TTFlowLayout>();
    flow->setPadding(5);
    flow->setSpacing(2);
    auto views = boxes({{40, 10}, {40, 10}, {40, 10}});
    Ref<View> parent = container(100);
    // Across, 47 + 40 + 2 = 89 plus the padding 5 gives 94; the third box wraps to 5 + 10 + 2 =
    // 17, and 17 + 10 + 5 gives 32.
    EXPECT_EQ(flow->layoutSubviews(views, parent.get()), (Size{94, 32}));
    EXPECT_EQ(views[0]->frame(), makeRect(5, 5, 40, 10));
    EXPECT_EQ(views[1]->frame(), makeRect(47, 5, 40, 10));
    EXPECT_EQ(views[2]->frame(), makeRect(5, 17, 40, 10));
    EXPECT_EQ(parent->frame(), makeRect(7, 9, 100, 300));
}

TEST(TTFlowLayoutTest, StartsANewRowBelowTheTallestOfTheRowBefore) {
    Ref<TTFlowLayout> flow = make<TTFlowLayout>();
    flow->setSpacing(4);
    // Heights 10 and 30 share a row in either order; the wrapping subview is short (10) or tall (30).
    struct Case {
        std::vector<Size> sizes;
        Size arranged;
    } cases[] = {
        {{{30, 30}, {30, 10}, {50, 10}}, {68, 44}},
        {{{30, 10}, {30, 30}, {50, 10}}, {68, 44}},
        {{{30, 10}, {30, 30}, {50, 30}}, {68, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes[0].height);
        auto views = boxes(c.sizes);
        // With no padding, the 50-wide view would end at 34 + 30 + 4 + 50 = 118, past 80. It
        // therefore starts a row at the tallest height 30 plus 4, that is 34, and the reported
        // height is 34 plus its own height.
        EXPECT_EQ(flow->layoutSubviews(views, container(80).get()), c.arranged);
        EXPECT_EQ(views[1]->frame(), makeRect(34, 0, 30, c.sizes[1].height));
        EXPECT_EQ(views[2]->frame(), makeRect(0, 34, 50, c.sizes[2].height));
    }
}

} // namespace tt_flow_layout_test
