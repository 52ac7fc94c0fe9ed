// The application delegate: the start-up settings, services and first screen, the lifecycle turned into
// director calls and the game's pause, the statistics saved at the program's end, the brand notification's
// button sound, the landscape-only controller and the orientation follower.
#include <gtest/gtest.h>

#include "engine/CCTexture2D.h"
#include "game/GameOverScene.h"
#include "game/MainMenu.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Device.h"
#include "tests/game/MenuTesting.h"

namespace app_delegate_test {

// Every service call of the launch, in one list.
struct LaunchCalls {
    // Each recording fake below appends a label here as it is called, so a single vector shows the
    // order of calls across all four services.
    std::vector<std::string> calls;
};

struct RecordingConfig : game::QuibConfig {
    // The log is only pointed to, not owned; the LaunchCalls object has to live until the launch
    // has finished.
    explicit RecordingConfig(LaunchCalls* log) : log(log) {}
    // Records the start call in place of the configuration service's real work.
    void start() override { log->calls.push_back("configuration"); }
    LaunchCalls* log;
};

struct RecordingMetrics : game::QuibMetrics {
    explicit RecordingMetrics(LaunchCalls* log) : log(log) {}
    // Records the metrics start in place of its real work.
    void start() override { log->calls.push_back("metrics"); }
    LaunchCalls* log;
};

struct RecordingShare : game::QuibShareManager {
    explicit RecordingShare(LaunchCalls* log) : log(log) {}
    void createTwitterManager(const std::string& key, const std::string& secret) override {
        // Key and secret are joined with spaces, so the expected string checks both arguments and
        // their order.
        log->calls.push_back("twitter " + key + " " + secret);
    }
    void createFacebookConnect() override { log->calls.push_back("facebook"); }
    // Records which way the flag was passed, so the expected list also checks its value.
    void setFacebookAllowEdit(bool allow) override { log->calls.push_back(allow ? "allow edit" : "no edit"); }
    LaunchCalls* log;
};

struct RecordingGameCenter : game::QuibGameCenterManager {
    explicit RecordingGameCenter(LaunchCalls* log) : log(log) {}
    // Reports the service as available; the expected list ends with the sign-in that this fake
    // records.
    bool available() const override { return true; }
    void authenticateLocalUser() override { log->calls.push_back("game center sign-in"); }
    LaunchCalls* log;
};

// Counts onPauseGame calls, so a test can tell whether becoming active asked the game to pause.
struct FakePauseDelegate : platform::Object, PauseDelegateProtocol {
    int pauses = 0;
    void onPauseGame() override { ++pauses; }
};

class AppDelegateTest : public test::MenuFixture {
protected:
    void TearDown() override {
        // The default pixel format is global static state, and the start-up test sets it to
        // RGBA4444. Restoring RGBA8888 here keeps that setting from leaking into later tests.
        CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormatRGBA8888);
        MenuFixture::TearDown();
    }
    platform::Application* application() { return platform::Application::sharedApplication(); }
};

TEST_F(AppDelegateTest, StartUpConfiguresTheDirectorAndRunsTheMainMenu) {
    // A different format is set first, so the check below proves that launch() sets RGBA8888 and
    // that the result is not just the format already in place.
    CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormatRGBA4444);
    launch();
    EXPECT_TRUE(dynamic_cast<CCDisplayLinkDirector*>(director));
    EXPECT_EQ(director->deviceOrientation(), kCCDeviceOrientationLandscapeLeft);
    EXPECT_TRUE(director->disableInternalRotation());
    // An interval of 1/60 s, that is, 60 frames per second.
    EXPECT_DOUBLE_EQ(director->animationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->displayFPS());
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), CCPixelFormatRGBA8888);
    EXPECT_TRUE(screen<MainMenu>());
    EXPECT_EQ(app->window(), application()->keyWindow());
    // This is an ASSERT, not an EXPECT, because the lines after it call through the controller.
    ASSERT_TRUE(dynamic_cast<EngineViewController*>(app->controller()));
    EXPECT_EQ(app->controller()->view(), director->openGLView());
    EXPECT_EQ(director->openGLView()->superview(), app->window());
    // A fresh delegate has no run in progress, is not paused and has no pause delegate.
    EXPECT_FALSE(app->isPlaying());
    EXPECT_FALSE(app->isPaused());
    EXPECT_EQ(app->pauseDelegate(), nullptr);
}

TEST_F(AppDelegateTest, StartUpCallsTheServicesInItsOrder) {
    LaunchCalls log;
    // Each install replaces a shared service before launch, so launch calls the recording fakes
    // instead of the real services.
    game::QuibConfig::install(platform::make<RecordingConfig>(&log));
    game::QuibMetrics::install(platform::make<RecordingMetrics>(&log));
    game::QuibShareManager::install(platform::make<RecordingShare>(&log));
    game::QuibGameCenterManager::install(platform::make<RecordingGameCenter>(&log));
    launch();
    // The whole vector is compared, so a missing, repeated or reordered call fails the test.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"configuration",
                                        "twitter Qw7rTn2LpXa9KdVe4HsJ "
                                        "Zk3VnR8tPq2WmLx6Jd9HbYc4Fs7GaNe1Ur5Tk0Mw",
                                        "facebook", "allow edit", "metrics", "game center sign-in"}));
}

TEST_F(AppDelegateTest, OnlyAScreenScaleOfExactlyTwoGivesContentScaleTwo) {
    // A scale of 1.5 gives a content scale of 1, which shows the rule is an exact match on 2, not
    // rounding and not a greater-or-equal test.
    for (auto [screenScale, content] :
         {std::pair{1.0f, 1.0f}, std::pair{1.5f, 1.0f}, std::pair{2.0f, 2.0f}}) {
        SCOPED_TRACE(screenScale);
        // The shared application is reset and the old delegate dropped, so each scale starts from
        // a fresh launch.
        platform::Application::resetSharedApplication();
        app = nullptr;
        launch(screenScale);
        EXPECT_EQ(director->contentScaleFactor(), content);
        // The expected width is 480 points at content scale 1 and 960 at content scale 2.
        EXPECT_EQ(director->winSize().width, 480 * content);
    }
}

TEST_F(AppDelegateTest, TheEngineControllerTurnsOnlyToLandscape) {
    auto controller = platform::make<EngineViewController>();
    // Orientations 1 to 4 are tried; only 3 and 4 are accepted. Each failure is labelled with its
    // value.
    for (int o = 1; o <= 4; ++o)
        EXPECT_EQ(controller->shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation(o)),
                  o >= 3)
            << o;
}

TEST_F(AppDelegateTest, BecomingActiveResumesOnlyWhenNoRunIsInProgressOrPaused) {
    struct Case {
        const char* name;
        bool playing, paused;
        int pauses;
        bool directorPaused;
        const char* logged;
    } cases[] = {
        {"a run in progress", true, false, 1, true, nullptr},
        {"paused by the player", false, true, 0, true, "skipping CCDirector resume since isPaused==YES"},
        {"no run", false, false, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Application::resetSharedApplication();
        app = nullptr;
        launch();
        auto pause = platform::make<FakePauseDelegate>();
        app->setIsPlaying(c.playing);
        app->setIsPaused(c.paused);
        app->setPauseDelegate(pause.get());
        // The app resigns first so the director starts out paused; otherwise a director that stays
        // paused would prove nothing.
        application()->resignActive();
        EXPECT_TRUE(director->isPaused()) << "resigning pauses";
        // The capture starts after resigning, so it only holds messages from becomeActive.
        platform::LogCapture log;
        application()->becomeActive();
        EXPECT_EQ(pause->pauses, c.pauses);
        EXPECT_EQ(director->isPaused(), c.directorPaused);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // The delegate is detached before `pause` goes out of scope at the end of this iteration.
        app->setPauseDelegate(nullptr);
    }
}

TEST_F(AppDelegateTest, BackgroundStopsTheFramesAndTheForegroundStartsThem) {
    launch();
    application()->enterBackground();
    // The count is sampled after entering the background. Ten refreshes that add no frame show the
    // frame loop has stopped; after the foreground event the count rises again.
    uint64_t frames = presentedFrames();
    refreshes(10);
    EXPECT_EQ(presentedFrames(), frames);
    application()->enterForeground();
    refreshes(10);
    EXPECT_GT(presentedFrames(), frames);
}

TEST_F(AppDelegateTest, TheOtherLifecycleEventsReachTheDirector) {
    launch();
    {
        platform::LogCapture log;
        application()->receiveMemoryWarning();
        EXPECT_TRUE(log.contains("applicationDidReceiveMemoryWarning"));
    }
    // A time change marks the next frame's delta as zero. One refresh uses that flag up and clears
    // it.
    application()->significantTimeChange();
    EXPECT_TRUE(director->nextDeltaTimeZero());
    refreshes(1);
    EXPECT_FALSE(director->nextDeltaTimeZero()) << "used by the next frame";
    application()->terminate();
    // Terminating ends the director, which leaves no running scene.
    EXPECT_EQ(director->runningScene(), nullptr);
}

TEST_F(AppDelegateTest, ARunCutByTheProgramsEndIsSavedAndReadAgainAfterARelaunch) {
    launch();
    ChooseLevelMenuu::setLevel(3);
    // The seeded statistics are 4, 2 and 5. After the relaunch the test expects 3 runs, 6 loads
    // and a best score of 4, which means the single run with its single load was written out when
    // the program ended.
    GameTesting::loadStatistics(4, 2, 5);
    show(GameScene::scene());
    // One delivered load during the run.
    GameHUD::increaseScore();
    application()->terminate(); // what closing the window and SIGTERM come to
    EXPECT_EQ(director->runningScene(), nullptr);

    GameTesting::resetGameState(); // a new process
    // The same level as the run is selected again before its statistics are read back.
    ChooseLevelMenuu::setLevel(3);
    GameHUD::loadBestScore();
    EXPECT_EQ(GameHUD::runsPlayed(), 3u);
    EXPECT_EQ(GameHUD::loadsCompleted(), 6u);
    EXPECT_EQ(GameHUD::bestScore(), 4u);
}

TEST_F(AppDelegateTest, TheProgramsEndWritesNothingWhenTheStatisticsDidNotChange) {
    const struct {
        const char* name;
        // With loads set to -1, no game scene is shown at all.
        int loads;          // loads delivered in a run; -1: no run
        bool gameOverFirst; // the game-over overlay saved the run before the end
    } cases[] = {
        {"no run", -1, false},
        {"a run without a load", 0, false},
        {"a run saved by its game-over overlay", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Application::resetSharedApplication();
        app = nullptr;
        // Each case starts from a reset game state, so a scores file left by an earlier case
        // cannot decide this one.
        GameTesting::resetGameState();
        launch();
        ChooseLevelMenuu::setLevel(1);
        GameHUD::loadBestScore();
        if (c.loads >= 0) show(GameScene::scene());
        for (int i = 0; i < c.loads; ++i)
            GameHUD::increaseScore();
        if (c.gameOverFirst) {
            // Building the game-over scene writes the scores file, as the first ASSERT shows.
            // Deleting the file afterwards means any file found after terminate was written at the
            // program's end.
            platform::Ref<CCScene> overlay = GameOverScene::scene();
            ASSERT_TRUE(platform::fileExists(GameHUD::getScoresFile()));
            ASSERT_TRUE(platform::removeItem(GameHUD::getScoresFile()));
        }
        application()->terminate();
        // In all three cases, terminate must not create the file.
        EXPECT_FALSE(platform::fileExists(GameHUD::getScoresFile()));
    }
}

TEST_F(AppDelegateTest, TheBrandNotificationPlaysOneButtonSound) {
    launch();
    // Sounds played during launch are cleared first, so the comparison proves the notification
    // plays exactly one sound.
    sounds->effects.clear();
    platform::NotificationCenter::defaultCenter().postNotificationName(kOrvoButtonPressedNotification,
                                                                       nullptr);
    EXPECT_EQ(sounds->effects, (std::vector<std::string>{"pushbuttonsound.mp3"}));
}

TEST_F(AppDelegateTest, TheOrientationFollowerKeepsToLandscape) {
    launch();
    platform::Device* device = platform::Device::currentDevice();
    struct Step {
        platform::DeviceOrientation device;
        int director;
    } steps[] = {
        {platform::DeviceOrientation::LandscapeRight, 4},
        {platform::DeviceOrientation::Portrait, 4}, // after the first change portrait changes nothing
        {platform::DeviceOrientation::LandscapeLeft, 3},
    };
    // A new delegate shows how the first orientation change behaves. The launched `app` is then
    // used for the steps that follow.
    auto fresh = platform::make<AppDelegate>();
    // The director is set to 4 first, so the turn to 3 can be seen.
    director->setDeviceOrientation(4);
    device->setOrientation(platform::DeviceOrientation::Portrait);
    fresh->orientationChanged(nullptr);
    EXPECT_EQ(director->deviceOrientation(), 3) << "the first change from portrait turns to landscape left";
    for (const Step& step : steps) {
        device->setOrientation(step.device);
        // The steps go to the launched delegate, not the fresh one. For it, portrait leaves the
        // director where the previous landscape step put it.
        app->orientationChanged(nullptr);
        EXPECT_EQ(director->deviceOrientation(), step.director);
    }
}

} // namespace app_delegate_test
