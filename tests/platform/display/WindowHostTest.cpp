/*
 * Tests the window host that turns SDL window, mouse and keyboard events into application
 * lifecycle calls, touches and text input. open sets the screen scale, opens the host and drops
 * the display's own startup events. It then installs a recording application delegate and a window
 * holding a Pad view, launches, and clears the calls the launch made. Tests build SDL events by
 * hand and either pass them to handleEvent or push them onto SDL's queue for runFrame or run to
 * take. The Pad records each touch phase with its location in its own points.
 */
#include "platform/ui/WindowHost.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/Signals.h"
#include "tests/support/TouchDriver.h"

namespace window_host_test {

using namespace platform;

// Records each lifecycle delegate call by name, in order.
struct Recorder : Object, ApplicationDelegate {
    void applicationWillResignActive(Application*) override { calls.push_back("willResignActive"); }
    void applicationDidBecomeActive(Application*) override { calls.push_back("didBecomeActive"); }
    void applicationDidEnterBackground(Application*) override { calls.push_back("didEnterBackground"); }
    void applicationWillEnterForeground(Application*) override { calls.push_back("willEnterForeground"); }
    void applicationWillTerminate(Application*) override { calls.push_back("willTerminate"); }
    std::vector<std::string> calls;
};

struct Pad : View {
    void touchesBegan(const TouchSet& t, Event*) override { record("began", t); }
    void touchesMoved(const TouchSet& t, Event*) override { record("moved", t); }
    void touchesEnded(const TouchSet& t, Event*) override { record("ended", t); }
    void touchesCancelled(const TouchSet& t, Event*) override { record("cancelled", t); }
    void record(const std::string& phase, const TouchSet& touches) {
        // With the mouse as the only finger, the set holds just one touch.
        Point p = touches.anyObject()->locationInView(this);
        // Coordinates are truncated to whole points, for example "began 20,20".
        calls.push_back(phase + " " + std::to_string(static_cast<int>(p.x)) + "," +
                        std::to_string(static_cast<int>(p.y)));
    }
    std::vector<std::string> calls;
};

class WindowHostTest : public test::UITest {
protected:
    void open(float scale) {
        // Set before opening, since the window's pixel size is the screen's points times this
        // scale.
        Screen::mainScreen()->setScale(scale);
        host = WindowHost::open("window host test");
        ASSERT_TRUE(host) << "no window (is a display set?)";
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // what the display itself sent
        delegate = make<Recorder>();
        Application::sharedApplication()->setDelegate(delegate.get());
        window = makeView<Window>(Screen::mainScreen()->bounds());
        // The pad sits at (100, 100), so its local coordinates are screen points minus 100 on each
        // axis.
        pad = makeView<Pad>(makeRect(100, 100, 200, 100));
        window->addSubview(pad.get());
        window->makeKeyAndVisible();
        Application::sharedApplication()->launch();
        // Drops the calls the launch made, so tests see only the calls their own events cause.
        delegate->calls.clear();
    }
    void TearDown() override {
        host.reset();
        UITest::TearDown();
    }

    SDL_Event windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = host->glWindow()->windowID();
        e.window.event = what;
        return e;
    }
    SDL_Event button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = host->glWindow()->windowID();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event motion(int x, int y, bool pressed) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = host->glWindow()->windowID();
        // Motion counts as a drag only while the left button is held.
        e.motion.state = pressed ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }

    std::unique_ptr<WindowHost> host;
    Ref<Recorder> delegate;
    Ref<Window> window;
    Ref<Pad> pad;
};

TEST_F(WindowHostTest, WindowIsTheScreenInPixelsAndTheMouseIsOneFingerInPoints) {
    open(2);
    // At scale 2 the window is 960×640 pixels for a 480×320-point screen.
    EXPECT_EQ(host->glWindow()->pixelWidth(), 960);
    EXPECT_EQ(host->glWindow()->pixelHeight(), 640);
    host->handleEvent(button(true, 240, 240));  // screen (120, 120)
    host->handleEvent(motion(300, 260, false)); // no button held: ignored
    // A held drag to (300, 260) pixels is (150, 130) points, which is (50, 30) in the pad.
    host->handleEvent(motion(300, 260, true));
    // A release at (320, 280) pixels is (160, 140) points, which is (60, 40) in the pad.
    host->handleEvent(button(false, 320, 280));
    host->handleEvent(motion(330, 290, true)); // no finger down any more
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"began 20,20", "moved 50,30", "ended 60,40"}));
}

TEST_F(WindowHostTest, PendingEventsAreHandledByTheNextFrame) {
    open(1);
    SDL_Event down = button(true, 150, 150), up = button(false, 150, 150);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    // runFrame drains the queued events, refreshes the window once and returns true while the
    // application runs.
    EXPECT_TRUE(host->runFrame());
    // At scale 1, (150, 150) is (50, 50) in the pad.
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"began 50,50", "ended 50,50"}));
    EXPECT_EQ(host->glWindow()->refreshCount(), 1u);
}

TEST_F(WindowHostTest, WindowEventsDriveTheLifecycle) {
    open(1);
    struct Case {
        const char* name;
        std::vector<SDL_WindowEventID> events;
        std::vector<std::string> calls;
    };
    // Event sequences and the delegate calls they must cause, in order.
    const Case cases[] = {
        {"focus lost and regained",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"willResignActive", "didBecomeActive"}},
        {"minimised and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED},
         {"willResignActive", "didEnterBackground", "willEnterForeground", "didBecomeActive"}},
        {"restored without minimising", {SDL_WINDOWEVENT_RESTORED}, {}},
    };
    // The cases share one host, so each starts from the state the previous case left, which must
    // be Active.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->calls.clear();
        for (SDL_WindowEventID id : c.events)
            host->handleEvent(windowEvent(id));
        EXPECT_EQ(delegate->calls, c.calls);
        EXPECT_EQ(Application::sharedApplication()->applicationState(), ApplicationState::Active);
    }
}

TEST_F(WindowHostTest, LosingFocusCancelsTheFinger) {
    open(1);
    host->handleEvent(button(true, 150, 150));
    // Losing focus while the button is held cancels the touch, and the later release reports
    // nothing.
    host->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    host->handleEvent(button(false, 150, 150));
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"began 50,50", "cancelled 50,50"}));
}

TEST_F(WindowHostTest, ClosingTerminatesAndEndsTheLoop) {
    open(1);
    SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE);
    // Queued, so run has to fetch the event itself.
    SDL_PushEvent(&close);
    host->run(); // returns once terminated
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willResignActive", "willTerminate"}));
    EXPECT_TRUE(Application::sharedApplication()->isTerminated());
    // After termination, runFrame returns false.
    EXPECT_FALSE(host->runFrame());
}

TEST_F(WindowHostTest, TermAndInterruptSignalsTerminateAndEndTheLoopAsClosingDoes) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        open(1);
        ASSERT_TRUE(test::raiseHandled(signal));
        EXPECT_FALSE(Application::sharedApplication()->isTerminated()) << "the handler only notes it";
        // run picks up the noted signal and terminates the same way a close event does.
        host->run(); // returns once terminated
        EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willResignActive", "willTerminate"}));
        // Releases the host and resets UI state so the next signal starts from a fresh open.
        host.reset();
        resetUI();
    }
}

TEST_F(WindowHostTest, KeysTypeIntoTheTextFieldBeingEdited) {
    open(1);
    Ref<TextField> field = makeView<TextField>(makeRect(10, 10, 200, 30));
    window->addSubview(field.get());
    auto text = [&](const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = host->glWindow()->windowID();
        // snprintf keeps the typed text inside SDL's fixed-size text buffer.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
        host->handleEvent(e);
    };
    auto key = [&](SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = host->glWindow()->windowID();
        e.key.keysym.sym = code;
        host->handleEvent(e);
    };
    text("x"); // nothing is being edited
    EXPECT_EQ(field->text(), "");
    field->becomeFirstResponder();
    // Multi-byte text: the backspace after "!" must remove only that one character, leaving "Zoë"
    // whole.
    text("Zoë");
    text("!");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "Zoë");
    int exits = 0;
    // Counts through a pointer to the test's local variable, which is set before the target is
    // added.
    struct Exit : Object {
        int* count = nullptr;
        void exited(Object*) { ++*count; }
    };
    Ref<Exit> exit = make<Exit>();
    exit->count = &exits;
    field->addTarget(exit.get(), SEL(Exit, exited), ControlEventEditingDidEndOnExit);
    // Return in a text field sends EditingDidEndOnExit to its targets once.
    key(SDLK_RETURN);
    EXPECT_EQ(exits, 1);
}

} // namespace window_host_test
