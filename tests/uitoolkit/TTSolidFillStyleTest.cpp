/*
 * Tests a fill style that paints the context's current shape over the frame in its colour, or in
 * the context's current fill colour when it has none, and then passes the same frame on. A shape
 * style set earlier in the chain gives the fill its outline. Without one, the fill covers the
 * frame as a rectangle.
 */
#include "uitoolkit/style/TTSolidFillStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTRoundedRectangleShape.h"
#include "uitoolkit/style/TTShapeStyle.h"

namespace tt_solid_fill_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

// An 8-point rounded rectangle at (5, 5, 40, 20) in a 50 by 30 image leaves the corner pixel (5,
// 5) and everything outside the frame transparent.
TEST(TTSolidFillStyleTest, FillsTheShapeOverTheFrameAndPassesItOn) {
    Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
    Ref<TTStyle> chain = TTShapeStyle::styleWithShape(
        TTRoundedRectangleShape::shapeWithRadius(8).get(),
        TTSolidFillStyle::styleWithColor(Color::redColor().get(), last.get()).get());
    Ref<Image> image = fixtures::drawStyle(chain.get(), makeRect(5, 5, 40, 20), Size{50, 30});
    EXPECT_TRUE(near(pixelAt(image.get(), 25, 15), Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 5), Rgba8{0, 0, 0, 0})) << "a rounded corner";
    EXPECT_TRUE(near(pixelAt(image.get(), 2, 15), Rgba8{0, 0, 0, 0})) << "outside the frame";
    EXPECT_EQ(last->draws, 1);
    EXPECT_EQ(last->frame, makeRect(5, 5, 40, 20));
}

// The same fill style draws twice here: once after a closure sets green, and once with nothing
// set, where it falls back to black.
TEST(TTSolidFillStyleTest, WithoutAColourFillsInTheContextsCurrentColour) {
    Ref<TTStyle> fill = TTSolidFillStyle::styleWithColor(nullptr, nullptr);
    Ref<Image> image = fixtures::drawStyle(fill.get(), makeRect(0, 0, 10, 10), Size{10, 10},
                                           [](GraphicsContext& gc) { gc.setFillColor(0, 1, 0, 1); });
    EXPECT_TRUE(near(pixelAt(image.get(), 5, 5), Rgba8{0, 255, 0, 255}));
    Ref<Image> unset = fixtures::drawStyle(fill.get(), makeRect(0, 0, 10, 10), Size{10, 10});
    EXPECT_TRUE(near(pixelAt(unset.get(), 5, 5), Rgba8{0, 0, 0, 255})) << "black unless set";
}

} // namespace tt_solid_fill_style_test
