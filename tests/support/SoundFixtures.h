// Generators of small sound files for tests, written with libsndfile: a sine tone in any format libsndfile
// writes (WAV of any sample width or byte order, MP3, AIFF...). Failures are test-setup bugs and abort the
// test with a gtest failure.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>

namespace fixtures {

struct SoundSpec {
    // libsndfile format: major type | sample type | byte order.
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    int channels = 1;
    int sampleRate = 22050;
    std::int64_t frames = 2205;
    double frequency = 441;
    // Peak of the tone, 0..1 of full scale; 0 writes silence.
    double amplitude = 0.5;
};

// $PARKDASH_HOME/fixtures/<name>; the folder is created.
std::string soundFixturePath(const std::string& name);
// Writes the tone to $PARKDASH_HOME/fixtures/<name> and answers the path.
std::string writeSound(const std::string& name, const SoundSpec& spec = {});

} // namespace fixtures
