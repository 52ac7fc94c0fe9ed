/*
 * Builds a web-simple cache state in one of two ways. From freshly downloaded bytes, it tries to
 * store them through the shared cache manager, or through UrlCacheManager::NonCachedMiss when
 * there is no shared manager. From a cache file, it finds the file by folder and key. Both paths
 * lower-case the folder first, so one key always yields one file name.
 */
#include "ClassesUIKit/UrlCacheStateWebSimple.h"

#include "ClassesUIKit/UrlCacheManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"

using namespace platform;

namespace {
// A missing folder falls back to kDefaultFolder before lower-casing.
std::string folderKey(const std::optional<std::string>& folder) {
    return UrlCacheManager::lowerCase(folder ? *folder : UrlCacheStateWebSimple::kDefaultFolder);
}
} // namespace

bool UrlCacheStateWebSimple::initWithStateFromData(const std::optional<std::string>& cacheFolder,
                                                   const std::string& hashKey, const Bytes& data) {
    CacheStateType = kWebSimple;
    CacheFolder = folderKey(cacheFolder);
    UrlCacheManager* manager = UrlCacheManager::shared();
    // Whether the bytes reached storage decides the state: stored bytes get a time and a file
    // name, while unstored ones are kept only in memory.
    const bool stored = manager ? manager->CacheMiss(CacheFolder, hashKey, &data)
                                : UrlCacheManager::NonCachedMiss(CacheFolder, hashKey, &data);
    if (stored) {
        CachedTime = Clock::wallTime();
        CacheFileName = UrlCacheManager::MakeFileName(CacheFolder, hashKey);
    } else {
        unstored_ = data;
    }
    return true;
}

bool UrlCacheStateWebSimple::initWithStateFromCacheFile(const std::optional<std::string>& cacheFolder,
                                                        const std::string& hashKey) {
    CacheStateType = kWebSimple;
    CacheFolder = folderKey(cacheFolder);
    const std::string path = UrlCacheManager::MakeFileName(CacheFolder, hashKey);
    // A directory at the file's path is not content, so the state keeps no time and no file name.
    if (isDirectory(path)) return true;
    // A missing file also leaves CachedTime and CacheFileName unset, yet the init still succeeds.
    if (std::optional<double> time = modificationTime(path)) {
        CachedTime = *time;
        CacheFileName = path;
    }
    return true;
}

std::optional<Bytes> UrlCacheStateWebSimple::GetContentAsData() const {
    // In-memory bytes win; they exist only when storing failed in initWithStateFromData.
    if (unstored_) return unstored_;
    return readWhole(CacheFileName);
}
