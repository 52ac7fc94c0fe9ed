/*
 * Checks the hue, saturation and value that Color reads from known colours, and the HSV
 * adjustments built on those readings. Identity adjustments must give back the same red, green and
 * blue and keep alpha. Hue wraps around while the other components clamp, and highlight and shadow
 * move value and saturation.
 */
#include <gtest/gtest.h>

#include "platform/ui/Color.h"

namespace color_hsv_test {

using namespace platform;

// Float components pass through the HSV conversion, so each is compared within a tolerance rather
// than exactly.
void expectColor(const Color* c, float r, float g, float b, float a, float tolerance = 1e-5f) {
    EXPECT_NEAR(c->red(), r, tolerance);
    EXPECT_NEAR(c->green(), g, tolerance);
    EXPECT_NEAR(c->blue(), b, tolerance);
    EXPECT_NEAR(c->alpha(), a, tolerance);
}

TEST(ColorHSVTest, ComponentsAndRoundTrips) {
    struct Case {
        float r, g, b, hue, saturation, value;
    };
    // Worked row (0.2, 0.4, 0.6): value is the maximum, 0.6; saturation is (0.6 − 0.2) / 0.6 =
    // 2/3; with blue the maximum, hue is (4 + (0.2 − 0.4) / 0.4) / 6 = 3.5 / 6 = 7/12.
    const Case cases[] = {
        {1, 0, 0, 0, 1, 1},
        {0, 1, 0, 1.0f / 3, 1, 1},
        {0, 0, 1, 2.0f / 3, 1, 1},
        {1, 0, 1, 5.0f / 6, 1, 1},
        {0.5f, 0.5f, 0.5f, 0, 0, 0.5f},
        {0, 0, 0, 0, 0, 0},
        {0.2f, 0.4f, 0.6f, 7.0f / 12, 2.0f / 3, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
        auto color = Color::colorWithRed(c.r, c.g, c.b, 0.25f);
        EXPECT_NEAR(color->hue(), c.hue, 1e-5);
        EXPECT_NEAR(color->saturation(), c.saturation, 1e-5);
        EXPECT_NEAR(color->value(), c.value, 1e-5);
        expectColor(color->multiplyHue(1, 1, 1).get(), c.r, c.g, c.b, 0.25f);
        expectColor(color->addHue(0, 0, 0).get(), c.r, c.g, c.b, 0.25f);
    }
}

TEST(ColorHSVTest, HueWrapsAndTheRestClamps) {
    auto red = Color::redColor();
    // Hue 0 − 1/3 wraps to 2/3, which is blue.
    expectColor(red->addHue(-1.0f / 3, 0, 0).get(), 0, 0, 1, 1);       // back round to blue
    expectColor(red->addHue(1.0f + 1.0f / 3, 0, 0).get(), 0, 1, 0, 1); // past the end to green
    expectColor(red->addHue(0, 0, 0.5f).get(), 1, 0, 0, 1);
    // Saturation 1 × −2 clamps to 0, and at value 1 that is white.
    expectColor(red->multiplyHue(1, -2, 1).get(), 1, 1, 1, 1); // no saturation left: white
}

TEST(ColorHSVTest, HighlightAndShadow) {
    auto c = Color::colorWithRed(0.4f, 0.2f, 0.2f, 0.5f); // value 0.4, saturation 0.5
    // Highlight raises value from 0.4 to 0.5 and halves saturation to 0.25, keeping hue and alpha.
    auto light = c->highlight();
    EXPECT_NEAR(light->value(), 0.5f, 1e-5);
    EXPECT_NEAR(light->saturation(), 0.25f, 1e-5);
    EXPECT_NEAR(light->hue(), c->hue(), 1e-5);
    EXPECT_EQ(light->alpha(), 0.5f);
    auto dark = c->shadow();
    // Shadow lowers value from 0.4 to 0.24 and keeps saturation at 0.5.
    EXPECT_NEAR(dark->value(), 0.24f, 1e-5);
    EXPECT_NEAR(dark->saturation(), 0.5f, 1e-5);
    EXPECT_NEAR(Color::whiteColor()->highlight()->value(), 1, 1e-6) << "clamped";
}

} // namespace color_hsv_test
