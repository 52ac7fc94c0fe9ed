/*
 * Renders a rounded-rectangle shape style wrapping a white fill that wraps an inner shadow, then
 * reads pixels down column 40 and along the top. It checks that the shadow darkens just inside the
 * top edge, leaves the middle white, is lighter near the bottom and paints nothing outside the
 * shape. It also checks that the last style in the chain gets the drawn frame, and that the shadow
 * adds nothing to a size.
 */
#include "uitoolkit/style/TTInnerShadowStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTRoundedRectangleShape.h"
#include "uitoolkit/style/TTShapeStyle.h"
#include "uitoolkit/style/TTSolidFillStyle.h"

namespace tt_inner_shadow_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

TEST(TTInnerShadowStyleTest, DarkensTheTopEdgeInsideTheShapeOnly) {
    Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
    // The chain is built inside out: each style's last argument is the next style, so the order is
    // shape, then fill, then shadow, then the recording style.
    Ref<TTStyle> chain = TTShapeStyle::styleWithShape(
        TTRoundedRectangleShape::shapeWithRadius(6).get(),
        TTSolidFillStyle::styleWithColor(Color::whiteColor().get(),
                                         TTInnerShadowStyle::styleWithColor(
                                             Color::colorWithWhite(0, 0.6f).get(), 3, Size{0, 2}, last.get())
                                             .get())
            .get());
    Ref<Image> image = fixtures::drawStyle(chain.get(), makeRect(10, 10, 60, 30), Size{80, 50});
    fixtures::saveRender(image.get(), "inner-shadow");
    // Column 40 lies inside the shape's 10..70 span; y 11 is one pixel below its top edge at 10, y
    // 25 is near its middle and y 5 is above it.
    int top = pixelAt(image.get(), 40, 11).r, middle = pixelAt(image.get(), 40, 25).r;
    EXPECT_LT(top, 200);
    EXPECT_TRUE(near(pixelAt(image.get(), 40, 25), Rgba8{255, 255, 255, 255}));
    EXPECT_GT(middle, top);
    EXPECT_GT(pixelAt(image.get(), 40, 38).r, top) << "the shadow falls from the top";
    EXPECT_EQ(pixelAt(image.get(), 40, 5).a, 0) << "nothing outside the shape";
    // The recording style still sees the full frame, so neither the fill nor the shadow insets it.
    EXPECT_EQ(last->frame, makeRect(10, 10, 60, 30));
    Ref<TTStyleContext> context = make<TTStyleContext>();
    // A 5x5 size comes back unchanged, so the shadow adds no padding.
    EXPECT_EQ(chain->firstStyleOfClass<TTInnerShadowStyle>()->addToSize(Size{5, 5}, context.get()),
              (Size{5, 5}));
}

} // namespace tt_inner_shadow_style_test
