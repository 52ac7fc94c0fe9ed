/*
 * Resolves resource names to bundle paths and picks their high-resolution ("@2x") and tablet
 * ("-iPad"/"-ipad") variants, each returning the input unchanged when no variant applies. The
 * scale factor lives in one process-wide atomic that hiResPathIfExists reads, and
 * deviceSpecificFileName builds candidates with withSuffix and probes each one through
 * fullPathFromRelativePath.
 */
#include "engine/CCFileUtils.h"

#include <atomic>

#include "engine/CCConfiguration.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Device.h"

namespace {
std::atomic<float> gContentScaleFactor{1.0f};

// Puts the suffix between base name and extension: "bg.png" with "-iPad" gives "bg-iPad.png", and
// "bg" with no extension gives "bg-iPad" with no trailing dot.
std::string withSuffix(std::string_view name, std::string_view suffix) {
    std::string base = platform::stringByDeletingPathExtension(name);
    std::string extension = platform::pathExtension(name);
    std::string candidate = base + std::string(suffix);
    if (!extension.empty()) candidate += "." + extension;
    return candidate;
}
} // namespace

float CCFileUtils::contentScaleFactor() {
    return gContentScaleFactor.load(std::memory_order_relaxed);
}

void CCFileUtils::setContentScaleFactor(float factor) {
    gContentScaleFactor.store(factor, std::memory_order_relaxed);
}

std::string CCFileUtils::fullPathFromRelativePath(std::string_view path) {
    // An empty path or one starting with "/" skips the bundle lookup entirely.
    if (path.empty() || path.front() == '/') return std::string(path);
    std::string file = platform::lastPathComponent(path);
    std::string folder = platform::stringByDeletingLastPathComponent(path);
    std::string found =
        CCConfiguration::sharedConfiguration()->loadingBundle()->pathForResource(file, "", folder);
    return found.empty() ? std::string(path) : found;
}

std::string CCFileUtils::hiResPath(std::string_view path) {
    size_t componentStart = path.rfind('/');
    componentStart = componentStart == std::string_view::npos ? 0 : componentStart + 1;
    size_t dot = path.rfind('.');
    std::string result(path);
    // A dot counts only inside the last component: in "a.b/bg" the dot sits at 1, before the
    // component start 4, so the result is "a.b/bg@2x".
    if (dot == std::string_view::npos || dot < componentStart)
        result += "@2x";
    else
        result.insert(dot, "@2x");
    return result;
}

std::string CCFileUtils::hiResPathIfExists(std::string_view path) {
    if (contentScaleFactor() != 2.0f) return std::string(path);
    std::string hiRes = hiResPath(path);
    return platform::fileExists(hiRes) ? hiRes : std::string(path);
}

std::string CCFileUtils::deviceSpecificFileName(std::string_view name) {
    if (name.empty()) return std::string();
    if (platform::Device::currentDevice()->userInterfaceIdiom() != platform::UserInterfaceIdiom::Pad)
        return std::string(name);
    for (std::string_view suffix : {"-iPad", "-ipad"}) {
        std::string candidate = withSuffix(name, suffix);
        // Existence is tested on the resolved bundle path, but the relative candidate name is what
        // is returned.
        if (platform::fileExists(fullPathFromRelativePath(candidate))) return candidate;
    }
    return std::string(name);
}
