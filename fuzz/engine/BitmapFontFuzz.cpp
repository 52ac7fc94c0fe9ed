// Bitmap-font descriptions from untrusted bytes, read from a file as labels read them: a configuration
// or a refusal, never a crash. A page naming a missing or odd file is refused by the label, not here.
#include <cstddef>
#include <cstdint>

#include "engine/CCBitmapFontAtlas.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    std::string path = fuzzing::writeInput("font.fnt", data, size);
    if (path.empty()) return 0;
    auto configuration = platform::make<CCBitmapFontConfiguration>();
    configuration->initWithFNTfile(path);
    return 0;
}
