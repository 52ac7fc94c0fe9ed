#include "platform/ui/NavigationBar.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/Color.h"
#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace navigation_bar_test {

using namespace platform;

using NavigationBarTest = test::UITest;

TEST_F(NavigationBarTest, ATintColoursTheDefaultStyleOnly) {
    struct Case {
        const char* name;
        BarStyle style;
        Ref<Color> tint;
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
        EXPECT_EQ(bar->tintColor(), c.tint.get());
        Ref<Image> image = Renderer::renderView(bar.get());
        ASSERT_TRUE(image);
        fixtures::Rgba8 p = fixtures::pixelAt(image.get(), 160, 40);
        EXPECT_TRUE(c.looks(p)) << int(p.r) << " " << int(p.g) << " " << int(p.b);
        fixtures::Rgba8 top = fixtures::pixelAt(image.get(), 160, 2);
        EXPECT_GE(int(top.r) + top.g + top.b, int(p.r) + p.g + p.b) << "lighter at the top";
    }
}

} // namespace navigation_bar_test
