/*
 * Checks that CDGetOpenALAudioData picks its decoder by file extension and reports the OpenAL
 * format, byte size and rate. Each case writes a fixture in one format and renames it, so the
 * extension may disagree with the contents. It then decodes the file and frees the buffer, and
 * every failing case must leave a log line.
 */
#include "audio/CDAudioData.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/support/SoundFixtures.h"

namespace cd_audio_data_test {

using fixtures::SoundSpec;
using fixtures::writeSound;

// libsndfile's MPEG layer III format, used to write the MP3 fixtures.
constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

struct Decoded {
    bool ok = false;
    ALsizei size = 0, rate = 0;
    ALenum format = 0;
};

// Keeps only what the tests compare; the sample buffer is freed at once, and freeing a null result
// does nothing.
Decoded decode(const std::string& path) {
    Decoded d;
    void* data = CDGetOpenALAudioData(path, &d.size, &d.format, &d.rate);
    d.ok = data != nullptr;
    std::free(data);
    return d;
}

// Writes a file under one name and gives it another, so the extension lies about the contents.
std::string writeAs(const std::string& name, const SoundSpec& spec) {
    // The temporary name carries the format number; the rename then moves the file under the
    // case's name, extension included.
    std::string written = writeSound("tmp-" + std::to_string(spec.format) + ".snd", spec);
    std::string path = fixtures::soundFixturePath(name);
    std::filesystem::rename(written, path);
    return path;
}

TEST(CDAudioDataTest, DecoderIsChosenByExtension) {
    struct Case {
        const char* name;
        SoundSpec spec;
        bool ok;
        ALenum format;
        ALsizei size;
    };
    const int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Expected sizes are 2205 frames times bytes per frame: mono 16-bit gives 4410, stereo 16-bit
    // 8820 and mono 8-bit 2205. Extensions match in any letter case, and a dot in a directory name
    // is not an extension. The converter turns 24-bit or big-endian data into 16-bit mono, but
    // three channels fail under either decoder.
    const Case cases[] = {
        {"mono.wav", {.format = pcm16}, true, AL_FORMAT_MONO16, 2205 * 2},
        {"stereo8.WAV",
         {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8, .channels = 2},
         true,
         AL_FORMAT_STEREO8,
         2205 * 2},
        {"mono8.Wav", {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8}, true, AL_FORMAT_MONO8, 2205},
        {"noextension", {.format = pcm16, .channels = 2}, true, AL_FORMAT_STEREO16, 2205 * 4},
        {"dir.v2/noextension", {.format = pcm16}, true, AL_FORMAT_MONO16, 2205 * 2},
        {"tone.mp3", {.format = kMp3}, true, AL_FORMAT_MONO16, 2205 * 2},
        {"stereo.aiff",
         {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16, .channels = 2},
         true,
         AL_FORMAT_STEREO16,
         2205 * 4},
        // The plain reader takes only little-endian 8 and 16-bit PCM, mono or stereo.
        {"wide.wav", {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24}, false, 0, 0},
        {"rifx.wav", {.format = pcm16 | SF_ENDIAN_BIG}, false, 0, 0},
        {"float.wav", {.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT}, false, 0, 0},
        {"three.wav", {.format = pcm16, .channels = 3}, false, 0, 0},
        {"mp3-named.wav", {.format = kMp3}, false, 0, 0},
        {"aiff-without-extension", {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16}, false, 0, 0},
        // The same data under another extension goes through the converter.
        {"wide.caf", {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24}, true, AL_FORMAT_MONO16, 2205 * 2},
        {"rifx.caf", {.format = pcm16 | SF_ENDIAN_BIG}, true, AL_FORMAT_MONO16, 2205 * 2},
        {"three.aiff", {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16, .channels = 3}, false, 0, 0},
    };
    // Gives the dir.v2/noextension case a directory to rename into.
    std::filesystem::create_directories(fixtures::soundFixturePath("dir.v2"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture logs;
        Decoded d = decode(writeAs(c.name, c.spec));
        EXPECT_EQ(d.ok, c.ok);
        if (!c.ok) {
            EXPECT_FALSE(logs.lines().empty());
            continue;
        }
        EXPECT_EQ(d.format, c.format);
        EXPECT_EQ(d.size, c.size);
        EXPECT_EQ(d.rate, 22050);
    }
}

TEST(CDAudioDataTest, MissingFilesDecodeToNothing) {
    // The empty path must fail like a missing file and log the same text.
    for (const char* path : {"/nonexistent/a.wav", "/nonexistent/a.mp3", ""}) {
        platform::LogCapture logs;
        EXPECT_FALSE(decode(path).ok) << path;
        EXPECT_TRUE(logs.contains("cannot read")) << path;
    }
}

} // namespace cd_audio_data_test
