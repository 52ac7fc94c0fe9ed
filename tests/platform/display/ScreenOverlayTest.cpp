// The UI's windows drawn over the game window's GL frame, and clicks reaching them.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl/GLDrawable.h"
#include "platform/gl/GLES.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowHost.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace screen_overlay_test {

using namespace platform;

// Records the index of each alert button the delegate is told about.
struct Recorder : Object, AlertViewDelegate {
    void alertView(AlertView*, int index) override { clicks.push_back(index); }
    std::vector<int> clicks;
};

class ScreenOverlayTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The headless context the game's frames are drawn with.
        context = test::headlessGL();
        ASSERT_TRUE(context);
        host = WindowHost::open("screen overlay test");
        ASSERT_TRUE(host) << "no window (is a display set?)";
        // Frame capture lets the tests read each shown frame, overlay included, as pixels.
        host->glWindow()->setCapturesFrames(true);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The game's window: a view where GL draws, nothing of its own.
        main = makeView<Window>(Screen::mainScreen()->bounds());
        // A plain full-screen subview, so the main window covers the screen but draws nothing over
        // the GL frame.
        main->addSubview(makeView<View>(main->bounds()).get());
        main->makeKeyAndVisible();
        Application::sharedApplication()->launch();

        drawable = GLDrawable::make();
        // Sized to the 480×320 viewport that present draws into.
        drawable->setBounds(Size{480, 320});
        glGenFramebuffersOES(1, &framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glGenRenderbuffersOES(1, &color);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, color);
        ASSERT_TRUE(context->renderbufferStorage(GL_RENDERBUFFER_OES, drawable.get()));
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     color);
    }
    void TearDown() override {
        glDeleteRenderbuffersOES(1, &color);
        glDeleteFramebuffersOES(1, &framebuffer);
        host.reset();
        UITest::TearDown();
    }

    // One green GL frame, presented to the window (the overlay is drawn over it there).
    const PixelBuffer& present() {
        // Rebinds the framebuffer each time, so drawing goes into the drawable whatever was bound
        // in between.
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glViewport(0, 0, 480, 320);
        // Clear colour 0.2, 0.8, 0.4, which is 51, 204, 102 in bytes.
        glClearColor(0.2f, 0.8f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(context->presentRenderbuffer(GL_RENDERBUFFER_OES));
        // The reference is to the window's captured frame, which the next present replaces, so
        // tests read the pixels they need before presenting again.
        return host->glWindow()->lastFrame();
    }
    // A left-button event at a point, truncated to whole coordinates.
    SDL_Event button(bool down, Point at) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = host->glWindow()->windowID();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
        return e;
    }

    GLContext* context = nullptr;
    std::unique_ptr<WindowHost> host;
    Ref<Window> main;
    Ref<GLDrawable> drawable;
    GLuint framebuffer = 0, color = 0;
};

TEST_F(ScreenOverlayTest, AlertOverTheGLFrameReadsBackAndTakesAClick) {
    // Before any alert, the pixel is the GL frame's own green.
    PixelBuffer::RGBA plain = present().at(20, 20);
    EXPECT_NEAR(plain.g, 204, 2) << "the game's window itself draws nothing over the frame";

    Ref<Recorder> delegate = make<Recorder>();
    Ref<AlertView> alert = make<AlertView>();
    ASSERT_TRUE(
        alert->initWithTitle("Game Over", "You scored 12 loads.", delegate.get(), "Menu", {"Play Again"}));
    alert->show();
    const PixelBuffer& shown = present();
    PixelBuffer::RGBA dimmed = shown.at(20, 20);
    // The dimmed green must fall well below 204 but stay above 90, so the game still shows through
    // the dimming.
    EXPECT_LT(dimmed.g, 150) << "the alert window dims the game";
    EXPECT_GT(dimmed.g, 90);
    Rect frame = alert->frame();
    // A point 12 in from the alert's left edge, at its vertical middle.
    PixelBuffer::RGBA panel = shown.at(int(frame.origin.x) + 12, int(rectMidY(frame)));
    EXPECT_GT(panel.b, panel.g) << "the alert's blue panel";
    // The title rectangle converted with a null target view, the space the captured frame's pixels
    // are read in.
    Rect title = alert->titleLabel()->convertRectToView(alert->titleLabel()->bounds(), nullptr);
    int ink = 0;
    // Counts near-white pixels along the title's middle row; more than five shows text was drawn
    // there.
    for (int x = int(title.origin.x); x < int(rectMaxX(title)); ++x) {
        PixelBuffer::RGBA p = shown.at(x, int(rectMidY(title)));
        if (p.r > 200 && p.g > 200 && p.b > 200) ++ink;
    }
    EXPECT_GT(ink, 5) << "white title ink";
    {
        // For a person to look at (PARKDASH_SAVE_RENDERS).
        std::vector<uint8_t> rgba = shown.rgba;
        Ref<Image> frameImage =
            Image::imageWithPixels(std::move(rgba), shown.width, shown.height, ImagePixelFormat::RGBA8);
        fixtures::saveRender(frameImage.get(), "overlay-alert-window");
    }

    // A click on "Play Again" reaches the delegate through the window's events.
    Button* play = alert->buttonAtIndex(1);
    // Centre of "Play Again", which the delegate reports as index 1, the cancel button "Menu"
    // being 0.
    Point at = play->convertPointToView(Point{rectMidX(play->bounds()), rectMidY(play->bounds())}, nullptr);
    // A press and a release at the same point make one click.
    host->handleEvent(button(true, at));
    host->handleEvent(button(false, at));
    EXPECT_EQ(delegate->clicks, std::vector<int>{1});
    EXPECT_FALSE(alert->isVisible());
    EXPECT_NEAR(present().at(20, 20).g, 204, 2) << "gone from the next frame";
}

TEST_F(ScreenOverlayTest, AChangedUIShowsWithoutNewGLFrames) {
    GLWindow* glWindow = host->glWindow();
    present();
    uint64_t frames = glWindow->frameCount();
    host->runFrame(); // no GL frame and nothing changed: nothing shown again
    EXPECT_EQ(glWindow->frameCount(), frames);

    Ref<AlertView> alert = make<AlertView>();
    // No delegate and no other buttons; all that matters here is that the UI changed.
    ASSERT_TRUE(alert->initWithTitle("Paused", "", nullptr, "Resume", {}));
    alert->show();
    host->runFrame();
    // Showing the alert changes the UI, so the next frame shows the last GL frame again with the
    // overlay, adding exactly one frame.
    EXPECT_EQ(glWindow->frameCount(), frames + 1);
    const PixelBuffer& shown = glWindow->lastFrame();
    EXPECT_LT(shown.at(20, 20).g, 150) << "the last GL frame, dimmed";
    EXPECT_GT(shown.at(20, 20).g, 90);
    Rect frame = alert->frame();
    PixelBuffer::RGBA panel = shown.at(int(frame.origin.x) + 12, int(rectMidY(frame)));
    EXPECT_GT(panel.b, panel.g);
    host->runFrame();
    // Nothing changed since, so no further frame is shown.
    EXPECT_EQ(glWindow->frameCount(), frames + 1);
}

} // namespace screen_overlay_test
