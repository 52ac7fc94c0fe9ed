/*
 * Drives the SimpleAudioEngine facade over the shared CDAudioManager: its singleton rules, loading
 * and playing effects, background music, volumes, mute and enable, and how many devices and
 * contexts it opens. Tests take the facade from sharedEngine, which brings the shared manager with
 * it; end tears both down so the next sharedEngine builds a fresh pair. Effects are checked by
 * querying OpenAL source state directly and by peaks of rendered output. A recording test runs
 * only when an environment variable names the wave writer's file, and then reads that WAV file
 * back to time how much audio it holds.
 */
#include "audio/SimpleAudioEngine.h"

#include <AL/al.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "platform/foundation/Exception.h"
#include "tests/audio/AudioManagerTesting.h"

namespace simple_audio_engine_test {

class SimpleAudioEngineTest : public AudioManagerTest {
protected:
    // Reads the OpenAL state of a handle returned by playEffect; state stays 0 if the query sets
    // nothing.
    static ALint sourceState(ALuint source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }
};

// playEffect answers one of two sentinel values when it plays nothing; any other value is treated
// as a real OpenAL source.
bool isSource(ALuint handle) {
    return handle != kCDSoundMuted && handle != kCDNoSource;
}

TEST_F(SimpleAudioEngineTest, IsOneFacadeOverTheSharedManager) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    EXPECT_EQ(SimpleAudioEngine::sharedEngine(), facade);
    CDAudioManager* manager = CDAudioManager::existingSharedManager();
    ASSERT_TRUE(manager);
    // The facade starts the manager in this mode and reports that it will play background music.
    EXPECT_EQ(manager->mode(), kCDModeEffectsAndMusicUnlessOtherAudio);
    EXPECT_TRUE(facade->willPlayBackgroundMusic());
    try {
        // make must throw rather than return a second facade while the shared one exists.
        platform::make<SimpleAudioEngine>();
        ADD_FAILURE() << "a second facade was allocated";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Attempted to allocate a second instance of a singleton.");
    }

    // end removes the shared manager too, and sharedEngine afterwards builds a new facade.
    SimpleAudioEngine::end();
    EXPECT_FALSE(CDAudioManager::existingSharedManager());
    EXPECT_NE(SimpleAudioEngine::sharedEngine(), nullptr);
}

TEST_F(SimpleAudioEngineTest, AnUnreadablePathAnswersMutedAndIsTriedAgainLater) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    std::string late = fixtures::soundFixturePath("late.wav");
    // Removing the file first makes the path unreadable even when an earlier run left it behind.
    std::filesystem::remove(late); // written by the test below
    EXPECT_EQ(facade->playEffect(late), 0xFEEDBABu);
    EXPECT_FALSE(facade->soundSourceForFile(late));
    // A preload of a path that cannot be read must not mark it as failed, as the lines below show
    // once the file appears.
    facade->preloadEffect(late);

    fixtures::writeSound("late.wav");
    facade->preloadEffect(late);
    // The handle is a real source only when playback started; the state query confirms AL_PLAYING,
    // then stopEffect takes it to AL_STOPPED.
    ALuint handle = facade->playEffect(late, 1.0f, -0.5f, 0.8f);
    ASSERT_TRUE(isSource(handle));
    EXPECT_EQ(sourceState(handle), AL_PLAYING);
    facade->stopEffect(handle);
    EXPECT_EQ(sourceState(handle), AL_STOPPED);
}

TEST_F(SimpleAudioEngineTest, EffectsAndMusicPlayThroughOneDevice) {
    // Counted before the facade exists so the check below can require exactly one more device for
    // music and effects together.
    int before = platform::AudioOutput::openDeviceCount();
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    facade->playBackgroundMusic(fixtures::writeSound("music.wav", {.frames = 22050, .amplitude = 0.25}));
    std::string effect =
        fixtures::writeSound("effect.wav", {.frames = 22050, .frequency = 630, .amplitude = 0.25});
    facade->preloadEffect(effect);
    ASSERT_TRUE(isSource(facade->playEffect(effect)));
    EXPECT_EQ(platform::AudioOutput::openDeviceCount(), before + 1);

    // The peak with both playing is taken first, to compare with music alone.
    int both = peak(render(0.1));
    // The effects' volume is their listener's gain: the music, in a context of its own, plays on.
    facade->setEffectsVolume(0);
    // This stretch is rendered and discarded so the change of gain has settled in what is
    // measured.
    render(0.03);
    int music = peak(render(0.1));
    EXPECT_GT(music, 3000);
    // Both together must exceed music alone by a margin, showing the effect was silenced while the
    // music was not.
    EXPECT_GT(both, music + 2000) << both;

    SimpleAudioEngine::end();
    // Draining the run loop lets a release of the device queued there happen before the count is
    // checked.
    drainRunLoop();
    EXPECT_EQ(platform::AudioOutput::openDeviceCount(), before);
}

TEST_F(SimpleAudioEngineTest, ChangesOfMusicMakeNoNewContext) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    std::string menu = tone("menu.wav", 1), parks = tone("parks.wav", 1), level = tone("level.wav", 1);
    facade->playBackgroundMusic(menu);
    render(0.02);
    // Taken after the first track has rendered, so only contexts made by later changes of music
    // would count.
    int atStart = platform::AudioOutput::contextsMade();

    // Menu to level choice, into a level, and from its pause back to the menu.
    facade->playBackgroundMusic(parks);
    render(0.02);
    facade->playBackgroundMusic(level);
    render(0.02);
    facade->stopBackgroundMusic();
    facade->playBackgroundMusic(menu);
    // Every playBackgroundMusic after the first, and the stop between, must reuse the existing
    // context.
    EXPECT_EQ(platform::AudioOutput::contextsMade(), atStart);
    render(0.03);
    // The final track still sounds after all the changes.
    EXPECT_GT(peak(render(0.05)), 8000);
}

TEST_F(SimpleAudioEngineTest, UnloadedEffectsGiveTheirBufferToTheNextFile) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    CDSoundEngine* engine = CDAudioManager::existingSharedManager()->soundEngine();
    std::string a = fixtures::writeSound("a.wav"), b = fixtures::writeSound("b.wav");
    facade->preloadEffect(a);
    facade->preloadEffect(b);
    // Preloads fill consecutive buffer ids in order: a in 0, b in 1.
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateReady);
    EXPECT_EQ(engine->bufferState(1), kCDBufferStateReady);

    facade->unloadEffect(a);
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateEmpty);
    // A new file takes the freed buffer 0 rather than the next unused id 2.
    EXPECT_TRUE(isSource(facade->playEffect(fixtures::writeSound("c.wav"))));
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateReady);
    EXPECT_EQ(engine->bufferState(2), kCDBufferStateEmpty);
}

TEST_F(SimpleAudioEngineTest, EffectsAnswerNoSourceWhenEverySourceIsHeld) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    std::string a = fixtures::writeSound("a.wav");
    std::vector<platform::Ref<CDSoundSource>> held;
    // Holding kCDMaxSources references leaves no source free for the facade.
    for (int i = 0; i < kCDMaxSources; ++i) {
        held.push_back(facade->soundSourceForFile(a));
        ASSERT_TRUE(held.back());
    }
    EXPECT_FALSE(facade->soundSourceForFile(a));
    // playEffect then answers kCDNoSource, and freeing one held source is enough for it to play
    // again.
    EXPECT_EQ(facade->playEffect(a), kCDNoSource);
    held.pop_back();
    EXPECT_TRUE(isSource(facade->playEffect(a)));
}

TEST_F(SimpleAudioEngineTest, MusicLoopsForEverOrPlaysOnce) {
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    CDLongAudioSource* music = CDAudioManager::existingSharedManager()->backgroundMusic();
    facade->playBackgroundMusic(tone("loop.wav", 0.1));
    // Without the second argument music loops for ever, shown as -1; rendering 0.35 s runs past
    // the 0.1 s tone several times.
    EXPECT_EQ(music->numberOfLoops(), -1);
    render(0.35);
    EXPECT_TRUE(facade->isBackgroundMusicPlaying());

    facade->playBackgroundMusic(tone("once.wav", 0.1), false);
    EXPECT_EQ(music->numberOfLoops(), 0);
    EXPECT_TRUE(facade->isBackgroundMusicPlaying());
    render(0.2);
    // With looping off, the 0.1 s tone ends within the 0.2 s rendered.
    EXPECT_FALSE(facade->isBackgroundMusicPlaying());

    // Rewinding then resuming plays the finished track again.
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
    // The effects volume is the OpenAL listener gain, read back directly.
    EXPECT_FLOAT_EQ(listenerGain, 0.5f);

    // The music is preloaded so the background music source has a player whose volume can be read.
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
    // Changing the manager directly shows the facade compares with its own last value: asking
    // again for true passes nothing on.
    manager->setMute(false);
    facade->setMute(true);
    EXPECT_FALSE(manager->mute());

    facade->setEnabled(false);
    EXPECT_FALSE(manager->enabled());
    // A disabled facade answers kCDSoundMuted instead of playing.
    EXPECT_EQ(facade->playEffect(fixtures::writeSound("a.wav")), kCDSoundMuted);
    facade->setEnabled(true);
    EXPECT_TRUE(manager->enabled());
}

// The audio library's wave writer as the default device: it records in real time, and starts its file over
// whenever the device is reset. Runs in an entry of its own (tests/CMakeLists.txt), which selects the writer
// and names the recording in PARKDASH_WAVE_RECORDING before the library starts.
class MusicRecordingTest : public SimpleAudioEngineTest {
protected:
    void SetUp() override {
        SimpleAudioEngineTest::SetUp();
        // Switches to the default device, which in this test's entry is the wave writer.
        platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Default);
    }

    struct Recording {
        std::uintmax_t dataStart = 0, dataBytes = 0, byteRate = 0;
    };
    // The WAV file's format and data chunks (the writer fills in their lengths when it stops).
    static Recording readRecording(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto u32 = [&](size_t at) {
            return std::uintmax_t(bytes[at]) | std::uintmax_t(bytes[at + 1]) << 8 |
                   std::uintmax_t(bytes[at + 2]) << 16 | std::uintmax_t(bytes[at + 3]) << 24;
        };
        Recording r;
        // Chunks follow the 12-byte RIFF header, each an 8-byte id and length before its body; the
        // loop stops at the data chunk or when a chunk header no longer fits.
        for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4)) {
            std::string id(bytes.begin() + at, bytes.begin() + at + 4);
            // The byte rate lies eight bytes into the fmt body, so at + 16 from the chunk's start.
            if (id == "fmt " && at + 20 <= bytes.size()) r.byteRate = u32(at + 16);
            if (id == "data") {
                r.dataStart = at + 8;
                r.dataBytes = u32(at + 4);
                break;
            }
        }
        return r;
    }
};

TEST_F(MusicRecordingTest, ARecordingRunsOnAcrossChangesOfMusic) {
    const char* recording = std::getenv("PARKDASH_WAVE_RECORDING");
    if (!recording)
        GTEST_SKIP() << "needs the wave writer as the default device (entry audio.music_recording)";
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    auto wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    // An old file is removed so the existence check below proves the writer created it when the
    // facade started.
    std::filesystem::remove(recording);
    int devices = platform::AudioOutput::openDeviceCount();

    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    ASSERT_TRUE(std::filesystem::exists(recording));
    std::string menu = tone("menu.wav", 1), parks = tone("parks.wav", 1), level = tone("level.wav", 1);
    facade->playBackgroundMusic(menu);
    Clock::time_point start = Clock::now();
    wait(80);
    facade->playBackgroundMusic(parks);
    wait(50);
    facade->playBackgroundMusic(level);
    wait(50);
    facade->stopBackgroundMusic();
    // Stop and replay of the menu is the last change of music; a file started over here could hold
    // at most the time from this point to the close.
    Clock::time_point lastChange = Clock::now();
    facade->playBackgroundMusic(menu);
    wait(30);
    SimpleAudioEngine::end();
    drainRunLoop();
    // The last player may be let go by the feeder thread a moment later.
    for (int i = 0; i < 2000 && platform::AudioOutput::openDeviceCount() > devices; ++i)
        wait(1);
    ASSERT_EQ(platform::AudioOutput::openDeviceCount(), devices);
    Clock::time_point closed = Clock::now();

    // Started over at the last change, the recording could hold no more than the time since then.
    Recording r = readRecording(recording);
    ASSERT_GT(r.byteRate, 0u);
    // Seconds recorded are data bytes over byte rate, e.g. 88200 bytes at 176400 bytes per second
    // is 0.5 s.
    double recorded = double(r.dataBytes) / double(r.byteRate);
    // More than 0.05 s beyond the time since the last change means the recording began earlier and
    // ran on through the changes.
    EXPECT_GT(recorded, seconds(closed - lastChange) + 0.05)
        << recorded << " s recorded of " << seconds(closed - start) << " s";
    // One header, and data that runs to the end of the file.
    EXPECT_EQ(r.dataStart + r.dataBytes, std::filesystem::file_size(recording));
}

} // namespace simple_audio_engine_test
