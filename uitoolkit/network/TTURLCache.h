// What the toolkit has fetched: response bodies as files (one per cache key, its modification time
// deciding freshness), their ETags in the subfolder "etag", and decoded images in memory under their URL
// text within an optional pixel budget. Also reads the local forms "bundle://" and "documents://" as
// images and hands out temporary URLs "temp:N".
//
// Error model: file operations report nothing to the caller; a missing, unreadable or refused file reads
// as no data, no ETag or no image. A key that is not a plain file name (empty, ".", "..", a "/" or NUL in
// it) and a local URL with a ".." component name no file: they store and read nothing, with a log line.
// Files are written atomically; an ETag file that is not one line of printable ASCII reads as none.
// Times are wall-clock seconds (platform::Clock). Main thread only.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"

class TTURLCache : public platform::Object {
public:
    // The process-wide cache, named "Zodov20", made on first use.
    static TTURLCache* sharedCache();
    static void setSharedCache(TTURLCache* cache);
    // The cache of that name, made on first use and kept (the shared cache is not among them).
    static TTURLCache* cacheWithName(const std::string& name);
    // Tests: forget the shared and named caches, and start temporary URLs at "temp:0" again.
    static void purgeSharedCaches();

    // The caches folder joined with the name; makes it and its "etag" subfolder where missing.
    static std::string cachePathWithName(const std::string& name);
    // True when the path exists or could be made (with its parents).
    static bool createPathIfNecessary(const std::string& path);

    TTURLCache();
    ~TTURLCache() override;
    bool init();
    bool initWithName(const std::string& name);

    const std::string& name() const { return name_; }
    const std::string& cachePath() const { return cachePath_; }
    void setCachePath(std::string path) { cachePath_ = std::move(path); }
    unsigned totalPixelCount() const { return totalPixelCount_; }
    unsigned maxPixelCount() const { return maxPixelCount_; }
    void setMaxPixelCount(unsigned count) { maxPixelCount_ = count; }
    // Seconds by which invalidation backdates a file.
    double invalidationAge() const { return invalidationAge_; }
    void setInvalidationAge(double seconds) { invalidationAge_ = seconds; }
    bool disableDiskCache() const { return disableDiskCache_; }
    void setDisableDiskCache(bool disable) { disableDiskCache_ = disable; }
    bool disableImageCache() const { return disableImageCache_; }
    void setDisableImageCache(bool disable) { disableImageCache_ = disable; }
    // URLs of the images in memory, oldest stored first.
    const std::vector<std::string>& imageSortedList() const { return imageSortedList_; }

    // The URL's MD5, 32 lower-case hexadecimal digits.
    std::string keyForURL(const std::string& url) const;
    std::string cachePathForKey(const std::string& key) const;
    std::string cachePathForURL(const std::string& url) const;
    std::string etagCachePath() const;
    std::string etagCachePathForKey(const std::string& key) const;

    void storeData(const platform::Bytes& data, const std::string& url);
    void storeDataForKey(const platform::Bytes& data, const std::string& key);
    // Whatever its age.
    bool hasDataForURL(const std::string& url) const;
    // Exists and was modified at most `expires` seconds ago.
    bool hasDataForKey(const std::string& key, double expires) const;
    static constexpr double kNoExpiry = std::numeric_limits<double>::infinity();
    std::optional<platform::Bytes> dataForURL(const std::string& url) const;
    // `timestamp`, when given, receives the file's modification time.
    std::optional<platform::Bytes> dataForURL(const std::string& url, double expires,
                                              double* timestamp) const;
    std::optional<platform::Bytes> dataForKey(const std::string& key, double expires,
                                              double* timestamp) const;

    void storeEtag(const std::string& etag, const std::string& key);
    std::optional<std::string> etagForKey(const std::string& key) const;
    std::optional<std::string> loadEtagFromCacheWithKey(const std::string& key) const;

    platform::Ref<platform::Image> imageForURL(const std::string& url);
    // Memory first; with `fromDisk`, a "bundle://" or "documents://" file is read and offered to memory
    // (an image too large to keep is still answered).
    platform::Ref<platform::Image> imageForURL(const std::string& url, bool fromDisk);
    bool hasImageForURL(const std::string& url, bool fromDisk) const;
    // Without `force`, nothing when the image cache is disabled or the image has 240000 points or more.
    // Storing for a URL already held replaces the old image.
    void storeImage(platform::Image* image, const std::string& url, bool force = false);

    std::string createTemporaryURL();
    std::string createUniqueTemporaryURL();
    std::string storeTemporaryData(const platform::Bytes& data);
    std::string storeTemporaryImage(platform::Image* image, bool toDisk);
    // Moves the file of a file URL into the cache; nullopt when it is no file URL of an existing file or
    // the move fails.
    std::optional<std::string> storeTemporaryFile(const platform::URL& fileURL);
    std::string moveDataFromPathToTemporaryURL(const std::string& path);
    void moveDataFromPath(const std::string& path, const std::string& url);
    void moveDataForURL(const std::string& oldURL, const std::string& newURL);

    void removeURL(const std::string& url, bool fromDisk);
    void removeKey(const std::string& key);
    // Empties memory; with `fromDisk` also every data and ETag file (the folders stay).
    void removeAll(bool fromDisk);
    void invalidateURL(const std::string& url);
    void invalidateKey(const std::string& key);
    void invalidateAll();
    void didReceiveMemoryWarning(platform::Notification* notification);
    void logMemoryUsage() const {}

private:
    static unsigned pixelCountOf(const platform::Image* image);
    // The file of a local URL, or nullopt for another URL or one with a ".." component.
    static std::optional<std::string> localPathForURL(const std::string& url);
    std::optional<std::string> checkedPathForKey(const std::string& key) const;
    platform::Ref<platform::Image> loadImageFromLocalURL(const std::string& url) const;
    void forgetImage(const std::string& url);
    void expireImagesFromMemory();

    std::string name_, cachePath_;
    std::map<std::string, platform::Ref<platform::Image>> imageCache_;
    std::vector<std::string> imageSortedList_;
    unsigned totalPixelCount_ = 0, maxPixelCount_ = 0;
    double invalidationAge_ = 86400.0;
    bool disableDiskCache_ = false, disableImageCache_ = false, observing_ = false;
};
