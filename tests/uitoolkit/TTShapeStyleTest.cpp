/*
 * Tests a style that sets a shape on the style context and narrows the content frame by that
 * shape's insets. The same narrowing shows in drawing, in measured sizes, and in the insets. A
 * left-arrow shape with radius 3 takes 3 points on the left throughout: the content frame shrinks
 * from x 0 to x 3, width grows by 3, and the second inset field goes from 1 to 4.
 */
#include "uitoolkit/style/TTShapeStyle.h"

#include <gtest/gtest.h>

#include "tests/uitoolkit/StyleFixtures.h"
#include "uitoolkit/style/TTRoundedLeftArrowShape.h"

namespace tt_shape_style_test {

using namespace platform;

TEST(TTShapeStyleTest, SetsTheShapeAndNarrowsContentByItsInsets) {
    Ref<TTShape> arrow = TTRoundedLeftArrowShape::shapeWithRadius(3);
    Ref<fixtures::RecordingStyle> last = make<fixtures::RecordingStyle>();
    Ref<TTStyle> style = TTShapeStyle::styleWithShape(arrow.get(), last.get());
    Ref<TTStyleContext> context = make<TTStyleContext>();
    context->setFrame(makeRect(0, 0, 60, 28));
    context->setContentFrame(makeRect(0, 0, 60, 28));
    style->draw(context.get());
    EXPECT_EQ(last->frame, makeRect(0, 0, 60, 28));
    EXPECT_EQ(last->contentFrame, makeRect(3, 0, 57, 28));
    EXPECT_EQ(context->shape(), arrow.get());

    Ref<TTStyleContext> measuring = make<TTStyleContext>();
    EXPECT_EQ(style->addToSize(Size{10, 20}, measuring.get()), (Size{13, 20}));
    EXPECT_EQ(style->addToInsets(EdgeInsets{1, 1, 1, 1}, Size{60, 28}), (EdgeInsets{1, 4, 1, 1}));
}

} // namespace tt_shape_style_test
