/*
 * Writes sine-tone sound files for tests. soundFixturePath creates the fixtures folder and builds
 * the file's path, and writeSound fills interleaved frames for every channel and passes them to
 * libsndfile.
 */
#include "tests/support/SoundFixtures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace fixtures {

std::string soundFixturePath(const std::string& name) {
    const char* home = std::getenv("PARKDASH_HOME");
    // Without PARKDASH_HOME the folder goes under /tmp.
    std::filesystem::path dir = std::filesystem::path(home ? home : "/tmp") / "fixtures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string writeSound(const std::string& name, const SoundSpec& spec) {
    std::string path = soundFixturePath(name);
    SF_INFO info{};
    info.channels = spec.channels;
    info.samplerate = spec.sampleRate;
    info.format = spec.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed open records only a non-fatal gtest failure, and the path is still returned.
    if (!file) {
        ADD_FAILURE() << "cannot write " << path << ": " << sf_strerror(nullptr);
        return path;
    }
    std::vector<double> samples(static_cast<size_t>(spec.frames * spec.channels));
    for (std::int64_t i = 0; i < spec.frames; ++i) {
        // Every channel of frame i gets this same value. At the default 441 Hz and 22050 Hz a
        // cycle spans 50 frames, so 2205 frames hold 44.1 cycles.
        double v =
            spec.amplitude * std::sin(2 * std::numbers::pi * spec.frequency * double(i) / spec.sampleRate);
        for (int c = 0; c < spec.channels; ++c)
            samples[size_t(i * spec.channels + c)] = v;
    }
    if (sf_writef_double(file, samples.data(), spec.frames) != spec.frames)
        ADD_FAILURE() << "short write to " << path << ": " << sf_strerror(file);
    sf_close(file);
    return path;
}

} // namespace fixtures
