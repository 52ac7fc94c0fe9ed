// Font files from untrusted bytes: a face is made or refused, and a made face measures text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Ref<platform::FontFace> face =
        platform::FontFace::faceWithData(std::vector<std::uint8_t>(data, data + size), "input");
    if (!face) return 0;
    for (char32_t c : {U'A', U'x', U'\u00E9', U'\U0001F600'})
        (void)face->glyph(c);
    (void)face->copyTable(0x6E616D65); // 'name'
    return 0;
}
