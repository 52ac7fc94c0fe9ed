/*
 * Draws a rounded-rectangle shape style whose next style is a white-to-black gradient border of
 * width 2, then reads back pixels. The gradient should appear only in the stroke along the shape,
 * and the style after the border should get the frame inset by the border width.
 */
#include "uitoolkit/style/TTLinearGradientBorderStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTRoundedRectangleShape.h"
#include "uitoolkit/style/TTShapeStyle.h"

namespace tt_linear_gradient_border_style_test {

using namespace platform;
using fixtures::pixelAt;

TEST(TTLinearGradientBorderStyleTest, OnlyTheStrokeShowsTheGradient) {
    Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
    Ref<TTStyle> chain =
        TTShapeStyle::styleWithShape(TTRoundedRectangleShape::shapeWithRadius(6).get(),
                                     TTLinearGradientBorderStyle::styleWithColor1(
                                         Color::whiteColor().get(), Color::blackColor().get(), 2, last.get())
                                         .get());
    Ref<Image> image = fixtures::drawStyle(chain.get(), makeRect(0, 0, 40, 60), Size{40, 60});
    fixtures::saveRender(image.get(), "gradient-border");
    EXPECT_EQ(pixelAt(image.get(), 20, 30).a, 0) << "inside the border";
    EXPECT_EQ(pixelAt(image.get(), 0, 0).a, 0) << "outside the rounded corner";
    // Column 1 lies inside the 2-wide stroke on the left edge.
    auto left = [&](int y) { return pixelAt(image.get(), 1, y); };
    EXPECT_GT(left(30).a, 200);
    // The red channel drops by more than 40 from y 10 to 30 and again from 30 to 50, so the stroke
    // runs from white at the top to black at the bottom.
    EXPECT_GT(left(10).r, left(30).r + 40);
    EXPECT_GT(left(30).r, left(50).r + 40);
    // The frame is inset by the width 2 on every side: 40 - 4 = 36 and 60 - 4 = 56.
    EXPECT_EQ(last->frame, makeRect(2, 2, 36, 56));
}

} // namespace tt_linear_gradient_border_style_test
