/*
 * Finds the main bundle's folder from a locked override, an environment variable or a folder
 * beside the executable. A bundle reads its Info.plist once, at construction. main resolves the
 * path on every call and matches it against the held bundle's path. setMainBundlePath also purges
 * the held bundle, so even an unchanged path is read again.
 */
#include "platform/foundation/Bundle.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace {

std::mutex& overrideMutex() {
    // Function-local statics are built on first use, so the override works whenever other statics
    // run.
    static std::mutex m;
    return m;
}
std::string& overridePath() {
    static std::string p;
    return p;
}

std::string executableFolder() {
    char buffer[4096];
    // readlink does not null-terminate, so the returned length builds the string. A failure falls
    // back to the working folder.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    return stringByDeletingLastPathComponent(std::string(buffer, static_cast<std::size_t>(n)));
}

std::string resolveMainPath() {
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        // Only the override read holds the lock; the environment is checked on every call.
        if (!overridePath().empty()) return overridePath();
    }
    if (const char* env = std::getenv("PARKDASH_BUNDLE"); env && *env) return env;
    // Static, so the executable's folder is looked up once per process.
    static const std::string nextToExecutable = stringByAppendingPathComponent(executableFolder(), "bundle");
    return nextToExecutable;
}

} // namespace

// info_ starts as an empty dictionary, so a missing Info.plist simply leaves it empty.
Bundle::Bundle(std::string path) : path_(std::move(path)), info_(Value::dictionary()) {
    std::string infoPath = stringByAppendingPathComponent(path_, "Info.plist");
    if (!fileExists(infoPath)) return;
    Value info = readPropertyListFile(infoPath);
    if (info.isDictionary())
        info_ = std::move(info);
    else
        log("Bundle: %s is not a dictionary; using an empty one", infoPath.c_str());
}

Ref<Bundle> Bundle::main() {
    std::string path = resolveMainPath();
    return SharedInstance<Bundle>::lasting().getCurrent([&](const Bundle& b) { return b.path_ == path; },
                                                        [&] { return make<Bundle>(path); });
}

void Bundle::purgeMain() {
    SharedInstance<Bundle>::lasting().purge();
}

void Bundle::setMainBundlePath(std::string path) {
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        overridePath() = std::move(path);
    }
    purgeMain(); // re-read Info.plist even when the path is the same
}

std::string Bundle::pathForResource(std::string_view name, std::string_view type,
                                    std::string_view directory) const {
    if (name.empty()) return std::string();
    std::string file(name);
    // Strips any leading dots, so ".png" and "png" look for the same file.
    while (!type.empty() && type.front() == '.')
        type.remove_prefix(1);
    if (!type.empty()) file = stringByAppendingPathExtension(file, type);
    std::string folder = directory.empty() ? path_ : stringByAppendingPathComponent(path_, directory);
    // The empty localisation tries the folder itself first, and the first file that exists wins.
    for (const char* localisation : {"", "en.lproj", "Base.lproj"}) {
        std::string candidate =
            stringByAppendingPathComponent(stringByAppendingPathComponent(folder, localisation), file);
        if (fileExists(candidate)) return candidate;
    }
    return std::string();
}

std::string Bundle::bundleIdentifier() const {
    return info_["CFBundleIdentifier"].asString();
}

} // namespace platform
