/*
 * Checks what layouts report and place: the base layout moves nothing and reports a zero size,
 * while flow and grid layouts given no subviews report only their padding.
 */
#include "uitoolkit/style/TTLayout.h"

#include <vector>

#include <gtest/gtest.h>

#include "uitoolkit/style/TTFlowLayout.h"
#include "uitoolkit/style/TTGridLayout.h"

namespace tt_layout_test {

using namespace platform;

Ref<View> container(float width) {
    return makeView(makeRect(7, 9, width, 300));
}

// Each box starts at (-1, -1), so a test can tell whether a layout moved it.
std::vector<Ref<View>> boxes(std::vector<Size> sizes) {
    std::vector<Ref<View>> views;
    for (Size s : sizes)
        views.push_back(makeView(makeRect(-1, -1, s.width, s.height)));
    return views;
}

TEST(TTLayoutTest, TheBasePlacesNothing) {
    Ref<TTLayout> layout = make<TTLayout>();
    auto views = boxes({{10, 10}});
    EXPECT_EQ(layout->layoutSubviews(views, container(100).get()), (Size{0, 0}));
    // The frame is unchanged, so the base layout did not place the box.
    EXPECT_EQ(views[0]->frame(), makeRect(-1, -1, 10, 10));
}

TEST(TTLayoutTest, AnEmptyArrangementIsItsPadding) {
    Ref<TTFlowLayout> flow = make<TTFlowLayout>();
    flow->setPadding(6);
    flow->setSpacing(3);
    Ref<TTGridLayout> grid = make<TTGridLayout>();
    ASSERT_TRUE(grid->init());
    grid->setPadding(6);
    grid->setSpacing(3);
    // With no subviews, the width is the padding once and the height is the padding twice (6 + 6 =
    // 12); the spacing of 3 adds nothing.
    EXPECT_EQ(flow->layoutSubviews({}, container(100).get()), (Size{6, 12}));
    EXPECT_EQ(grid->layoutSubviews({}, container(100).get()), (Size{6, 12}));
}

} // namespace tt_layout_test
