// Queries and bodies signed by the OAuth request are the caller's text, possibly broken: splitting them and
// encoding every piece must hold, give only unreserved characters and escapes, and be stable (encoding an
// encoded text again changes nothing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "social/OAMutableURLRequest.h"

namespace {

bool onlyEncoded(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size() || !isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !isxdigit(static_cast<unsigned char>(text[i + 2])))
                return false;
        } else if (!isalnum(c) && c != '-' && c != '.' && c != '_' && c != '~') {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string encoded = OAMutableURLRequest::URLEncodedString(text);
    if (!onlyEncoded(encoded) || OAMutableURLRequest::URLEncodedString(encoded) != encoded) std::abort();

    auto consumer = platform::make<OAConsumer>();
    consumer->initWithKey("k", "s");
    auto request = platform::make<OAMutableURLRequest>();
    request->initWithURL("http://h/p", consumer.get(), nullptr, {}, nullptr, "n", "1");
    request->setHTTPMethod("POST");
    request->setHTTPBody(platform::Bytes(text.begin(), text.end()));
    for (const auto& parameter : request->parameters()) {
        if (!onlyEncoded(parameter->name()) || !onlyEncoded(parameter->value())) std::abort();
    }
    request->prepare();
    if (request->signature().size() != 28) std::abort();
    return 0;
}
