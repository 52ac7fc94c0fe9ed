/*
 * Checks where an Image lands for each ViewContentMode, both as the rectangle convertRect computes
 * and as pixels drawn by drawInRect. redImage renders a solid red image of the given size, so any
 * pixel it covers reads as opaque red.
 */
#include <gtest/gtest.h>

#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "tests/support/RenderFixtures.h"

namespace image_content_mode_test {

using namespace platform;

Ref<Image> redImage(int w, int h) {
    beginImageContext(Size{float(w), float(h)});
    GraphicsContext::current()->setFillColor(Color::redColor().get());
    GraphicsContext::current()->fillRect(makeRect(0, 0, float(w), float(h)));
    Ref<Image> image = imageFromCurrentImageContext();
    endImageContext();
    return image;
}

TEST(ImageContentModeTest, RectanglesForEachMode) {
    auto image = redImage(20, 10);
    const Rect r = makeRect(10, 10, 100, 100);
    struct Case {
        ViewContentMode mode;
        Rect covered;
    };
    // For a 20 x 10 image in the 100 x 100 square at (10, 10): aspect fit scales by min(100/20,
    // 100/10) = 5 to 100 x 50, centred at y 10 + 25 = 35. Aspect fill scales by the max, 10, to
    // 200 x 100, at x 10 - 50 = -40. Redraw fills like ScaleToFill. The other modes keep 20 x 10
    // and align by edges, e.g. Center at (50, 55) and Right at x 110 - 20 = 90.
    const Case cases[] = {
        {ViewContentMode::ScaleToFill, r},
        {ViewContentMode::Redraw, r},
        {ViewContentMode::ScaleAspectFit, makeRect(10, 35, 100, 50)},
        {ViewContentMode::ScaleAspectFill, makeRect(-40, 10, 200, 100)},
        {ViewContentMode::Center, makeRect(50, 55, 20, 10)},
        {ViewContentMode::Top, makeRect(50, 10, 20, 10)},
        {ViewContentMode::Bottom, makeRect(50, 100, 20, 10)},
        {ViewContentMode::Left, makeRect(10, 55, 20, 10)},
        {ViewContentMode::Right, makeRect(90, 55, 20, 10)},
        {ViewContentMode::TopLeft, makeRect(10, 10, 20, 10)},
        {ViewContentMode::TopRight, makeRect(90, 10, 20, 10)},
        {ViewContentMode::BottomLeft, makeRect(10, 100, 20, 10)},
        {ViewContentMode::BottomRight, makeRect(90, 100, 20, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(image->convertRect(r, c.mode), c.covered);
    }
}

TEST(ImageContentModeTest, DrawsWhereTheModePlacesIt) {
    auto image = redImage(10, 10);
    beginImageContext(Size{40, 40});
    // BottomRight puts the unscaled 10 x 10 image in the last 10 points, x and y 30 to 40, so (35,
    // 35) is red and (25, 25) untouched.
    image->drawInRect(makeRect(0, 0, 40, 40), ViewContentMode::BottomRight);
    Ref<Image> drawn = imageFromCurrentImageContext();
    endImageContext();
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(drawn.get(), 35, 35), fixtures::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(fixtures::pixelAt(drawn.get(), 25, 25).a, 0);
    image->drawInRect(makeRect(0, 0, 40, 40), ViewContentMode::Center); // no context: nothing
}

} // namespace image_content_mode_test
