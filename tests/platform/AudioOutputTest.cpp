/*
 * Exercises AudioOutput over OpenAL: the default device opened on the null driver, loopback
 * devices that mix only when render is called, the shared output handed out per device mode, and
 * extra contexts on one device. Loopback tests make a context current, play a square tone through
 * a buffer and source, and render stereo frames to measure their peak. The device mode is set
 * process-wide, and ScopedDeviceMode resets it to Default when a test ends. Releasing the last
 * reference to an output is expected to close its device and leave no context current.
 */
#include "platform/audio/AudioOutput.h"

#include <AL/al.h>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"

namespace audio_output_test {

using namespace platform;

// The destructor restores Default even when an ASSERT leaves the test early, so later tests start
// in the default mode.
struct ScopedDeviceMode {
    explicit ScopedDeviceMode(AudioDeviceMode mode) { AudioOutput::setDeviceMode(mode); }
    ~ScopedDeviceMode() { AudioOutput::setDeviceMode(AudioDeviceMode::Default); }
};

int peak(const std::vector<std::int16_t>& samples) {
    int p = 0;
    for (auto s : samples)
        p = std::max(p, std::abs(int(s)));
    return p;
}

TEST(AudioOutputTest, DefaultDeviceOpensWithoutASoundCard) {
    // The tests run with the null driver, as on a machine without sound hardware.
    auto output = AudioOutput::open(44100);
    ASSERT_TRUE(output);
    EXPECT_TRUE(output->device());
    EXPECT_TRUE(output->context());
    EXPECT_FALSE(output->isLoopback());
    std::vector<std::int16_t> samples(64);
    // Rendering on a device that is not loopback throws AssertionFailure. The 64 samples would
    // hold the 32 stereo frames asked for.
    EXPECT_THROW(output->render(samples.data(), 32), AssertionFailure);
}

TEST(AudioOutputTest, LoopbackRendersExactlyWhatPlays) {
    ScopedDeviceMode mode(AudioDeviceMode::Loopback);
    auto output = AudioOutput::open(22050);
    ASSERT_TRUE(output && output->isLoopback());
    EXPECT_EQ(output->rate(), 22050);
    // The AL calls below act on the current context, so it must be set first.
    ASSERT_TRUE(alcMakeContextCurrent(output->context()));

    std::vector<std::int16_t> tone(2048);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 8) % 2 ? 12000 : -12000;
    ALuint buffer, source;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 2048 samples of 2 bytes each.
    alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), ALsizei(tone.size() * 2), 22050);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, ALint(buffer));

    // The output is dithered: silence is a sample or two of noise. Stopping fades out within one mix.
    std::vector<std::int16_t> out(2 * 256);
    output->render(out.data(), 256);
    EXPECT_LE(peak(out), 2);
    alSourcePlay(source);
    output->render(out.data(), 256);
    EXPECT_GT(peak(out), 4000);
    alSourceStop(source);
    // The first render after stopping carries the fade, so only the second is checked for silence.
    output->render(out.data(), 256);
    output->render(out.data(), 256);
    EXPECT_LE(peak(out), 2);

    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    // Dropping the only reference closes the output and clears the current context.
    output = nullptr;
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST(AudioOutputTest, SharedOutputIsOneDeviceWhileHeld) {
    ScopedDeviceMode mode(AudioDeviceMode::Loopback);
    int before = AudioOutput::openDeviceCount();
    auto first = AudioOutput::shared(22050);
    auto second = AudioOutput::shared(44100);
    ASSERT_TRUE(first && first->isLoopback());
    // The second request gets the first output, keeping its 22050 Hz rather than 44100, and opens
    // no second device.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->rate(), 22050);
    EXPECT_EQ(AudioOutput::openDeviceCount(), before + 1);

    // An output of another mode is not handed out in place of the one asked for.
    AudioOutput::setDeviceMode(AudioDeviceMode::Default);
    // In Default mode the held loopback output is not reused, so a second device opens.
    auto other = AudioOutput::shared(44100);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isLoopback());
    EXPECT_EQ(AudioOutput::openDeviceCount(), before + 2);
    other = nullptr;
    AudioOutput::setDeviceMode(AudioDeviceMode::Loopback);

    first = second = nullptr;
    // With every reference gone the device closes, and the next request opens a new one at its own
    // rate.
    EXPECT_EQ(AudioOutput::openDeviceCount(), before);
    auto next = AudioOutput::shared(44100);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->rate(), 44100);
}

TEST(AudioOutputTest, AnAddedContextHasAListenerOfItsOwn) {
    ScopedDeviceMode mode(AudioDeviceMode::Loopback);
    auto output = AudioOutput::shared(22050);
    ASSERT_TRUE(output);
    ALCcontext* added = output->createContext();
    ASSERT_TRUE(added);
    EXPECT_NE(added, output->context());
    ASSERT_TRUE(alcMakeContextCurrent(output->context()));
    // The main context's listener is muted, yet the tone played in the added context still peaks
    // above 4000.
    alListenerf(AL_GAIN, 0.0f);

    ASSERT_TRUE(alcMakeContextCurrent(added));
    std::vector<std::int16_t> tone(4096);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 8) % 2 ? 12000 : -12000;
    ALuint buffer, source;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), ALsizei(tone.size() * 2), 22050);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcePlay(source);
    std::vector<std::int16_t> out(2 * 256);
    output->render(out.data(), 256);
    EXPECT_GT(peak(out), 4000);

    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    // Destroying the added context while it is current also leaves no context current.
    output->destroyContext(added);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    output->render(out.data(), 256); // the fade-out of what was playing
    output->render(out.data(), 256);
    EXPECT_LE(peak(out), 2);
}

} // namespace audio_output_test
