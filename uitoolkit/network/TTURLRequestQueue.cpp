/*
 * Runs the toolkit's requests. A send first tries the memory cache, local files and the disk
 * cache. If none answers, it reports the start, checks the URL and body, and hands the request to
 * a loader; a shareable loader with the same cache key is reused. At most kMaxConcurrentLoads
 * loaders are counted as running; the others wait in loaderQueue_ until a load ends, the queue
 * resumes or a short timer fires. Loader callbacks return here to remove the loader, process and
 * store the answer, notify its requests and start the next waiting loader.
 */
#include "uitoolkit/network/TTURLRequestQueue.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <strings.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/URL.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTUserInfo.h"

namespace {

// Cap on counted loaders, checked both when sending and when draining the queue.
constexpr int kMaxConcurrentLoads = 5;
// Seconds before the queue is tried again when loaders are still waiting after a drain.
constexpr double kLoaderDelay = 0.3;
// Timeout given to every platform request built here.
constexpr double kTimeout = 300;

platform::SharedInstance<TTURLRequestQueue>& sharedSlot() {
    return platform::SharedInstance<TTURLRequestQueue>::lasting();
}

platform::Ref<platform::Error> fileError() {
    return platform::Error::make(platform::kCocoaErrorDomain, platform::kFileReadNoSuchFileError,
                                 "The file does not exist.");
}

// A local URL's file below `root`, or nothing when a ".." component would leave it.
std::optional<std::string> localPath(const std::string& root, std::string_view rest) {
    std::string_view path = rest;
    // Only an exact ".." component is refused. "img/../x.png" gives nothing, while "a..b/x"
    // passes.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") return std::nullopt;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // The rest is joined unchanged, so an empty rest names the root folder followed by a slash.
    return root + "/" + std::string(rest);
}

std::optional<std::string> localFileForURL(const std::string& url) {
    if (url.rfind("bundle://", 0) == 0)
        return localPath(platform::Bundle::main()->resourcePath(), url.substr(9));
    if (url.rfind("documents://", 0) == 0) return localPath(platform::Sandbox::documents(), url.substr(12));
    return std::nullopt;
}

bool isLocalURL(const std::string& url) {
    return url.rfind("bundle://", 0) == 0 || url.rfind("documents://", 0) == 0;
}

// The quoted part of an ETag header, quotes included; nothing without two quotes or with a control
// character in it.
std::optional<std::string> quotedEtag(const std::string& value) {
    // Example: W/"abc" gives "abc" with its quotes. A value with one quote gives nothing.
    std::size_t open = value.find('"');
    if (open == std::string::npos) return std::nullopt;
    std::size_t close = value.find('"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    std::string etag = value.substr(open, close - open + 1);
    for (unsigned char c : etag)
        if (c < 0x20 || c == 0x7F) return std::nullopt;
    return etag;
}

} // namespace

TTURLRequestQueue* TTURLRequestQueue::mainQueue() {
    return sharedSlot().get();
}

void TTURLRequestQueue::setMainQueue(TTURLRequestQueue* queue) {
    // Installing the queue already in place does nothing. The old queue only loses its timer;
    // unlike purgeMainQueue, its loaders are not cancelled.
    TTURLRequestQueue* current = sharedSlot().existing();
    if (current == queue) return;
    platform::Ref<TTURLRequestQueue> old = sharedSlot().take();
    if (old) old->invalidateTimer();
    if (queue) sharedSlot().install(platform::Ref<TTURLRequestQueue>(queue));
}

void TTURLRequestQueue::purgeMainQueue() {
    // Removes the main queue, stops its timer and cancels all its loaders.
    platform::Ref<TTURLRequestQueue> old = sharedSlot().take();
    if (!old) return;
    old->invalidateTimer();
    old->cancelAllRequests();
}

TTURLRequestQueue::~TTURLRequestQueue() {
    invalidateTimer();
}

void TTURLRequestQueue::invalidateTimer() {
    if (loaderQueueTimer_) loaderQueueTimer_->invalidate();
    loaderQueueTimer_ = nullptr;
}

bool TTURLRequestQueue::sendRequest(TTURLRequest* request) {
    // Holds the request so that a delegate releasing it during a callback cannot destroy it
    // mid-send.
    platform::Ref<TTURLRequest> keep(request);
    // A cache answer has already reached the delegates, so no start is reported.
    if (loadRequestFromCache(request)) return true;
    for (const auto& delegate : request->liveDelegates())
        delegate->requestDidStartLoad(request);
    platform::Ref<platform::Error> error;
    // Checked after requestDidStartLoad, so a bad request still reports a start and then its
    // failure.
    if (request->urlPath().empty()) {
        error = platform::Error::make(platform::kURLErrorDomain, platform::kURLErrorBadURL, "");
    } else {
        // A body that cannot be written is refused before anything is sent.
        request->httpBody(&error);
    }
    if (error) {
        request->setIsLoading(false);
        for (const auto& delegate : request->liveDelegates())
            delegate->request(request, error.get());
        return false;
    }
    request->setIsLoading(true);

    platform::Ref<TTRequestLoader> loader = platform::make<TTRequestLoader>();
    loader->initForRequest(request, this);
    // A shareable loader whose cache key matches one already registered, running or waiting, is
    // dropped. The request joins the existing loader, which answers all of its requests.
    if (loader->isShared()) {
        for (const auto& existing : loaders_) {
            if (existing->isShared() && existing->cacheKey() == loader->cacheKey()) {
                existing->addRequest(request);
                return false;
            }
        }
    }
    loaders_.push_back(loader);
    // Example: with five counted loads running, a sixth loader waits in loaderQueue_. It is still
    // registered in loaders_, so cancelling and sharing can find it.
    if (suspended_ || totalLoading_ >= kMaxConcurrentLoads) {
        loaderQueue_.push_back(loader);
    } else {
        ++totalLoading_;
        // The mark lets removeLoader decrement totalLoading_ exactly once for this loader.
        loader->setCounted(true);
        loader->load(request->urlPath());
    }
    return false;
}

bool TTURLRequestQueue::sendSynchronousRequest(TTURLRequest* request) {
    platform::Ref<TTURLRequest> keep(request);
    if (loadRequestFromCache(request)) return true;
    // Same cache check, start report and validation order as sendRequest.
    for (const auto& delegate : request->liveDelegates())
        delegate->requestDidStartLoad(request);
    platform::Ref<platform::Error> error;
    if (request->urlPath().empty())
        error = platform::Error::make(platform::kURLErrorDomain, platform::kURLErrorBadURL, "");
    else
        request->httpBody(&error);
    if (error) {
        request->setIsLoading(false);
        for (const auto& delegate : request->liveDelegates())
            delegate->request(request, error.get());
        return false;
    }
    request->setIsLoading(true);
    // Kept apart from the asynchronous loaders: not registered, not counted.
    platform::Ref<TTRequestLoader> loader = platform::make<TTRequestLoader>();
    loader->initForRequest(request, this);
    // Not in loaders_, so cancelRequest, cancelAllRequests and sharing never see this loader.
    loader->loadSynchronously(request->urlPath());
    return false;
}

bool TTURLRequestQueue::loadRequestFromCache(TTURLRequest* request) {
    int policy = request->cachePolicy();
    // Revalidation needs the server. With Disk and Etag both set, a send never answers from a
    // cache, and the platform request carries If-None-Match instead.
    if ((policy & kCacheDisk) && (policy & kCacheEtag)) return false;
    if (!(policy & (kCacheMemory | kCacheDisk))) return false;
    Lookup found = loadFromCache(request->urlPath(), request->cacheKey(), request->cacheExpirationAge(),
                                 !suspended_ && (policy & kCacheDisk));
    if (!found.hit) return false;
    platform::Ref<TTURLRequest> keep(request);
    request->setIsLoading(false);
    platform::Ref<platform::Error> error = found.error;
    if (!error)
        if (TTURLResponse* processor = request->response()) {
            platform::Ref<TTURLResponse> keepProcessor(processor);
            // A null platform response tells the processor the answer came from a cache.
            error = processor->request(request, nullptr, found.payload);
        }
    if (error) {
        for (const auto& delegate : request->liveDelegates())
            delegate->request(request, error.get());
        return true;
    }
    // A disk-cache hit carries that copy's time; memory and local-file hits are stamped now.
    request->setTimestamp(found.timestamp ? *found.timestamp : platform::Clock::wallTime());
    request->setRespondedFromCache(true);
    for (const auto& delegate : request->liveDelegates())
        delegate->requestDidFinishLoad(request);
    return true;
}

TTURLRequestQueue::Lookup TTURLRequestQueue::loadFromCache(const std::string& url, const std::string& key,
                                                           double expires, bool fromDisk) {
    Lookup found;
    TTURLCache* cache = TTURLCache::sharedCache();
    // The memory image lookup may itself read the disk only when fromDisk is set.
    if (platform::Ref<platform::Image> image = cache->imageForURL(url, fromDisk)) {
        found.hit = true;
        found.payload = image;
        return found;
    }
    if (!fromDisk) return found;
    if (isLocalURL(url)) {
        found.hit = true;
        std::optional<std::string> path = localFileForURL(url);
        std::optional<platform::Bytes> data;
        if (path)
            data = platform::readFile(*path);
        else
            platform::log("TTURLRequestQueue: %s leaves its folder; not read", url.c_str());
        if (data)
            found.payload = std::move(*data);
        else
            found.error = fileError();
        return found;
    }
    double timestamp = 0;
    // Only this disk-cache hit sets a timestamp.
    if (std::optional<platform::Bytes> data = cache->dataForKey(key, expires, &timestamp)) {
        found.hit = true;
        found.payload = std::move(*data);
        found.timestamp = timestamp;
    }
    return found;
}

bool TTURLRequestQueue::cacheDataExists(const std::string& url, const std::string& key, double expires,
                                        bool fromDisk) {
    TTURLCache* cache = TTURLCache::sharedCache();
    // Only an image already in memory counts here, unlike loadFromCache, whose image lookup may
    // read from disk.
    if (cache->hasImageForURL(url, false)) return true;
    if (!fromDisk) return false;
    if (isLocalURL(url)) {
        std::optional<std::string> path = localFileForURL(url);
        return path && platform::fileExists(*path);
    }
    return cache->hasDataForKey(key, expires);
}

std::optional<platform::Bytes> TTURLRequestQueue::loadFromBundle2(const std::string& url, std::string* name) {
    platform::Ref<platform::URL> parsed = platform::URL::make(url);
    if (!parsed) return std::nullopt;
    // The last component as written, then unescaped: an escaped "/" or a leading "." is no plain name.
    std::string escaped = platform::lastPathComponent(parsed->path());
    std::optional<std::string> file = platform::removePercentEscapes(escaped);
    if (!file || file->empty() || file->front() == '.' || file->find('/') != std::string::npos ||
        file->find('\0') != std::string::npos)
        return std::nullopt;
    std::string path = platform::Bundle::main()->resourcePath() + "/" + *file;
    // Missing files and directories give nothing, and name is written only after a successful
    // read.
    if (!platform::fileExists(path) || platform::isDirectory(path)) return std::nullopt;
    std::optional<platform::Bytes> data = platform::readFile(path);
    if (data) *name = *file;
    return data;
}

void TTURLRequestQueue::executeLoader(TTRequestLoader* loader) {
    // Asks the cache again when a waiting loader starts, since an answer may have been stored
    // while it waited. A hit answers every request of the loader without loading from the network.
    platform::Ref<TTRequestLoader> keep(loader);
    int policy = loader->cachePolicy();
    if (policy & (kCacheMemory | kCacheDisk)) {
        Lookup found = loadFromCache(loader->urlPath(), loader->cacheKey(), loader->cacheExpirationAge(),
                                     policy & kCacheDisk);
        if (found.hit) {
            // Removed before dispatch, so callbacks that send or cancel find the loader gone. An
            // uncounted loader leaves the count as it is.
            removeLoader(loader);
            platform::Ref<platform::Error> error = found.error;
            if (!error) error = loader->processResponse(nullptr, found.payload);
            if (error) {
                loader->dispatchError(error.get());
            } else {
                loader->setRespondedFromCache();
                loader->dispatchLoaded(found.timestamp ? *found.timestamp : platform::Clock::wallTime());
            }
            return;
        }
    }
    // Only a loader that really loads takes a slot.
    ++totalLoading_;
    loader->setCounted(true);
    loader->load(loader->urlPath());
}

void TTURLRequestQueue::loadNextInQueue() {
    // A completion while suspended starts nothing; resuming does.
    if (suspended_) return;
    // Any pending timer is stopped; it is scheduled again below only if loaders are still waiting.
    invalidateTimer();
    platform::Ref<TTURLRequestQueue> keep(this);
    // Example: with three counted loads and four waiting loaders, two start and two wait. A loader
    // answered from the cache takes no slot, so the loop may also start up to five per call.
    for (int i = 0; i < kMaxConcurrentLoads && totalLoading_ < kMaxConcurrentLoads && !loaderQueue_.empty();
         ++i) {
        platform::Ref<TTRequestLoader> loader = loaderQueue_.front();
        loaderQueue_.erase(loaderQueue_.begin());
        executeLoader(loader.get());
        // A delegate may suspend the queue during executeLoader; the drain then stops at once.
        if (suspended_) return;
    }
    if (!loaderQueue_.empty() && !suspended_) loadNextInQueueDelayed();
}

void TTURLRequestQueue::loadNextInQueueDelayed() {
    // At most one timer is pending.
    if (loaderQueueTimer_) return;
    // The timer holds the queue weakly, so it never keeps a released queue alive.
    platform::Weak<TTURLRequestQueue> weak(this);
    loaderQueueTimer_ =
        platform::RunLoop::main().scheduleTimer(kLoaderDelay, false, [weak](platform::Timer*) {
            if (platform::Ref<TTURLRequestQueue> queue = weak.lock()) {
                // Cleared before the drain, so invalidateTimer in loadNextInQueue does not act on
                // the timer now firing, and a new one can be scheduled.
                queue->loaderQueueTimer_ = nullptr;
                queue->loadNextInQueue();
            }
        });
}

void TTURLRequestQueue::setSuspended(bool suspended) {
    // Suspending only stops the retry timer; loads already running go on. Resuming drains the
    // queue at once.
    suspended_ = suspended;
    if (suspended)
        invalidateTimer();
    else
        loadNextInQueue();
}

void TTURLRequestQueue::removeLoader(TTRequestLoader* loader) {
    platform::Ref<TTRequestLoader> keep(loader);
    // Only counted loaders free a slot; waiting loaders and cache-answered ones leave
    // totalLoading_ as it is.
    if (loader->counted()) {
        loader->setCounted(false);
        --totalLoading_;
    }
    // Erased from both lists; a loader sits in loaderQueue_ only while it waits.
    std::erase_if(loaders_, [&](const auto& l) { return l.get() == loader; });
    std::erase_if(loaderQueue_, [&](const auto& l) { return l.get() == loader; });
}

void TTURLRequestQueue::storeAnswer(TTRequestLoader* loader, platform::URLResponse* response,
                                    const platform::Bytes& data) {
    int policy = loader->cachePolicy();
    // NoStore skips both the ETag and the data.
    if (policy & kCacheNoStore) return;
    TTURLCache* cache = TTURLCache::sharedCache();
    // The ETag is kept only with the disk cache enabled, a policy asking for revalidation and a
    // real network response. Data without a usable quoted ETag is still stored.
    if (!cache->disableDiskCache() && (policy & kCacheDisk) && (policy & kCacheEtag) && response) {
        // Header names are matched in any letter case.
        if (std::optional<std::string> etag = quotedEtag(response->valueForHeaderField("ETag")))
            cache->storeEtag(*etag, loader->cacheKey());
    }
    // Stored under the loader's cache key, which every request sharing the loader has.
    cache->storeDataForKey(data, loader->cacheKey());
}

void TTURLRequestQueue::loaderDidLoadResponse(TTRequestLoader* loader, platform::URLResponse* response,
                                              const platform::Bytes& data) {
    platform::Ref<TTRequestLoader> keep(loader);
    platform::Ref<TTURLRequestQueue> keepQueue(this);
    // The loader leaves the lists and frees its slot before any delegate hears, so a delegate that
    // sends again can start at once.
    removeLoader(loader);
    // Data is stored only after the processor accepts it, so an answer that fails processing is
    // not cached.
    if (platform::Ref<platform::Error> error = loader->processResponse(response, data)) {
        loader->dispatchError(error.get());
    } else {
        storeAnswer(loader, response, data);
        loader->dispatchLoaded(platform::Clock::wallTime());
    }
    // Each completion refills the slot it freed.
    loadNextInQueue();
}

void TTURLRequestQueue::loaderDidLoadUnmodifiedResponse(TTRequestLoader* loader,
                                                        platform::URLResponse* response) {
    platform::Ref<TTRequestLoader> keep(loader);
    platform::Ref<TTURLRequestQueue> keepQueue(this);
    removeLoader(loader);
    // kNoExpiry reads the copy whatever its age, because the server confirmed it. Disk reads
    // follow the same suspended rule as a send.
    Lookup found = loadFromCache(loader->urlPath(), loader->cacheKey(), TTURLCache::kNoExpiry,
                                 !suspended_ && (loader->cachePolicy() & kCacheDisk));
    // The copy the server confirmed is gone (or may not be read): the requests must not wait for ever.
    platform::Ref<platform::Error> error = found.hit ? found.error : fileError();
    if (!error) error = loader->processResponse(response, found.payload);
    if (error) {
        loader->dispatchError(error.get());
    } else {
        loader->setRespondedFromCache();
        loader->dispatchLoaded(platform::Clock::wallTime());
    }
    loadNextInQueue();
}

void TTURLRequestQueue::loaderDidFailLoadWithError(TTRequestLoader* loader, platform::Error* error) {
    platform::Ref<TTRequestLoader> keep(loader);
    platform::Ref<TTURLRequestQueue> keepQueue(this);
    std::string name;
    // Before failing, a bundled file named like the URL's last component is used as the answer. It
    // takes the normal success path, including storage under the cache key.
    if (std::optional<platform::Bytes> data = loadFromBundle2(loader->urlPath(), &name)) {
        platform::log("Using bundled %s for %s", name.c_str(), loader->urlPath().c_str());
        loaderDidLoadResponse(loader, nullptr, *data);
        return;
    }
    removeLoader(loader);
    loader->dispatchError(error);
    loadNextInQueue();
}

void TTURLRequestQueue::loaderDidCancel(TTRequestLoader* loader, bool wasLoading) {
    platform::Ref<TTRequestLoader> keep(loader);
    removeLoader(loader);
    // Only a loader that was loading freed a slot, so only then is the queue drained.
    if (wasLoading) loadNextInQueue();
}

void TTURLRequestQueue::cancelRequest(TTURLRequest* request) {
    if (!request) return;
    // The first loader holding the request is asked to cancel that request alone; how it treats
    // its other shared requests is up to the loader.
    for (const auto& loader : loaders_) {
        if (loader->containsRequest(request)) {
            platform::Ref<TTRequestLoader> keep = loader;
            keep->cancel(request);
            return;
        }
    }
}

void TTURLRequestQueue::cancelRequestsWithDelegate(platform::Object* delegate) {
    // Matches are collected first, because cancelling changes loaders_ while it would still be
    // walked.
    std::vector<platform::Ref<TTURLRequest>> found;
    for (const auto& loader : loaders_) {
        for (const auto& request : loader->requests()) {
            auto* info = dynamic_cast<TTUserInfo*>(request->userInfo());
            // A request matches through a delegate, or through a TTUserInfo whose weakRef is the
            // object.
            if (request->hasDelegate(delegate) || (info && info->weakRef() == delegate))
                found.push_back(request);
        }
    }
    for (const auto& request : found)
        cancelRequest(request.get());
}

void TTURLRequestQueue::cancelAllRequests() {
    // Walks a copy, because each cancel may remove its loader from loaders_.
    std::vector<platform::Ref<TTRequestLoader>> loaders = loaders_;
    for (const auto& loader : loaders)
        loader->cancel();
}

platform::Ref<platform::URLRequest> TTURLRequestQueue::createNSURLRequest(TTURLRequest* request,
                                                                          const std::string* url) {
    // An explicit url wins over the request's own. With neither, an empty URL is used.
    std::string target = url ? *url : (request ? request->urlPath() : std::string());
    platform::Ref<platform::URLRequest> out = platform::URLRequest::make(target, kTimeout);
    // The user agent is written before the request's own headers are applied.
    if (userAgent_) out->setValue(*userAgent_, "User-Agent");
    // Without a request, only the URL, timeout and user agent are set.
    if (!request) return out;
    out->setHTTPShouldHandleCookies(request->shouldHandleCookies());
    if (!request->httpMethod().empty()) {
        // "post" and "put" in any letter case are sent as the methods they stand for.
        std::string method = request->httpMethod();
        // Example: "post" is sent as "POST", while "patch" keeps its case.
        if (request->isPostOrPutIgnoringCase())
            std::transform(method.begin(), method.end(), method.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        out->setHTTPMethod(method);
    }
    // The body is built again here from the same fields, giving the bytes checked at send.
    if (std::optional<std::string> type = request->contentType()) out->setValue(*type, "Content-Type");
    if (std::optional<platform::Bytes> body = request->httpBody()) out->setHTTPBody(std::move(*body));
    for (const auto& [name, value] : request->headers())
        out->setValue(value, name);
    int policy = request->cachePolicy();
    TTURLCache* cache = TTURLCache::sharedCache();
    // If-None-Match is sent only when an ETag is stored for the key and its data still exists
    // within the request's expiry age. Otherwise a plain request fetches a full answer.
    if (!cache->disableDiskCache() && (policy & kCacheDisk) && (policy & kCacheEtag)) {
        std::optional<std::string> etag = cache->etagForKey(request->cacheKey());
        if (etag && !etag->empty() &&
            cacheDataExists(request->urlPath(), request->cacheKey(), request->cacheExpirationAge(),
                            !suspended_ && (policy & kCacheDisk)))
            out->setValue(*etag, "If-None-Match");
    }
    return out;
}
