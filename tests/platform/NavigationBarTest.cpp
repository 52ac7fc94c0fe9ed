/*
 * Checks that NavigationBar draws its tint and keeps its button views in step with their items.
 * The first test renders a 320×44 bar for each case and compares a pixel near the foot with one
 * near the top. The second pushes an item with a left and a right BarButtonItem and changes those
 * items. It relies on layoutIfNeeded to bring each shown BarButtonItemView up to date, and it
 * checks that an item that was replaced stops marking the bar for layout.
 */
#include "platform/ui/NavigationBar.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace navigation_bar_test {

using namespace platform;

using NavigationBarTest = test::UITest;

// Only BarStyle::Default takes the tint. A Black bar given the same green tint must still render
// as grey.
TEST_F(NavigationBarTest, ATintColoursTheDefaultStyleOnly) {
    struct Case {
        const char* name;
        BarStyle style;
        Ref<Color> tint;
        // Judges the pixel sampled near the foot of the bar. Default needs blue to beat red by
        // more than 30. The 0.5 green tint needs green between 110 and 160, near half of 255.
        // Black needs all three channels within 6 of one another.
        bool (*looks)(fixtures::Rgba8 nearBottom);
    };
    const Case cases[] = {
        {"default", BarStyle::Default, nullptr,
         [](fixtures::Rgba8 p) { return p.b > p.r + 30 && p.b > p.g; }},
        {"tinted", BarStyle::Default, Color::colorWithRed(0, 0.5f, 0, 1),
         [](fixtures::Rgba8 p) { return p.r < 40 && p.g > 110 && p.g < 160 && p.b < 40; }},
        {"black keeps its grey", BarStyle::Black, Color::colorWithRed(0, 0.5f, 0, 1),
         [](fixtures::Rgba8 p) { return std::abs(p.r - p.g) < 6 && std::abs(p.g - p.b) < 6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<NavigationBar> bar = makeView<NavigationBar>(makeRect(0, 0, 320, 44));
        bar->setBarStyle(c.style);
        bar->setTintColor(c.tint.get());
        // The getter hands back the pointer that was set, and in the default case that pointer is
        // null.
        EXPECT_EQ(bar->tintColor(), c.tint.get());
        Ref<Image> image = Renderer::renderView(bar.get());
        ASSERT_TRUE(image);
        // The point (160, 40) is mid-width and 4 points above the bottom of the 44-point bar.
        fixtures::Rgba8 p = fixtures::pixelAt(image.get(), 160, 40);
        EXPECT_TRUE(c.looks(p)) << int(p.r) << " " << int(p.g) << " " << int(p.b);
        fixtures::Rgba8 top = fixtures::pixelAt(image.get(), 160, 2);
        // A top pixel at least as bright as the foot checks the vertical gradient in every style.
        EXPECT_GE(int(top.r) + top.g + top.b, int(p.r) + p.g + p.b) << "lighter at the top";
    }
}

// A button of the shown item enabled, disabled or retitled afterwards is shown so at the next layout.
TEST_F(NavigationBarTest, TheShownButtonsFollowTheirItems) {
    Ref<NavigationBar> bar = makeView<NavigationBar>(makeRect(0, 0, 320, 44));
    Ref<NavigationItem> item = NavigationItem::itemWithTitle("Title");
    Ref<BarButtonItem> send = BarButtonItem::itemWithTitle("Send", BarButtonItemStyle::Done);
    Ref<BarButtonItem> cancel = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Cancel);
    item->setRightBarButtonItem(send.get());
    item->setLeftBarButtonItem(cancel.get());
    bar->pushNavigationItem(item.get(), false);
    bar->layoutIfNeeded();
    // Yields null when the view is not a BarButtonItemView, so the ASSERT_TRUE checks below catch
    // a missing button.
    auto shown = [&](View* view) { return dynamic_cast<BarButtonItemView*>(view); };
    ASSERT_TRUE(shown(bar->rightView()));
    EXPECT_TRUE(shown(bar->rightView())->isEnabled());

    send->setEnabled(false);
    cancel->setTitle("Close");
    bar->layoutIfNeeded();
    ASSERT_TRUE(shown(bar->rightView()));
    EXPECT_FALSE(shown(bar->rightView())->isEnabled());
    EXPECT_EQ(shown(bar->leftView())->item()->title(), "Close");
    // Records the width shown for "Close" so the longer title can be shown to widen the button.
    float wider = bar->leftView()->frame().size.width;
    cancel->setTitle("Close the message");
    bar->layoutIfNeeded();
    EXPECT_GT(bar->leftView()->frame().size.width, wider);

    // An item replaced is no longer followed.
    Ref<BarButtonItem> done = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Done);
    item->setRightBarButtonItem(done.get());
    bar->layoutIfNeeded();
    EXPECT_EQ(shown(bar->rightView())->item(), done.get());
    send->setEnabled(true);
    // The old send item is no longer observed, so changing it leaves the bar clean.
    EXPECT_FALSE(bar->needsLayout());
}

} // namespace navigation_bar_test
