// The tab strip: tabs in its scroll view, room for them all, and the overflow markers at either end.
#include "uitoolkit/ui/TTTabStrip.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "uitoolkit/style/TTStyleSheet.h"

namespace tt_tab_strip_test {

using namespace platform;

// Each title gets a space and its index appended, so the items can be told apart.
std::vector<Ref<TTTabItem>> itemsTitled(int count, const std::string& title) {
    std::vector<Ref<TTTabItem>> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(make<TTTabItem>());
        items.back()->initWithTitle(title + " " + std::to_string(i));
    }
    return items;
}

// A missing marker counts as not shown, so the checks hold whether a marker was never made or is
// hidden.
bool shown(TTView* marker) {
    return marker && !marker->isHidden();
}

// Tabs are added to the scroll view, not the strip, and take the strip's tabStyle selector,
// "tabRound:".
TEST(TTTabStripTest, TabsLiveInTheScrollViewWithRoomForThemAll) {
    Ref<TTTabStrip> strip = makeView<TTTabStrip>(makeRect(0, 0, 200, 40));
    TTStyleSheet* sheet = TTStyleSheet::globalStyleSheet();
    EXPECT_EQ(strip->style(), sheet->styleWithSelector("tabStrip").get());
    EXPECT_EQ(strip->tabStyle(), "tabRound:");
    EXPECT_FALSE(strip->scrollView()->showsHorizontalScrollIndicator());
    strip->setTabItems(itemsTitled(3, "Tab"));
    EXPECT_EQ(strip->tabViews()[1]->superview(), strip->scrollView());
    EXPECT_EQ(strip->tabViews()[1]->styleForState(ControlStateNormal),
              sheet->styleWithSelector("tabRound:", ControlStateNormal).get());

    strip->layoutIfNeeded();
    // The scroll view covers the strip's whole bounds.
    EXPECT_EQ(strip->scrollView()->frame(), makeRect(0, 0, 200, 40));
    float end = rectMaxX(strip->tabViews().back()->frame());
    // The content width reaches kTabMargin past the right edge of the last tab, so all tabs can be
    // scrolled into view.
    EXPECT_EQ(strip->scrollView()->contentSize(), (Size{end + kTabMargin, 40}));
}

TEST(TTTabStripTest, MarkersShowWhereTabsLieBeyondTheStrip) {
    Ref<TTTabStrip> strip = makeView<TTTabStrip>(makeRect(0, 0, 200, 40));
    strip->setTabItems(itemsTitled(1, "A"));
    strip->layoutIfNeeded();
    EXPECT_FALSE(shown(strip->overflowLeft()));
    EXPECT_FALSE(shown(strip->overflowRight())) << "the tabs fit";

    // Eight long titles are chosen to make the content wider than the 200 strip; the assert below
    // stops the test if they do not.
    strip->setTabItems(itemsTitled(8, "A long title"));
    // The strip is marked for layout first, so layoutIfNeeded places the new tabs and markers.
    strip->setNeedsLayout();
    strip->layoutIfNeeded();
    ASSERT_GT(strip->scrollView()->contentSize().width, 200);
    fixtures::saveRender(Renderer::renderView(strip.get()).get(), "tab-strip-overflowing");
    EXPECT_FALSE(shown(strip->overflowLeft())) << "at its start";
    ASSERT_TRUE(shown(strip->overflowRight()));
    // The right marker sits flush with the strip's right edge. It takes no touches, so it does not
    // block taps on the tabs under it.
    EXPECT_EQ(rectMaxX(strip->overflowRight()->frame()), 200);
    EXPECT_EQ(strip->overflowRight()->style(),
              TTStyleSheet::globalStyleSheet()->styleWithSelector("tabOverflowRight").get());
    EXPECT_FALSE(strip->overflowRight()->isUserInteractionEnabled());

    // Scrolled to the middle, both; to the end, only the left. A layout keeps the offset.
    float last = strip->scrollView()->contentSize().width - 200;
    strip->scrollView()->setContentOffset(Point{last / 2, 0});
    strip->setNeedsLayout();
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{last / 2, 0}));
    EXPECT_TRUE(shown(strip->overflowLeft()));
    EXPECT_TRUE(shown(strip->overflowRight()));
    strip->scrollView()->setContentOffset(Point{last, 0});
    // updateOverflow refreshes the markers from the current offset without a full layout.
    strip->updateOverflow();
    EXPECT_TRUE(shown(strip->overflowLeft()));
    EXPECT_FALSE(shown(strip->overflowRight()));
}

} // namespace tt_tab_strip_test
