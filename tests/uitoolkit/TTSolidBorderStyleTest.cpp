/*
 * Tests a border style that strokes an outline inset by half its width, so the stroke lies inside
 * the frame. It hands the next style the frame inset by the full width but leaves the content
 * frame as it was. With no colour of its own, it strokes in the context's current stroke colour.
 */
#include "uitoolkit/style/TTSolidBorderStyle.h"

#include <gtest/gtest.h>

#include "tests/support/RenderFixtures.h"
#include "tests/uitoolkit/StyleFixtures.h"

namespace tt_solid_border_style_test {

using namespace platform;
using fixtures::near;
using fixtures::pixelAt;
using fixtures::Rgba8;

// A 2-point stroke centred on (1, 1, 98, 38) covers columns and rows 0 and 1 of the frame, while
// column 2 and the middle stay clear.
TEST(TTSolidBorderStyleTest, StrokesInsideTheFrameAndLeavesTheFrameWithinTheStroke) {
    Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
    Ref<TTStyle> border = TTSolidBorderStyle::styleWithColor(Color::redColor().get(), 2, last.get());
    Ref<Image> image = fixtures::drawStyle(border.get(), makeRect(0, 0, 100, 40), Size{100, 40});
    // The outline of (1, 1, 98, 38) at width 2 covers the outer two points of the frame.
    for (auto [x, y] : {std::pair{0, 20}, {1, 20}, {99, 20}, {50, 0}, {50, 39}})
        EXPECT_TRUE(near(pixelAt(image.get(), x, y), Rgba8{255, 0, 0, 255})) << x << "," << y;
    EXPECT_EQ(pixelAt(image.get(), 2, 20).a, 0);
    EXPECT_EQ(pixelAt(image.get(), 50, 20).a, 0);
    EXPECT_EQ(last->frame, makeRect(2, 2, 96, 36));
    EXPECT_EQ(last->contentFrame, makeRect(0, 0, 100, 40)) << "the content frame is not the border's";
}

// A null colour makes the border use whatever stroke colour the setup closure left in the graphics
// context, and black when none was set.
TEST(TTSolidBorderStyleTest, WithoutAColourStrokesInTheContextsCurrentColourBlackUnlessSet) {
    struct Case {
        const char* name;
        bool setGreen;
        Rgba8 edge;
    } cases[] = {
        {"nothing set", false, Rgba8{0, 0, 0, 255}},
        {"green set", true, Rgba8{0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The null next style shows a border can end a chain by itself.
        Ref<TTStyle> border = TTSolidBorderStyle::styleWithColor(nullptr, 2, nullptr);
        Ref<Image> image =
            fixtures::drawStyle(border.get(), makeRect(0, 0, 20, 20), Size{20, 20}, [&](GraphicsContext& gc) {
                if (c.setGreen) gc.setStrokeColor(0, 1, 0, 1);
            });
        EXPECT_TRUE(near(pixelAt(image.get(), 0, 10), c.edge));
        EXPECT_EQ(pixelAt(image.get(), 10, 10).a, 0);
    }
}

} // namespace tt_solid_border_style_test
