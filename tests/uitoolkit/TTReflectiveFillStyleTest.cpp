/*
 * Draws the reflective fill in half-strength blue into a 20 by 100 image, once plain and once
 * highlighted, and samples one column. The sheen must fade down the top half, break off at the
 * middle and leave the plain colour below, and only the highlighted form lightens the bottom.
 */
#include "uitoolkit/style/TTReflectiveFillStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"

namespace tt_reflective_fill_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

TEST(TTReflectiveFillStyleTest, ASheenOverTheTopHalfBreaksOffAtTheMiddle) {
    Ref<Color> blue = Color::colorWithRed(0, 0, 0.5f, 1);
    for (bool highlight : {false, true}) {
        SCOPED_TRACE(highlight);
        Ref<TTStyle> fill = TTReflectiveFillStyle::styleWithColor(blue.get(), highlight, nullptr);
        Ref<Image> image = fixtures::drawStyle(fill.get(), makeRect(0, 0, 20, 100), Size{20, 100});
        fixtures::saveRender(image.get(), highlight ? "reflective-highlight" : "reflective");
        // Rows 2 and 45 lie above the middle of the 100-high image, rows 55 and 99 below it; 128
        // is the 0.5 blue as an 8-bit channel.
        Rgba8 top = pixelAt(image.get(), 10, 2), upper = pixelAt(image.get(), 10, 45);
        Rgba8 below = pixelAt(image.get(), 10, 55), bottom = pixelAt(image.get(), 10, 99);
        EXPECT_GT(top.r, upper.r) << "the sheen fades downwards";
        EXPECT_GT(upper.r, below.r + 10) << "and breaks off at the middle";
        EXPECT_TRUE(near(below, Rgba8{0, 0, 128, 255}, 3)) << "the plain colour below the middle";
        if (highlight) {
            EXPECT_GT(bottom.r, 50);
        } else {
            EXPECT_TRUE(near(bottom, Rgba8{0, 0, 128, 255}, 3)) << "ends fully transparent";
        }
    }
}

} // namespace tt_reflective_fill_style_test
