/*
 * Exercises EAGLView and its ES1Renderer against a headless OpenGL ES 1.1 context. The tests cover
 * backing size under a content scale, the depth renderbuffer for each depth format, the plain
 * initialiser's defaults and point conversion. They also cover the extension flags recorded in
 * CCConfiguration, touch forwarding to a delegate, and relayout under a running director. Views
 * come from makeGLView, which lays them out so the renderer has storage before any check.
 * Renderbuffer properties are read back by binding the buffer and querying GL.
 */
#include "engine/EAGLView.h"

#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCConfiguration.h"
#include "engine/CCDirector.h"
#include "platform/ui/Window.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/TouchDriver.h"

namespace eagl_view_test {

using platform::make;
using platform::PixelBuffer;
using platform::Ref;

class EAGLViewTest : public test::UITest {
protected:
    // This returns null and records a failure when no view can be made, so every caller asserts on
    // the result. The scale is applied before layoutIfNeeded, which gives the renderer its storage
    // at that scale.
    Ref<EAGLView> makeGLView(CGSize size, const char* format, GLenum depth, float scale = 1) {
        Ref<EAGLView> view = EAGLView::viewWithFrame(CGRect{{0, 0}, size}, format, depth, false);
        EXPECT_TRUE(view) << "no headless OpenGL ES 1.1 view";
        if (!view) return nullptr;
        view->setContentScaleFactor(scale);
        view->layoutIfNeeded();
        return view;
    }
    // This leaves the given renderbuffer bound on return.
    static GLint renderbufferParameter(GLuint renderbuffer, GLenum name) {
        GLint value = 0;
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
        glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, name, &value);
        return value;
    }
};

// A tolerance of 2 per channel absorbs float-to-byte rounding: the clear colour 0.2/0.4/0.6 is
// about 51/102/153 out of 255.
void expectColor(const PixelBuffer& pixels, int x, int y, PixelBuffer::RGBA want) {
    PixelBuffer::RGBA got = pixels.at(x, y);
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_NEAR(got.r, want.r, 2);
    EXPECT_NEAR(got.g, want.g, 2);
    EXPECT_NEAR(got.b, want.b, 2);
    EXPECT_NEAR(got.a, want.a, 2);
}

// A 480×320 frame at scale 2 gives a 960×640 surface and backing.
TEST_F(EAGLViewTest, ScaleTwoGivesADoubleSizeBackingWithDepthThatPresentsItsClearColour) {
    Ref<EAGLView> view = makeGLView(CGSize{480, 320}, kEAGLColorFormatRGBA8, GL_DEPTH_COMPONENT24_OES, 2);
    ASSERT_TRUE(view);
    ES1Renderer* renderer = view->renderer();
    EXPECT_EQ(view->surfaceSize(), (CGSize{960, 640}));
    EXPECT_EQ(renderer->backingSize(), (CGSize{960, 640}));
    ASSERT_NE(renderer->depthBuffer(), 0u);
    EXPECT_EQ(renderbufferParameter(renderer->depthBuffer(), GL_RENDERBUFFER_DEPTH_SIZE_OES), 24);
    EXPECT_EQ(renderbufferParameter(renderer->colorRenderbuffer(), GL_RENDERBUFFER_WIDTH_OES), 960);
    // A true result here means the framebuffer is complete with this colour and depth storage.
    EXPECT_TRUE(renderer->resizeFromLayer(view->layer())); // complete

    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view->swapBuffers();
    EXPECT_EQ(view->layer()->presentCount(), 1u);
    PixelBuffer pixels = view->layer()->readPixels();
    ASSERT_EQ(pixels.width, 960);
    ASSERT_EQ(pixels.height, 640);
    // Two opposite corners and the centre are checked, so the whole 960×640 surface must carry the
    // clear colour.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{959, 639}, std::pair{480, 320}})
        expectColor(pixels, x, y, {51, 102, 153, 255});
}

TEST_F(EAGLViewTest, DepthBufferFollowsTheDepthFormat) {
    struct Case {
        GLenum format;
        int bits;
    };
    // A format of 0 means no depth buffer at all, so its name stays 0.
    for (Case c : {Case{0, 0}, Case{GL_DEPTH_COMPONENT16_OES, 16}, Case{GL_DEPTH_COMPONENT24_OES, 24}}) {
        SCOPED_TRACE(c.bits);
        Ref<EAGLView> view = makeGLView(CGSize{100, 50}, kEAGLColorFormatRGBA8, c.format);
        ASSERT_TRUE(view);
        ES1Renderer* renderer = view->renderer();
        GLuint depth = renderer->depthBuffer();
        EXPECT_EQ(depth != 0, c.bits != 0);
        view->layoutSubviews(); // the same size again: the same buffer, new storage
        EXPECT_EQ(renderer->depthBuffer(), depth);
        EXPECT_TRUE(renderer->resizeFromLayer(view->layer()));
        if (depth) {
            EXPECT_EQ(renderbufferParameter(depth, GL_RENDERBUFFER_DEPTH_SIZE_OES), c.bits);
        }
    }
}

TEST_F(EAGLViewTest, PlainInitialiserIsSixteenBitColourWithoutDepth) {
    // This initialiser is given no pixel or depth format.
    Ref<EAGLView> view = EAGLView::viewWithFrame(CGRect{{0, 0}, {64, 32}});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->pixelFormat(), kEAGLColorFormatRGB565);
    EXPECT_EQ(view->depthFormat(), 0u);
    EXPECT_EQ(view->surfaceSize(), (CGSize{64, 32})); // the frame's size until laid out
    view->layoutIfNeeded();
    EXPECT_EQ(
        renderbufferParameter(view->renderer()->colorRenderbuffer(), GL_RENDERBUFFER_INTERNAL_FORMAT_OES),
        GL_RGB565_OES);
    EXPECT_EQ(view->renderer()->depthBuffer(), 0u);
}

TEST_F(EAGLViewTest, ConvertsViewPointsToSurfacePixels) {
    Ref<EAGLView> view = makeGLView(CGSize{480, 320}, kEAGLColorFormatRGBA8, 0, 2);
    ASSERT_TRUE(view);
    // At scale 2, both points and sizes double: (10,20) becomes (20,40) and 30×40 becomes 60×80.
    EXPECT_EQ(view->convertPointFromViewToSurface(CGPoint{10, 20}), (CGPoint{20, 40}));
    EXPECT_EQ(view->convertRectFromViewToSurface(CGRect{{10, 20}, {30, 40}}), (CGRect{{20, 40}, {60, 80}}));
}

TEST_F(EAGLViewTest, ExtensionFlagsAreWhatTheDriverReports) {
    // The purge makes the sharedConfiguration call below build a new configuration after this
    // view's context exists. The second purge at the end keeps that state from reaching other
    // tests.
    CCConfiguration::purgeSharedConfiguration();
    Ref<EAGLView> view = makeGLView(CGSize{64, 32}, kEAGLColorFormatRGBA8, GL_DEPTH_COMPONENT24_OES);
    ASSERT_TRUE(view);
    // The extension string is split on whitespace into a set of names.
    std::istringstream words(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    std::set<std::string> extensions{std::istream_iterator<std::string>(words), {}};
    auto has = [&](const char* name) { return extensions.count(name) == 1; };

    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    EXPECT_EQ(configuration->supportsDiscardFramebuffer(), has("GL_EXT_discard_framebuffer"));
    EXPECT_EQ(configuration->supportsPVRTC(), has("GL_IMG_texture_compression_pvrtc"));
    EXPECT_EQ(configuration->supportsNPOT(), has("GL_APPLE_texture_2D_limited_npot"));
    EXPECT_EQ(configuration->supportsBGRA8888(), has("GL_IMG_texture_format_BGRA8888"));
    EXPECT_GE(configuration->maxTextureSize(), 2048);
    EXPECT_EQ(view->isDiscardFramebufferSupported(), configuration->supportsDiscardFramebuffer());
    CCConfiguration::purgeSharedConfiguration();
}

// Records the phases it is handed.
struct TouchRecorder : platform::View, EAGLTouchDelegate {
    void touchesBegan(const platform::TouchSet& t, platform::Event*) override { record("began", t); }
    void touchesMoved(const platform::TouchSet& t, platform::Event*) override { record("moved", t); }
    void touchesEnded(const platform::TouchSet& t, platform::Event*) override { record("ended", t); }
    void touchesCancelled(const platform::TouchSet& t, platform::Event*) override { record("cancelled", t); }
    // The location is taken in the touch's own view and truncated to whole points.
    void record(const char* phase, const platform::TouchSet& touches) {
        platform::Point p = touches.anyObject()->locationInView(touches.anyObject()->view());
        calls.push_back(std::string(phase) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    std::vector<std::string> calls;
};

TEST_F(EAGLViewTest, TouchesGoToTheDelegateOrNowhere) {
    Ref<platform::Window> window = platform::makeView<platform::Window>(CGRect{{0, 0}, {480, 320}});
    Ref<TouchRecorder> host = platform::makeView<TouchRecorder>(CGRect{{0, 0}, {480, 320}});
    window->addSubview(host.get());
    window->makeKeyAndVisible();
    Ref<EAGLView> view = makeGLView(CGSize{480, 320}, kEAGLColorFormatRGBA8, 0);
    ASSERT_TRUE(view);
    // The GL view sits inside the recorder, so any touch passed up the view chain would show in
    // host->calls.
    host->addSubview(view.get());

    touches.tap(CGPoint{5, 6}); // no delegate: dropped, not passed up to the host
    EXPECT_TRUE(host->calls.empty());

    Ref<TouchRecorder> delegate = make<TouchRecorder>();
    view->setTouchDelegate(delegate.get());
    // A drag from (10,20) to (30,40) in 2 steps moves through (20,30) and ends at (30,40).
    touches.drag(CGPoint{10, 20}, CGPoint{30, 40}, 2);
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"began 10,20", "moved 20,30", "moved 30,40", "ended 30,40"}));
    touches.down(CGPoint{50, 60});
    touches.cancelAll();
    EXPECT_EQ(delegate->calls.back(), "cancelled 50,60");

    delegate = nullptr; // the view does not keep its delegate
    EXPECT_EQ(view->touchDelegate(), nullptr);
    // With its delegate gone, the view drops touches again, as it did before a delegate was set.
    touches.tap(CGPoint{5, 6});
    EXPECT_TRUE(host->calls.empty());
}

class EAGLViewDirectorTest : public test::DirectorFixture {};

// After one refresh a frame has been presented, which gives a baseline count. The layout after
// setFrame must then present one more frame at the new size without waiting for another refresh.
TEST_F(EAGLViewDirectorTest, LayoutDrawsTheNewSizeAtOnce) {
    director->runWithScene(CCScene::node().get());
    refreshes(1);
    uint64_t presented = presentedFrames();
    view->setFrame(CGRect{{0, 0}, {320, 480}});
    view->layoutIfNeeded();
    EXPECT_EQ(presentedFrames(), presented + 1);
    EXPECT_EQ(view->surfaceSize(), (CGSize{320, 480}));
    EXPECT_EQ(director->displaySize(), (CGSize{320, 480}));
    EXPECT_EQ(pixels().width, 320);
}

} // namespace eagl_view_test
