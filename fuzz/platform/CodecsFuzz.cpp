// The shared Base64 and percent-encoding decoders, which read network answers, URLs and file contents:
// any text decodes without fault, and whatever is encoded decodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/foundation/Base64.h"
#include "platform/foundation/PercentEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)platform::base64Decode(text);
    platform::Base64Decoding back = platform::base64Decode(platform::base64Encode(text, 72, "\r\n"));
    if (!back.complete() ||
        std::string_view(reinterpret_cast<const char*>(back.bytes.data()), back.bytes.size()) != text)
        std::abort();

    (void)platform::percentDecode(text, platform::MalformedEscapes::Refuse, true);
    std::optional<std::string> kept = platform::percentDecode(text, platform::MalformedEscapes::Keep);
    if (!kept) std::abort(); // keeping malformed escapes never fails
    for (const platform::PercentEncodingSet* set :
         {&platform::kURLUnreservedCharacters, &platform::kURLCharacters}) {
        std::optional<std::string> round =
            platform::percentDecode(platform::percentEncode(text, *set), platform::MalformedEscapes::Refuse);
        // "%" is never kept, so every escape written is whole.
        if (!round || *round != text) std::abort();
    }
    return 0;
}
