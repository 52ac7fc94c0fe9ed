/*
 * Supplies each state's string form, which is its bytes copied unchanged, and a whole-file reader
 * that answers none for an empty path.
 */
#include "ClassesUIKit/UrlCacheState.h"

#include "platform/foundation/Files.h"

std::optional<std::string> UrlCacheState::GetContentAsString() const {
    std::optional<platform::Bytes> data = GetContentAsData();
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

std::optional<platform::Bytes> UrlCacheState::readWhole(const std::string& path) {
    if (path.empty()) return std::nullopt;
    return platform::readFile(path);
}
