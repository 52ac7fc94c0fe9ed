// Shared set-up of the audio manager, channel and facade tests: players and engines on loopback outputs
// (nothing advances unless rendered), a fresh audio session, no shared manager or facade before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/CDAudioManager.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SoundFixtures.h"

class AudioManagerTest : public ::testing::Test {
protected:
    static constexpr int kMixRate = 44100;

    void SetUp() override {
        platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Loopback);
        resetAll();
    }
    void TearDown() override {
        resetAll();
        platform::AudioOutput::setDeviceMode(platform::AudioDeviceMode::Default);
    }

    // A tone file of `seconds` at 22050 Hz.
    static std::string tone(const std::string& name, double seconds = 0.1) {
        return fixtures::writeSound(name, {.frames = std::int64_t(seconds * 22050)});
    }

    // Mixes the music players' output for `seconds` and answers the samples.
    static std::vector<std::int16_t> render(double seconds) {
        std::vector<std::int16_t> out;
        EXPECT_TRUE(platform::AudioPlayer::renderForTesting(int(seconds * kMixRate), &out));
        return out;
    }
    static int peak(const std::vector<std::int16_t>& samples) {
        int p = 0;
        for (auto s : samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    }
    static void drainRunLoop() {
        while (platform::RunLoop::main().runOnce()) {
        }
    }

private:
    static void resetAll() {
        SimpleAudioEngine::end();
        CDAudioManager::resetForTesting();
        platform::RunLoop::main().reset();
        platform::NotificationCenter::defaultCenter().reset();
        platform::AudioSession::shared().reset();
    }
};
