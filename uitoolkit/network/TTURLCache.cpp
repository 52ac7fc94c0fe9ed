/*
 * The URL cache keeps response bodies as files named by the MD5 of their URL or by a caller's key,
 * and ETags in an "etag" subfolder. Freshness is taken from each file's modification time, and
 * invalidation backdates that time. Decoded images live in imageCache_, ordered oldest-first by
 * imageSortedList_, with totalPixelCount_ tracking their sum against maxPixelCount_. The three
 * members must change together, and forgetImage, storeImage and expireImagesFromMemory each keep
 * them in step. A process-wide shared cache, named caches and a counter for "temp:N" URLs live in
 * never-destroyed statics that purgeSharedCaches resets.
 */
#include "uitoolkit/network/TTURLCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTStringAdditions.h"

namespace {

constexpr const char* kDefaultName = "Zodov20";
// Compared with pixelCountOf: a 600 by 400 image gives exactly 240000 and is refused by storeImage
// unless forced.
constexpr unsigned kLargeImagePixelCount = 240000;

platform::SharedInstance<TTURLCache>& sharedSlot() {
    return platform::SharedInstance<TTURLCache>::lasting();
}

// The named caches and the temporary-URL counter are reset with the shared cache by purgeSharedCaches,
// which tests call; never destroyed, like the shared slot, for callers running at exit.
std::map<std::string, platform::Ref<TTURLCache>>& namedCaches() {
    static auto* caches = new std::map<std::string, platform::Ref<TTURLCache>>();
    return *caches;
}

std::atomic<int>& temporaryURLCounter() {
    static std::atomic<int> counter{0};
    return counter;
}

// Every key is joined onto cachePath_ as one component, so these rules keep a key from naming the
// folder itself, its parent or a path below another folder.
bool isPlainFileName(const std::string& key) {
    return !key.empty() && key != "." && key != ".." && key.find('/') == std::string::npos &&
           key.find('\0') == std::string::npos;
}

// Only a whole component counts: "a/../b" and ".." are true, while "a..b" and "..a" are false.
bool hasParentComponent(std::string_view path) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find('/', start);
        if (path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..")
            return true;
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
}

// A missing file is never fresh, and `modified` is written only when the file exists. With expires
// 60 and a file modified 100 seconds ago the result is false; an infinite expires accepts any age.
bool isFresh(const std::string& path, double expires, double* modified) {
    std::optional<double> time = platform::modificationTime(path);
    if (!time) return false;
    if (modified) *modified = *time;
    return std::isinf(expires) || platform::Clock::wallTime() - *time <= expires;
}

} // namespace

TTURLCache* TTURLCache::sharedCache() {
    // The lambda runs only when the slot is empty, so init runs once per shared cache made.
    return sharedSlot().get([] {
        platform::Ref<TTURLCache> cache = platform::make<TTURLCache>();
        cache->init();
        return cache;
    });
}

void TTURLCache::setSharedCache(TTURLCache* cache) {
    if (sharedSlot().existing() == cache) return;
    // The old cache is taken out first and released only when `old` goes out of scope, after the
    // new one is installed. Passing nullptr leaves the slot empty, so the next sharedCache call
    // makes a fresh one.
    platform::Ref<TTURLCache> old = sharedSlot().take();
    if (cache) sharedSlot().install(platform::Ref<TTURLCache>(cache));
}

// The returned pointer stays valid while the map owns the cache, which lasts until
// purgeSharedCaches.
TTURLCache* TTURLCache::cacheWithName(const std::string& name) {
    auto& caches = namedCaches();
    auto found = caches.find(name);
    if (found != caches.end()) return found->second.get();
    platform::Ref<TTURLCache> cache = platform::make<TTURLCache>();
    cache->initWithName(name);
    return caches.emplace(name, std::move(cache)).first->second.get();
}

void TTURLCache::purgeSharedCaches() {
    sharedSlot().purge();
    // Swapping into a local map leaves namedCaches() empty before the old caches are destroyed at
    // the end of this function.
    std::map<std::string, platform::Ref<TTURLCache>> gone;
    gone.swap(namedCaches());
    temporaryURLCounter() = 0;
}

// The results of the three creations are not checked; a folder that cannot be made shows up later
// as writes and reads that find no file.
std::string TTURLCache::cachePathWithName(const std::string& name) {
    std::string caches = platform::Sandbox::caches();
    std::string path = platform::stringByAppendingPathComponent(caches, name);
    createPathIfNecessary(caches);
    createPathIfNecessary(path);
    createPathIfNecessary(platform::stringByAppendingPathComponent(path, "etag"));
    return path;
}

bool TTURLCache::createPathIfNecessary(const std::string& path) {
    return platform::fileExists(path) || platform::createDirectory(path);
}

TTURLCache::TTURLCache() = default;

// The observer is removed only when initWithName registered it.
TTURLCache::~TTURLCache() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

bool TTURLCache::init() {
    return initWithName(kDefaultName);
}

// invalidationAge_ is reset to one day on each init. observing_ keeps a second init on the same
// cache from registering a second observer.
bool TTURLCache::initWithName(const std::string& name) {
    name_ = name;
    cachePath_ = cachePathWithName(name);
    invalidationAge_ = 86400.0;
    if (!observing_) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, SEL(TTURLCache, didReceiveMemoryWarning),
            platform::kApplicationDidReceiveMemoryWarningNotification, nullptr);
        observing_ = true;
    }
    return true;
}

// Always 32 hexadecimal digits, so keys made from URLs always pass checkedPathForKey.
std::string TTURLCache::keyForURL(const std::string& url) const {
    return md5Hash(url);
}

std::string TTURLCache::cachePathForKey(const std::string& key) const {
    return platform::stringByAppendingPathComponent(cachePath_, key);
}

std::string TTURLCache::cachePathForURL(const std::string& url) const {
    return cachePathForKey(keyForURL(url));
}

std::string TTURLCache::etagCachePath() const {
    return platform::stringByAppendingPathComponent(cachePath_, "etag");
}

std::string TTURLCache::etagCachePathForKey(const std::string& key) const {
    return platform::stringByAppendingPathComponent(etagCachePath(), key);
}

// The log shows at most 64 characters of the refused key.
std::optional<std::string> TTURLCache::checkedPathForKey(const std::string& key) const {
    if (isPlainFileName(key)) return cachePathForKey(key);
    platform::log("TTURLCache: refused the cache key \"%s\": not a plain file name",
                  platform::format("%.*s", 64, key.c_str()).c_str());
    return std::nullopt;
}

void TTURLCache::storeData(const platform::Bytes& data, const std::string& url) {
    storeDataForKey(data, keyForURL(url));
}

// disableDiskCache_ stops only writing; reads of files already on disk still succeed.
void TTURLCache::storeDataForKey(const platform::Bytes& data, const std::string& key) {
    if (disableDiskCache_) return;
    std::optional<std::string> path = checkedPathForKey(key);
    if (!path) return;
    // Freshness is measured on the platform clock, which tests may run by hand.
    if (platform::writeFileAtomically(*path, data))
        platform::setModificationTime(*path, platform::Clock::wallTime());
}

bool TTURLCache::hasDataForURL(const std::string& url) const {
    return platform::fileExists(cachePathForURL(url));
}

bool TTURLCache::hasDataForKey(const std::string& key, double expires) const {
    std::optional<std::string> path = checkedPathForKey(key);
    return path && isFresh(*path, expires, nullptr);
}

std::optional<platform::Bytes> TTURLCache::dataForURL(const std::string& url) const {
    return dataForURL(url, kNoExpiry, nullptr);
}

std::optional<platform::Bytes> TTURLCache::dataForURL(const std::string& url, double expires,
                                                      double* timestamp) const {
    return dataForKey(keyForURL(url), expires, timestamp);
}

// `timestamp` is written only when the file is fresh and reads successfully, so a caller's old
// value survives a miss.
std::optional<platform::Bytes> TTURLCache::dataForKey(const std::string& key, double expires,
                                                      double* timestamp) const {
    std::optional<std::string> path = checkedPathForKey(key);
    double modified = 0;
    if (!path || !isFresh(*path, expires, &modified)) return std::nullopt;
    std::optional<platform::Bytes> data = platform::readFile(*path);
    if (data && timestamp) *timestamp = modified;
    return data;
}

// A refused key is passed to checkedPathForKey only for its log line. Unlike storeDataForKey,
// ETags are written even with the disk cache disabled.
void TTURLCache::storeEtag(const std::string& etag, const std::string& key) {
    if (!isPlainFileName(key)) {
        checkedPathForKey(key);
        return;
    }
    platform::writeFileAtomically(etagCachePathForKey(key), std::string_view(etag));
}

std::optional<std::string> TTURLCache::etagForKey(const std::string& key) const {
    return loadEtagFromCacheWithKey(key);
}

std::optional<std::string> TTURLCache::loadEtagFromCacheWithKey(const std::string& key) const {
    if (!isPlainFileName(key)) {
        checkedPathForKey(key);
        return std::nullopt;
    }
    std::string path = etagCachePathForKey(key);
    // The size is checked before reading so that a large file is never loaded into memory.
    std::optional<std::size_t> size = platform::fileSize(path);
    // An entity tag is a short token; anything long is not one.
    if (!size || *size > 4096) return std::nullopt;
    std::optional<platform::Bytes> bytes = platform::readFile(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    // A trailing newline is outside 0x20 to 0x7E too, so an ETag file must hold the bare token
    // with no line ending.
    for (std::uint8_t c : *bytes) {
        if (c < 0x20 || c > 0x7E) {
            platform::log("TTURLCache: ignored the ETag file %s: not one line of printable text",
                          path.c_str());
            return std::nullopt;
        }
    }
    return std::string(bytes->begin(), bytes->end());
}

unsigned TTURLCache::pixelCountOf(const platform::Image* image) {
    if (!image) return 0;
    platform::Size size = image->size();
    // The product is taken in double so that it cannot wrap. NaN, zero or negative sizes give 0,
    // and products at or beyond the unsigned maximum clamp to it.
    double pixels = static_cast<double>(size.width) * static_cast<double>(size.height);
    if (!(pixels > 0)) return 0;
    return pixels >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(pixels);
}

std::optional<std::string> TTURLCache::localPathForURL(const std::string& url) {
    std::string_view rest;
    bool bundle = TTIsBundleURL(url);
    if (bundle) {
        rest = std::string_view(url).substr(9);
    } else if (TTIsDocumentsURL(url)) {
        rest = std::string_view(url).substr(12);
    } else {
        return std::nullopt;
    }
    if (hasParentComponent(rest) || rest.find('\0') != std::string_view::npos) {
        platform::log("TTURLCache: refused the local URL \"%s\": it leaves its folder",
                      platform::format("%.*s", 200, url.c_str()).c_str());
        return std::nullopt;
    }
    return bundle ? TTPathForBundleResource(rest) : TTPathForDocumentsResource(rest);
}

platform::Ref<platform::Image> TTURLCache::loadImageFromLocalURL(const std::string& url) const {
    std::optional<std::string> path = localPathForURL(url);
    // A directory at the path gives no image rather than an attempt to read it.
    if (!path || platform::isDirectory(*path)) return nullptr;
    return platform::Image::imageWithContentsOfFile(*path);
}

platform::Ref<platform::Image> TTURLCache::imageForURL(const std::string& url) {
    return imageForURL(url, true);
}

// Only local URLs are read from disk here; a fetched body in the data cache is not decoded into an
// image by this method.
platform::Ref<platform::Image> TTURLCache::imageForURL(const std::string& url, bool fromDisk) {
    auto found = imageCache_.find(url);
    if (found != imageCache_.end()) return found->second;
    if (!fromDisk) return nullptr;
    platform::Ref<platform::Image> image = loadImageFromLocalURL(url);
    // The image is returned even when storeImage declines to keep it because it is too large or
    // the image cache is disabled.
    if (image) storeImage(image.get(), url);
    return image;
}

bool TTURLCache::hasImageForURL(const std::string& url, bool fromDisk) const {
    if (imageCache_.count(url)) return true;
    if (!fromDisk) return false;
    std::optional<std::string> path = localPathForURL(url);
    return path && platform::fileExists(*path) && !platform::isDirectory(*path);
}

// The total is floored at 0 rather than wrapping. Every listed copy of the URL is removed from the
// order list, even when the map had no entry.
void TTURLCache::forgetImage(const std::string& url) {
    auto found = imageCache_.find(url);
    if (found != imageCache_.end()) {
        unsigned pixels = pixelCountOf(found->second.get());
        totalPixelCount_ = totalPixelCount_ > pixels ? totalPixelCount_ - pixels : 0;
        imageCache_.erase(found);
    }
    imageSortedList_.erase(std::remove(imageSortedList_.begin(), imageSortedList_.end(), url),
                           imageSortedList_.end());
}

void TTURLCache::storeImage(platform::Image* image, const std::string& url, bool force) {
    if (!image) return;
    unsigned pixels = pixelCountOf(image);
    if (!force && (disableImageCache_ || pixels >= kLargeImagePixelCount)) return;
    // `keep` holds the image before forgetImage, because storing the image already cached under
    // this URL would otherwise let the erased map entry drop the last reference to it.
    platform::Ref<platform::Image> keep(image);
    forgetImage(url);
    // Adds with saturation at the unsigned maximum instead of wrapping.
    totalPixelCount_ = pixels > 4294967295u - totalPixelCount_ ? 4294967295u : totalPixelCount_ + pixels;
    // The new image is not listed yet, so its own store never evicts it.
    if (maxPixelCount_ && totalPixelCount_ > maxPixelCount_) expireImagesFromMemory();
    imageSortedList_.push_back(url);
    imageCache_[url] = std::move(keep);
}

// Drops the oldest first and stops as soon as the total fits. With a budget of 100 and A(60) and
// B(30) held, storing C(40) raises the total to 130, drops A to reach 70, and leaves [B] before C
// is appended. The list prefix is erased in one step after the loop.
void TTURLCache::expireImagesFromMemory() {
    std::size_t dropped = 0;
    while (dropped < imageSortedList_.size()) {
        const std::string& url = imageSortedList_[dropped++];
        auto found = imageCache_.find(url);
        if (found != imageCache_.end()) {
            unsigned pixels = pixelCountOf(found->second.get());
            totalPixelCount_ = totalPixelCount_ > pixels ? totalPixelCount_ - pixels : 0;
            imageCache_.erase(found);
        }
        if (totalPixelCount_ <= maxPixelCount_) break;
    }
    imageSortedList_.erase(imageSortedList_.begin(),
                           imageSortedList_.begin() + static_cast<std::ptrdiff_t>(dropped));
}

std::string TTURLCache::createTemporaryURL() {
    // fetch_add returns the value before the increment, so the first URL after a start or a purge
    // is "temp:0".
    return platform::format("temp:%d", temporaryURLCounter().fetch_add(1));
}

std::string TTURLCache::createUniqueTemporaryURL() {
    std::string url = createTemporaryURL();
    // Skips numbers whose file is already on disk, as after purgeSharedCaches restarts the counter
    // while files from earlier use remain.
    while (hasDataForURL(url))
        url = createTemporaryURL();
    return url;
}

std::string TTURLCache::storeTemporaryData(const platform::Bytes& data) {
    std::string url = createUniqueTemporaryURL();
    storeData(data, url);
    return url;
}

std::string TTURLCache::storeTemporaryImage(platform::Image* image, bool /*toDisk*/) {
    std::string url = createUniqueTemporaryURL();
    // Forced, so the image is kept in memory whatever its size or the image-cache switch, and its
    // PNG bytes are also written under the same URL.
    storeImage(image, url, true);
    if (image) storeData(image->pngRepresentation(), url);
    return url;
}

std::optional<std::string> TTURLCache::storeTemporaryFile(const platform::URL& fileURL) {
    if (fileURL.scheme() != "file") return std::nullopt;
    // The URL's path is percent-decoded before use, and a path that does not decode gives nullopt.
    // On success the source file is moved, not copied, so it no longer exists at its old place.
    std::optional<std::string> path = platform::removePercentEscapes(fileURL.path());
    if (!path || path->empty() || !platform::fileExists(*path)) return std::nullopt;
    std::string url = createUniqueTemporaryURL();
    if (!platform::moveItem(*path, cachePathForURL(url))) return std::nullopt;
    return url;
}

std::string TTURLCache::moveDataFromPathToTemporaryURL(const std::string& path) {
    std::string url = createUniqueTemporaryURL();
    moveDataFromPath(path, url);
    return url;
}

void TTURLCache::moveDataFromPath(const std::string& path, const std::string& url) {
    if (!platform::fileExists(path)) return;
    std::string destination = cachePathForURL(url);
    // Clears any file already at the destination so that the moved file takes its place.
    platform::removeItem(destination);
    platform::moveItem(path, destination);
}

void TTURLCache::moveDataForURL(const std::string& oldURL, const std::string& newURL) {
    // imageForURL may load a local URL from disk here. The image is forced under the new URL so
    // that it moves even when it is too large to be stored normally.
    if (platform::Ref<platform::Image> image = imageForURL(oldURL)) {
        forgetImage(oldURL);
        storeImage(image.get(), newURL, true);
    }
    std::string oldPath = cachePathForURL(oldURL);
    if (platform::fileExists(oldPath)) moveDataFromPath(oldPath, newURL);
}

void TTURLCache::removeURL(const std::string& url, bool fromDisk) {
    forgetImage(url);
    if (fromDisk) platform::removeItem(cachePathForURL(url));
}

void TTURLCache::removeKey(const std::string& key) {
    if (std::optional<std::string> path = checkedPathForKey(key)) platform::removeItem(*path);
}

void TTURLCache::removeAll(bool fromDisk) {
    imageCache_.clear();
    imageSortedList_.clear();
    totalPixelCount_ = 0;
    if (fromDisk) {
        // The folder is deleted whole and then made again, together with its "etag" subfolder.
        platform::removeItem(cachePath_);
        createPathIfNecessary(cachePath_);
        // ETags go on being stored after a flush.
        createPathIfNecessary(etagCachePath());
    }
}

void TTURLCache::invalidateURL(const std::string& url) {
    invalidateKey(keyForURL(url));
}

// Backdating makes the file stale for any read whose expires is shorter than invalidationAge_.
// With the default day, a read with expires 3600 misses, while a read with kNoExpiry still returns
// the data.
void TTURLCache::invalidateKey(const std::string& key) {
    std::optional<std::string> path = checkedPathForKey(key);
    if (path && platform::fileExists(*path))
        platform::setModificationTime(*path, platform::Clock::wallTime() - invalidationAge_);
}

void TTURLCache::invalidateAll() {
    double backdated = platform::Clock::wallTime() - invalidationAge_;
    // Every entry that subpathsOfDirectory lists under the cache folder is backdated, including
    // the etag folder.
    for (const std::string& sub : platform::subpathsOfDirectory(cachePath_))
        platform::setModificationTime(platform::stringByAppendingPathComponent(cachePath_, sub), backdated);
}

// Clears memory only; the files on disk stay.
void TTURLCache::didReceiveMemoryWarning(platform::Notification*) {
    removeAll(false);
}
