// A desktop window that shows the presented frames (SDL2). It has a GL ES 1.1 context of its own, used only
// to draw each presented frame over the whole window and swap; the program's contexts render off-screen
// (see GLContext.h, which also states the error model). Contexts made while the window is open live on the
// window's display and render into storage that the window draws straight from (no read-back); frames of
// contexts made before are copied in. While a window is open the display links follow its refreshes
// instead of the run loop's timers.
//
// One window at a time; main thread only. Events are the UI layer's business: it reads them from SDL for
// this window (`windowID`).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/gl/GLDrawable.h"

struct SDL_Window;

namespace platform {

class GLWindow final : public Object {
public:
    // Opens a window of the given size in pixels. Null, with a log line, when a window is already open or
    // SDL or its GL cannot start.
    static Ref<GLWindow> open(const std::string& title, int pixelWidth, int pixelHeight);
    // The open window, or null while headless.
    static GLWindow* current();
    ~GLWindow() override;
    // Closes the window (also done when the last reference goes). The program is headless again.
    void close();
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* sdlWindow() const { return window_; }
    uint32_t windowID() const;
    // The size of the window's pixels now.
    int pixelWidth() const;
    int pixelHeight() const;

    // One refresh of the display: fires the display links whose turn it is, then waits out the rest of the
    // refresh period on the system clock (with vsync the swap already did), never under the manual clock.
    void refresh();
    uint64_t refreshCount() const { return refreshCount_; }
    // Frames shown so far.
    uint64_t frameCount() const { return frameCount_; }
    // How the last presented frame reached the window: drawn from the renderer's own storage, or read
    // back to memory and uploaded again.
    enum class PresentPath { None, Direct, Copy };
    PresentPath lastPresentPath() const { return lastPresentPath_; }
    // The window's EGL display (an EGLDisplay), for the platform's own use.
    void* nativeDisplay() const { return display_; }

    // Keeps a copy of what the window shows at each swap (read from the window's own framebuffer).
    void setCapturesFrames(bool captures) { captures_ = captures; }
    // The last captured frame; empty when not capturing.
    const PixelBuffer& lastFrame() const { return lastFrame_; }
    // Drawn after the frame and before the swap, with the window's context current, the window's
    // framebuffer bound and the viewport covering it (for the UI overlay). Arguments: width, height.
    void setOverlay(std::function<void(int, int)> draw) { overlay_ = std::move(draw); }
    // Shows the last presented frame again with the overlay drawn anew (the overlay changed while no new
    // frame came, as when the program draws slowly or not at all). Before the first frame the window shows
    // black under the overlay.
    void showAgain();

private:
    friend class GLContext;
    friend class GLDrawable;
    GLWindow() = default;
    // Shows a frame given as GL rows (bottom to top). Leaves no context current: the caller restores its own.
    void present(const uint8_t* rows, int width, int height);
    // Shows a frame from an EGL image of this window's display (an EGLImage) of the given pixel size,
    // rendered and finished by another context. Leaves no context current, as present does.
    void presentImage(void* image, int width, int height);
    // The window's context current, the viewport over the whole window and the state for drawing the frame.
    void beginFrame(int& windowWidth, int& windowHeight);
    // Draws the frame texture over the window, then the overlay; captures, swaps, counts the frame.
    void drawFrameAndSwap(int windowWidth, int windowHeight);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* display_ = nullptr;
    void* shownImage_ = nullptr; // the image the frame texture is bound to, if any
    GLuint texture_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    uint64_t refreshCount_ = 0, frameCount_ = 0;
    double nextRefresh_ = 0;
    bool captures_ = false;
    PresentPath lastPresentPath_ = PresentPath::None;
    PixelBuffer lastFrame_;
    std::function<void(int, int)> overlay_;
};

} // namespace platform
