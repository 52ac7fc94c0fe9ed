// A photo taken on the device and its caption, stored in a cache folder with an optional thumbnail.
#pragma once

#include <optional>
#include <string>

#include "ClassesUIKit/UrlCacheState.h"

namespace platform {
class Image;
}

class UrlCacheStateLocalPhoto : public UrlCacheState {
public:
    static constexpr const char* kDefaultFolder = "UrlCacheStateLocalPhoto";

    // "<folder>/<fileName>" and, when present, "<folder>/thumb_<fileName>".
    bool initWithStateFromCacheFile(const std::string& fileName,
                                    const std::optional<std::string>& cacheFolder);
    std::optional<platform::Bytes> GetContentAsData() const override { return readWhole(CacheFileName); }
    std::optional<platform::Bytes> GetThumbContentAsData() const { return readWhole(CacheThumbFileName); }

    // Writes "<name>.jpg" (JPEG, quality 1) and "<name>.xml" holding the caption, XML-escaped. Failures are
    // logged; answers whether both were written.
    static bool writePhotoData(const std::string& name, const std::optional<std::string>& cacheFolder,
                               const std::string& caption, const platform::Image* photo);

    std::string CacheFolder; // lower-cased
    std::string CacheFileName, CacheThumbFileName;
};
