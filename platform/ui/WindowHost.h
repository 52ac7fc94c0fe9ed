// Runs the application in a desktop window (the SDL backend). The window is the main screen's size in
// pixels (bounds × scale) and shows the presented GL frames (GLWindow) with the UI's windows drawn over
// them (Renderer.h's ScreenOverlay), shown again at once when they change and no frame comes. Its events
// become the application's: the left mouse button is one finger (touches in screen points); losing and
// regaining the focus resign and become active; minimising enters the background and restoring comes back to
// the foreground and becomes active; closing terminates, and so do SIGTERM and SIGINT (SDL's handlers, set
// when its video starts where the signal still has its default action, only note the signal: the quit event
// they lead to is handled here, on the main thread, so the application ends as on a close); regaining the
// focus also takes a string copied elsewhere onto the pasteboard (Pasteboard.h); typed text, backspace and
// return go to the key window's text field or text view being edited. Each frame runs one pass of the main
// run loop, lays out the windows and refreshes the display, which fires the display links (the director draws
// there).
//
// The program launches the application itself (Application::launch) once the host is open. One host at a
// time; main thread only. See Responder.h for the UI layer's error model.
#pragma once

#include <memory>
#include <string>

#include "platform/gl/GLWindow.h"
#include "platform/ui/TouchInput.h"

union SDL_Event;

namespace platform {

class ScreenOverlay;
class TextInput;

class WindowHost {
public:
    // Null, with a log line, when the window cannot open.
    static std::unique_ptr<WindowHost> open(const std::string& title);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    GLWindow* glWindow() const { return window_.get(); }

    // Handles the pending window events, then one pass of the run loop, the layout and a display refresh.
    // Answers false once the application has terminated.
    bool runFrame();
    // Frames until the application terminates.
    void run();
    // Maps one window event (runFrame calls it for each pending event).
    void handleEvent(const SDL_Event& event);

private:
    WindowHost() = default;
    static TextInput* editedTextInput();
    // A string copied in another program becomes the pasteboard's.
    static void takeClipboard();
    Point screenPoint(int x, int y) const;

    Ref<GLWindow> window_;
    Ref<ScreenOverlay> overlay_;
    TouchInput touches_;
    float scale_ = 1;
    bool minimized_ = false;
};

} // namespace platform
