// The desktop program: the game in a window of 480 × 320 pixels, or 960 × 640 with "--scale 2". The
// mouse is the finger; focus, minimise and close are the application's lifecycle, and SIGTERM or SIGINT
// end it as a close does (the game saves a run's statistics there). PARKDASH_SEED=n in the environment
// replays a launch (the start-up seeds the game's random draws from n). With PARKDASH_STARTUP_MARKER set,
// the program prints one line, "parkdash: first frame", once the window shows the first frame the game
// presented (the main menu's), so that a script can time the start-up. Web links the game opens go to the
// desktop's opener, xdg-open.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/SimpleAudioEngine.h"
#include "game/AppDelegate.h"
#include "game/QuibServices.h"
#include "platform/ui/DesktopURLOpener.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowHost.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "2") == 0) {
            platform::Screen::mainScreen()->setScale(2);
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--scale 2]\n", argv[0]);
            return 2;
        }
    }
    std::unique_ptr<platform::WindowHost> host = platform::WindowHost::open("Park Dash");
    if (!host) return 1;
    game::installQuibServices();
    platform::Ref<AppDelegate> delegate = platform::make<AppDelegate>();
    platform::Application* application = platform::Application::sharedApplication();
    application->setDelegate(delegate.get());
    // Web links (the rating prompt's, the store pages') go to the desktop's browser.
    application->setURLOpener(platform::desktopURLOpener());
    if (!application->launch()) return 1;
    const char* marker = std::getenv("PARKDASH_STARTUP_MARKER");
    bool marked = !marker || !*marker;
    while (host->runFrame()) {
        // A presented frame, not the UI overlay shown over black before the game's first one.
        if (!marked && host->glWindow()->lastPresentPath() != platform::GLWindow::PresentPath::None) {
            std::printf("parkdash: first frame\n");
            std::fflush(stdout);
            marked = true;
        }
    }
    application->setDelegate(nullptr);
    delegate = nullptr;
    // The sound device must be closed before the process ends, or the audio library warns of it.
    SimpleAudioEngine::end();
    return 0;
}
