/*
 * Checks PlayMusicAction, an action that plays queued files one after another as background music.
 * A step starts the current file only when nothing is playing. A finished file moves the index on.
 * A step past the last file ends the action. Audio runs on a loopback output, so time passes only
 * when the test renders frames, and the audio singletons are reset around each test.
 */
#include "QuibExtensions/ClassesFreeSourceCode/PlayMusicAction.h"

#include <gtest/gtest.h>

#include "audio/CDAudioManager.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SoundFixtures.h"

namespace play_music_action_test {

using platform::Ref;

// Music on a loopback output, where nothing plays unless the test renders it.
class PlayMusicActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device mode is set before the reset, so that whatever the reset recreates uses the
        // loopback output.
        platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Loopback);
        resetAudio();
    }
    void TearDown() override {
        resetAudio();
        platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Default);
    }
    // Clears every audio singleton, the main run loop and the notification center, so players and
    // observers from one test cannot reach the next.
    static void resetAudio() {
        SimpleAudioEngine::end();
        CDAudioManager::resetForTesting();
        platform::RunLoop::main().reset();
        platform::NotificationCenter::defaultCenter().reset();
        platform::AudioSession::shared().reset();
    }

    // Plays `seconds` of the output and delivers what the players reported.
    static void play(double seconds) {
        // The output renders 44100 frames per second, so 0.05 s is 2205 frames.
        ASSERT_TRUE(platform::AudioPlayer::renderForTesting(int(seconds * 44100)));
        // The run loop is drained so that the finish notifications reported during rendering are
        // delivered before the test checks anything.
        while (platform::RunLoop::main().runOnce()) {
        }
    }
    // Writes a short sound file in the test's sound fixtures and returns its path, which is what
    // the music source reports back.
    static std::string tone(const std::string& name) { return fixtures::writeSound(name, {.frames = 2205}); }
    static CDLongAudioSource* music() { return CDAudioManager::sharedManager()->backgroundMusic(); }
};

TEST_F(PlayMusicActionTest, FilesPlayOneAfterAnotherAndTheActionEndsAfterTheLast) {
    const std::string a = tone("a.wav"), b = tone("b.wav"); // 0.1 s each
    Ref<PlayMusicAction> action = PlayMusicAction::actionWithCapacity(2);
    action->addMP3File(a);
    action->addMP3File(b);

    action->step(0);
    EXPECT_TRUE(action->isMusicPlaying());
    EXPECT_EQ(music()->audioSourceFilePath(), a);
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_EQ(music()->numberOfLoops(), 0) << "each file plays once";
    play(0.05);
    action->step(0);
    // A step while A is still playing neither restarts A nor advances the queue.
    EXPECT_EQ(action->currentFile(), 0u) << "a step while A plays changes nothing";
    EXPECT_FALSE(action->isDone());

    // When A finishes, the index advances on its own, but B does not start until the next step.
    play(0.1);
    EXPECT_FALSE(action->isMusicPlaying());
    EXPECT_EQ(action->currentFile(), 1u);
    EXPECT_FALSE(action->isDone());
    action->step(0);
    EXPECT_EQ(music()->audioSourceFilePath(), b);
    EXPECT_TRUE(music()->isPlaying());

    // When B finishes, the index reaches the file count, 2. The action only notices this, and
    // marks itself done, at the next step.
    play(0.2);
    EXPECT_EQ(action->currentFile(), 2u);
    EXPECT_FALSE(action->noMoreFiles());
    action->step(0);
    EXPECT_TRUE(action->noMoreFiles());
    EXPECT_TRUE(action->isDone());
    EXPECT_FALSE(music()->isPlaying());
}

TEST_F(PlayMusicActionTest, AnEmptyQueueIsAProgrammingError) {
    // The capacity only reserves room. No file is queued, so the first step asserts.
    Ref<PlayMusicAction> action = PlayMusicAction::actionWithCapacity(4);
    try {
        action->step(0);
        ADD_FAILURE() << "an empty queue was stepped";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "PlayMusicAction - no files in array!");
    }
}

TEST_F(PlayMusicActionTest, DestroyingTheActionStopsTheMusicAndStopsListening) {
    const std::string a = tone("a.wav");
    Ref<PlayMusicAction> action = PlayMusicAction::actionWithCapacity(1);
    action->addMP3File(a);
    action->step(0);
    ASSERT_TRUE(music()->isPlaying());
    // Dropping the last reference destroys the action, which stops the music it started.
    action = nullptr;
    EXPECT_FALSE(music()->isPlaying());

    // Music finishing later reaches no listener.
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(a, false);
    play(0.2);
    EXPECT_FALSE(music()->isPlaying());
}

} // namespace play_music_action_test
