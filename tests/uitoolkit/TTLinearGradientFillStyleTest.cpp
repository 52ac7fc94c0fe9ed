/*
 * Draws the linear gradient fill style into small images and checks three things: it runs from its
 * first colour at the top of the frame to its second at the bottom, it is clipped to the frame,
 * and a null colour acts as a transparent stop.
 */
#include "uitoolkit/style/TTLinearGradientFillStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"

namespace tt_linear_gradient_fill_style_test {

using namespace platform;
using fixtures::pixelAt;

TEST(TTLinearGradientFillStyleTest, RunsFromTheFirstColourAtTheTopToTheSecondAtTheBottom) {
    Ref<TTStyle> fill = TTLinearGradientFillStyle::styleWithColor1(Color::whiteColor().get(),
                                                                   Color::blackColor().get(), nullptr);
    // The frame covers rows 10 to 50 of a 60-row image, so row 30 is its middle, and rows above 10
    // are outside it.
    Ref<Image> image = fixtures::drawStyle(fill.get(), makeRect(0, 10, 20, 40), Size{20, 60});
    int top = pixelAt(image.get(), 10, 11).r, middle = pixelAt(image.get(), 10, 30).r;
    int bottom = pixelAt(image.get(), 10, 48).r;
    EXPECT_GT(top, middle);
    EXPECT_GT(middle, bottom);
    // Halfway between white (255) and black (0), the red channel should be close to 128.
    EXPECT_NEAR(middle, 128, 10);
    EXPECT_EQ(pixelAt(image.get(), 10, 5).a, 0) << "clipped to the frame";
}

TEST(TTLinearGradientFillStyleTest, NilColoursAreTransparentStops) {
    Ref<TTStyle> fill =
        TTLinearGradientFillStyle::styleWithColor1(nullptr, Color::blackColor().get(), nullptr);
    Ref<Image> image = fixtures::drawStyle(fill.get(), makeRect(0, 0, 20, 40), Size{20, 40});
    // A null first colour leaves the top nearly transparent, while the black end at the bottom is
    // close to fully opaque.
    EXPECT_LT(pixelAt(image.get(), 10, 1).a, 20);
    EXPECT_GT(pixelAt(image.get(), 10, 38).a, 235);
}

} // namespace tt_linear_gradient_fill_style_test
