/*
 * Tests the property modifiers that feed a progress value through a CDFloatInterpolator into one
 * property of a target: gain, pan or pitch of a sound source, the engine's master gain, or a long
 * audio source's volume. modify writes the interpolated value and, with setStopTargetWhenComplete
 * on, stops the target once progress reaches the end. A modifier given a target of the wrong type,
 * or the base class itself, changes nothing.
 */
#include "audio/CDPropertyModifier.h"

#include "audio/CDLongAudioSource.h"
#include "audio/CDLongAudioSourceFader.h"
#include "audio/CDSoundEngineFader.h"
#include "audio/CDSoundSource.h"
#include "audio/CDSoundSourceFader.h"
#include "audio/CDSoundSourcePanner.h"
#include "audio/CDSoundSourcePitchBender.h"
#include "tests/audio/SoundEngineTesting.h"

namespace cd_property_modifier_test {

// Builds a modifier of the given class and initialises it with target, curve type and start and
// end values in one call.
template <class Modifier>
platform::Ref<Modifier> modifier(platform::Object* target, int type, float start, float end) {
    auto m = platform::make<Modifier>();
    m->init(target, type, start, end);
    return m;
}

class CDPropertyModifierTest : public SoundEngineTest {
protected:
    void SetUp() override {
        SoundEngineTest::SetUp();
        startEngine();
        ASSERT_TRUE(loadTone(0, {.frames = 22050}));
    }
    // Locks a source for buffer 0 in group 0 and starts it, failing the test if either step fails.
    platform::Ref<CDSoundSource> playingSource() {
        auto source = engine->soundSourceForSound(0, 0);
        EXPECT_TRUE(source && source->play());
        return source;
    }
};

TEST_F(CDPropertyModifierTest, SoundSourceModifiersDriveTheirPropertyAndStopAtTheEnd) {
    // Each case pairs a modifier factory with an accessor for the property it drives; half is the
    // linear midpoint, for example pan from -1 to 1 gives 0.
    struct Case {
        platform::Ref<CDPropertyModifier> (*make)(platform::Object*);
        float (*read)(CDSoundSource*);
        float start, end, half;
    } cases[] = {
        {[](platform::Object* t) -> platform::Ref<CDPropertyModifier> {
             return modifier<CDSoundSourceFader>(t, kCDInterpolationLinear, 1, 0);
         },
         [](CDSoundSource* s) { return s->gain(); }, 1, 0, 0.5f},
        {[](platform::Object* t) -> platform::Ref<CDPropertyModifier> {
             return modifier<CDSoundSourcePanner>(t, kCDInterpolationLinear, -1, 1);
         },
         [](CDSoundSource* s) { return s->pan(); }, -1, 1, 0},
        {[](platform::Object* t) -> platform::Ref<CDPropertyModifier> {
             return modifier<CDSoundSourcePitchBender>(t, kCDInterpolationLinear, 1, 2);
         },
         [](CDSoundSource* s) { return s->pitch(); }, 1, 2, 1.5f},
    };
    for (const Case& c : cases) {
        auto source = playingSource();
        auto m = c.make(source.get());
        // Each of these modifiers accepts only CDSoundSource targets.
        EXPECT_EQ(m->allowableType(), typeid(CDSoundSource));
        m->modify(0);
        EXPECT_FLOAT_EQ(c.read(source.get()), c.start);
        m->modify(0.5f);
        EXPECT_FLOAT_EQ(c.read(source.get()), c.half);
        EXPECT_FLOAT_EQ(m->getTargetProperty(), c.half);
        m->modify(1.0f);
        EXPECT_TRUE(source->isPlaying()); // not asked to stop

        m->setStopTargetWhenComplete(true);
        // Progress past 1 is treated as 1, and with the stop flag now set the source stops.
        m->modify(1.2f); // as 1
        EXPECT_FLOAT_EQ(c.read(source.get()), c.end);
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(CDPropertyModifierTest, EngineFaderStopsEverySound) {
    auto first = engine->playSound(0, 0, 1, 0, 1, true), second = engine->playSound(0, 0, 1, 0, 1, true);
    // Exponential from 1 to 0 at 0.5 gives 0.03125, the same value the interpolator test expects
    // for this curve.
    auto fader = modifier<CDSoundEngineFader>(engine.get(), kCDInterpolationExponential, 1, 0);
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.03125f);
    EXPECT_EQ(sourceState(first), AL_PLAYING);
    // At the end master gain is exactly 0 and every source the engine played is stopped, not just
    // one.
    fader->modify(1);
    EXPECT_EQ(engine->masterGain(), 0.0f);
    EXPECT_EQ(sourceState(first), AL_STOPPED);
    EXPECT_EQ(sourceState(second), AL_STOPPED);
}

TEST_F(CDPropertyModifierTest, LongAudioSourceFaderPausesItsChannel) {
    platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Loopback);
    auto channel = platform::make<CDLongAudioSource>();
    channel->init();
    channel->load(fixtures::writeSound("music.wav", {.frames = 22050}));
    channel->play();
    auto fader = modifier<CDLongAudioSourceFader>(channel.get(), kCDInterpolationSCurve, 0, 1);
    fader->setStopTargetWhenComplete(true);
    // S-curve from 0 to 1 at 0.25 gives volume 0.15625; at the end the channel stops playing but
    // keeps its file loaded.
    fader->modify(0.25f);
    EXPECT_FLOAT_EQ(channel->volume(), 0.15625f);
    fader->modify(1);
    EXPECT_EQ(channel->volume(), 1.0f);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(channel->state(), kCDLongAudioStateLoaded);
}

TEST_F(CDPropertyModifierTest, ValuesReachTheInterpolatorAndOtherTargetsAreLeftAlone) {
    auto source = playingSource();
    auto fader = modifier<CDSoundSourceFader>(source.get(), kCDInterpolationLinear, 1, 0);
    // New start and end values reach the interpolator: linear from 0.2 to 0.6 at 0.5 gives 0.4.
    fader->setStartValue(0.2f);
    fader->setEndValue(0.6f);
    EXPECT_FLOAT_EQ(fader->startValue(), 0.2f);
    EXPECT_FLOAT_EQ(fader->endValue(), 0.6f);
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    // Changing the curve keeps the values, and progress 0 gives the start value 0.2.
    fader->setInterpolationType(kCDInterpolationExponential);
    EXPECT_EQ(fader->interpolationType(), kCDInterpolationExponential);
    fader->modify(0);
    EXPECT_FLOAT_EQ(source->gain(), 0.2f);

    // A fader meant for sound sources does nothing to the engine; the base class drives nothing.
    float gain = engine->masterGain();
    // The engine is not a CDSoundSource, so this fader reads 0 and neither changes gain nor stops
    // anything, even with the stop flag set.
    auto misplaced = modifier<CDSoundSourceFader>(engine.get(), kCDInterpolationLinear, 0, 0.5f);
    misplaced->setStopTargetWhenComplete(true);
    misplaced->modify(1);
    EXPECT_EQ(misplaced->getTargetProperty(), 0.0f);
    auto base = modifier<CDPropertyModifier>(engine.get(), kCDInterpolationLinear, 0, 0.5f);
    base->modify(0.5f);
    // The base class accepts any platform::Object but drives no property.
    EXPECT_EQ(base->allowableType(), typeid(platform::Object));
    EXPECT_EQ(engine->masterGain(), gain);
    EXPECT_TRUE(source->isPlaying());
}

} // namespace cd_property_modifier_test
