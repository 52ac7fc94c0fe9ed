// Sound files from untrusted bytes, read the ways the audio engine reads them: whole as stored, whole
// converted, and streamed from a seek.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioFile.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    std::string path = fuzzing::writeInput("sound", data, size);
    if (path.empty()) return 0;
    platform::Ref<platform::AudioFileReader> reader = platform::AudioFileReader::open(path);
    if (!reader) return 0;
    std::vector<std::uint8_t> raw;
    reader->readRaw(raw);
    std::vector<std::int16_t> converted;
    reader->readConverted(converted);
    std::vector<std::int16_t> frames(std::size_t(reader->format().channels) * 64);
    if (reader->seek(reader->format().frames / 2)) reader->readFrames(frames.data(), 64);
    return 0;
}
