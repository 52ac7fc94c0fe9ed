// The game in its desktop window, played with the mouse through the window's events: clicks lead from the
// main menu through level 1 to a run, a drag from a person draws its path in the window's frame, losing the
// focus during a run pauses it and regaining it shows the pause overlay until resume is clicked, and
// minimising and restoring the window stop and start the display link.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/CCTransition.h"
#include "game/AppDelegate.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameScene.h"
#include "game/LevelMenu.h"
#include "game/MainMenu.h"
#include "game/GameObjects.h"
#include "game/GameUI.h"
#include "game/MovingObject.h"
#include "game/Path.h"
#include "game/PauseScene.h"
#include "platform/foundation/Files.h"
#include "platform/gl/DisplayLink.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowHost.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/game/GameDriver.h"

namespace game_play_window_test {

class GamePlayWindowTest : public test::GeneratedBundleFixture {
protected:
    // Clears the game state left by earlier tests before any window opens.
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
    }
    void TearDown() override {
        // Detaches the delegate before the app is released, so the shared application never points
        // at a freed delegate. The window host goes after the director.
        platform::Application::sharedApplication()->setDelegate(nullptr);
        app = nullptr;
        director = nullptr;
        host.reset();
        GameTesting::resetGameState();
        GeneratedBundleFixture::TearDown();
    }
    void open(float scale) {
        // Purges the director so each open starts with a director created at the new screen scale.
        CCDirector::purgeSharedDirector();
        view = nullptr;
        platform::Screen::mainScreen()->setScale(scale);
        host = platform::WindowHost::open("park dash play test");
        // A window needs a display. Without one the test stops here with that hint.
        ASSERT_TRUE(host) << "no window (is a display set?)";
        // Frame capture makes lastFrame() and frameCount() available to the checks.
        host->glWindow()->setCapturesFrames(true);
        // Pumps and then flushes the events queued while the window was created, so none of them
        // reach the game after launch.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app = platform::make<AppDelegate>();
        platform::Application::sharedApplication()->setDelegate(app.get());
        ASSERT_TRUE(platform::Application::sharedApplication()->launch());
        director = CCDirector::sharedDirector();
        // Three frames let the first scene draw before any check runs.
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Advances the test clock by one refresh period before each frame, so the game's time
            // moves by exactly one period per frame.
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
        // Converts GL coordinates, origin at the bottom left, into window coordinates, origin at
        // the top left. With a height of 320, GL y 300 becomes window y 20.
        const int x = int(gl.x), y = int(director->winSize().height - gl.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = host->glWindow()->windowID();
            // The left button is held during motion, so the move reads as a drag.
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
        // Presses, holds for one frame and releases at the button's world position. The 70 frames
        // afterwards let the fade started by the click finish.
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
        // Returns null during a transition or on an empty scene. Otherwise it returns the scene's
        // first child if that child is of type T.
        if (!scene || dynamic_cast<CCTransitionScene*>(scene) || !scene->children()) return nullptr;
        return dynamic_cast<T*>(scene->children()->objectAtIndex(0));
    }
    // Each click is followed by a check of the screen it should lead to, so a step that fails
    // stops the test at that point.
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
    // Both scales run in one test, so everything built for the first scale is torn down by hand at
    // the end of each pass.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        open(scale);
        goToARunOfLevel1();
        EXPECT_EQ(ChooseLevelMenuu::getLevel(), 1);
        // The captured frame is in pixels: 480 wide at scale 1, 960 at scale 2.
        EXPECT_EQ(host->glWindow()->lastFrame().width, int(480 * scale));
        platform::Application::sharedApplication()->setDelegate(nullptr);
        app = nullptr;
        host.reset();
        // Resets the shared application and purges the caches, so the second pass launches as if
        // for the first time.
        platform::Application::resetSharedApplication();
        GameTesting::resetGameState();
        purgeCaches();
    }
}

TEST_F(GamePlayWindowTest, MinimisingStopsTheDisplayLinkAndRestoringStartsIt) {
    open(1);
    // Null if the director is not driven by a display link. The assertion catches that case.
    auto* linked = dynamic_cast<CCDisplayLinkDirector*>(director);
    ASSERT_TRUE(linked);
    ASSERT_TRUE(linked->displayLink());
    // Minimising removes the display link. The frames run afterwards draw nothing, so the frame
    // count stays where it was.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(linked->displayLink());
    const uint64_t drawn = host->glWindow()->frameCount();
    frames(10);
    EXPECT_EQ(host->glWindow()->frameCount(), drawn) << "no frame while minimised";
    // Restoring recreates the link, and the next frames draw again without leaving the director
    // paused.
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(linked->displayLink());
    frames(10);
    EXPECT_GT(host->glWindow()->frameCount(), drawn);
    EXPECT_FALSE(director->isPaused());
}

// A window frame as <PARKDASH_FRAME_DIR>/<name>.png, or else under <build>/frames, to be looked at.
void saveFrame(const platform::PixelBuffer& frame, const std::string& name) {
    const char* set = std::getenv("PARKDASH_FRAME_DIR");
    // An empty PARKDASH_FRAME_DIR counts as unset.
    const std::string dir = set && *set ? set : std::string(PARKDASH_BUILD_DIR) + "/frames";
    platform::createDirectory(dir);
    // Alpha is forced to 255, so the PNG is opaque whatever alpha the captured buffer holds.
    auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
        platform::PixelBuffer::RGBA c = frame.at(x, y);
        return fixtures::Rgba8{c.r, c.g, c.b, 255};
    });
    EXPECT_TRUE(platform::writeFileAtomically(dir + "/" + name + ".png", png.data(), png.size()));
}

// Looks for a child of the game UI whose first child is a PauseScene. That is how the pause
// overlay sits in the node tree.
bool pauseOverlayShown() {
    GameScene* scene = GameScene::instance();
    if (!scene || !scene->ui() || !scene->ui()->children()) return false;
    for (unsigned i = 0; i < scene->ui()->children()->count(); ++i) {
        auto* child = static_cast<CCNode*>(scene->ui()->children()->objectAtIndex(i));
        if (child->children() && child->children()->count() > 0 &&
            dynamic_cast<PauseScene*>(child->children()->objectAtIndex(0)))
            return true;
    }
    return false;
}

TEST_F(GamePlayWindowTest, FocusLostDuringARunPausesAndFocusBackShowsThePauseOverlayUntilResume) {
    open(1);
    goToARunOfLevel1();
    frames(5);
    ASSERT_TRUE(app->isPlaying());
    // Losing focus pauses the director but shows no overlay yet.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(pauseOverlayShown());
    // Regaining focus does not resume the run. After 30 frames the overlay shows, the director
    // stays paused and the app reports it is not playing until resume is clicked.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(30);
    EXPECT_TRUE(pauseOverlayShown()) << "the run's own pause instead of resuming";
    saveFrame(host->glWindow()->lastFrame(), "window-pause-overlay");
    EXPECT_TRUE(director->isPaused()) << "stays paused until resume";
    EXPECT_FALSE(app->isPlaying());
    clickButton("2027_resumebtn.png");
    EXPECT_FALSE(pauseOverlayShown());
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(app->isPlaying());
}

TEST_F(GamePlayWindowTest, ADragFromAPersonDrawsAPathSeenInTheWindow) {
    open(1);
    goToARunOfLevel1();
    // A person walking freely well inside the window.
    MovingObject* person = nullptr;
    const CGSize w = director->winSize();
    // Waits up to 60 × 30 frames for a person in state 1, at least 60 points from every edge.
    // Within a frame, the last such child found is the one kept.
    for (int i = 0; i < 60 * 30 && !person; ++i) {
        frames(1);
        CCArray* children = GameScene::instance()->gameObjects()->children();
        for (unsigned k = 0; children && k < children->count(); ++k) {
            auto* p = dynamic_cast<MovingObject*>(children->objectAtIndex(k));
            if (p && p->state() == 1 && p->position().x > 60 && p->position().x < w.width - 60 &&
                p->position().y > 60 && p->position().y < w.height - 60)
                person = p;
        }
    }
    ASSERT_TRUE(person) << "a person walks in";
    // The reference keeps the person alive even if the scene drops it during the drag.
    platform::Ref<MovingObject> keep(person);

    // Towards the window centre, or away from it when the person stands near it.
    const CGPoint from = person->position();
    CGPoint to{w.width / 2, w.height / 2};
    // When the person stands within 80 points of the centre, the drag runs horizontally instead,
    // to 40 points from the edge on the person's own side, away from the centre.
    if (std::hypot(to.x - from.x, to.y - from.y) < 80)
        to = CGPoint{from.x < to.x ? 40.0f : w.width - 40, from.y};
    mouse(SDL_MOUSEBUTTONDOWN, from);
    frames(1);
    // Ten motion steps, one frame each, so the path gets several points.
    for (int i = 1; i <= 10; ++i) {
        mouse(SDL_MOUSEMOTION,
              CGPoint{from.x + (to.x - from.x) * float(i) / 10, from.y + (to.y - from.y) * float(i) / 10});
        frames(1);
    }
    mouse(SDL_MOUSEBUTTONUP, to);
    frames(2);
    ASSERT_TRUE(person->path());
    ASSERT_GT(person->path()->getNumPoints(), 2);

    // Near the far end of the path the frame is darker than the park under it was without the line.
    const CGPoint mark = person->path()->getPathPointAtIndex(person->path()->getNumPoints() - 2).location;
    const platform::PixelBuffer& frame = host->glWindow()->lastFrame();
    saveFrame(frame, "window-path");
    auto luminance = [&](int x, int y) {
        platform::PixelBuffer::RGBA c = frame.at(x, y);
        // A weighted sum of red, green and blue in the proportions 0.3, 0.59 and 0.11.
        return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    };
    // Flips the y of the point into frame rows, as mouse() does for events.
    const int x = int(std::lround(mark.x)), y = int(std::lround(w.height - mark.y));
    float onLine = 255;
    // Takes the darkest pixel in the 5 × 5 square around the point.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            onLine = std::min(onLine, luminance(x + dx, y + dy));
    // Beside the line, across its direction.
    const float len = std::hypot(to.x - from.x, to.y - from.y);
    // A vector perpendicular to the drag, 12 points long. A drag straight to the right gives (0,
    // 12), one sample 12 above the line and one 12 below.
    const CGPoint across{-(to.y - from.y) / len * 12, (to.x - from.x) / len * 12};
    // Takes the brighter of the two samples beside the line. The y offset is subtracted because
    // frame rows run downwards.
    const float beside = std::max(luminance(int(x + across.x), int(y - across.y)),
                                  luminance(int(x - across.x), int(y + across.y)));
    // The line must be more than 20 levels darker than the brighter side.
    EXPECT_LT(onLine, beside - 20) << "the brown line over the park";
}

} // namespace game_play_window_test
