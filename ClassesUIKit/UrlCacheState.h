// One stored version of a cached HTTP answer: a bundle file, a downloaded cache file, or a local photo.
// States are made and read on the thread of the request that holds them.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class UrlCacheState : public platform::Object {
public:
    enum Type { kBundle = 0, kWebSimple = 1, kLocalPhoto = 2 };

    int CacheStateType = kBundle;
    // Unix seconds the content was stored; none means no content on disk.
    std::optional<double> CachedTime;
    // Set only for bundle states that name a bundled folder.
    std::string ContentRootUrl;

    // Whole content, or none when there is no file (or it cannot be read).
    virtual std::optional<platform::Bytes> GetContentAsData() const = 0;
    virtual std::optional<std::string> GetContentAsString() const;

protected:
    static std::optional<platform::Bytes> readWhole(const std::string& path);
};
