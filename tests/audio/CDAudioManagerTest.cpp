/*
 * Exercises the CDAudioManager singleton against the shared audio session, notification center and
 * run loop that AudioManagerTest resets. The tests cover how the mode chooses the session category
 * and whether background music plays, and the singleton's life. They also cover music looping and
 * completion, mute and enable reaching the engine and both channels, session interruption and
 * reactivation, and the application resign, become-active and terminate notifications.
 */
#include "audio/CDAudioManager.h"

#include <AL/alc.h>

#include "audio/CDSoundEngine.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/ui/Application.h"
#include "tests/audio/AudioManagerTesting.h"

namespace cd_audio_manager_test {

using platform::AudioSession;
using platform::AudioSessionCategory;

// Counts musicDone calls, so a test can see whether a completion was delivered.
class CompletionListener : public platform::Object {
public:
    void musicDone() { ++calls; }
    int calls = 0;
};

// Posts with a null object; the manager reacts only when setResignBehavior told it to observe
// these notifications.
void post(const char* name) {
    platform::NotificationCenter::defaultCenter().postNotificationName(name, nullptr);
}

TEST_F(AudioManagerTest, ModesChooseTheCategoryAndWhetherMusicPlays) {
    // Effects-only mode, and other audio playing under the unless mode, give Ambient and no music.
    // Mode 9 is not a named mode and behaves like kCDModeEffectsAndMusicUnlessOtherAudio in both
    // cases.
    struct Case {
        int mode;
        bool otherAudio;
        AudioSessionCategory category;
        bool music;
    } cases[] = {
        {kCDModeEffectsOnly, false, AudioSessionCategory::Ambient, false},
        {kCDModeEffectsAndMusic, true, AudioSessionCategory::SoloAmbient, true},
        {kCDModeEffectsAndMusicUnlessOtherAudio, false, AudioSessionCategory::SoloAmbient, true},
        {kCDModeEffectsAndMusicUnlessOtherAudio, true, AudioSessionCategory::Ambient, false},
        {kCDModePlayback, true, AudioSessionCategory::Playback, true},
        {kCDModePlayAndRecord, false, AudioSessionCategory::PlayAndRecord, true},
        {9, false, AudioSessionCategory::SoloAmbient, true},
        {9, true, AudioSessionCategory::Ambient, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " other audio " << c.otherAudio);
        // The session is reset for each case, so the other-audio flag and category from the last
        // case cannot leak into configure.
        AudioSession::shared().reset();
        AudioSession::shared().setOtherAudioPlaying(c.otherAudio);
        CDAudioManager::configure(c.mode);
        CDAudioManager* manager = CDAudioManager::sharedManager();
        EXPECT_EQ(manager->mode(), c.mode);
        EXPECT_EQ(manager->audioSessionCategory(), c.category);
        EXPECT_EQ(AudioSession::shared().category(), c.category);
        EXPECT_EQ(manager->willPlayBackgroundMusic(), c.music);
        EXPECT_FALSE(AudioSession::shared().isActive()); // activated only when an interruption ends
        // Clears the manager so the next case's configure builds a fresh one.
        CDAudioManager::resetForTesting();
    }
}

TEST_F(AudioManagerTest, SharedManagerIsMadeOnceInTheDefaultMode) {
    // Nothing is built until the first sharedManager call, which uses
    // kCDModeEffectsAndMusicUnlessOtherAudio.
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerStateUninitialised);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_EQ(CDAudioManager::sharedManager(), manager);
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerStateInitialised);
    EXPECT_EQ(manager->mode(), kCDModeEffectsAndMusicUnlessOtherAudio);
    EXPECT_TRUE(manager->soundEngine()->functioning());
    EXPECT_TRUE(manager->enabled());
    EXPECT_FALSE(manager->mute());
    EXPECT_EQ(AudioSession::shared().delegate(), manager);

    ASSERT_TRUE(manager->backgroundMusic());
    EXPECT_EQ(manager->audioSourceForChannel(kCDChannelBackgroundMusic), manager->backgroundMusic());
    EXPECT_TRUE(manager->backgroundMusic()->backgroundMusic());
    EXPECT_EQ(manager->backgroundMusic()->delegate(), manager);
    CDLongAudioSource* auxiliary = manager->audioSourceForChannel(kCDChannelAuxiliary);
    ASSERT_TRUE(auxiliary);
    EXPECT_FALSE(auxiliary->backgroundMusic());
    EXPECT_FALSE(auxiliary->delegate());
    // Only channels 0 and 1 exist; other indexes give null, and loading into one fails.
    EXPECT_FALSE(manager->audioSourceForChannel(2));
    EXPECT_FALSE(manager->audioSourceForChannel(-1));
    EXPECT_FALSE(manager->audioSourceLoad(tone("x.wav"), 2));

    // A direct allocation while the singleton exists must throw with exactly this message.
    try {
        platform::make<CDAudioManager>();
        ADD_FAILURE() << "a second manager was allocated";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Attempted to allocate a second instance of a singleton.");
    }

    // end drops the instance but leaves the state Initialised, and a later sharedManager builds a
    // new one.
    CDAudioManager::end();
    EXPECT_FALSE(CDAudioManager::existingSharedManager());
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerStateInitialised);
    EXPECT_TRUE(CDAudioManager::sharedManager());
}

TEST_F(AudioManagerTest, AsynchronousStartRecordsTheModeAndSharesOneManager) {
    // The asynchronous start moves the state off uninitialised at once.
    CDAudioManager::initAsynchronously(kCDModePlayback);
    EXPECT_NE(CDAudioManager::sharedManagerState(), kCDManagerStateUninitialised);
    CDAudioManager::initAsynchronously(kCDModeEffectsOnly); // only from the uninitialised state
    // sharedManager hands back the manager in the mode of the first call, Playback.
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_EQ(manager->mode(), kCDModePlayback);
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerStateInitialised);
    CDAudioManager::end(); // waits for the worker
    EXPECT_FALSE(CDAudioManager::existingSharedManager());
}

TEST_F(AudioManagerTest, WithOtherAudioPlayingMusicLoadsButDoesNotPlayUntilModeIsReapplied) {
    AudioSession::shared().setOtherAudioPlaying(true);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    std::string music = tone("music.wav", 1.0);
    // Other audio was playing when the manager was made, so the music loads but does not play, and
    // resume does not start it either.
    manager->playBackgroundMusic(music, true);
    EXPECT_EQ(manager->backgroundMusic()->state(), kCDLongAudioStateLoaded);
    EXPECT_TRUE(manager->backgroundMusic()->audioSourcePlayer());
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());

    // Becoming active again re-reads whether other audio plays.
    AudioSession::shared().setOtherAudioPlaying(false);
    manager->applicationWillResignActive();
    manager->applicationDidBecomeActive();
    // willPlayBackgroundMusic now reads true, so resume starts the loaded track.
    EXPECT_TRUE(manager->willPlayBackgroundMusic());
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, MusicLoopsOrPlaysOnceAndTellsTheListener) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    auto listener = platform::make<CompletionListener>();
    manager->setBackgroundMusicCompletionListener(listener.get(), SEL(CompletionListener, musicDone));
    manager->playBackgroundMusic(tone("loop.wav", 0.1), true);
    // -1 means loop forever: rendering 0.35 s of a 0.1 s tone passes three ends without stopping
    // or telling the listener.
    EXPECT_EQ(manager->backgroundMusic()->numberOfLoops(), -1);
    render(0.35);
    // Drained before checking, so a completion posted through the run loop would already have
    // arrived.
    drainRunLoop();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_EQ(listener->calls, 0);

    manager->playBackgroundMusic(tone("once.wav", 0.1), false);
    // With 0 loops, rendering 0.2 s runs past the 0.1 s tone once, so playback ends and the
    // listener is called exactly once.
    EXPECT_EQ(manager->backgroundMusic()->numberOfLoops(), 0);
    render(0.2);
    drainRunLoop();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(AudioManagerTest, MuteAndEnableReachTheEngineAndEveryChannel) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    CDLongAudioSource* channels[] = {manager->audioSourceForChannel(0), manager->audioSourceForChannel(1)};

    manager->setMute(true);
    EXPECT_TRUE(manager->soundEngine()->mute());
    for (auto* channel : channels)
        EXPECT_TRUE(channel->mute());
    // While muted, the music loads, but neither playBackgroundMusic nor resume starts it.
    manager->playBackgroundMusic(tone("music.wav"), true);
    EXPECT_EQ(manager->backgroundMusic()->state(), kCDLongAudioStateLoaded);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->setMute(false);
    EXPECT_FALSE(manager->soundEngine()->mute());
    for (auto* channel : channels)
        EXPECT_FALSE(channel->mute());

    manager->setEnabled(false);
    EXPECT_FALSE(manager->soundEngine()->enabled());
    for (auto* channel : channels)
        EXPECT_FALSE(channel->enabled());
    // An unchanged value is not passed on.
    channels[1]->setEnabled(true);
    manager->setEnabled(false);
    // The repeated false was not passed on, so the channel's own true stands.
    EXPECT_TRUE(channels[1]->enabled());
}

TEST_F(AudioManagerTest, InterruptionDetachesTheContextAndItsEndReattachesIt) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    ALCcontext* context = manager->soundEngine()->openALContext();
    // The engine's context must be current right after the manager is made.
    ASSERT_EQ(alcGetCurrentContext(), context);

    // Beginning an interruption marks the manager interrupted and clears the current OpenAL
    // context.
    AudioSession::shared().beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // Without the should-resume flag nothing happens.
    AudioSession::shared().endInterruption(0);
    EXPECT_TRUE(manager->interrupted());
    EXPECT_FALSE(AudioSession::shared().isActive());
    EXPECT_EQ(AudioSession::shared().activationAttempts(), 0);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // Calling the resume hook directly activates the session once and makes the saved context
    // current again.
    manager->audioSessionResumed();
    EXPECT_FALSE(manager->interrupted());
    EXPECT_TRUE(AudioSession::shared().isActive());
    EXPECT_TRUE(manager->audioSessionActive());
    EXPECT_EQ(alcGetCurrentContext(), context);
    manager->audioSessionResumed(); // not interrupted: nothing
    // Still one activation attempt, which shows the second call did nothing.
    EXPECT_EQ(AudioSession::shared().activationAttempts(), 1);
}

TEST_F(AudioManagerTest, ReactivationRetriesEveryHalfSecondElevenTriesInAll) {
    // The half-second waits are measured on a clock the test controls.
    platform::ScopedManualClock clock;
    CDAudioManager* manager = CDAudioManager::sharedManager();
    struct Case {
        int failures, attempts;
        double waited;
        bool active;
    } cases[] = {{-1, 11, 5.0, false}, {2, 3, 1.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        AudioSession& session = AudioSession::shared();
        session.beginInterruption();
        int before = session.activationAttempts();
        session.setActivationFailures(c.failures);
        double start = platform::Clock::now();
        session.endInterruption();
        EXPECT_EQ(session.activationAttempts() - before, c.attempts);
        EXPECT_DOUBLE_EQ(platform::Clock::now() - start, c.waited);
        EXPECT_EQ(session.isActive(), c.active);
        EXPECT_EQ(manager->audioSessionActive(), c.active);
        EXPECT_FALSE(manager->interrupted());
        // Either way the interruption ends and the context is made current again, even when the
        // session never became active.
        EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
        // Cleared so that the next case and tear-down start with activation working.
        session.setActivationFailures(0);
    }
}

TEST_F(AudioManagerTest, MusicRestartsAfterAnInterruptionByItself) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->playBackgroundMusic(tone("music.wav"), true);
    AudioSession::shared().beginInterruption();
    drainRunLoop();
    // Beginning the interruption stopped the music once the run loop ran.
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    AudioSession::shared().endInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying()); // not by the manager
    drainRunLoop();
    // The restart happens only when the run loop is drained.
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, ResignBehaviours) {
    // Ignore keeps music playing through resign. PauseAndResume pauses it, flags it as
    // system-paused and resumes it on becoming active. StopAll stops it for good.
    struct Case {
        int behaviour;
        bool playingWhileResigned, playingAgain;
    } cases[] = {
        {kCDResignIgnore, true, true},
        {kCDResignPauseAndResume, false, true},
        {kCDResignStopAll, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        CDAudioManager* manager = CDAudioManager::sharedManager();
        // true asks the manager to observe the application notifications posted below.
        manager->setResignBehavior(c.behaviour, true);
        manager->playBackgroundMusic(tone("music.wav"), true);
        // An auxiliary track paused before resign: no behaviour may mark it system-paused or start
        // it again.
        CDLongAudioSource* paused = manager->audioSourceLoad(tone("paused.wav"), kCDChannelAuxiliary);
        paused->play();
        paused->pause();

        post(platform::kApplicationWillResignActiveNotification);
        EXPECT_TRUE(manager->resigned());
        // While resigned the session category drops to Ambient, and it returns to SoloAmbient on
        // becoming active.
        EXPECT_EQ(AudioSession::shared().category(), AudioSessionCategory::Ambient);
        EXPECT_EQ(manager->isBackgroundMusicPlaying(), c.playingWhileResigned);
        EXPECT_EQ(manager->backgroundMusic()->systemPaused(), c.behaviour == kCDResignPauseAndResume);
        EXPECT_FALSE(paused->systemPaused());

        post(platform::kApplicationDidBecomeActiveNotification);
        EXPECT_FALSE(manager->resigned());
        EXPECT_EQ(AudioSession::shared().category(), AudioSessionCategory::SoloAmbient);
        EXPECT_EQ(manager->isBackgroundMusicPlaying(), c.playingAgain);
        EXPECT_FALSE(manager->backgroundMusic()->systemPaused());
        EXPECT_FALSE(paused->isPlaying()); // was not playing at resign

        // Termination stops the music whatever the behaviour.
        post(platform::kApplicationWillTerminateNotification);
        EXPECT_FALSE(manager->isBackgroundMusicPlaying());
        // A fresh manager for each case, so the behaviour and tracks do not carry over.
        CDAudioManager::resetForTesting();
    }
}

TEST_F(AudioManagerTest, ApplicationEventsAreObservedOnlyWhenAskedFor) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    // false means not observing, so the resign notification changes nothing, even with StopAll.
    manager->setResignBehavior(kCDResignStopAll, false);
    manager->playBackgroundMusic(tone("music.wav"), true);
    post(platform::kApplicationWillResignActiveNotification);
    EXPECT_FALSE(manager->resigned());
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, DeviceCountsAsMutedWithoutARoute) {
    CDAudioManager* manager = CDAudioManager::sharedManager();
    EXPECT_FALSE(manager->isDeviceMuted());
    // An empty route name and no route at all both count as muted.
    AudioSession::shared().setAudioRoute(std::string());
    EXPECT_TRUE(manager->isDeviceMuted());
    AudioSession::shared().setAudioRoute(std::nullopt);
    EXPECT_TRUE(manager->isDeviceMuted());
}

} // namespace cd_audio_manager_test
