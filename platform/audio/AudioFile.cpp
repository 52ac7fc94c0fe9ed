/*
 * Reads sound files through libsndfile. open checks that the file exists and that its header is
 * usable, then derives a format description. readRaw returns the stored PCM bytes of the whole
 * file, and readConverted decodes the whole file to 16-bit samples. Both rewind first and refuse
 * anything beyond kMaxDataBytes. readFrames and seek stream from the current position. A
 * process-wide counter tallies seek calls for seeksMade.
 */
#include "platform/audio/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <bit>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace platform {

namespace {
// The chunk size, in frames, used by the reads that do not trust the header's length.
constexpr int kChunkFrames = 4096;
// Files claiming more channels than this are not sound we can use, whatever libsndfile says.
constexpr int kMaxChannels = 64;
// Shared by all readers; relaxed ordering is enough because it is only a tally.
std::atomic<int> seeks{0};

// The stored width of a PCM subtype. It is 0 for any other subtype, and that 0 is what marks a
// format as not linear PCM.
int storedBits(int subtype) {
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    default:
        return 0;
    }
}
} // namespace

Ref<AudioFileReader> AudioFileReader::open(const std::string& path) {
    // Checked before sf_open so that a missing path gets its own log line.
    if (!fileSize(path)) {
        log("Audio: cannot read \"%s\": missing or not a regular file", path.c_str());
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        log("Audio: cannot read \"%s\": %s", path.c_str(), sf_strerror(nullptr));
        return nullptr;
    }
    // Zero or more than 64 channels, a non-positive rate, or a negative length are refused. The
    // length has no upper bound here; the reads cap the size instead.
    if (info.channels <= 0 || info.channels > kMaxChannels || info.samplerate <= 0 || info.frames < 0) {
        log("Audio: \"%s\" has an unusable format (%d channels, %d Hz)", path.c_str(), info.channels,
            info.samplerate);
        sf_close(file);
        return nullptr;
    }
    auto reader = adopt(new AudioFileReader());
    reader->file_ = file;
    reader->path_ = path;
    // Kept so that readRaw can recognise signed 8-bit data.
    reader->subtype_ = info.format & SF_FORMAT_SUBMASK;
    AudioFileFormat& f = reader->format_;
    f.sampleRate = info.samplerate;
    f.channels = info.channels;
    f.frames = info.frames;
    // FLAC names its sample width as a PCM subtype, but its data is compressed.
    bool compressed = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC;
    // For example, a 16-bit FLAC gets a width of 0, so linearPCM is false: readRaw refuses it,
    // while readConverted still decodes it.
    f.bitsPerChannel = compressed ? 0 : storedBits(reader->subtype_);
    f.linearPCM = f.bitsPerChannel != 0;
    f.floatingPoint = reader->subtype_ == SF_FORMAT_FLOAT || reader->subtype_ == SF_FORMAT_DOUBLE;
    // Libsndfile reports whether the raw bytes differ from host order. On a little-endian host, a
    // swap means the file is big-endian. Eight-bit data has no byte order, so it is big-endian
    // only if the container says so.
    bool swapped = sf_command(file, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
    bool hostBig = std::endian::native == std::endian::big;
    f.bigEndian =
        (info.format & SF_FORMAT_ENDMASK) == SF_ENDIAN_BIG || (f.bitsPerChannel > 8 && swapped != hostBig);
    return reader;
}

AudioFileReader::~AudioFileReader() {
    if (file_) sf_close(file_);
}

bool AudioFileReader::readRaw(std::vector<std::uint8_t>& out) {
    out.clear();
    if (!format_.linearPCM) {
        log("Audio: \"%s\" is not linear PCM", path_.c_str());
        return false;
    }
    // For example, stereo 16-bit data gives 2 × 2 = 4 bytes per frame.
    const std::int64_t frameBytes = std::int64_t(format_.channels) * (format_.bitsPerChannel / 8);
    // A failed rewind is tolerated only when the header claims no frames.
    if (sf_seek(file_, 0, SEEK_SET) < 0 && format_.frames > 0) {
        log("Audio: cannot rewind \"%s\"", path_.c_str());
        return false;
    }
    // SF_COUNT_MAX is libsndfile's mark for an unknown length.
    if (format_.frames == SF_COUNT_MAX) {
        // A stream that does not say its length (a FLAC stream with no sample total) is read to its end.
        std::vector<std::uint8_t> chunk(static_cast<size_t>(kChunkFrames * frameBytes));
        for (;;) {
            sf_count_t got = sf_read_raw(file_, chunk.data(), sf_count_t(chunk.size()));
            if (got <= 0) break;
            // Checked before appending, so out never grows past the cap.
            if (std::int64_t(out.size()) + got > kMaxDataBytes) {
                log("Audio: \"%s\" is too large", path_.c_str());
                out.clear();
                return false;
            }
            out.insert(out.end(), chunk.begin(), chunk.begin() + got);
        }
        // Drops a trailing partial frame: with 4-byte frames, 4098 bytes are cut to 4096.
        out.resize(out.size() / size_t(frameBytes) * size_t(frameBytes));
    } else {
        // Divided, not multiplied: a claimed length near the largest count would overflow.
        if (format_.frames > kMaxDataBytes / frameBytes) {
            log("Audio: \"%s\" is too large", path_.c_str());
            return false;
        }
        // Cannot overflow, because the check above keeps frames × frameBytes at or below
        // kMaxDataBytes.
        const std::int64_t bytes = format_.frames * frameBytes;
        out.resize(static_cast<size_t>(bytes));
        // An empty file skips the read, so got equals bytes at 0.
        sf_count_t got = bytes ? sf_read_raw(file_, out.data(), bytes) : 0;
        if (got != bytes) {
            log("Audio: \"%s\" ends early (%lld of %lld bytes)", path_.c_str(), static_cast<long long>(got),
                static_cast<long long>(bytes));
            out.clear();
            return false;
        }
    }
    // Checked after either path, and a failure returns false with out emptied.
    if (sf_error(file_) != SF_ERR_NO_ERROR) {
        log("Audio: error reading \"%s\": %s", path_.c_str(), sf_strerror(file_));
        out.clear();
        return false;
    }
    // Flipping the top bit makes every 8-bit result unsigned with an offset: signed 0 becomes
    // 0x80, and −128 (0x80) becomes 0, matching the unsigned 8-bit layout.
    if (subtype_ == SF_FORMAT_PCM_S8)
        for (auto& b : out)
            b ^= 0x80;
    return true;
}

bool AudioFileReader::readConverted(std::vector<std::int16_t>& out) {
    out.clear();
    // Rewinds only when the header claims frames; a reported length of 0 skips the rewind.
    if (format_.frames > 0 && sf_seek(file_, 0, SEEK_SET) < 0) {
        log("Audio: cannot rewind \"%s\"", path_.c_str());
        return false;
    }
    // Read in chunks rather than trusting the length in the header.
    const std::int64_t maxSamples = kMaxDataBytes / 2;
    // Holds kChunkFrames frames of every channel. With at most 64 channels, that is at most
    // 262,144 samples.
    std::vector<std::int16_t> chunk(static_cast<size_t>(kChunkFrames) * format_.channels);
    for (;;) {
        sf_count_t got = sf_readf_short(file_, chunk.data(), kChunkFrames);
        if (got <= 0) break;
        if (std::int64_t(out.size()) + got * format_.channels > maxSamples) {
            log("Audio: \"%s\" is too large", path_.c_str());
            out.clear();
            return false;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + got * format_.channels);
    }
    if (sf_error(file_) != SF_ERR_NO_ERROR) {
        log("Audio: error reading \"%s\": %s", path_.c_str(), sf_strerror(file_));
        out.clear();
        return false;
    }
    return true;
}

// Reads from the current position into out, which must hold frames × channels samples. Returns the
// number of frames read, and 0 at the end, on error, or when frames ≤ 0.
std::int64_t AudioFileReader::readFrames(std::int16_t* out, std::int64_t frames) {
    if (frames <= 0) return 0;
    sf_count_t got = sf_readf_short(file_, out, frames);
    return got > 0 ? got : 0;
}

bool AudioFileReader::seek(std::int64_t frame) {
    seeks.fetch_add(1, std::memory_order_relaxed);
    // The frame is clamped to 0 to frames, so −5 seeks to 0. For a stream of unknown length,
    // frames is SF_COUNT_MAX, so the upper bound has no effect there.
    frame = std::clamp<std::int64_t>(frame, 0, format_.frames);
    return sf_seek(file_, frame, SEEK_SET) >= 0;
}

// The total across every reader since the process started.
int AudioFileReader::seeksMade() {
    return seeks.load(std::memory_order_relaxed);
}

} // namespace platform
