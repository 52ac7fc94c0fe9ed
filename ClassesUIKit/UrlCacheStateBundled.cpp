/*
 * Fills a bundle state with the full path of its file inside the application bundle and, for a
 * folder, a file URL in ContentRootUrl.
 */
#include "ClassesUIKit/UrlCacheStateBundled.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"

using namespace platform;

namespace {
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // Moving past the inserted text keeps "/" from matching inside the "//" just written, which
    // would otherwise loop forever.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

bool UrlCacheStateBundled::initWithStateFromBundle(const std::string& fileName, const std::string& folder) {
    CacheStateType = kBundle;
    const std::string bundle = Bundle::main()->bundlePath();
    if (!fileName.empty()) BundledFileName = stringByAppendingPathComponent(bundle, fileName);
    if (!folder.empty()) {
        std::string root = replaceAll(stringByAppendingPathComponent(bundle, folder), "/", "//");
        ContentRootUrl = "file:/" + replaceAll(root, " ", "%20") + "//";
    }
    return true;
}
