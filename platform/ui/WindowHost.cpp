/*
 * Drives the application from an SDL window that shows GL frames. open sizes the GL window in
 * pixels from the main screen, hooks the UI overlay into its drawing and links the pasteboard to
 * the desktop clipboard. handleEvent turns SDL events into lifecycle calls, one touch with id 0
 * and text edits, with minimized_ deciding whether regained focus or a restore makes the
 * application active. runFrame drains events, then runs the run loop, layout and refresh in that
 * order, and run repeats it until termination.
 */
#include "platform/ui/WindowHost.h"

#include <SDL2/SDL.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace platform {

std::unique_ptr<WindowHost> WindowHost::open(const std::string& title) {
    Screen* screen = Screen::mainScreen();
    Rect bounds = screen->bounds();
    float scale = screen->scale();
    // Rounds to the nearest pixel: a width of 333.3 points at scale 1.5 gives 499.95 + 0.5, cut to
    // 500.
    Ref<GLWindow> window = GLWindow::open(title, static_cast<int>(bounds.size.width * scale + 0.5f),
                                          static_cast<int>(bounds.size.height * scale + 0.5f));
    if (!window) return nullptr;
    std::unique_ptr<WindowHost> host(new WindowHost());
    host->window_ = window;
    host->scale_ = scale;
    // The UI's windows over the game's frames.
    host->overlay_ = make<ScreenOverlay>();
    // The callback holds its own Ref to the overlay rather than to the host.
    window->setOverlay([overlay = host->overlay_](int width, int height) { overlay->draw(width, height); });
    // The pasteboard and the desktop clipboard follow each other.
    Pasteboard::generalPasteboard()->attachClipboard([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0)
            log("WindowHost: cannot set the clipboard: %s", SDL_GetError());
    });
    return host;
}

WindowHost::~WindowHost() {
    // The clipboard hook is detached before the GL window closes, and only when a pasteboard
    // exists.
    if (Pasteboard* pasteboard = Pasteboard::generalPasteboard()) pasteboard->attachClipboard(nullptr);
    if (window_) window_->close();
}

void WindowHost::takeClipboard() {
    if (!SDL_HasClipboardText()) return;
    char* text = SDL_GetClipboardText();
    if (!text) return;
    // SDL allocated the text, so it is copied into a string and freed with SDL_free before the
    // pasteboard sees it.
    std::string copied(text);
    SDL_free(text);
    Pasteboard::generalPasteboard()->takeClipboardString(copied);
}

Point WindowHost::screenPoint(int x, int y) const {
    // Pixels to points: (640, 300) at scale 2 gives (320, 150).
    return Point{x / scale_, y / scale_};
}

void WindowHost::handleEvent(const SDL_Event& event) {
    Application* app = Application::sharedApplication();
    // Window IDs filter out events of other SDL windows; SDL_QUIT is not filtered and always
    // terminates.
    uint32_t id = window_->windowID();
    switch (event.type) {
    case SDL_QUIT: // also SIGTERM and SIGINT, noted by SDL's handlers
        app->terminate();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Cancelling first means a finger held when the focus leaves does not stay down.
            touches_.cancelAll();
            app->resignActive();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Something may have been copied elsewhere meanwhile.
            takeClipboard();
            if (!minimized_) app->becomeActive();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            touches_.cancelAll();
            app->enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Only a restore that follows a minimise makes the application active again.
            if (minimized_) {
                minimized_ = false;
                app->becomeActive(); // enters the foreground first
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            app->terminate();
            break;
        default:
            break;
        }
        break;
    // Touch screens also send mouse events; the touch events are not mapped, so those are taken too.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT)
            touches_.down(0, screenPoint(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held and touch 0 is down, so hovering or a
        // drag begun outside the window moves nothing.
        if (event.motion.windowID == id && (event.motion.state & SDL_BUTTON_LMASK) && touches_.isDown(0))
            touches_.move(0, screenPoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT)
            touches_.up(0, screenPoint(event.button.x, event.button.y));
        break;
    // The keyboard types into the key window's text field or text view being edited.
    case SDL_TEXTINPUT:
        if (event.text.windowID == id) {
            if (TextInput* field = editedTextInput()) field->insertText(event.text.text);
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.windowID == id) {
            if (TextInput* field = editedTextInput()) {
                SDL_Keycode key = event.key.keysym.sym;
                // Only these keys are handled here; typed characters arrive as SDL_TEXTINPUT.
                if (key == SDLK_BACKSPACE) field->deleteBackward();
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) field->returnKey();
            }
        }
        break;
    default:
        break;
    }
}

TextInput* WindowHost::editedTextInput() {
    Window* key = Application::sharedApplication()->keyWindow();
    // Null when there is no key window, its first responder is not a TextInput, or that input is
    // not editing.
    auto* field = key ? dynamic_cast<TextInput*>(key->firstResponder()) : nullptr;
    return field && field->isEditing() ? field : nullptr;
}

bool WindowHost::runFrame() {
    Application* app = Application::sharedApplication();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
    // Checking termination right after the events keeps a quit from running one more loop pass and
    // refresh.
    if (app->isTerminated()) return false;
    RunLoop::main().runOnce();
    app->layoutWindows();
    // The frame count taken before refresh tells whether refresh produced a frame of its own.
    uint64_t frames = window_->frameCount();
    window_->refresh();
    // No new frame came (the program draws slowly or not at all) but the UI changed: show it now.
    if (window_->frameCount() == frames && overlay_->isStale()) window_->showAgain();
    return !app->isTerminated();
}

void WindowHost::run() {
    while (runFrame()) {
    }
}

} // namespace platform
