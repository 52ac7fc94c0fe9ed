#include "audio/SimpleAudioEngine.h"

#include <AL/al.h>

#include <filesystem>
#include <vector>

#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "platform/foundation/Exception.h"
#include "tests/audio/AudioManagerTesting.h"

namespace simple_audio_engine_test {

class SimpleAudioEngineTest : public AudioManagerTest {
protected:
    static ALint sourceState(ALuint source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }
};

bool isSource(ALuint handle) {
    return handle != kCDSoundMuted && handle != kCDNoSource;
}

TEST_F(SimpleAudioEngineTest, IsOneFacadeOverTheSharedManager) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    EXPECT_EQ(SimpleAudioEngine::sharedEngine(), facade);
    CDAudioManager* manager = CDAudioManager::existingSharedManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->mode(), kCDModeEffectsAndMusicUnlessOtherAudio);
    EXPECT_TRUE(facade->willPlayBackgroundMusic());
    try {
        platform::make<SimpleAudioEngine>();
        ADD_FAILURE() << "a second facade was allocated";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Attempted to allocate a second instance of a singleton.");
    }

    SimpleAudioEngine::end();
    EXPECT_FALSE(CDAudioManager::existingSharedManager());
    EXPECT_NE(SimpleAudioEngine::sharedEngine(), nullptr);
}

TEST_F(SimpleAudioEngineTest, AnUnreadablePathAnswersMutedAndIsTriedAgainLater) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    std::string late = fixtures::soundFixturePath("late.wav");
    std::filesystem::remove(late); // written by the test below
    EXPECT_EQ(facade->playEffect(late), 0xFEEDBABu);
    EXPECT_FALSE(facade->soundSourceForFile(late));
    facade->preloadEffect(late);

    fixtures::writeSound("late.wav");
    facade->preloadEffect(late);
    ALuint handle = facade->playEffect(late, 1.0f, -0.5f, 0.8f);
    ASSERT_TRUE(isSource(handle));
    EXPECT_EQ(sourceState(handle), AL_PLAYING);
    facade->stopEffect(handle);
    EXPECT_EQ(sourceState(handle), AL_STOPPED);
}

TEST_F(SimpleAudioEngineTest, EffectsAndMusicPlayThroughOneDevice) {
    int before = platform::AudioOutput::openDeviceCount();
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    facade->playBackgroundMusic(fixtures::writeSound("music.wav", {.frames = 22050, .amplitude = 0.25}));
    std::string effect =
        fixtures::writeSound("effect.wav", {.frames = 22050, .frequency = 630, .amplitude = 0.25});
    facade->preloadEffect(effect);
    ASSERT_TRUE(isSource(facade->playEffect(effect)));
    EXPECT_EQ(platform::AudioOutput::openDeviceCount(), before + 1);

    int both = peak(render(0.1));
    // The effects' volume is their listener's gain: the music, in a context of its own, plays on.
    facade->setEffectsVolume(0);
    render(0.03);
    int music = peak(render(0.1));
    EXPECT_GT(music, 3000);
    EXPECT_GT(both, music + 2000) << both;

    SimpleAudioEngine::end();
    drainRunLoop();
    EXPECT_EQ(platform::AudioOutput::openDeviceCount(), before);
}

TEST_F(SimpleAudioEngineTest, UnloadedEffectsGiveTheirBufferToTheNextFile) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    CDSoundEngine* engine = CDAudioManager::existingSharedManager()->soundEngine();
    std::string a = fixtures::writeSound("a.wav"), b = fixtures::writeSound("b.wav");
    facade->preloadEffect(a);
    facade->preloadEffect(b);
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateReady);
    EXPECT_EQ(engine->bufferState(1), kCDBufferStateReady);

    facade->unloadEffect(a);
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateEmpty);
    EXPECT_TRUE(isSource(facade->playEffect(fixtures::writeSound("c.wav"))));
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateReady);
    EXPECT_EQ(engine->bufferState(2), kCDBufferStateEmpty);
}

TEST_F(SimpleAudioEngineTest, EffectsAnswerNoSourceWhenEverySourceIsHeld) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    std::string a = fixtures::writeSound("a.wav");
    std::vector<platform::Ref<CDSoundSource>> held;
    for (int i = 0; i < kCDMaxSources; ++i) {
        held.push_back(facade->soundSourceForFile(a));
        ASSERT_TRUE(held.back());
    }
    EXPECT_FALSE(facade->soundSourceForFile(a));
    EXPECT_EQ(facade->playEffect(a), kCDNoSource);
    held.pop_back();
    EXPECT_TRUE(isSource(facade->playEffect(a)));
}

TEST_F(SimpleAudioEngineTest, MusicLoopsForEverOrPlaysOnce) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    CDLongAudioSource* music = CDAudioManager::existingSharedManager()->backgroundMusic();
    facade->playBackgroundMusic(tone("loop.wav", 0.1));
    EXPECT_EQ(music->numberOfLoops(), -1);
    render(0.35);
    EXPECT_TRUE(facade->isBackgroundMusicPlaying());

    facade->playBackgroundMusic(tone("once.wav", 0.1), false);
    EXPECT_EQ(music->numberOfLoops(), 0);
    EXPECT_TRUE(facade->isBackgroundMusicPlaying());
    render(0.2);
    EXPECT_FALSE(facade->isBackgroundMusicPlaying());

    facade->rewindBackgroundMusic();
    facade->resumeBackgroundMusic();
    EXPECT_TRUE(facade->isBackgroundMusicPlaying());
    facade->pauseBackgroundMusic();
    EXPECT_FALSE(facade->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, VolumesRoundTrip) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    facade->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(facade->effectsVolume(), 0.5f);
    float listenerGain = 0;
    alGetListenerf(AL_GAIN, &listenerGain);
    EXPECT_FLOAT_EQ(listenerGain, 0.5f);

    facade->preloadBackgroundMusic(tone("music.wav"));
    facade->setBackgroundMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(facade->backgroundMusicVolume(), 0.3f);
    CDLongAudioSource* music = CDAudioManager::existingSharedManager()->backgroundMusic();
    EXPECT_FLOAT_EQ(music->audioSourcePlayer()->volume(), 0.3f);
}

TEST_F(SimpleAudioEngineTest, MuteAndEnableArePassedOnOnlyWhenTheyChange) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    CDAudioManager* manager = CDAudioManager::existingSharedManager();
    facade->setMute(true);
    EXPECT_TRUE(manager->mute());
    manager->setMute(false);
    facade->setMute(true);
    EXPECT_FALSE(manager->mute());

    facade->setEnabled(false);
    EXPECT_FALSE(manager->enabled());
    EXPECT_EQ(facade->playEffect(fixtures::writeSound("a.wav")), kCDSoundMuted);
    facade->setEnabled(true);
    EXPECT_TRUE(manager->enabled());
}

} // namespace simple_audio_engine_test
