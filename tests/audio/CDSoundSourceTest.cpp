/*
 * Exercises a sound source handed out by a freshly started sound engine: its initial state,
 * property round trips, transport calls, muting, switching buffers and outliving the engine. Each
 * test starts from a fixture that loads two short tones into sound ids 0 and 1 and attaches the
 * source to id 0. The last test restarts the engine in loopback mode so the mixed output can be
 * rendered and measured. Errors surface through lastError, and a later query finds them cleared
 * again.
 */
#include "audio/CDSoundSource.h"

#include "tests/audio/SoundEngineTesting.h"

namespace cd_sound_source_test {

class SoundSourceTest : public SoundEngineTest {
protected:
    void SetUp() override {
        SoundEngineTest::SetUp();
        startEngine();
        ASSERT_TRUE(loadTone(0));
        // A second tone at another frequency gives setSoundId a ready buffer to switch to.
        ASSERT_TRUE(loadTone(1, {.frequency = 882}));
        source = engine->soundSourceForSound(0, 0);
        ASSERT_TRUE(source);
    }
    void TearDown() override {
        // The source is released before the base class drops the engine.
        source = nullptr;
        SoundEngineTest::TearDown();
    }
    platform::Ref<CDSoundSource> source;
};

TEST_F(SoundSourceTest, StartsPlainAndAttachedToItsSound) {
    EXPECT_EQ(source->soundId(), 0);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(source->pan(), 0.0f);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
    EXPECT_FALSE(source->looping());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->enabled());
    EXPECT_FALSE(source->mute());
    EXPECT_EQ(source->lastError(), AL_NO_ERROR);
}

TEST_F(SoundSourceTest, PropertiesRoundTrip) {
    source->setPitch(1.5f);
    source->setPan(-0.5f);
    source->setGain(0.3f);
    source->setLooping(true);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->pan(), -0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.3f);
    EXPECT_TRUE(source->looping());

    source->setGain(-1.0f); // OpenAL refuses a negative gain
    EXPECT_EQ(source->lastError(), AL_INVALID_VALUE);
    // The refused value leaves the previous gain of 0.3 in place, and the error is reported once:
    // the next lastError reads AL_NO_ERROR.
    EXPECT_FLOAT_EQ(source->gain(), 0.3f);
    EXPECT_EQ(source->lastError(), AL_NO_ERROR);
}

TEST_F(SoundSourceTest, Transport) {
    // Looping keeps the 0.1 s tone playing, so isPlaying stays true between calls instead of
    // running out.
    source->setLooping(true);
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->pause());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->play());
    // rewind answers true and leaves the source not playing.
    EXPECT_TRUE(source->rewind());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->stop());
    EXPECT_FALSE(source->isPlaying());

    EXPECT_TRUE(source->play());
    source->setEnabled(false); // stops, and play is refused
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    EXPECT_TRUE(source->play());
}

TEST_F(SoundSourceTest, MuteKeepsTheGainAside) {
    source->setGain(0.6f);
    source->setMute(true);
    EXPECT_TRUE(source->mute());
    EXPECT_FLOAT_EQ(source->gain(), 0.6f);
    // A gain set while muted waits for unmuting (the output stays silent: MutedSourceRendersSilence).
    source->setGain(0.2f);
    EXPECT_FLOAT_EQ(source->gain(), 0.2f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->gain(), 0.2f);
}

TEST_F(SoundSourceTest, ChangingTheSoundAttachesItsBuffer) {
    source->setLooping(true);
    EXPECT_TRUE(source->play());
    source->setSoundId(1);
    EXPECT_EQ(source->soundId(), 1);
    EXPECT_FALSE(source->isPlaying()); // attaching stops the source
    EXPECT_TRUE(source->play());

    // An id with no loaded buffer is refused: the source keeps sound 1 and records an error.
    source->setSoundId(500);
    EXPECT_EQ(source->soundId(), 1);
    EXPECT_NE(source->lastError(), AL_NO_ERROR);

    // Unloading the attached buffer stops the source.
    EXPECT_TRUE(engine->unloadBuffer(1));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundSourceTest, OutlivingItsEngineIsHarmless) {
    source->setLooping(true);
    EXPECT_TRUE(source->play());
    // Drops the fixture's reference to the engine while the source is still held; from here every
    // call must fail or do nothing.
    engine = nullptr;
    EXPECT_FALSE(source->play());
    EXPECT_EQ(source->lastError(), AL_INVALID_OPERATION);
    EXPECT_FALSE(source->isPlaying());
    source->setGain(0.5f);
    source->setSoundId(0);
    source->setMute(true);
    source->setEnabled(false);
    EXPECT_FALSE(source->stop());
    source = nullptr; // releasing it does not reach the engine either
}

TEST_F(SoundSourceTest, MutedSourceRendersSilence) {
    source = nullptr;
    engine = nullptr;
    // Loopback mode lets render pull mixed frames straight from the engine's output.
    startEngine(platform::AudioDeviceMode::Loopback);
    ASSERT_TRUE(loadTone(0, {.amplitude = 0.8}));
    source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    source->setLooping(true);
    ASSERT_TRUE(source->play());
    EXPECT_GT(peak(render(1024)), 8000);
    source->setMute(true);
    // peak skips the first 2 * 4096 samples, so only the last 4096 of the 8192 stereo frames are
    // judged, and they must stay within 2 of silence.
    EXPECT_LE(peak(render(8192), 2 * 4096), 2);
    source->setMute(false);
    EXPECT_GT(peak(render(8192), 2 * 4096), 8000);
}

} // namespace cd_sound_source_test
