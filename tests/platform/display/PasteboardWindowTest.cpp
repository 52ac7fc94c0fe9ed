// The pasteboard and the text view in the desktop window: the clipboard both ways, and typing.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowHost.h"
#include "tests/support/TouchDriver.h"

namespace pasteboard_window_test {

using namespace platform;

// Counts pasteboard-changed notifications.
struct Watcher : Object {
    void changed(Notification*) { ++notices; }
    int notices = 0;
};

class PasteboardWindowTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        host = WindowHost::open("pasteboard test");
        ASSERT_TRUE(host) << "no window (is a display set?)";
        SDL_PumpEvents();
        // Drops the events the display sent on opening, so only the test's own events reach the
        // host.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Each pasteboard-changed notification adds one to the watcher's count.
        NotificationCenter::defaultCenter().addObserver(watcher.get(), SEL(Watcher, changed),
                                                        kPasteboardChangedNotification, nullptr);
    }
    void TearDown() override {
        // Stops observing before the watcher is released.
        NotificationCenter::defaultCenter().removeObserver(watcher.get());
        host.reset();
        UITest::TearDown();
    }
    // Sends a focus-gained window event straight to the host instead of through SDL's queue; the
    // tests expect the host to compare the system clipboard with the pasteboard at this point.
    void focusGained() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = host->glWindow()->windowID();
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        host->handleEvent(e);
    }
    std::unique_ptr<WindowHost> host;
    Ref<Watcher> watcher = make<Watcher>();
};

TEST_F(PasteboardWindowTest, AnOutsideCopyPostsOnFocusAndOurStringReachesTheClipboard) {
    Pasteboard::generalPasteboard()->setString("from the game");
    // Setting our own string posts once and writes the same text to the system clipboard.
    EXPECT_EQ(watcher->notices, 1);
    char* clip = SDL_GetClipboardText();
    ASSERT_TRUE(clip);
    EXPECT_STREQ(clip, "from the game");
    SDL_free(clip);
    focusGained(); // the clipboard still holds our own string
    EXPECT_EQ(watcher->notices, 1);

    ASSERT_EQ(SDL_SetClipboardText("1234567"), 0); // copied elsewhere
    focusGained();
    // Only clipboard text that differs from ours posts on focus, and the pasteboard then reads it
    // back.
    EXPECT_EQ(watcher->notices, 2);
    EXPECT_EQ(Pasteboard::generalPasteboard()->string(), "1234567");
}

TEST_F(PasteboardWindowTest, KeysTypeIntoTheTextViewBeingEdited) {
    Ref<Window> window = makeView<Window>(Screen::mainScreen()->bounds());
    Ref<TextView> view = makeView<TextView>(makeRect(10, 10, 300, 100));
    window->addSubview(view.get());
    window->makeKeyAndVisible();
    // Text and key events go to the first responder, so the view must be editing first.
    ASSERT_TRUE(view->becomeFirstResponder());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = host->glWindow()->windowID();
    std::strcpy(text.text.text, "Hi");
    host->handleEvent(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = host->glWindow()->windowID();
    key.key.keysym.sym = SDLK_RETURN;
    host->handleEvent(key);
    // Return in a text view inserts a newline after the typed text.
    EXPECT_EQ(view->text(), "Hi\n");
}

} // namespace pasteboard_window_test
