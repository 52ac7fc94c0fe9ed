/*
 * Tests the GL window that shows frames from GL drawables, driven by a manual clock and the main
 * run loop instead of real time. The fixture opens a 480×320 window with frame capture on, so each
 * test can read the last shown frame as pixels and count the frames shown. A test makes a
 * framebuffer whose colour renderbuffer takes its storage from a drawable, draws, and presents
 * through a context; the window then shows that picture. Display links fire from window refreshes
 * while a window is open, and from run-loop turns once it is closed.
 */
#include "platform/gl/GLWindow.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gl/DisplayLink.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLDrawable.h"
#include "tests/support/HeadlessGL.h"

namespace gl_window_test {

using namespace platform;

class GLWindowTest : public test::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // Makes this thread the main run loop's thread and clears anything earlier tests left on
        // it, so the display links added here are the only ones.
        RunLoop::main().adoptCurrentThread();
        RunLoop::main().reset();
        window = GLWindow::open("GL window test", 480, 320);
        ASSERT_TRUE(window) << "no window (is a display set?)";
        // Capturing keeps a copy of each shown frame, which lastFrame and frameCount read.
        window->setCapturesFrames(true);
    }
    void TearDown() override {
        if (window) window->close();
        // Reset again so display links from this test do not fire in the next one.
        RunLoop::main().reset();
    }

    // A renderer's framebuffer whose colour storage comes from `drawable`.
    GLuint makeFramebuffer(GLDrawable* drawable) {
        glGenFramebuffersOES(1, &framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glGenRenderbuffersOES(1, &color);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, color);
        // The drawable supplies the colour storage, sized from its bounds and contents scale; the
        // framebuffer is complete only once this succeeds.
        EXPECT_TRUE(context()->renderbufferStorage(GL_RENDERBUFFER_OES, drawable));
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     color);
        EXPECT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
        return framebuffer;
    }

    // One simulated frame: process window events, move the manual clock one refresh period, turn
    // the run loop once, then refresh the window, which is what fires display links while it is
    // open.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_PumpEvents();
            clock.advance(DisplayLink::kRefreshPeriod);
            RunLoop::main().runOnce();
            window->refresh();
        }
    }

    ScopedManualClock clock;
    Ref<GLWindow> window;
    GLuint framebuffer = 0, color = 0;
};

TEST_F(GLWindowTest, SixtyFramesOfAClearColourReachTheWindow) {
    Ref<GLDrawable> drawable = GLDrawable::make();
    drawable->setBounds(Size{480, 320});
    makeFramebuffer(drawable.get());

    int frames = 0;
    // Each call draws and presents one frame, so the window should count one shown frame per
    // refresh.
    Ref<DisplayLink> link = DisplayLink::make([&](DisplayLink*) {
        ++frames;
        glViewport(0, 0, 480, 320);
        glClearColor(0.2f, 0.8f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        context()->presentRenderbuffer(GL_RENDERBUFFER_OES);
    });
    link->addToRunLoop(RunLoop::main());
    runFrames(60);
    link->invalidate();

    // 60 refreshes give 60 link calls and 60 shown frames.
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(window->frameCount(), 60u);
    EXPECT_EQ(GLContext::currentContext(), context()); // presenting gives the context back
    const PixelBuffer& shown = window->lastFrame();
    ASSERT_EQ(shown.width, 480);
    ASSERT_EQ(shown.height, 320);
    // Corners, centre and a point near the bottom: the frame fills the whole window.
    for (auto [x, y] : {std::pair{0, 0}, {240, 160}, {479, 319}, {10, 300}}) {
        PixelBuffer::RGBA p = shown.at(x, y);
        // The clear colour 0.2, 0.8, 0.4 is 51, 204, 102 in bytes; one unit of tolerance allows
        // for rounding.
        EXPECT_NEAR(p.r, 51, 1) << x << "," << y;
        EXPECT_NEAR(p.g, 204, 1) << x << "," << y;
        EXPECT_NEAR(p.b, 102, 1) << x << "," << y;
    }
}

TEST_F(GLWindowTest, ScaledFrameFillsTheWindowTheRightWayUp) {
    Ref<GLDrawable> drawable = GLDrawable::make();
    drawable->setBounds(Size{480, 320});
    // Scale 2 makes the renderbuffer 960×640 pixels for 480×320 points, so the viewport and
    // scissor are given in those pixels.
    drawable->setContentsScale(2);
    makeFramebuffer(drawable.get());
    glViewport(0, 0, 960, 640);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST); // the top half red
    // GL's origin is at the bottom left, so y from 320 to 640 is the top half.
    glScissor(0, 320, 960, 320);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(context()->presentRenderbuffer(GL_RENDERBUFFER_OES));

    const PixelBuffer& shown = window->lastFrame();
    // The frame is shown at the window's 480 width, so the 960-wide frame is scaled down by half.
    ASSERT_EQ(shown.width, 480);
    // Window y 40 is near the top and must be red, and y 280 near the bottom must be blue, so the
    // frame is not upside down. Alpha is compared with itself, so only the colour is checked.
    EXPECT_EQ(shown.at(240, 40), (PixelBuffer::RGBA{255, 0, 0, shown.at(240, 40).a}));
    EXPECT_EQ(shown.at(240, 280), (PixelBuffer::RGBA{0, 0, 255, shown.at(240, 280).a}));
}

TEST_F(GLWindowTest, WindowRefreshesDriveTheLinksAndTheRunLoopNoLonger) {
    int calls = 0;
    Ref<DisplayLink> link = DisplayLink::make([&](DisplayLink*) { ++calls; });
    // Interval 2 fires the link on every second refresh.
    link->setFrameInterval(2);
    link->addToRunLoop(RunLoop::main());
    for (int i = 0; i < 5; ++i) {
        clock.advance(DisplayLink::kRefreshPeriod);
        RunLoop::main().runOnce();
    }
    // Run-loop turns alone fire no links while a window is open.
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 6; ++i)
        window->refresh();
    // Six refreshes at interval 2 give three calls.
    EXPECT_EQ(calls, 3);

    // Closed, the program is headless again and the run loop's refreshes take over.
    window->close();
    EXPECT_EQ(GLWindow::current(), nullptr);
    for (int i = 0; i < 4; ++i) {
        clock.advance(DisplayLink::kRefreshPeriod);
        RunLoop::main().runOnce();
    }
    // Four run-loop turns, each one refresh period apart, give two more calls at interval 2.
    EXPECT_EQ(calls, 5);
    link->invalidate();
}

TEST_F(GLWindowTest, OnlyOneWindowAtATime) {
    LogCapture log;
    EXPECT_EQ(GLWindow::current(), window.get());
    // A second open fails and logs, instead of replacing the current window.
    EXPECT_FALSE(GLWindow::open("second", 100, 100));
    EXPECT_TRUE(log.contains("a window is already open"));
}

// A context made while the window is open renders into storage that the window draws from directly; one
// made before (the fixture's headless context) has its frames read back and copied in. Both show the same
// picture the right way up, and the direct one keeps working once the window is gone.
TEST_F(GLWindowTest, ContextsMadeWithTheWindowOpenPresentWithoutReadingBack) {
    struct Case {
        const char* name;
        bool madeWithWindow;
        GLWindow::PresentPath path;
    };
    for (const Case& c : {Case{"made before", false, GLWindow::PresentPath::Copy},
                          Case{"made with the window", true, GLWindow::PresentPath::Direct}}) {
        SCOPED_TRACE(c.name);
        // Only the direct case makes its own context; the copy case draws with the fixture's
        // context, and own stays null.
        Ref<GLContext> own = c.madeWithWindow ? GLContext::make() : nullptr;
        GLContext* drawing = c.madeWithWindow ? own.get() : context();
        ASSERT_TRUE(drawing);
        ASSERT_TRUE(GLContext::setCurrentContext(drawing));
        Ref<GLDrawable> drawable = GLDrawable::make();
        drawable->setBounds(Size{480, 320});
        GLuint fb = 0, rb = 0;
        glGenFramebuffersOES(1, &fb);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, fb);
        glGenRenderbuffersOES(1, &rb);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, rb);
        ASSERT_TRUE(drawing->renderbufferStorage(GL_RENDERBUFFER_OES, drawable.get()));
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, rb);
        ASSERT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), GLenum(GL_FRAMEBUFFER_COMPLETE_OES));
        glViewport(0, 0, 480, 320);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST); // the top half red
        // Top half red: y from 160 to 320, counted from the bottom of a 320-high renderbuffer.
        glScissor(0, 160, 480, 160);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ASSERT_TRUE(drawing->presentRenderbuffer(GL_RENDERBUFFER_OES));

        // How the window took the frame: Copy reads it back, Direct uses the storage it shares
        // with the context.
        EXPECT_EQ(window->lastPresentPath(), c.path);
        // Presenting leaves the drawing context current.
        EXPECT_EQ(GLContext::currentContext(), drawing);
        const PixelBuffer& shown = window->lastFrame();
        ASSERT_EQ(shown.width, 480);
        EXPECT_EQ(shown.at(240, 40), (PixelBuffer::RGBA{255, 0, 0, shown.at(240, 40).a}));
        EXPECT_EQ(shown.at(240, 280), (PixelBuffer::RGBA{0, 0, 255, shown.at(240, 280).a}));

        if (c.madeWithWindow) {
            window->close();
            // After the window closes, the context made with it must still render into the
            // drawable, read back here through readPixels.
            ASSERT_TRUE(GLContext::setCurrentContext(own.get()));
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            EXPECT_EQ(drawable->readPixels().at(10, 10), (PixelBuffer::RGBA{0, 255, 0, 255}));
        }
        glDeleteRenderbuffersOES(1, &rb);
        glDeleteFramebuffersOES(1, &fb);
        drawable = nullptr;
        // Restores the fixture's context for the next case and for the other tests.
        ASSERT_TRUE(GLContext::setCurrentContext(context()));
    }
}

} // namespace gl_window_test
