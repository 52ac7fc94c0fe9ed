// Token answers come from the network: any body reads into a token without a throw, and every field it
// sets is a piece of the body holding no "&".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "social/OAToken.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    auto token = platform::make<OAToken>();
    token->initWithHTTPResponseBody(body);
    for (const std::string* field : {&token->key(), &token->secret(), &token->pin()}) {
        if (field->find('&') != std::string::npos || body.find(*field) == std::string::npos) std::abort();
    }
    return 0;
}
