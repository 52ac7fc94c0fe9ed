/*
 * Tests CDSoundEngine, which keeps a table of sound buffers and a fixed set of playback sources
 * split into groups. A play takes an idle source from the requested group, otherwise cuts the
 * first-started one unless the group is non-interruptible, and never takes a source locked by a
 * live CDSoundSource; it answers kCDNoSource when nothing can be taken and kCDSoundMuted when the
 * sound, group or engine refuses. Other tests cover buffer table growth, load failures, master
 * gain and mute, enabling at engine and group level, running without an output, real output
 * through a loopback device, and asynchronous loading with progress.
 */
#include "audio/CDSoundEngine.h"

#include <set>

#include "audio/CDBufferLoadRequest.h"
#include "audio/CDSoundSource.h"
#include "platform/foundation/Log.h"
#include "tests/audio/SoundEngineTesting.h"

namespace cd_sound_engine_test {

using platform::AudioDeviceMode;
using platform::LogCapture;

// A freshly started engine puts every source in group 0.
TEST_F(SoundEngineTest, StartsWithEverySourceInOneGroup) {
    startEngine();
    EXPECT_TRUE(engine->functioning());
    EXPECT_EQ(engine->sourceTotal(), kCDMaxSources);
    EXPECT_EQ(engine->sourceGroupTotal(), 1);
    EXPECT_EQ(engine->bufferTotal(), kCDInitialBufferTotal);
    EXPECT_TRUE(engine->getGainWorks());
    EXPECT_TRUE(engine->enabled());
    EXPECT_FALSE(engine->mute());
    EXPECT_FLOAT_EQ(engine->masterGain(), 1.0f);
    EXPECT_EQ(alcGetCurrentContext(), engine->openALContext());

    ASSERT_TRUE(loadTone(0));
    std::set<ALuint> names;
    // Looping sounds never finish, so each play needs a fresh source: kCDMaxSources plays give
    // that many distinct names, none of them a sentinel.
    for (int i = 0; i < kCDMaxSources; ++i)
        names.insert(engine->playSound(0, 0, 1, 0, 1, true));
    EXPECT_EQ(names.size(), size_t(kCDMaxSources));
    EXPECT_FALSE(names.count(kCDNoSource) || names.count(kCDSoundMuted));
}

TEST_F(SoundEngineTest, NinthPlayInAGroupOfEightCutsTheFirst) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    int sizes[] = {8, 24};
    // Group 0 gets 8 sources and group 1 gets 24.
    engine->defineSourceGroups(sizes, 2);
    ASSERT_EQ(engine->sourceGroupTotal(), 2);

    std::vector<ALuint> played;
    for (int i = 0; i < 9; ++i)
        played.push_back(engine->playSound(0, 0, 1, 0, 1, true));
    // The first eight plays take eight distinct sources; the ninth cuts the first-started one and
    // restarts it with the new sound.
    EXPECT_EQ(std::set<ALuint>(played.begin(), played.end() - 1).size(), 8u);
    EXPECT_EQ(played[8], played[0]);
    EXPECT_EQ(sourceState(played[0]), AL_PLAYING); // restarted with the new sound

    // Group 1 draws only on its own sources, none shared with group 0.
    ALuint other = engine->playSound(0, 1, 1, 0, 1, false);
    EXPECT_EQ(std::count(played.begin(), played.end(), other), 0);

    // The handle stops whatever plays on the source now.
    engine->stopSound(played[0]);
    EXPECT_EQ(sourceState(played[0]), AL_STOPPED);
    // Stopping group 0 leaves group 1 playing; stopAllSounds then stops that too.
    engine->stopSourceGroup(0);
    for (ALuint s : played)
        EXPECT_EQ(sourceState(s), AL_STOPPED);
    EXPECT_EQ(sourceState(other), AL_PLAYING);
    engine->stopAllSounds();
    EXPECT_EQ(sourceState(other), AL_STOPPED);
}

TEST_F(SoundEngineTest, FullNonInterruptibleGroupAnswersNoSource) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    int sizes[] = {2, 30};
    engine->defineSourceGroups(sizes, 2);
    engine->setSourceGroupNonInterruptible(0, true);

    ALuint first = engine->playSound(0, 0, 1, 0, 1, true);
    ALuint second = engine->playSound(0, 0, 1, 0, 1, true);
    EXPECT_NE(first, second);
    // Both of the group's two sources are busy and it may not cut one, so the play is refused.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), kCDNoSource);

    engine->stopSound(first);
    // Stopping first frees it for the next play; once cutting is allowed again, second, started
    // before first's restart, is the one cut.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), first);
    engine->setSourceGroupNonInterruptible(0, false);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), second);
}

TEST_F(SoundEngineTest, LockedSourcesAreNeverChosen) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    int sizes[] = {3, 29};
    engine->defineSourceGroups(sizes, 2);
    for (bool nonInterruptible : {false, true}) {
        SCOPED_TRACE(nonInterruptible);
        engine->stopAllSounds();
        engine->setSourceGroupNonInterruptible(0, nonInterruptible);
        // A live CDSoundSource locks one of the group's three sources, so plays only ever use the
        // other two, whether or not the group may cut.
        auto held = engine->soundSourceForSound(0, 0);
        ASSERT_TRUE(held);
        ALuint a = engine->playSound(0, 0, 1, 0, 1, false);
        ALuint b = engine->playSound(0, 0, 1, 0, 1, false);
        EXPECT_NE(a, b);
        std::set<ALuint> chosen;
        // Stopping everything before each play leaves all sources idle, yet across six plays only
        // a and b come back.
        for (int i = 0; i < 6; ++i) {
            engine->stopAllSounds();
            chosen.insert(engine->playSound(0, 0, 1, 0, 1, false));
        }
        EXPECT_EQ(chosen, (std::set<ALuint>{a, b}));

        // Both other sources taken; releasing the sound source frees its source.
        engine->stopAllSounds();
        // Locking the two remaining sources leaves none, so neither another lock nor a play
        // succeeds, even in an interruptible group.
        auto held2 = engine->soundSourceForSound(0, 0);
        auto held3 = engine->soundSourceForSound(0, 0);
        ASSERT_TRUE(held2 && held3);
        EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
        EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDNoSource);
        // Dropping the CDSoundSource reference unlocks its source; held2 and held3 go out of scope
        // at the end of the loop body, so the next pass starts with all three free.
        held = nullptr;
        EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), kCDNoSource);
    }
}

TEST_F(SoundEngineTest, RedefiningGroupsKeepsHeldSourcesLocked) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    auto held = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(held);
    int sizes[] = {kCDMaxSources};
    // Redefining the groups keeps the earlier lock, so twice kCDMaxSources plays reach only
    // kCDMaxSources − 1 sources.
    engine->defineSourceGroups(sizes, 1);
    std::set<ALuint> chosen;
    for (int i = 0; i < 2 * kCDMaxSources; ++i)
        chosen.insert(engine->playSound(0, 0, 1, 0, 1, false));
    EXPECT_EQ(chosen.size(), size_t(kCDMaxSources - 1));
    EXPECT_FALSE(chosen.count(kCDNoSource));
}

TEST_F(SoundEngineTest, GroupDefinitionsBeyondTheSourcesAreRefused) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    int valid[] = {4, 4};
    engine->defineSourceGroups(valid, 2);
    ALuint playing = engine->playSound(0, 1, 1, 0, 1, true);

    // Each of these size lists is refused and logged, leaving the two groups in place and the
    // playing sound untouched.
    for (const auto& sizes : {std::vector<int>{20, 13}, std::vector<int>{-1, 5}, std::vector<int>{40}}) {
        LogCapture logs;
        engine->defineSourceGroups(sizes.data(), int(sizes.size()));
        EXPECT_TRUE(logs.contains("refused"));
        EXPECT_EQ(engine->sourceGroupTotal(), 2);
        EXPECT_EQ(sourceState(playing), AL_PLAYING); // nothing was stopped
    }

    // In the Value form a non-number entry still makes a group, but one with no sources, so group
    // 1 answers kCDNoSource and group 2 plays.
    engine->defineSourceGroups(
        platform::Value::Array{platform::Value(2), platform::Value("x"), platform::Value(3)});
    EXPECT_EQ(engine->sourceGroupTotal(), 3);
    EXPECT_EQ(engine->playSound(0, 1, 1, 0, 1, false), kCDNoSource); // the "x" group has no source
    EXPECT_NE(engine->playSound(0, 2, 1, 0, 1, false), kCDNoSource);
}

TEST_F(SoundEngineTest, UnknownIdsAreRefused) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    struct Case {
        int soundId, group;
    };
    // Bad sound ids, and groups other than 0, the only group here, answer kCDSoundMuted for plays
    // and null for sound sources.
    for (Case c : {Case{-1, 0}, Case{64, 0}, Case{1000, 0}, Case{0, 1}, Case{0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.soundId << " in " << c.group);
        EXPECT_EQ(engine->playSound(c.soundId, c.group, 1, 0, 1, false), kCDSoundMuted);
        EXPECT_EQ(engine->soundSourceForSound(c.soundId, c.group), nullptr);
    }
    EXPECT_FALSE(engine->unloadBuffer(-1));
    EXPECT_FALSE(engine->unloadBuffer(64));
    // A refused load must not grow the buffer table.
    EXPECT_FALSE(engine->loadBufferFromData(-1, "\0\0", AL_FORMAT_MONO8, 2, 22050));
    EXPECT_EQ(engine->bufferTotal(), kCDInitialBufferTotal);

    ALuint playing = engine->playSound(0, 0, 1, 0, 1, true);
    // Calls naming groups or handles that do not exist are ignored and leave the playing sound
    // alone; an unknown group reads as not enabled.
    engine->stopSourceGroup(3);
    engine->setSourceGroupEnabled(3, true);
    engine->setSourceGroupNonInterruptible(-2, true);
    engine->stopSound(kCDSoundMuted);
    EXPECT_FALSE(engine->sourceGroupEnabled(3));
    EXPECT_EQ(sourceState(playing), AL_PLAYING);
}

TEST_F(SoundEngineTest, BufferTableGrowsInStepsOfSixteen) {
    startEngine();
    const std::int16_t pcm[4] = {0, 1000, 0, -1000};
    struct Case {
        int soundId, total;
    };
    // Ids past the table grow it in steps of 16 until the id fits: 64 needs 80, 80 needs 96, 70
    // already fits in 96, and 130 needs three steps, from 96 to 144.
    for (Case c : {Case{63, 64}, Case{64, 80}, Case{80, 96}, Case{70, 96}, Case{130, 144}}) {
        EXPECT_TRUE(engine->loadBufferFromData(c.soundId, pcm, AL_FORMAT_MONO16, sizeof pcm, 22050))
            << c.soundId;
        EXPECT_EQ(engine->bufferTotal(), c.total) << c.soundId;
        EXPECT_EQ(engine->bufferState(c.soundId), kCDBufferStateReady);
    }
    // The new entries are usable buffers.
    EXPECT_EQ(engine->bufferState(143), kCDBufferStateEmpty);
    EXPECT_NE(engine->playSound(130, 0, 1, 0, 1, false), kCDSoundMuted);

    LogCapture logs;
    // An id of 1 << 30 is refused with a log rather than growing the table.
    EXPECT_FALSE(engine->loadBufferFromData(1 << 30, pcm, AL_FORMAT_MONO16, sizeof pcm, 22050));
    EXPECT_EQ(engine->bufferTotal(), 144);
    EXPECT_TRUE(logs.contains("refused"));
}

TEST_F(SoundEngineTest, OnlyReadyBuffersPlay) {
    startEngine();
    ASSERT_TRUE(loadTone(3));
    ALuint source = engine->playSound(3, 0, 1, 0, 1, true);
    ASSERT_NE(source, kCDSoundMuted);

    // Unloading stops what plays the buffer.
    EXPECT_TRUE(engine->unloadBuffer(3));
    EXPECT_EQ(engine->bufferState(3), kCDBufferStateEmpty);
    EXPECT_EQ(sourceState(source), AL_STOPPED);
    EXPECT_EQ(engine->playSound(3, 0, 1, 0, 1, false), kCDSoundMuted);

    {
        LogCapture logs;
        // A missing file, null data and an unsupported format each mark the entry failed rather
        // than empty, and failed entries do not play.
        EXPECT_FALSE(engine->loadBuffer(4, "/nonexistent/sound.wav"));
        EXPECT_EQ(engine->bufferState(4), kCDBufferStateFailed);
        EXPECT_EQ(engine->playSound(4, 0, 1, 0, 1, false), kCDSoundMuted);
    }
    EXPECT_FALSE(engine->loadBufferFromData(6, nullptr, AL_FORMAT_MONO16, 0, 22050));
    EXPECT_EQ(engine->bufferState(6), kCDBufferStateFailed);
    const std::int16_t pcm[2] = {1, 2};
    EXPECT_FALSE(engine->loadBufferFromData(7, pcm, 0x1234, sizeof pcm, 22050)); // bad format
    EXPECT_NE(engine->lastErrorCode(), AL_NO_ERROR);
    EXPECT_EQ(engine->bufferState(7), kCDBufferStateFailed);
    EXPECT_EQ(engine->playSound(5, 0, 1, 0, 1, false), kCDSoundMuted); // never loaded

    // A failed entry can be loaded again, and a loaded one replaced.
    EXPECT_TRUE(loadTone(4));
    EXPECT_NE(engine->playSound(4, 0, 1, 0, 1, false), kCDSoundMuted);
    EXPECT_TRUE(engine->loadBuffer(
        4, fixtures::writeSound("replacement.mp3", {.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III})));
    EXPECT_EQ(engine->bufferState(4), kCDBufferStateReady);
}

TEST_F(SoundEngineTest, MutedEngineStillPlaysAtListenerGainZero) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    auto listenerGain = [] {
        float g = -1;
        alGetListenerf(AL_GAIN, &g);
        return g;
    };
    engine->setMasterGain(0.5f);
    engine->setMute(true);
    EXPECT_TRUE(engine->mute());
    // Muting sets the listener gain to 0 but keeps the requested master gain, and plays still
    // succeed.
    EXPECT_EQ(listenerGain(), 0.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.5f);
    ALuint source = engine->playSound(0, 0, 1, 0, 1, true);
    EXPECT_NE(source, kCDSoundMuted);
    EXPECT_EQ(sourceState(source), AL_PLAYING);

    // While muted a new master gain is stored but not applied; unmuting applies the stored 0.25.
    engine->setMasterGain(0.25f);
    EXPECT_EQ(listenerGain(), 0.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.25f);
    engine->setMute(true); // unchanged: nothing happens
    engine->setMute(false);
    EXPECT_FLOAT_EQ(listenerGain(), 0.25f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.25f);
}

TEST_F(SoundEngineTest, DisabledEngineStopsAndRefuses) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    ALuint source = engine->playSound(0, 0, 1, 0, 1, true);
    // Disabling stops what plays and refuses new plays until the engine is enabled again.
    engine->setEnabled(false);
    EXPECT_EQ(sourceState(source), AL_STOPPED);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), kCDSoundMuted);
    engine->setEnabled(true);
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, true), kCDSoundMuted);
}

TEST_F(SoundEngineTest, EnablingAGroupSilencesIt) {
    startEngine();
    ASSERT_TRUE(loadTone(0));
    int sizes[] = {4, 4};
    engine->defineSourceGroups(sizes, 2);
    ALuint inGroup = engine->playSound(0, 0, 1, 0, 1, true);
    ALuint other = engine->playSound(0, 1, 1, 0, 1, true);
    EXPECT_FALSE(engine->sourceGroupEnabled(0));

    // Setting the group's flag to true stops its playing source and refuses its plays while group
    // 1 plays on; setting it to false lets group 0 play again.
    engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    EXPECT_EQ(sourceState(inGroup), AL_STOPPED);
    EXPECT_EQ(sourceState(other), AL_PLAYING);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), kCDSoundMuted);

    engine->setSourceGroupEnabled(0, false);
    EXPECT_FALSE(engine->sourceGroupEnabled(0));
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, true), kCDSoundMuted);
}

TEST_F(SoundEngineTest, WithoutAnOutputNothingWorks) {
    LogCapture logs;
    // With no output device the engine is not functioning, has no sources, refuses loads and plays
    // and logs that sound is off, yet still records master gain.
    startEngine(AudioDeviceMode::None);
    EXPECT_FALSE(engine->functioning());
    EXPECT_EQ(engine->sourceTotal(), 0);
    EXPECT_FALSE(loadTone(0));
    const std::int16_t pcm[2] = {1, 2};
    EXPECT_FALSE(engine->loadBufferFromData(0, pcm, AL_FORMAT_MONO16, sizeof pcm, 22050));
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDSoundMuted);
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    EXPECT_FALSE(engine->unloadBuffer(0));
    engine->stopAllSounds();
    engine->setMasterGain(0.3f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.3f);
    EXPECT_TRUE(logs.contains("sound is off"));
}

TEST_F(SoundEngineTest, PlayedSoundsReachTheOutputAndMuteSilencesThem) {
    startEngine(AudioDeviceMode::Loopback);
    ASSERT_TRUE(engine->audioOutput()->isLoopback());
    ASSERT_TRUE(loadTone(0, {.amplitude = 0.8}));
    // Before anything plays, the output carries only dither, a peak of at most 2.
    EXPECT_LE(peak(render(512)), 2); // dither only

    ASSERT_NE(engine->playSound(0, 0, 1, 0, 1, true), kCDSoundMuted);
    EXPECT_GT(peak(render(1024)), 8000);

    // Muting fades out over a mixing step (some 2000 frames), then nothing but dither comes out,
    // though the sound still plays.
    engine->setMute(true);
    EXPECT_LE(peak(render(8192), 2 * 4096), 2);
    engine->setMute(false);
    // Unmuting brings the later part of the render back above 8000.
    EXPECT_GT(peak(render(8192), 2 * 4096), 8000);

    // Pan moves a mono sound to one side.
    engine->stopAllSounds();
    ASSERT_NE(engine->playSound(0, 0, 1, -1.0f, 1, true), kCDSoundMuted);
    auto out = render(4096);
    int left = 0, right = 0;
    // Samples alternate left and right; skipping the first 1024 frames, the left peak must exceed
    // four times the right.
    for (size_t i = 2 * 1024; i < out.size(); i += 2) {
        left = std::max(left, std::abs(int(out[i])));
        right = std::max(right, std::abs(int(out[i + 1])));
    }
    EXPECT_GT(left, 4 * right);
}

TEST_F(SoundEngineTest, MixerRateIsTheOutputRate) {
    CDSoundEngine::setMixerSampleRate(22050);
    startEngine(AudioDeviceMode::Loopback);
    EXPECT_EQ(engine->audioOutput()->rate(), 22050);
    // The mixer rate is a static setting, so it is set back to 44100 for the tests that follow in
    // this process.
    CDSoundEngine::setMixerSampleRate(44100);
}

TEST_F(SoundEngineTest, LoadsAsynchronouslyWithProgress) {
    startEngine();
    std::vector<platform::Ref<CDBufferLoadRequest>> requests;
    // Five WAV loads into ids 10 to 14, an MP3 into 70 and a missing file into 15; id 70 is why
    // the table ends at 80 entries.
    for (int i = 0; i < 5; ++i)
        requests.push_back(
            CDBufferLoadRequest::make(fixtures::writeSound("async" + std::to_string(i) + ".wav"), 10 + i));
    requests.push_back(CDBufferLoadRequest::make(
        fixtures::writeSound("async.mp3", {.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}), 70));
    {
        LogCapture logs;
        requests.push_back(CDBufferLoadRequest::make("/nonexistent/x.wav", 15));

        std::vector<float> seen;
        engine->loadBuffersAsynchronously(requests);
        // Progress is sampled on each pass of the main loop, up to a limit of 30, until it reaches
        // 1; the samples must never decrease.
        bool done = platform::RunLoop::main().runUntil(
            [&] {
                seen.push_back(engine->asynchLoadProgress());
                return seen.back() >= 1.0f;
            },
            30);
        ASSERT_TRUE(done);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    }
    EXPECT_EQ(engine->asynchLoadProgress(), 1.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(engine->bufferState(10 + i), kCDBufferStateReady) << i;
    EXPECT_EQ(engine->bufferState(70), kCDBufferStateReady);
    EXPECT_EQ(engine->bufferTotal(), 80);
    // The missing file fails only its own entry, 15, while the others load.
    EXPECT_EQ(engine->bufferState(15), kCDBufferStateFailed);

    // An empty request list still ends with progress 1.
    engine->loadBuffersAsynchronously({});
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return engine->asynchLoadProgress() == 1.0f; }, 30));
}

TEST_F(SoundEngineTest, LoaderKeepsTheEngineAlive) {
    startEngine();
    // The weak reference shows when the engine is destroyed.
    platform::Weak<CDSoundEngine> weak(engine.get());
    engine->loadBuffersAsynchronously({CDBufferLoadRequest::make(fixtures::writeSound("keep.wav"), 1)});
    // Dropping the test's reference must not destroy the engine while the loader still runs.
    engine = nullptr;
    // The last reference goes on the main loop once the loader is done.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !weak; }, 30));
}

} // namespace cd_sound_engine_test
