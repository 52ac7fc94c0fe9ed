// What showing a 1280 x 720 frame in the window costs: presenting from a context made while the window is
// open (the window draws the renderer's storage directly) against one made before it (the frame is read
// back and uploaded again). One iteration clears the frame and presents it. Needs a display (Xvfb will
// do); without one both skip.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLDrawable.h"
#include "platform/gl/GLES.h"
#include "platform/gl/GLWindow.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

void presentFrames(benchmark::State& state, bool madeWithWindow) {
    // Without an X display the window library tries others, and one of them prints its complaint.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    GLContext* previous = GLContext::currentContext();
    Ref<GLContext> context = madeWithWindow ? nullptr : GLContext::make();
    Ref<GLWindow> window = GLWindow::open("present benchmark", kWidth, kHeight);
    if (!window) {
        state.SkipWithError("no window (is a display set?)");
        return;
    }
    if (madeWithWindow) context = GLContext::make();
    if (!context || !GLContext::setCurrentContext(context.get())) {
        state.SkipWithError("no OpenGL ES 1.1 context");
        return;
    }
    Ref<GLDrawable> drawable = GLDrawable::make();
    drawable->setBounds(Size{kWidth, kHeight});
    GLuint framebuffer = 0, renderbuffer = 0;
    glGenFramebuffersOES(1, &framebuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    glGenRenderbuffersOES(1, &renderbuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
    context->renderbufferStorage(GL_RENDERBUFFER_OES, drawable.get());
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 renderbuffer);
    glViewport(0, 0, kWidth, kHeight);

    int frame = 0;
    for (auto _ : state) {
        glClearColor(float(frame++ % 2), 0.5f, 0.25f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        context->presentRenderbuffer(GL_RENDERBUFFER_OES);
    }
    state.counters["direct"] = window->lastPresentPath() == GLWindow::PresentPath::Direct ? 1 : 0;

    glDeleteRenderbuffersOES(1, &renderbuffer);
    glDeleteFramebuffersOES(1, &framebuffer);
    drawable = nullptr;
    window->close();
    GLContext::setCurrentContext(previous);
}

void BM_WindowPresentCopy(benchmark::State& state) {
    presentFrames(state, false);
}
void BM_WindowPresentDirect(benchmark::State& state) {
    presentFrames(state, true);
}
BENCHMARK(BM_WindowPresentCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPresentDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
