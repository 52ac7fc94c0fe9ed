/*
 * Checks the bevel border style: which of its two colours each edge takes for a given light-source
 * value, that an edge with no colour neither draws nor shrinks the frame, and what the one-colour
 * factory derives. Each case draws the style over a 50 x 20 frame. It samples one pixel midway
 * along each 1-point edge and one in the centre. It then reads the frame that a recording style at
 * the end of the chain received.
 */
#include "uitoolkit/style/TTBevelBorderStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"

namespace tt_bevel_border_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

TEST(TTBevelBorderStyleTest, TheLightDirectionPicksEachEdgesColour) {
    // Red is the highlight and blue the shadow, as passed to styleWithHighlight below; the centre
    // pixel must stay fully transparent.
    constexpr Rgba8 kLight{255, 0, 0, 255}, kDark{0, 0, 255, 255}, kNone{0, 0, 0, 0};
    struct Case {
        int light;
        Rgba8 top, right, bottom, left;
    } cases[] = {
        {125, kLight, kDark, kDark, kLight},
        {0, kLight, kLight, kLight, kDark},
        {270, kDark, kLight, kLight, kLight},
        {-1, kDark, kDark, kDark, kDark}, // unsigned: beyond every range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
        Ref<TTStyle> bevel = TTBevelBorderStyle::styleWithHighlight(
            Color::redColor().get(), Color::blueColor().get(), 1, c.light, last.get());
        Ref<Image> image = fixtures::drawStyle(bevel.get(), makeRect(0, 0, 50, 20), Size{50, 20});
        EXPECT_TRUE(near(pixelAt(image.get(), 25, 0), c.top));
        EXPECT_TRUE(near(pixelAt(image.get(), 49, 10), c.right));
        EXPECT_TRUE(near(pixelAt(image.get(), 25, 19), c.bottom));
        EXPECT_TRUE(near(pixelAt(image.get(), 0, 10), c.left));
        EXPECT_TRUE(near(pixelAt(image.get(), 25, 10), kNone));
        // 48 x 18 is 50 x 20 less one point on each of the four sides.
        EXPECT_EQ(last->frame, makeRect(1, 1, 48, 18)) << "both colours set: every side shrinks";
    }
}

TEST(TTBevelBorderStyleTest, AnEdgeWithoutAColourKeepsItsSide) {
    Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
    Ref<TTStyle> bevel =
        TTBevelBorderStyle::styleWithHighlight(nullptr, Color::blueColor().get(), 1, 125, last.get());
    Ref<Image> image = fixtures::drawStyle(bevel.get(), makeRect(0, 0, 50, 20), Size{50, 20});
    // With no highlight, the top and left edges at 125 draw nothing, so only width and height lose
    // a point.
    EXPECT_EQ(last->frame, makeRect(0, 0, 49, 19)) << "only the dark right and bottom edges";
    EXPECT_EQ(pixelAt(image.get(), 25, 0).a, 0);
}

TEST(TTBevelBorderStyleTest, OneColourGivesItsLighterAndDarkerVariants) {
    Ref<Color> grey = Color::colorWithWhite(0.5f, 1);
    Ref<TTBevelBorderStyle> bevel = TTBevelBorderStyle::styleWithColor(grey.get(), 1, nullptr);
    EXPECT_TRUE(bevel->highlight()->isEqual(grey->highlight().get()));
    EXPECT_TRUE(bevel->shadow()->isEqual(grey->shadow().get()));
    // With no light source argument, the factory uses 125.
    EXPECT_EQ(bevel->lightSource(), 125);
}

} // namespace tt_bevel_border_style_test
