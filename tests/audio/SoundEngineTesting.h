// Shared set-up of the sound engine tests: a fresh engine on the chosen output, fixture tones loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/CDSoundEngine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SoundFixtures.h"

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override { platform::RunLoop::main().reset(); }
    void TearDown() override {
        engine = nullptr;
        platform::RunLoop::main().reset();
        platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Default);
    }

    CDSoundEngine* startEngine(platform::AudioDeviceMode mode = platform::AudioDeviceMode::Default) {
        platform::AudioOutput::setDeviceMode(mode);
        engine = platform::make<CDSoundEngine>();
        EXPECT_TRUE(engine->init());
        return engine.get();
    }

    // Loads a 0.1 s tone into `soundId`.
    bool loadTone(int soundId, const fixtures::SoundSpec& spec = {}) {
        return engine->loadBuffer(soundId,
                                  fixtures::writeSound("tone" + std::to_string(soundId) + ".wav", spec));
    }

    // State of an OpenAL source of the engine (its context is current).
    static ALint sourceState(ALuint source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    static int peak(const std::vector<std::int16_t>& samples, size_t from = 0) {
        int p = 0;
        for (size_t i = from; i < samples.size(); ++i)
            p = std::max(p, std::abs(int(samples[i])));
        return p;
    }

    // Renders the engine's loopback output.
    std::vector<std::int16_t> render(int frames) {
        std::vector<std::int16_t> out(2 * size_t(frames));
        engine->audioOutput()->render(out.data(), frames);
        return out;
    }

    platform::Ref<CDSoundEngine> engine;
};
