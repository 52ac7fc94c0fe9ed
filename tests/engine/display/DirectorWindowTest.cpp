/*
 * Opens a window host, which needs a display, and puts the director's view in a window. It then
 * runs a scene that clears to one colour for sixty refresh periods and checks that at least sixty
 * frames reached the window in that colour.
 */
#include <SDL2/SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "engine/CCDirector.h"
#include "platform/gl/DisplayLink.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowHost.h"
#include "tests/support/engine/DirectorFixture.h"

namespace director_window_test {

using platform::PixelBuffer;
using platform::Ref;

// A scene that clears the frame to one colour.
class ClearScene : public CCScene {
public:
    // A clear colour of 0.2, 0.6, 0.4 reads back as 51, 153, 102 out of 255.
    void draw() override {
        ++draws;
        glClearColor(0.2f, 0.6f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int draws = 0;
};

class DirectorWindowTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        host = platform::WindowHost::open("director window test");
        // Without a display there is no host, and the assertion ends the test here before anything
        // uses it.
        ASSERT_TRUE(host) << "no window (is a display set?)";
        // Captured frames make lastFrame and frameCount readable after the loop.
        host->glWindow()->setCapturesFrames(true);
        window = platform::makeView<platform::Window>(view->frame());
        window->addSubview(view.get());
        window->makeKeyAndVisible();
    }
    // Undoes SetUp in reverse: the window is released before the host closes, and the director
    // fixture goes last.
    void TearDown() override {
        window = nullptr;
        host.reset();
        DirectorFixture::TearDown();
    }

    std::unique_ptr<platform::WindowHost> host;
    Ref<platform::Window> window;
};

TEST_F(DirectorWindowTest, SixtyFramesOfASceneReachTheWindow) {
    Ref<ClearScene> scene = platform::make<ClearScene>();
    scene->init();
    director->runWithScene(scene.get());
    for (int i = 0; i < 60; ++i) {
        SDL_PumpEvents();
        // Advancing the fixture clock one refresh period before each runFrame lets the display
        // link come due once per pass.
        clock.advance(platform::DisplayLink::kRefreshPeriod);
        ASSERT_TRUE(host->runFrame());
    }
    EXPECT_GE(scene->draws, 60);
    EXPECT_GE(host->glWindow()->frameCount(), 60u);

    const PixelBuffer& frame = host->glWindow()->lastFrame();
    ASSERT_EQ(frame.width, 480);
    ASSERT_EQ(frame.height, 320);
    // The two corners and the centre of the 480 × 320 frame, so a partly cleared frame would fail.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{240, 160}, std::pair{479, 319}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        PixelBuffer::RGBA p = frame.at(x, y);
        // A tolerance of 2 allows for rounding when the float colour becomes 8-bit.
        EXPECT_NEAR(p.r, 51, 2);
        EXPECT_NEAR(p.g, 153, 2);
        EXPECT_NEAR(p.b, 102, 2);
    }
}

} // namespace director_window_test
