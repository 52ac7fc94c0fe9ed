/*
 * Holds one feed entry's texts and resolves its icon path against the main bundle. Feed-supplied
 * icon paths are accepted only when staysInside finds no absolute start and no ".." segment.
 * GetIconData reads the resolved file on demand.
 */
#include "ClassesUIKit/AppInfo.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace {

// A relative path that stays inside its base: no "..", no absolute start.
bool staysInside(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    std::size_t start = 0;
    // Walks '/'-separated segments. "a/../b" fails at its middle segment, while "a..b" passes
    // because only a segment of exactly two characters equal to ".." is rejected.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool AppInfo::initWithData(const std::string& title, const std::string& released, const std::string& category,
                           const std::string& iconPath, const std::string& storeUrl) {
    Title_ = title;
    Released_ = released;
    Category_ = category;
    StoreUrl_ = storeUrl;
    // Cleared first, so a rejected or empty path on re-init leaves no icon from an earlier call.
    IconPath_.clear();
    if (!iconPath.empty()) {
        if (staysInside(iconPath))
            IconPath_ = platform::Bundle::main()->bundlePath() + "/" + iconPath;
        else
            platform::log("AppInfo: ignored an icon path outside the bundle: %s", iconPath.c_str());
    }
    return true;
}

std::optional<platform::Bytes> AppInfo::GetIconData() const {
    // An empty path covers both "no icon given" and "rejected path", and GetIconData reports no
    // data for either.
    if (IconPath_.empty() || !platform::fileExists(IconPath_)) return std::nullopt;
    return platform::readFile(IconPath_);
}
