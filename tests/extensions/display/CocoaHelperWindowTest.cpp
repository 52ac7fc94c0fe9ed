// A controller shown by CocoaHelper lies over the game's GL frame in the desktop window.
#include <SDL2/SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "QuibExtensions/ClassesFreeSourceCode/CocoaHelper.h"
#include "engine/CCDirector.h"
#include "engine/CCScene.h"
#include "engine/EAGLView.h"
#include "platform/gl/DisplayLink.h"
#include "platform/ui/Color.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowHost.h"
#include "tests/support/engine/DirectorFixture.h"

namespace cocoa_helper_window_test {

using namespace platform;

class GreenScene : public CCScene {
public:
    // Clears the whole GL frame green, so any pixel the shown view does not cover reads green.
    void draw() override {
        glClearColor(0, 0.8f, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

class Panel : public ViewController {
public:
    void loadView() override {
        // The red panel spans x 40 to 240 and y 60 to 180, so pixel (140, 120) falls inside it and
        // pixel (400, 280) outside.
        Ref<View> panel = makeView<View>(makeRect(40, 60, 200, 120));
        panel->setBackgroundColor(Color::colorWithRed(0.9f, 0.1f, 0.1f, 1).get());
        setView(panel.get());
    }
};

class CocoaHelperWindowTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        host = WindowHost::open("cocoa helper test");
        ASSERT_TRUE(host) << "no window (is a display set?)";
        // Frame capture lets lastFrame() return the pixels of the latest frame drawn.
        host->glWindow()->setCapturesFrames(true);
        // The GL view goes into a key, visible window of its own size, over which the helper's
        // controller is shown.
        window = makeView<Window>(view->frame());
        window->addSubview(view.get());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The helper is reset while the window still exists.
        CocoaHelper::reset();
        window = nullptr;
        host.reset();
        DirectorFixture::TearDown();
    }
    // Each frame pumps SDL events, advances the test clock by one refresh period and runs one
    // frame, stopping the test if the host cannot.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_PumpEvents();
            clock.advance(DisplayLink::kRefreshPeriod);
            ASSERT_TRUE(host->runFrame());
        }
    }
    std::unique_ptr<WindowHost> host;
    Ref<Window> window;
};

TEST_F(CocoaHelperWindowTest, TheShownViewIsDrawnOverTheGLFrame) {
    Ref<GreenScene> scene = make<GreenScene>();
    scene->init();
    director->runWithScene(scene.get());
    frames(5);
    Ref<Panel> panel = make<Panel>();
    CocoaHelper::showUIViewController(panel.get());
    frames(70); // past the 1 s flip
    const PixelBuffer& frame = host->glWindow()->lastFrame();
    ASSERT_EQ(frame.width, 480);
    PixelBuffer::RGBA inside = frame.at(140, 120), outside = frame.at(400, 280);
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.g, 60);
    EXPECT_LT(outside.r, 30);
    EXPECT_GT(outside.g, 180);

    CocoaHelper::hideUIViewController();
    frames(5);
    PixelBuffer::RGBA after = host->glWindow()->lastFrame().at(140, 120);
    EXPECT_LT(after.r, 30) << "gone with hide";
    EXPECT_GT(after.g, 180);
}

} // namespace cocoa_helper_window_test
