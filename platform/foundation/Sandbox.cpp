/*
 * Resolves the sandbox home from environment variables at every call and hands out its subfolders,
 * creating each one when it is not yet a directory.
 */
#include "platform/foundation/Sandbox.h"

#include <cstdlib>

#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"

namespace platform {

namespace {

// An unset variable answers an empty string, so a variable set to empty counts as unset.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// PARKDASH_HOME is used exactly as given; otherwise "parkdash" goes under the data folder, e.g.
// HOME=/home/u with no XDG_DATA_HOME gives /home/u/.local/share/parkdash.
std::string homePath() {
    std::string home = env("PARKDASH_HOME");
    if (!home.empty()) return home;
    std::string data = env("XDG_DATA_HOME");
    if (data.empty()) {
        std::string user = env("HOME");
        data = user.empty() ? "/tmp" : stringByAppendingPathComponent(user, ".local/share");
    }
    return stringByAppendingPathComponent(data, "parkdash");
}

// A null `relative` answers the home itself; the path is answered whether or not creation
// succeeded.
std::string folder(const char* relative) {
    std::string path = relative ? stringByAppendingPathComponent(homePath(), relative) : homePath();
    if (!isDirectory(path)) createDirectory(path);
    return path;
}

} // namespace

std::string Sandbox::home() {
    return folder(nullptr);
}
std::string Sandbox::documents() {
    return folder("Documents");
}
std::string Sandbox::library() {
    return folder("Library");
}
std::string Sandbox::caches() {
    return folder("Library/Caches");
}
std::string Sandbox::preferences() {
    return folder("Library/Preferences");
}
std::string Sandbox::temporary() {
    return folder("tmp");
}

} // namespace platform
