// The registered cache folders, their size bookkeeping and the naming of cache files.
//
// Cache files live in the sandbox's caches folder: "<caches>/<lower-cased folder>/<MD5 of key>.dat", the
// digest written as 32 upper-case hexadecimal digits. Maxima are recorded but never enforced (nothing is
// evicted). Threads: the bookkeeping is changed on the main thread only; the class operations on file names
// may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "ClassesUIKit/UrlCacheFolder.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class UrlCacheManager : public platform::Object {
public:
    static void CreateSingleton();
    static void DestroySingleton();
    // The shared manager or null; owned by its slot.
    static UrlCacheManager* shared();

    // Registers a folder (name compared without letter case); a second registration is refused with a log
    // line and the first kept.
    void InitCacheForFolder(const std::string& name, std::int64_t maximumCacheSize);
    // Stores `data` under the key with size bookkeeping; `folder` is already lower-cased. False when the
    // bytes are null or the file cannot be written.
    bool CacheMiss(const std::string& folder, const std::string& hashKey, const platform::Bytes* data);
    static bool NonCachedMiss(const std::string& folder, const std::string& hashKey,
                              const platform::Bytes* data);
    // Whether the temporary folder's file system has room for what the folders may still grow by; on NO
    // logs an "ERROR" line and, when asked, shows an alert.
    bool VerifyFootprint(bool showAlert);
    // Deletes a folder's files and recounts it.
    void Flush(const std::string& name);

    static std::string MakeFolderPath(const std::string& name);
    static std::string MakeFileName(const std::string& name, const std::string& hashKey);
    static std::string lowerCase(std::string text);

    // Free bytes for VerifyFootprint; tests set a fixed answer, an empty function restores the file system's.
    static void setFreeSpaceHook(std::function<std::int64_t()> hook);

    std::int64_t OverallMaximumCacheSize() const { return OverallMaximumCacheSize_; }
    std::int64_t OverallCacheSize() const { return OverallCacheSize_; }
    // Null when the (lower-cased) name is not registered.
    UrlCacheFolder* folder(const std::string& name) const;

private:
    std::int64_t OverallMaximumCacheSize_ = 0;
    std::int64_t OverallCacheSize_ = 0;
    std::map<std::string, platform::Ref<UrlCacheFolder>> CacheFolders;
};
