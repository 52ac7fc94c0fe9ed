// Audio files read through libsndfile (errors: see platform/audio/Audio.h).
//
// A reader gives either the file's own samples as stored (linear PCM only, no conversion) or any format
// libsndfile knows, MP3 included, converted to interleaved signed 16-bit samples in native byte order.
// One reader belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

struct sf_private_tag;

namespace platform {

struct AudioFileFormat {
    double sampleRate = 0;
    int channels = 0;
    // Bits per sample as stored; 0 for compressed formats.
    int bitsPerChannel = 0;
    bool linearPCM = false;
    bool floatingPoint = false;
    bool bigEndian = false;
    // Length in frames (one sample per channel); the largest count when the file does not say (a stream).
    std::int64_t frames = 0;
};

class AudioFileReader : public Object {
public:
    // Largest decoded size a reader hands out; longer files are refused.
    static constexpr std::int64_t kMaxDataBytes = std::int64_t(256) << 20;

    // Null, with a log line, when the file is missing or not audio libsndfile understands.
    static Ref<AudioFileReader> open(const std::string& path);
    ~AudioFileReader() override;

    const AudioFileFormat& format() const { return format_; }
    const std::string& path() const { return path_; }

    // The whole data as stored, from the start. 8-bit samples come unsigned (the usual PCM-8 form).
    // False (logged) for compressed data, a short read or an oversized file.
    bool readRaw(std::vector<std::uint8_t>& out);
    // The whole data from the start, converted to 16-bit. False (logged) on a read error or an oversized
    // file.
    bool readConverted(std::vector<std::int16_t>& out);

    // Streaming, converted to 16-bit: fills up to `frames` frames and answers how many were read (0 at the
    // end or on error).
    std::int64_t readFrames(std::int16_t* out, std::int64_t frames);
    // Moves the streaming position to `frame` (clamped to the file). False when the file cannot seek.
    bool seek(std::int64_t frame);
    // How many seeks readers have made since the process started (any thread): tests check that
    // compressed streams, which may decode badly just after a seek, are not moved needlessly.
    static int seeksMade();

private:
    AudioFileReader() = default;
    sf_private_tag* file_ = nullptr;
    AudioFileFormat format_;
    std::string path_;
    int subtype_ = 0;
};

} // namespace platform
