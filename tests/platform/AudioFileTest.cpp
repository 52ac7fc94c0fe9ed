/*
 * Checks AudioFileReader against sound fixtures written on the fly. It covers the format reported
 * for each stored encoding, and shows that readRaw hands back the stored bytes while readConverted
 * yields signed 16-bit samples. It also covers seeking and streaming by frame, and how truncated,
 * unknown-length and unreadable files are handled. Fixtures come from writeSound, or from
 * writeBytes when a test needs bytes the writer would not produce, such as junk or a patched
 * header. Each failed open and each refused raw read is expected to leave a log line, caught
 * through LogCapture.
 */
#include "platform/audio/AudioFile.h"

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/support/SoundFixtures.h"

namespace audio_file_test {

using namespace platform;
using namespace std::string_literals;
using fixtures::SoundSpec;
using fixtures::writeSound;

// One expected format per row. For the compressed encodings bits is 0, and linearPCM,
// floatingPoint and bigEndian are all expected false.
struct FormatCase {
    const char* name;
    int format;
    int channels;
    int bits;
    bool linearPCM, floatingPoint, bigEndian;
};

// The big-endian flag is expected only for the RIFX wave and for AIFF, and floatingPoint only for
// the float wave, which still counts as linear PCM.
const FormatCase kFormats[] = {
    {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 16, true, false, false},
    {"stereo8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 8, true, false, false},
    {"rifx16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1, 16, true, false, true},
    {"mono24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 24, true, false, false},
    {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 32, true, true, false},
    {"stereo.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 16, true, false, true},
    {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 0, false, false, false},
    {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 0, false, false, false},
};

// Overwrites the named fixture with exactly these bytes. The temporary stream is flushed and
// closed at the end of its statement, so the file is complete before the path is returned.
std::string writeBytes(const std::string& name, const std::string& bytes) {
    std::string path = fixtures::soundFixturePath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

TEST(AudioFileTest, ReportsTheStoredFormat) {
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.name);
        // Only format and channels vary. Every case expects the same 22050 Hz and 2205 frames (0.1
        // s) from the fixture writer.
        auto reader = AudioFileReader::open(writeSound(c.name, {.format = c.format, .channels = c.channels}));
        ASSERT_TRUE(reader);
        const AudioFileFormat& f = reader->format();
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.sampleRate, 22050);
        EXPECT_EQ(f.frames, 2205);
        EXPECT_EQ(f.bitsPerChannel, c.bits);
        EXPECT_EQ(f.linearPCM, c.linearPCM);
        EXPECT_EQ(f.floatingPoint, c.floatingPoint);
        EXPECT_EQ(f.bigEndian, c.bigEndian);
    }
}

TEST(AudioFileTest, RawSamplesAreTheStoredOnes) {
    auto reader = AudioFileReader::open(writeSound("raw16.wav"));
    ASSERT_TRUE(reader);
    std::vector<std::uint8_t> raw;
    std::vector<std::int16_t> converted;
    ASSERT_TRUE(reader->readRaw(raw));
    ASSERT_TRUE(reader->readConverted(converted));
    // 2205 mono frames of 16 bits are 4410 raw bytes and 2205 converted samples. On a
    // little-endian host the two buffers then match byte for byte.
    ASSERT_EQ(raw.size(), 2205u * 2);
    ASSERT_EQ(converted.size(), 2205u);
    EXPECT_EQ(std::memcmp(raw.data(), converted.data(), raw.size()), 0);

    // Big-endian data stays big-endian.
    auto rifx = AudioFileReader::open(
        writeSound("raw-rifx.wav", {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG}));
    // raw is reused, and the size check shows readRaw replaces its contents rather than appending
    // to them.
    ASSERT_TRUE(rifx && rifx->readRaw(raw));
    ASSERT_EQ(raw.size(), 2205u * 2);
    // Every 97th sample is checked with the high byte first: raw bytes 0x12 then 0x34 must equal
    // the little-endian file's converted 0x1234.
    for (size_t i = 0; i < converted.size(); i += 97)
        EXPECT_EQ(std::int16_t(raw[2 * i] << 8 | raw[2 * i + 1]), converted[i]) << i;
}

TEST(AudioFileTest, EightBitSamplesComeUnsigned) {
    for (int subtype : {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, SF_FORMAT_AIFF | SF_FORMAT_PCM_S8}) {
        SCOPED_TRACE(subtype);
        auto reader = AudioFileReader::open(writeSound("eight.bin", {.format = subtype}));
        ASSERT_TRUE(reader);
        std::vector<std::uint8_t> raw;
        std::vector<std::int16_t> converted;
        ASSERT_TRUE(reader->readRaw(raw));
        ASSERT_TRUE(reader->readConverted(converted));
        // 8-bit audio takes one byte per sample, so raw and converted hold the same count.
        ASSERT_EQ(raw.size(), converted.size());
        for (size_t i = 0; i < raw.size(); i += 37)
            EXPECT_EQ(int(raw[i]) - 128, converted[i] >> 8) << i;
    }
}

TEST(AudioFileTest, CompressedFilesAreOnlyReadConverted) {
    auto reader = AudioFileReader::open(
        writeSound("tone2.mp3", {.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, .channels = 2}));
    ASSERT_TRUE(reader);
    // Capture starts after open, so only the refused raw read's log line is matched.
    LogCapture logs;
    std::vector<std::uint8_t> raw;
    EXPECT_FALSE(reader->readRaw(raw));
    EXPECT_TRUE(logs.contains("not linear PCM"));
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(reader->readConverted(samples));
    // Decoded stereo is interleaved, so 2205 frames give 4410 samples.
    EXPECT_EQ(samples.size(), 2205u * 2);
    int peak = 0;
    for (auto s : samples)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000);
}

TEST(AudioFileTest, StreamsFromAnyFrame) {
    auto reader = AudioFileReader::open(writeSound("stream.wav", {.channels = 2}));
    ASSERT_TRUE(reader);
    // part holds 100 stereo frames, that is 200 samples.
    std::vector<std::int16_t> all, part(2 * 100);
    ASSERT_TRUE(reader->readConverted(all));
    ASSERT_TRUE(reader->seek(1000));
    ASSERT_EQ(reader->readFrames(part.data(), 100), 100);
    // Frame 1000 begins at sample 2000 of the interleaved whole.
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 2000));
    ASSERT_TRUE(reader->seek(2200));
    // From frame 2200 only 5 of the 2205 frames remain, and the read after that returns 0.
    EXPECT_EQ(reader->readFrames(part.data(), 100), 5);
    EXPECT_EQ(reader->readFrames(part.data(), 100), 0);
}

TEST(AudioFileTest, UnreadableFilesAnswerNullWithALogLine) {
    const std::string cases[] = {
        "/nonexistent/sound.wav",
        writeBytes("garbage.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk"s),
        writeBytes("text.mp3", "this is not a sound at all, only some text"),
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        LogCapture logs;
        // The path must appear in the log whether the file is missing, a RIFF header over junk, or
        // text named as MP3.
        EXPECT_FALSE(AudioFileReader::open(path));
        EXPECT_TRUE(logs.contains(path));
    }
}

TEST(AudioFileTest, TruncatedDataIsReadAsFarAsItGoes) {
    std::string path = writeSound("truncated.wav");
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Cutting 1000 bytes of 16-bit mono removes 500 frames, so the reported count drops to 1705.
    bytes.resize(bytes.size() - 1000);
    writeBytes("truncated.wav", bytes);
    auto reader = AudioFileReader::open(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->format().frames, 2205 - 500);
    std::vector<std::uint8_t> raw;
    ASSERT_TRUE(reader->readRaw(raw));
    EXPECT_EQ(raw.size(), (2205u - 500) * 2);
}

TEST(AudioFileTest, AStreamOfUnknownLengthIsReadToItsEnd) {
    // A FLAC stream whose header leaves the sample total at 0 ("unknown"): libsndfile then reports the
    // largest frame count, which once overflowed the size computation.
    std::string path = writeSound("unknown-length.flac", {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // "fLaC", the block header, then 13 bytes of stream info before the 36-bit total.
    ASSERT_EQ(bytes.compare(0, 4, "fLaC"), 0);
    // The 4 + 4 + 13 bytes before the total put it at byte 21. Its top 4 bits are that byte's low
    // half and the other 32 are bytes 22 to 25, all cleared here while byte 21's high half is
    // kept.
    bytes[21] = char(bytes[21] & 0xF0);
    std::fill(bytes.begin() + 22, bytes.begin() + 26, '\0');
    writeBytes("unknown-length.flac", bytes);

    auto reader = AudioFileReader::open(path);
    ASSERT_TRUE(reader);
    LogCapture logs;
    std::vector<std::uint8_t> raw;
    // FLAC is compressed, so raw reading is refused just as for MP3.
    EXPECT_FALSE(reader->readRaw(raw));
    EXPECT_TRUE(logs.contains("not linear PCM"));
    std::vector<std::int16_t> converted;
    ASSERT_TRUE(reader->readConverted(converted));
    // Even with the total unknown, decoding stops at the stream's real end of 2205 frames.
    EXPECT_EQ(converted.size(), 2205u);
}

} // namespace audio_file_test
