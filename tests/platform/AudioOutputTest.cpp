#include "platform/audio/AudioOutput.h"

#include <AL/al.h>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"

namespace audio_output_test {

using namespace platform;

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
    EXPECT_THROW(output->render(samples.data(), 32), AssertionFailure);
}

TEST(AudioOutputTest, LoopbackRendersExactlyWhatPlays) {
    ScopedDeviceMode mode(AudioDeviceMode::Loopback);
    auto output = AudioOutput::open(22050);
    ASSERT_TRUE(output && output->isLoopback());
    EXPECT_EQ(output->rate(), 22050);
    ASSERT_TRUE(alcMakeContextCurrent(output->context()));

    std::vector<std::int16_t> tone(2048);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 8) % 2 ? 12000 : -12000;
    ALuint buffer, source;
    alGenBuffers(1, &buffer);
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
    output->render(out.data(), 256);
    output->render(out.data(), 256);
    EXPECT_LE(peak(out), 2);

    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    output = nullptr;
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

} // namespace audio_output_test
