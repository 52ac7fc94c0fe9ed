// Token answers come from the network: any body reads into a token and a screen name without a throw, and
// every field read is a piece of the body holding no "&".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "social/OAToken.h"
#include "social/QJOAuthTwitterEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    auto token = platform::make<OAToken>();
    token->initWithHTTPResponseBody(body);
    for (const std::string* field : {&token->key(), &token->secret(), &token->pin()}) {
        if (field->find('&') != std::string::npos || body.find(*field) == std::string::npos) std::abort();
    }
    if (auto name = QJOAuthTwitterEngine::extractUsernameFromHTTPBody(body);
        name &&
        (name->find('&') != std::string::npos || body.find("screen_name=" + *name) == std::string::npos))
        std::abort();
    return 0;
}
