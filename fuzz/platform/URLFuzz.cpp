// URLs come from pages and answers: any text either is no URL or gives one whose text reads back as the
// same URL, resolved against a fixed base too; escapes added to any text come off again as that text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    static const platform::Ref<platform::URL> base = platform::URL::make("http://a.test:8080/b/c/d;p?q");
    const platform::URL* bases[] = {nullptr, base.get()};
    for (const platform::URL* against : bases) {
        platform::Ref<platform::URL> url = platform::URL::make(text, against);
        if (!url) continue;
        platform::Ref<platform::URL> again = platform::URL::make(url->absoluteString());
        if (!again || again->absoluteString() != url->absoluteString() || again->host() != url->host() ||
            again->port() != url->port() || again->query() != url->query())
            std::abort();
        (void)url->resourceSpecifier();
        std::vector<std::string> components = url->pathComponents();
        for (std::size_t i = 0; i < components.size(); ++i)
            if (components[i].empty() || (components[i] == "/" && i > 0)) std::abort();
    }
    bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (platform::removePercentEscapes(platform::addPercentEscapes(text), platform::EscapeEncoding::ASCII) &&
        !ascii)
        std::abort();
    std::optional<std::string> back = platform::removePercentEscapes(platform::addPercentEscapes(text, "&="),
                                                                     platform::EscapeEncoding::ASCII);
    if (back && *back != text) std::abort();
    (void)platform::removePercentEscapes(text);
    return 0;
}
