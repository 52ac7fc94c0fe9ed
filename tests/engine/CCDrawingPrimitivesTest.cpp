/*
 * Renders one frame of a scene that draws a 3-pixel red line, then checks the pixels on and beside
 * it and that ccDrawLine leaves the texture, colour, texture-coordinate and vertex array states
 * enabled.
 */
#include "engine/CCDrawingPrimitives.h"

#include <gtest/gtest.h>

#include "tests/support/engine/DirectorFixture.h"

namespace cc_drawing_primitives_test {

// A scene that draws one thick horizontal line in red at y = 100 from x = 40 to 440.
class LineScene : public CCScene {
public:
    void draw() override {
        glColor4f(1, 0, 0, 1);
        glLineWidth(3);
        ccDrawLine(CGPoint{40, 100}, CGPoint{440, 100});
        glLineWidth(1);
        glColor4f(1, 1, 1, 1);
        // This is read inside draw, straight after ccDrawLine and before the frame ends, because
        // that is the only point where the state the line left behind can be seen.
        statesAfter = glIsEnabled(GL_TEXTURE_2D) && glIsEnabled(GL_COLOR_ARRAY) &&
                      glIsEnabled(GL_TEXTURE_COORD_ARRAY) && glIsEnabled(GL_VERTEX_ARRAY);
    }
    bool statesAfter = false;
};

class CCDrawingPrimitivesTest : public test::DirectorFixture {};

TEST_F(CCDrawingPrimitivesTest, LineIsDrawnInTheCurrentColourAndTheDrawingStateIsRestored) {
    auto scene = platform::make<LineScene>();
    scene->init();
    director->runWithScene(scene.get());
    refreshes(1);
    EXPECT_TRUE(scene->statesAfter);

    platform::PixelBuffer frame = pixels();
    ASSERT_EQ(frame.height, 320);
    const int row = 320 - 100; // GL y up, pixel rows down
    for (int x : {60, 240, 420}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(frame.at(x, row), (platform::PixelBuffer::RGBA{255, 0, 0, 255}));
        // Twenty rows above the line, and at x = 20 before its start at 40, the frame must stay
        // black, so the red is limited to the line itself.
        EXPECT_EQ(frame.at(x, row - 20), (platform::PixelBuffer::RGBA{0, 0, 0, 255}));
    }
    EXPECT_EQ(frame.at(20, row), (platform::PixelBuffer::RGBA{0, 0, 0, 255})); // before the origin
}

} // namespace cc_drawing_primitives_test
