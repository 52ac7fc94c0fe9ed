/*
 * Owns the single SDL window and its EGL OpenGL ES 1.1 context, reachable through a global pointer
 * while open. Each present path binds the window's context, resets its state, puts a frame into
 * the window's texture, draws it as a full-window quad under any overlay, optionally reads the
 * result back, swaps and unbinds. A frame arrives either as RGBA rows uploaded into the texture or
 * as an EGL image the texture samples directly. refresh notifies the display link and, with a real
 * clock, sleeps to keep a fixed frame period.
 */
#include "platform/gl/GLWindow.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/gl/DisplayLink.h"
#include "platform/gl/GLContext.h"

namespace platform {

namespace {
// The open window or null; open refuses a second window while this is set.
GLWindow* gWindow = nullptr;

// The program's contexts render on another EGL display. SDL skips making its context current when it
// believes it already is, so it is always told "none" once the window's work is done; then the thread gets
// its own context back.
void restoreCurrentContext() {
    SDL_GL_MakeCurrent(nullptr, nullptr);
    if (GLContext* current = GLContext::currentContext()) GLContext::setCurrentContext(current);
}
} // namespace

Ref<GLWindow> GLWindow::open(const std::string& title, int pixelWidth, int pixelHeight) {
    if (gWindow) {
        log("GL: a window is already open");
        return nullptr;
    }
    // EGL for the window as for the rest: the GL dispatch refuses a GLX context on a thread with a current
    // EGL one, and there is no GLX profile for GL ES 1 anyway. Video and its GL library stay up once
    // started: contexts made on the window's EGL display must outlive the window (SDL would end the
    // display with its last window).
    static bool videoStarted = false;
    if (!videoStarted) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("GL: cannot start SDL video: %s", SDL_GetError());
            return nullptr;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            log("GL: cannot load SDL's GL library: %s", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        videoStarted = true;
    }
    // Clears attributes from earlier requests; the window then asks for a double-buffered ES 1.1
    // context with 8-bit colour and no depth buffer, since it only draws a textured quad.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // On any failure below the returned null drops this reference, and the destructor's close
    // returns at once because window_ is null.
    Ref<GLWindow> window = adopt(new GLWindow());
    window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       pixelWidth, pixelHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window->window_) {
        log("GL: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        log("GL: cannot create the window's OpenGL ES 1.1 context: %s", SDL_GetError());
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
        restoreCurrentContext();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1); // vsync where the display has it; refresh() paces otherwise
    // SDL_GL_CreateContext leaves the new context current, so the display and the texture name
    // below belong to it.
    window->display_ = eglGetCurrentDisplay();
    glGenTextures(1, &window->texture_);
    restoreCurrentContext();
    // Published only after everything succeeded.
    gWindow = window.get();
    return window;
}

GLWindow* GLWindow::current() {
    return gWindow;
}

GLWindow::~GLWindow() {
    close();
}

void GLWindow::close() {
    if (!window_) return;
    // Unbinds first so the context is not current while it is deleted.
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    context_ = nullptr;
    // The texture and any image it sampled went with the context; only the bookkeeping is cleared.
    texture_ = 0;
    textureWidth_ = textureHeight_ = 0;
    shownImage_ = nullptr;
    display_ = nullptr;
    if (gWindow == this) gWindow = nullptr;
    restoreCurrentContext();
}

uint32_t GLWindow::windowID() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

int GLWindow::pixelWidth() const {
    int width = 0, height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
    return width;
}

int GLWindow::pixelHeight() const {
    int width = 0, height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
    return height;
}

void GLWindow::refresh() {
    ++refreshCount_;
    // Keeps this window alive until the pacing below is done, even if windowRefresh lets go of
    // other references to it.
    Ref<GLWindow> keep(this);
    DisplayLink::windowRefresh(this, static_cast<int64_t>(refreshCount_), Clock::now());
    // The count and the display-link call happen every time; only the sleeping is skipped.
    if (Clock::isManual() || !window_) return;
    double now = Clock::now();
    // Early: sleep to the deadline and advance it by one period, so the cadence does not drift.
    // With deadline 10.0 and now 9.99, it sleeps 0.01 and the next deadline is 10.0 plus one
    // period.
    if (now < nextRefresh_) {
        std::this_thread::sleep_for(std::chrono::duration<double>(nextRefresh_ - now));
        nextRefresh_ += DisplayLink::kRefreshPeriod;
    } else {
        nextRefresh_ = now + DisplayLink::kRefreshPeriod; // late: start a new schedule from now
    }
}

void GLWindow::beginFrame(int& windowWidth, int& windowHeight) {
    // Every GL call in the present paths relies on this binding.
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
    // The window's context draws nothing else, but the overlay may leave state behind: set it all.
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, texture_);
}

namespace {
// Nearest when the frame matches the window pixel for pixel, so it is shown exactly; linear when
// scaled, for example 640×480 into 1280×960. Clamping keeps edge samples from wrapping to the
// opposite side. Applies to the texture currently bound.
void setFrameFilter(int width, int height, int windowWidth, int windowHeight) {
    GLint filter = (width == windowWidth && height == windowHeight) ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
} // namespace

void GLWindow::present(const uint8_t* rows, int width, int height) {
    if (!window_) return;
    int windowWidth = 0, windowHeight = 0;
    beginFrame(windowWidth, windowHeight);
    // RGBA bytes make every row a multiple of four bytes, whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Full re-specification when the texture last sampled an image or the size changed; otherwise
    // the existing storage is overwritten in place.
    if (shownImage_ || width != textureWidth_ || height != textureHeight_) {
        if (shownImage_) {
            // The texture still shows an image: start over with one of our own.
            glDeleteTextures(1, &texture_);
            glGenTextures(1, &texture_);
            glBindTexture(GL_TEXTURE_2D, texture_);
            shownImage_ = nullptr;
        }
        // Filter and wrap are per-texture state, set here after any new name is bound, so they are
        // chosen only when the texture is new or the frame size changes.
        setFrameFilter(width, height, windowWidth, windowHeight);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows);
        textureWidth_ = width;
        textureHeight_ = height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    }
    lastPresentPath_ = PresentPath::Copy;
    drawFrameAndSwap(windowWidth, windowHeight);
}

void GLWindow::presentImage(void* image, int width, int height) {
    if (!window_) return;
    int windowWidth = 0, windowHeight = 0;
    beginFrame(windowWidth, windowHeight);
    // The same image at the same size needs only a redraw, since the texture already samples its
    // storage.
    if (image != shownImage_ || width != textureWidth_ || height != textureHeight_) {
        // Looked up on the first image shown and kept for the rest of the process.
        static const auto targetTexture = reinterpret_cast<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>(
            eglGetProcAddress("glEGLImageTargetTexture2DOES"));
        setFrameFilter(width, height, windowWidth, windowHeight);
        // Points the bound texture at the image's storage, so the drawable's pixels show without a
        // copy.
        targetTexture(GL_TEXTURE_2D, static_cast<GLeglImageOES>(image));
        shownImage_ = image;
        textureWidth_ = width;
        textureHeight_ = height;
    }
    lastPresentPath_ = PresentPath::Direct;
    drawFrameAndSwap(windowWidth, windowHeight);
}

// Clears to opaque black and draws the last texture again, if any; unlike the present paths it
// gives the thread its own context back at the end.
void GLWindow::showAgain() {
    if (!window_) return;
    int windowWidth = 0, windowHeight = 0;
    beginFrame(windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawFrameAndSwap(windowWidth, windowHeight);
    restoreCurrentContext();
}

void GLWindow::drawFrameAndSwap(int windowWidth, int windowHeight) {
    // Projection and modelview are identity, so these clip-space corners cover the viewport
    // exactly and the coordinates map the whole texture once.
    static const GLfloat vertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    // Zero before the first frame, so until then only the clear colour and overlay show.
    if (textureWidth_ > 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // Drawn after the frame so it lies on top and is part of any capture.
    if (overlay_) overlay_(windowWidth, windowHeight);
    if (captures_) {
        std::vector<uint8_t> shown(static_cast<size_t>(windowWidth) * windowHeight * 4);
        // Binding 0 makes the read come from the window surface whatever framebuffer the overlay
        // left bound.
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
        lastFrame_ = PixelBuffer::fromBottomUp(windowWidth, windowHeight, shown.data());
    }
    SDL_GL_SwapWindow(window_);
    // Leaves no context current; after present and presentImage, rebinding the thread's own
    // context is up to the caller.
    SDL_GL_MakeCurrent(nullptr, nullptr);
    ++frameCount_;
}

} // namespace platform
