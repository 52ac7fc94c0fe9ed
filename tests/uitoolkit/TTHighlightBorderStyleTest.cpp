/*
 * Draws a highlight border over a green fill colour set beforehand. It checks the blue border at
 * the top, the white highlight at row 38 and the frame handed to the next style. A fill style with
 * no colour follows the border, so a green centre shows that the colour current before the border
 * is current again after it.
 */
#include "uitoolkit/style/TTHighlightBorderStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTSolidFillStyle.h"

namespace tt_highlight_border_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

TEST(TTHighlightBorderStyleTest, TheHighlightShowsOnePointBelowTheBorderAndNoColourLeaks) {
    Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
    // A nil-coloured fill after it shows which colour is current afterwards.
    Ref<TTStyle> fill = TTSolidFillStyle::styleWithColor(nullptr, last.get());
    Ref<TTStyle> border = TTHighlightBorderStyle::styleWithColor(Color::blueColor().get(),
                                                                 Color::whiteColor().get(), 1, fill.get());
    Ref<Image> image = fixtures::drawStyle(border.get(), makeRect(0, 0, 40, 40), Size{40, 40},
                                           [](GraphicsContext& gc) { gc.setFillColor(0, 1, 0, 1); });
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 0), Rgba8{0, 0, 255, 255})) << "the border's top";
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 38), Rgba8{255, 255, 255, 255})) << "the highlight below it";
    EXPECT_TRUE(near(pixelAt(image.get(), 20, 20), Rgba8{0, 255, 0, 255}));
    // The next style gets the frame inset by 1 on the left and right and by 2 at top and bottom.
    EXPECT_EQ(last->frame, makeRect(1, 2, 38, 36));
}

} // namespace tt_highlight_border_style_test
