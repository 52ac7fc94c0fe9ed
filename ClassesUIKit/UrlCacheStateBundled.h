// The content shipped in the application bundle; never has a CachedTime.
#pragma once

#include "ClassesUIKit/UrlCacheState.h"

class UrlCacheStateBundled : public UrlCacheState {
public:
    // `fileName` relative to the bundle (empty: none); `folder` (empty: none) gives ContentRootUrl.
    bool initWithStateFromBundle(const std::string& fileName, const std::string& folder);
    std::optional<platform::Bytes> GetContentAsData() const override { return readWhole(BundledFileName); }

    std::string BundledFileName;
};
