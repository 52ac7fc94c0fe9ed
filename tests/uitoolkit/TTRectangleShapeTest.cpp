/*
 * Records the paths the plain rectangle shape adds and checks them. Each edge is a move and one
 * line between two corners whatever the light value, the outline and the inverse have fixed
 * bounding boxes, and shape() always gives the same instance with zero insets. The calls can also
 * be made while no graphics context is current.
 */
#include "uitoolkit/style/TTRectangleShape.h"

#include <gtest/gtest.h>

#include "tests/uitoolkit/ShapeRecording.h"

namespace tt_rectangle_shape_test {

using namespace platform;

TEST(TTRectangleShapeTest, EdgesIgnoreTheLight) {
    struct Edge {
        const char* name;
        // add is a pointer to a TTShape member, so one loop drives all four edge methods. from and
        // to are that edge's corners of the 50 by 20 rect, going round top, right, bottom, left.
        void (TTShape::*add)(Rect, int);
        Point from, to;
    };
    const Edge edges[] = {
        {"top", &TTShape::addTopEdgeToPath, {0, 0}, {50, 0}},
        {"right", &TTShape::addRightEdgeToPath, {50, 0}, {50, 20}},
        {"bottom", &TTShape::addBottomEdgeToPath, {50, 20}, {0, 20}},
        {"left", &TTShape::addLeftEdgeToPath, {0, 20}, {0, 0}},
    };
    TTShape* shape = TTRectangleShape::shape();
    for (const Edge& e : edges) {
        // The lights 0, 125 and -1 cover values on both sides of 90 and a negative one, and the
        // expected points do not change with any of them.
        for (int light : {0, 125, -1}) {
            SCOPED_TRACE(testing::Message() << e.name << " " << light);
            auto path = shapes::recorded([&] { (shape->*e.add)(makeRect(0, 0, 50, 20), light); });
            ASSERT_EQ(path->elements().size(), 2u);
            EXPECT_EQ(path->elements()[0].points[0], e.from);
            EXPECT_EQ(path->elements()[1].points[0], e.to);
        }
    }
}

TEST(TTRectangleShapeTest, OutlineAndInverseAtTheRectangle) {
    EXPECT_EQ(TTRectangleShape::shape(), TTRectangleShape::shape());
    Rect rect = makeRect(10, 20, 50, 30);
    auto outline = shapes::recorded([&] { TTRectangleShape::shape()->addToPath(rect); });
    EXPECT_TRUE(shapes::sameRect(outline->boundingBox(), rect));
    auto inverse = shapes::recorded([&] { TTRectangleShape::shape()->addInverseToPath(rect); });
    // The inverse's box is the rect grown by 5 on every side: 10, 20, 50, 30 gives 5, 15, 60, 40.
    EXPECT_TRUE(shapes::sameRect(inverse->boundingBox(), makeRect(5, 15, 60, 40)));
    EXPECT_EQ(TTRectangleShape::shape()->insetsForSize(Size{50, 30}), EdgeInsets{});
}

TEST(TTRectangleShapeTest, NothingHappensWithoutAContext) {
    ASSERT_EQ(GraphicsContext::current(), nullptr);
    TTRectangleShape::shape()->addToPath(makeRect(0, 0, 10, 10));
    TTRectangleShape::shape()->addTopEdgeToPath(makeRect(0, 0, 10, 10), 0);
}

} // namespace tt_rectangle_shape_test
