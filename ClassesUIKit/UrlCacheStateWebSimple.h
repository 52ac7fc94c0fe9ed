// A downloaded answer stored as a cache file named by its key.
#pragma once

#include "ClassesUIKit/UrlCacheState.h"

class UrlCacheStateWebSimple : public UrlCacheState {
public:
    // The folder of a request without one.
    static constexpr const char* kDefaultFolder = "UrlCacheStateWebSimple";

    // Stores `data` under the key (through the shared cache manager when there is one). When the store
    // fails the state keeps the bytes in memory, without CachedTime, so they are still delivered and the
    // next send downloads again.
    bool initWithStateFromData(const std::optional<std::string>& cacheFolder, const std::string& hashKey,
                               const platform::Bytes& data);
    // The stored cache file of the key, if any (CachedTime = its modification time).
    bool initWithStateFromCacheFile(const std::optional<std::string>& cacheFolder,
                                    const std::string& hashKey);

    std::optional<platform::Bytes> GetContentAsData() const override;

    std::string CacheFolder; // lower-cased
    std::string CacheFileName;

private:
    std::optional<platform::Bytes> unstored_;
};
