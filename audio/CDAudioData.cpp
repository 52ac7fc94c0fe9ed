/*
 * Turns a sound file into a malloc'd PCM block plus its OpenAL size, format and rate. The
 * extension picks one of two platform readers: a raw reader that accepts only plain PCM, or a
 * converting reader that yields 16-bit samples. Both readers check the channel count, copy the
 * decoded bytes into a fresh block and fill the outputs only once that block exists, so a null
 * answer leaves the outputs untouched.
 */
#include "audio/CDAudioData.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>
#include <vector>

#include "platform/audio/AudioFile.h"
#include "platform/foundation/Log.h"

namespace {

// The extension of the last path component, without the dot ("" when there is none).
std::string extensionOf(const std::string& path) {
    // Finds the dot within the last path component only. "music.v1/track" has its dot before the
    // slash and gets "", and ".wav" has its dot at nameStart and also gets "".
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart) return {};
    return path.substr(dot + 1);
}

void* copyOut(const void* data, size_t bytes) {
    // An empty input still gets a one-byte block, so a file with no samples answers non-null with
    // size 0 rather than failing.
    void* block = std::malloc(bytes ? bytes : 1);
    if (block && bytes) std::memcpy(block, data, bytes);
    return block;
}

bool sizeFits(size_t bytes) {
    // Refuses byte counts that would not survive the cast to the signed OpenAL size type.
    return bytes <= size_t(std::numeric_limits<ALsizei>::max());
}

} // namespace

void* CDGetOpenALAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                           ALsizei* outSampleRate) {
    std::string extension = extensionOf(filePath);
    // The compare ignores case, so "hit.WAV" takes the raw reader, while "song.mp3" and "loop.caf"
    // take the converting one.
    if (extension.empty() || strcasecmp(extension.c_str(), "wav") == 0)
        return CDloadWaveAudioData(filePath, outDataSize, outDataFormat, outSampleRate);
    return CDloadCafAudioData(filePath, outDataSize, outDataFormat, outSampleRate);
}

void* CDloadWaveAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                          ALsizei* outSampleRate) {
    auto reader = platform::AudioFileReader::open(filePath);
    if (!reader) return nullptr;
    const platform::AudioFileFormat& f = reader->format();
    // Anything the raw reader cannot hand to OpenAL unchanged is refused: more than two channels,
    // non-linear, float or big-endian data, or a sample width other than 8 or 16 bits.
    if (f.channels > 2 || !f.linearPCM || f.floatingPoint || f.bigEndian ||
        (f.bitsPerChannel != 8 && f.bitsPerChannel != 16)) {
        platform::log("Audio: \"%s\" is not 8 or 16-bit little-endian mono or stereo PCM", filePath.c_str());
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (!reader->readRaw(bytes)) return nullptr;
    if (!sizeFits(bytes.size())) return nullptr;
    void* block = copyOut(bytes.data(), bytes.size());
    if (!block) return nullptr;
    *outDataSize = static_cast<ALsizei>(bytes.size());
    *outDataFormat = 0x1100 | (f.channels > 1 ? 2 : 0) | (f.bitsPerChannel == 16 ? 1 : 0);
    *outSampleRate = static_cast<ALsizei>(f.sampleRate);
    return block;
}

void* CDloadCafAudioData(const std::string& filePath, ALsizei* outDataSize, ALenum* outDataFormat,
                         ALsizei* outSampleRate) {
    auto reader = platform::AudioFileReader::open(filePath);
    if (!reader) return nullptr;
    const platform::AudioFileFormat& f = reader->format();
    if (f.channels > 2) {
        platform::log("Audio: \"%s\" has more than two channels", filePath.c_str());
        return nullptr;
    }
    std::vector<std::int16_t> samples;
    if (!reader->readConverted(samples)) return nullptr;
    // Each converted sample is two bytes, so 1000 samples make a 2000-byte block.
    size_t bytes = samples.size() * sizeof(std::int16_t);
    if (!sizeFits(bytes)) return nullptr;
    void* block = copyOut(samples.data(), bytes);
    if (!block) return nullptr;
    *outDataSize = static_cast<ALsizei>(bytes);
    *outDataFormat = f.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    *outSampleRate = static_cast<ALsizei>(f.sampleRate);
    return block;
}
