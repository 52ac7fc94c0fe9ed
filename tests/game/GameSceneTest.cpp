// The play scene's shell: the one current instance, the layers it was given, the speed boost, and the
// playing and paused flags kept on the application delegate with the scene as pause delegate.
#include <gtest/gtest.h>

#include "audio/CDAudioManager.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSession.h"
#include "platform/ui/Application.h"
#include "tests/game/GameTesting.h"
#include "tests/support/engine/DirectorFixture.h"

namespace game_scene_test {

class GameSceneTest : public test::DirectorFixture {
protected:
    // The game's process-wide values are reset only once the director exists, so no test sees what
    // an earlier test left behind.
    void SetUp() override {
        DirectorFixture::SetUp();
        GameTesting::resetGameState();
    }
    void TearDown() override {
        // The delegate is detached first, so the shared application never keeps pointing at a
        // test's AppDelegate once that test's reference to it has gone.
        platform::Application::sharedApplication()->setDelegate(nullptr);
        GameTesting::resetGameState();
        DirectorFixture::TearDown();
    }
};

// With no delegate the scene has nowhere to keep its flags: setting them has no effect, isPlaying
// reads false, and the boost stays at its starting 1.
TEST_F(GameSceneTest, WithoutAnApplicationDelegateNothingIsPlaying) {
    auto scene = GameTesting::sceneWith({});
    ASSERT_TRUE(scene);
    scene->setIsPlaying(true);
    scene->setIsPaused(true);
    EXPECT_FALSE(scene->isPlaying());
    EXPECT_FLOAT_EQ(scene->speedBoost(), 1.0f);
}

TEST_F(GameSceneTest, PlayingMakesTheSceneThePauseDelegateAndStoppingClearsIt) {
    auto app = platform::make<AppDelegate>();
    platform::Application::sharedApplication()->setDelegate(app.get());
    auto scene = GameTesting::sceneWith({});
    // AppDelegate::current() is read through the shared application, so the delegate is set there
    // before the scene is made.
    ASSERT_EQ(AppDelegate::current(), app.get());

    scene->setIsPlaying(true);
    EXPECT_TRUE(scene->isPlaying());
    // Compared as PauseDelegateProtocol pointers, since that base is what the delegate stores.
    EXPECT_EQ(app->pauseDelegate(), static_cast<PauseDelegateProtocol*>(scene.get()));
    scene->setIsPaused(true);
    EXPECT_TRUE(app->isPaused());
    scene->setIsPlaying(false);
    EXPECT_FALSE(app->isPlaying());
    EXPECT_EQ(app->pauseDelegate(), nullptr);
    scene->setIsPlaying(true);
    scene = nullptr; // the scene goes: it is no longer playing nor anyone's delegate
    // Dropping the last reference while playing has to undo both registrations and clear the
    // current instance.
    EXPECT_FALSE(app->isPlaying());
    EXPECT_EQ(app->pauseDelegate(), nullptr);
    EXPECT_EQ(GameScene::instance(), nullptr);
}

TEST_F(GameSceneTest, TheInstanceHoldsOnlyTheLayersItWasGiven) {
    EXPECT_EQ(GameScene::instance(), nullptr);
    auto toilets = TargetObjects::targetObjects();
    // The braces fill Layers in member order, hud then targetObjects, so only the target layer is
    // given and the others stay null.
    auto scene = GameTesting::sceneWith({nullptr, toilets.get()});
    ASSERT_EQ(GameScene::instance(), scene.get());
    EXPECT_EQ(GameScene::instance()->targetObjects(), toilets.get());
    EXPECT_EQ(GameScene::instance()->hud(), nullptr);
    EXPECT_EQ(GameScene::instance()->gameObjects(), nullptr);
    EXPECT_EQ(toilets->parent(), scene.get());
    EXPECT_EQ(toilets->zOrder(), 5);
    scene->setSpeedBoost(2.0f);
    EXPECT_FLOAT_EQ(GameScene::instance()->speedBoost(), 2.0f);
    EXPECT_TRUE(scene->isTouchEnabled());
}

TEST_F(GameSceneTest, PausingSilencesTheEffectsAndResumingGivesTheirVolumeBack) {
    platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Loopback);
    // The shared audio engine, manager and session are reset before and after, so volumes set here
    // neither come from nor reach another test.
    auto resetAudio = [] {
        SimpleAudioEngine::end();
        CDAudioManager::resetForTesting();
        platform::AudioSession::shared().reset();
    };
    resetAudio();
    auto app = platform::make<AppDelegate>();
    platform::Application::sharedApplication()->setDelegate(app.get());
    auto scene = GameTesting::sceneWith({});
    scene->setIsPlaying(true);
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->setEffectsVolume(0.6f);

    // Pausing without the alert mutes the effects, pauses the director, moves the delegate from
    // playing to paused and unregisters the scene.
    scene->onPauseGameWithoutAlert();
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0);
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(app->isPlaying());
    EXPECT_TRUE(app->isPaused());
    EXPECT_EQ(app->pauseDelegate(), nullptr);

    // Resuming gives back the 0.6 set before the pause, not a default volume.
    scene->onResumeGame();
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.6f);
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(app->isPlaying());
    EXPECT_FALSE(app->isPaused());
    EXPECT_EQ(app->pauseDelegate(), static_cast<PauseDelegateProtocol*>(scene.get()));
    resetAudio();
    platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Default);
}

TEST_F(GameSceneTest, SceneWrapsANewPlayScene) {
    // The play layer is wrapped as the single child of a container, and that child is the current
    // instance.
    auto scene = GameScene::scene();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->children()->count(), 1u);
    EXPECT_EQ(scene->children()->objectAtIndex(0), GameScene::instance());
}

} // namespace game_scene_test
