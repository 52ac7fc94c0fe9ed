/*
 * Tests a style that casts a shadow behind the rest of its style chain. It shrinks the frame and
 * content frame it passes on, so the blurred, offset shadow fits inside the original frame. The
 * rest of the chain is then drawn once, and the same room is added when sizes are measured.
 */
#include "uitoolkit/style/TTShadowStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTSolidFillStyle.h"

namespace tt_shadow_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

// For offsets of zero or more, the added size equals the total inset: case 1 is 2 + 2 wide and 0 +
// 7 high. A negative offset counts with its sign instead: case 2 insets 3 on the left but adds −3,
// and case 3 insets 8 on top but adds only 4 in height.
TEST(TTShadowStyleTest, TheFrameAndContentFrameMakeRoomAndSizesGrowByIt) {
    struct Case {
        float blur;
        Size offset;
        Rect frame; // from (0, 0, 100, 40)
        Size added; // to a measured zero size
    } cases[] = {
        {4, {0, 1}, makeRect(2, 0, 96, 33), {4, 7}}, // top 0, bottom 1 + 3 x 2, sides 2
        {0, {-3, 0}, makeRect(3, 0, 97, 40), {-3, 0}},
        {4, {0, -2}, makeRect(2, 8, 96, 32), {4, 4}}, // the offset's sign counts in sizes
        {6, {2, 0}, makeRect(0, 3, 89, 34), {11, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blur << " " << c.offset.width << "," << c.offset.height);
        Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
        Ref<TTStyle> shadow =
            TTShadowStyle::styleWithColor(Color::blackColor().get(), c.blur, c.offset, last.get());
        fixtures::drawStyle(shadow.get(), makeRect(0, 0, 100, 40), Size{100, 40});
        EXPECT_EQ(last->frame, c.frame);
        EXPECT_EQ(last->contentFrame, c.frame);
        EXPECT_EQ(last->draws, 1) << "the rest of the chain is drawn once, inside the layer";
        // A fresh context keeps measuring apart from the drawing just done.
        Ref<TTStyleContext> context = make<TTStyleContext>();
        EXPECT_EQ(shadow->addToSize(Size{}, context.get()), c.added);
    }
}

TEST(TTShadowStyleTest, TheRestOfTheChainCastsOneShadowBelow) {
    Ref<TTStyle> shadow = TTShadowStyle::styleWithColor(
        Color::blackColor().get(), 0, Size{0, 4},
        TTSolidFillStyle::styleWithColor(Color::colorWithRed(1, 0, 0, 0.5f).get(), nullptr).get());
    Ref<Image> image = fixtures::drawStyle(shadow.get(), makeRect(0, 0, 40, 40), Size{40, 40});
    // The fill takes (0, 0, 40, 36); its shadow the four points below.
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 38), Rgba8{0, 0, 0, 128}, 3));
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 2), Rgba8{255, 0, 0, 128}, 3)) << "no shadow above";
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 20), Rgba8{170, 0, 0, 191}, 3))
        << "the half-transparent fill over its own shadow, 4 points down";
}

} // namespace tt_shadow_style_test
