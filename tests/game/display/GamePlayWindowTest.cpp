// The game in its desktop window, played with the mouse through the window's events: clicks lead from the
// main menu through level 1 to a run, and minimising and restoring the window stop and start the display
// link.
#include <SDL2/SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "engine/CCTransition.h"
#include "game/AppDelegate.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameScene.h"
#include "game/LevelMenu.h"
#include "game/MainMenu.h"
#include "platform/gl/DisplayLink.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowHost.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/game/GameDriver.h"

namespace {

class GamePlayWindowTest : public test::GeneratedBundleFixture {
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
        host = platform::WindowHost::open("park dash play test");
        ASSERT_TRUE(host) << "no window (is a display set?)";
        host->glWindow()->setCapturesFrames(true);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app = platform::make<AppDelegate>();
        platform::Application::sharedApplication()->setDelegate(app.get());
        ASSERT_TRUE(platform::Application::sharedApplication()->launch());
        director = CCDirector::sharedDirector();
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(platform::DisplayLink::kRefreshPeriod);
            ASSERT_TRUE(host->runFrame());
        }
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = host->glWindow()->windowID();
        e.window.event = what;
        host->handleEvent(e);
    }
    void mouse(Uint32 type, CGPoint gl) {
        SDL_Event e{};
        e.type = type;
        const int x = int(gl.x), y = int(director->winSize().height - gl.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = host->glWindow()->windowID();
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = host->glWindow()->windowID();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        host->handleEvent(e);
    }
    // Clicks the button showing the frame and waits out the fade it starts.
    void clickButton(const std::string& frame) {
        CCMenuItemSprite* item = test::findButton(frame);
        ASSERT_TRUE(item) << frame;
        const CGPoint at = test::worldPosition(item);
        mouse(SDL_MOUSEBUTTONDOWN, at);
        frames(1);
        mouse(SDL_MOUSEBUTTONUP, at);
        frames(70);
    }
    template <class T> T* screen() const {
        CCScene* scene = director->runningScene();
        if (!scene || dynamic_cast<CCTransitionScene*>(scene) || !scene->children()) return nullptr;
        return dynamic_cast<T*>(scene->children()->objectAtIndex(0));
    }
    void goToARunOfLevel1() {
        ASSERT_TRUE(screen<MainMenu>());
        clickButton("2030_playbtn.png");
        ASSERT_TRUE(screen<ChooseLevelMenuu>());
        clickButton("2039_btn_level1.png");
        ASSERT_TRUE(screen<LevelMenu>());
        clickButton("2025_startbtn.png");
        ASSERT_TRUE(screen<GameScene>());
    }

    std::unique_ptr<platform::WindowHost> host;
    platform::Ref<AppDelegate> app;
};

TEST_F(GamePlayWindowTest, ClicksLeadFromTheMainMenuThroughLevelOneToARun) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        open(scale);
        goToARunOfLevel1();
        EXPECT_EQ(ChooseLevelMenuu::getLevel(), 1);
        EXPECT_EQ(host->glWindow()->lastFrame().width, int(480 * scale));
        platform::Application::sharedApplication()->setDelegate(nullptr);
        app = nullptr;
        host.reset();
        platform::Application::resetSharedApplication();
        GameTesting::resetGameState();
        purgeCaches();
    }
}

TEST_F(GamePlayWindowTest, MinimisingStopsTheDisplayLinkAndRestoringStartsIt) {
    open(1);
    auto* linked = dynamic_cast<CCDisplayLinkDirector*>(director);
    ASSERT_TRUE(linked);
    ASSERT_TRUE(linked->displayLink());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(linked->displayLink());
    const uint64_t drawn = host->glWindow()->frameCount();
    frames(10);
    EXPECT_EQ(host->glWindow()->frameCount(), drawn) << "no frame while minimised";
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(linked->displayLink());
    frames(10);
    EXPECT_GT(host->glWindow()->frameCount(), drawn);
    EXPECT_FALSE(director->isPaused());
}

} // namespace
