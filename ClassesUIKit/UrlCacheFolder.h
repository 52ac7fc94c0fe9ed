// One registered cache folder and its size bookkeeping (bytes).
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"

class UrlCacheFolder : public platform::Object {
public:
    UrlCacheFolder(std::string folder, std::int64_t maximum)
        : Folder(std::move(folder)), MaximumCacheSize_(maximum) {}
    std::int64_t MaximumCacheSize() const { return MaximumCacheSize_; }

    // The name with the registering caller's letter case.
    std::string Folder;
    std::int64_t CurrentCacheSize = 0;

private:
    std::int64_t MaximumCacheSize_;
};
