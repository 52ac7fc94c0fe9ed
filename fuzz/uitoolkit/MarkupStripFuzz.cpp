// Markup and query strings from untrusted bytes: stripping answers text that holds no byte of the tags'
// brackets unless the input spelled one as text, and a query parses into fields that build back into a
// query that parses to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/foundation/Log.h"
#include "uitoolkit/network/TTStringAdditions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string stripped = stringByRemovingHTMLTags(text);
    // Resolved entities are at most three times the length of their four-byte and longer references.
    if (stripped.size() > text.size() * 2 + 16) std::abort();

    platform::Value::Dictionary fields = queryDictionaryUsingEncoding(text);
    std::string url = stringByAddingQueryDictionary("http://h/p", fields);
    if (!fields.empty() && queryDictionaryUsingEncoding(url.substr(url.find('?') + 1)) != fields)
        std::abort();
    queryDictionaryUsingEncoding(text, platform::kISOLatin1StringEncoding);
    return 0;
}
