// "Set-Cookie" fields come from servers: any field is refused or gives a cookie within the size cap whose
// domain the answering host belongs to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/net/CookieStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::Ref<platform::URL> from = platform::URL::make("https://www.site.test/a/b");
    platform::LogCapture quiet;
    std::string field(reinterpret_cast<const char*>(data), size);
    platform::Ref<platform::Cookie> cookie = platform::Cookie::fromSetCookie(field, *from);
    if (!cookie) return 0;
    if (field.size() > platform::Cookie::kMaximumLength || cookie->name().empty() || cookie->path().empty() ||
        cookie->path()[0] != '/')
        std::abort();
    platform::Ref<platform::URL> root = platform::URL::make("https://www.site.test" + cookie->path());
    if (root && root->path() == cookie->path() && !cookie->matches(*root)) std::abort();
    return 0;
}
