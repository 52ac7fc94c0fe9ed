// The game in its desktop window: launched as the program does, the main menu reaches the window's frames
// (the play button read back), a click plays, and closing the window terminates the application.
#include <SDL2/SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "game/AppDelegate.h"
#include "game/ChooseLevelMenuu.h"
#include "game/MainMenu.h"
#include "platform/gl/DisplayLink.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowHost.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"

namespace {

class ParkDashWindowTest : public test::GeneratedBundleFixture {
protected:
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
    }
    void TearDown() override {
        platform::Application::sharedApplication()->setDelegate(nullptr);
        app = nullptr;
        director = nullptr;
        host.reset();
        GameTesting::resetGameState();
        GeneratedBundleFixture::TearDown();
    }
    void open(float scale) {
        CCDirector::purgeSharedDirector();
        view = nullptr;
        platform::Screen::mainScreen()->setScale(scale);
        host = platform::WindowHost::open("park dash test");
        ASSERT_TRUE(host) << "no window (is a display set?)";
        host->glWindow()->setCapturesFrames(true);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app = platform::make<AppDelegate>();
        platform::Application::sharedApplication()->setDelegate(app.get());
        ASSERT_TRUE(platform::Application::sharedApplication()->launch());
        director = CCDirector::sharedDirector();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(platform::DisplayLink::kRefreshPeriod);
            ASSERT_TRUE(host->runFrame());
        }
    }
    SDL_Event event(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = host->glWindow()->windowID();
        return e;
    }
    void click(int x, int y) {
        SDL_Event e = event(SDL_MOUSEBUTTONDOWN);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        host->handleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        host->handleEvent(e);
    }

    std::unique_ptr<platform::WindowHost> host;
    platform::Ref<AppDelegate> app;
};

TEST_F(ParkDashWindowTest, TheMainMenuShowsItsPlayButtonAndClosingEndsTheGame) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        open(scale);
        frames(5);
        const platform::PixelBuffer& frame = host->glWindow()->lastFrame();
        ASSERT_EQ(frame.width, int(480 * scale));
        // The play button, the first of the row of 56-point buttons 5 apart at y = 65 (GL): a green disc
        // with a cream triangle; read left of the triangle.
        int x = int((240 - 2 * 61) * scale), y = int((320 - 65) * scale);
        platform::PixelBuffer::RGBA p = frame.at(x - int(18 * scale), y);
        EXPECT_GT(p.g, p.r + 30) << "green at the play button";
        EXPECT_GT(p.g, p.b + 30);

        click(x, y);
        frames(70);
        EXPECT_TRUE(dynamic_cast<ChooseLevelMenuu*>(
            static_cast<CCNode*>(director->runningScene()->children()->objectAtIndex(0))));

        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.windowID = host->glWindow()->windowID();
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
        host->run();
        EXPECT_TRUE(platform::Application::sharedApplication()->isTerminated());
        EXPECT_EQ(director->runningScene(), nullptr) << "the director has ended";

        platform::Application::sharedApplication()->setDelegate(nullptr);
        app = nullptr;
        host.reset();
        platform::Application::resetSharedApplication();
        purgeCaches();
    }
}

} // namespace
