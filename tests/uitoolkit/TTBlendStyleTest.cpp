/*
 * Checks that the blend style composites the rest of its chain, a half-transparent black fill, in
 * the given mode, and that the mode does not outlive the chain. The background callback paints the
 * left half red before the chain draws, so each case samples one pixel over red and one over
 * clear. A second drawing runs the chain and then a plain green fill on one shared context.
 */
#include "uitoolkit/style/TTBlendStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTSolidFillStyle.h"

namespace tt_blend_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

TEST(TTBlendStyleTest, TheRestOfTheChainIsCompositedInTheModeAndOnlyThere) {
    // Over a red left half: source atop darkens only the red; mode 0 paints everywhere.
    struct Case {
        int mode;
        Rgba8 overRed, overClear;
    } cases[] = {
        {20, {128, 0, 0, 255}, {0, 0, 0, 0}},
        {0, {128, 0, 0, 255}, {0, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Ref<TTStyle> after = TTSolidFillStyle::styleWithColor(Color::greenColor().get(), nullptr);
        Ref<TTStyle> chain = TTBlendStyle::styleWithBlend(
            c.mode, TTSolidFillStyle::styleWithColor(Color::colorWithWhite(0, 0.5f).get(), nullptr).get());
        Ref<Image> image =
            fixtures::drawStyle(chain.get(), makeRect(0, 0, 20, 10), Size{20, 20}, [&](GraphicsContext& gc) {
                gc.setFillColor(Color::redColor().get());
                gc.fillRect(makeRect(0, 0, 10, 20));
            });
        // Half-black over full red gives about 128 red at full alpha in both modes; the tolerance
        // of 3 absorbs rounding.
        EXPECT_TRUE(near(pixelAt(image.get(), 5, 5), c.overRed, 3));
        EXPECT_TRUE(near(pixelAt(image.get(), 15, 5), c.overClear, 3));
        // The mode ends with the chain: a later drawing paints normally.
        fixtures::drawStyle(chain.get(), makeRect(0, 0, 20, 10), Size{20, 20}, [&](GraphicsContext&) {
            Ref<TTStyleContext> context = make<TTStyleContext>();
            context->setFrame(makeRect(0, 10, 20, 10));
            // The chain draws first on the lower half, so the green fill after it shows whether
            // the blend mode was restored.
            chain->draw(context.get());
            after->draw(context.get());
            Ref<Image> now = imageFromCurrentImageContext();
            EXPECT_TRUE(near(pixelAt(now.get(), 15, 15), Rgba8{0, 255, 0, 255}));
        });
    }
}

} // namespace tt_blend_style_test
