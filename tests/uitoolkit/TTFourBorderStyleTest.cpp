/*
 * Draws four-border styles into a 100 by 40 image with a recording style chained after them. Each
 * case checks that the frame passed on shrinks only by the width of each coloured edge. It also
 * checks that the middle pixel of each edge is that edge's colour or clear. The centre pixel must
 * stay clear, so the edges are stroked and nothing fills the inside.
 */
#include "uitoolkit/style/TTFourBorderStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"

namespace tt_four_border_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

TEST(TTFourBorderStyleTest, EachColouredEdgeIsStrokedAndTakesItsWidthFromTheFrame) {
    Ref<Color> red = Color::redColor(), blue = Color::blueColor();
    struct Case {
        Ref<TTFourBorderStyle> style;
        Rect frame;
    } cases[] = {
        {TTFourBorderStyle::styleWithBottom(red.get(), 1, nullptr), makeRect(0, 0, 100, 39)},
        {TTFourBorderStyle::styleWithTop(red.get(), 2, nullptr), makeRect(0, 2, 100, 38)},
        {TTFourBorderStyle::styleWithLeft(red.get(), 1, nullptr), makeRect(1, 0, 99, 40)},
        {TTFourBorderStyle::styleWithRight(red.get(), 1, nullptr), makeRect(0, 0, 99, 40)},
        {TTFourBorderStyle::styleWithTop(red.get(), blue.get(), red.get(), blue.get(), 1, nullptr),
         makeRect(1, 1, 98, 38)},
    };
    for (Case& c : cases) {
        Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
        // The recording style at the end of the chain keeps the frame it was handed.
        c.style->setNext(last.get());
        Ref<Image> image = fixtures::drawStyle(c.style.get(), makeRect(0, 0, 100, 40), Size{100, 40});
        // For the two-point top edge, the frame moves down 2 and loses 2 of its 40 height, giving
        // (0, 2, 100, 38).
        EXPECT_EQ(last->frame, c.frame);
        // Edges without a colour draw nothing.
        auto edge = [&](Color* color, int x, int y) {
            Rgba8 expected = !color               ? Rgba8{0, 0, 0, 0}
                             : color == red.get() ? Rgba8{255, 0, 0, 255}
                                                  : Rgba8{0, 0, 255, 255};
            EXPECT_TRUE(near(pixelAt(image.get(), x, y), expected)) << x << "," << y;
        };
        // Each probe lies in the middle of its edge, on the outermost row or column of the image.
        edge(c.style->top(), 50, 0);
        edge(c.style->right(), 99, 20);
        edge(c.style->bottom(), 50, 39);
        edge(c.style->left(), 0, 20);
        EXPECT_EQ(pixelAt(image.get(), 50, 20).a, 0);
    }
}

} // namespace tt_four_border_style_test
