/*
 * Holds the states a cached request can answer from, made at init from the bundle file and the
 * stored download. SendRequest answers at once from a stored state younger than the update
 * interval, or sends a download through the shared connection queue on the main thread. Response
 * records the error, lets an optional validator reject the bytes, and stores accepted bytes as one
 * state that fills both the cached and fresh slots before calling the delegate. The delegate is
 * called only while a weak reference to it as platform::Object still locks. The destructor cancels
 * any queued transfer for this request.
 */
#include "ClassesUIKit/UrlCacheRequest.h"

#include <cmath>

#include "ClassesUIKit/UrlCacheStateBundled.h"
#include "ClassesUIKit/UrlCacheStateLocalPhoto.h"
#include "ClassesUIKit/UrlCacheStateWebSimple.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"

using namespace platform;

namespace {
// Used when a caller passes a timeout of zero or less, and by the short initializers.
constexpr double kDefaultTimeout = 10;
// The queue clients of this framework share when none was made before.
constexpr int kDefaultMaxConnections = 3;
} // namespace

UrlCacheRequest::~UrlCacheRequest() {
    // Cancelling here makes the queue drop this request before its memory is freed.
    CancelRequest();
}

bool UrlCacheRequest::init(const OptString& url, const OptString& cacheFolder, const OptString& hashKey,
                           double timeout, double refresh, int priority, int method, const OptString& body,
                           const std::string& bundledFile, const std::string& bundledFolder,
                           UrlCacheRequestDelegate* delegate) {
    // An empty URL is no URL: such a request only answers from a stored file.
    Url_ = url && !url->empty() ? url : std::nullopt;
    // With neither a hash key nor a URL, the key is empty. An empty-string URL also gives an empty
    // key, because the default comes from url and not from Url_.
    HashKey_ = hashKey ? *hashKey : url.value_or("");
    CacheFolder = cacheFolder;
    TimeoutInterval_ = timeout <= 0 ? kDefaultTimeout : timeout;
    UpdateInterval_ = refresh;
    RequestPriority_ = priority;
    RequestMethod = method;
    Body = body;
    BundledFolder_ = bundledFolder;
    Delegate = delegate;
    // The delegate must also be a platform::Object, so a weak reference can tell whether it still
    // exists. The assertion stops a delegate that is not one.
    delegateObject_ = dynamic_cast<Object*>(delegate);
    PLATFORM_ASSERT(!delegate || delegateObject_.lock(),
                    "a UrlCacheRequest delegate must derive from platform::Object");
    // Clearing the slots means a second init keeps no states from the first.
    States = {};
    if (!bundledFile.empty()) {
        Ref<UrlCacheStateBundled> bundle = make<UrlCacheStateBundled>();
        bundle->initWithStateFromBundle(bundledFile, bundledFolder);
        States[kBundle] = bundle;
    }
    Ref<UrlCacheStateWebSimple> cached = make<UrlCacheStateWebSimple>();
    cached->initWithStateFromCacheFile(CacheFolder, HashKey_);
    // The stored download fills slot 1 only when its file gave a CachedTime; otherwise the slot
    // stays empty.
    if (cached->CachedTime) States[kCached] = cached;
    return true;
}

bool UrlCacheRequest::initWithUrlGet(const std::string& url, const OptString& cacheFolder,
                                     const OptString& hashKey, double timeoutInterval, double refreshInterval,
                                     int priority, const std::string& bundledFile,
                                     const std::string& bundledFolder, UrlCacheRequestDelegate* delegate) {
    // Method 0 is sent as GET and 1 as POST.
    return init(url, cacheFolder, hashKey, timeoutInterval, refreshInterval, priority, 0, std::nullopt,
                bundledFile, bundledFolder, delegate);
}

bool UrlCacheRequest::initWithUrlGet(const std::string& url, const OptString& hashKey, double timeoutInterval,
                                     double refreshInterval, int priority, const std::string& bundledFile,
                                     const std::string& bundledFolder, UrlCacheRequestDelegate* delegate) {
    return init(url, std::nullopt, hashKey, timeoutInterval, refreshInterval, priority, 0, std::nullopt,
                bundledFile, bundledFolder, delegate);
}

bool UrlCacheRequest::initWithUrlGet(const std::string& url, const OptString& hashKey,
                                     UrlCacheRequestDelegate* delegate) {
    // The short form uses a refresh interval of 0. WillUseCache then compares an age against 0,
    // which is never true, so a request with a URL always downloads.
    return init(url, std::nullopt, hashKey, kDefaultTimeout, 0, 1, 0, std::nullopt, "", "", delegate);
}

bool UrlCacheRequest::initWithUrlPost(const std::string& url, const OptString& cacheFolder,
                                      const OptString& hashKey, double timeoutInterval,
                                      double refreshInterval, int priority, const OptString& body,
                                      const std::string& bundledFile, const std::string& bundledFolder,
                                      UrlCacheRequestDelegate* delegate) {
    return init(url, cacheFolder, hashKey, timeoutInterval, refreshInterval, priority, 1, body, bundledFile,
                bundledFolder, delegate);
}

bool UrlCacheRequest::initWithUrlPost(const std::string& url, const OptString& hashKey,
                                      double timeoutInterval, double refreshInterval, int priority,
                                      const OptString& body, const std::string& bundledFile,
                                      const std::string& bundledFolder, UrlCacheRequestDelegate* delegate) {
    return init(url, std::nullopt, hashKey, timeoutInterval, refreshInterval, priority, 1, body, bundledFile,
                bundledFolder, delegate);
}

bool UrlCacheRequest::initWithUrlPost(const std::string& url, const OptString& hashKey, const OptString& body,
                                      UrlCacheRequestDelegate* delegate) {
    return init(url, std::nullopt, hashKey, kDefaultTimeout, 0, 1, 1, body, "", "", delegate);
}

bool UrlCacheRequest::initWithUrlLocalPhoto(const std::string& fileName, const OptString& cacheFolder,
                                            UrlCacheRequestDelegate* delegate) {
    // init's result is not checked; it always returns true. The photo name serves as the hash key.
    // init turned the zero timeout into 10 s, so it is set back to 0 here. The web-cache state
    // init may have stored in slot 1 is replaced by the photo state, or by nothing.
    init(std::nullopt, cacheFolder, fileName, 0, 0, 0, 0, std::nullopt, "", "", delegate);
    TimeoutInterval_ = 0;
    States[kCached] = nullptr;
    Ref<UrlCacheStateLocalPhoto> photo = make<UrlCacheStateLocalPhoto>();
    photo->initWithStateFromCacheFile(fileName, cacheFolder);
    if (photo->CachedTime) States[kCached] = photo;
    return true;
}

UrlCacheState* UrlCacheRequest::GetState(int level) const {
    // The bounds check keeps kNone (3) from indexing past the three slots.
    if (level < 0 || level > 2) return nullptr;
    return States[level].get();
}

int UrlCacheRequest::GetMostRecentLevel() const {
    // The newest state wins: fresh, then cached, then bundle. After a stored answer, fresh and
    // cached hold the same object.
    if (States[kFresh]) return kFresh;
    if (States[kCached]) return kCached;
    if (States[kBundle]) return kBundle;
    return kNone;
}

bool UrlCacheRequest::WillUseCache() const {
    const int level = GetMostRecentLevel();
    UrlCacheState* state = GetState(level);
    // A bundle state never answers at once. Without a URL, any cached or fresh state does.
    if ((level != kCached && level != kFresh) || !state) return false;
    if (!Url_) return true;
    // Bytes kept only in memory (their store failed) are never fresh enough.
    if (!state->CachedTime) return false;
    // Example: with UpdateInterval_ 3600 and a CachedTime 1000 s ago, 1000 < 3600 gives true. fabs
    // also accepts a time in the future by its distance.
    return std::fabs(Clock::wallTime() - *state->CachedTime) < UpdateInterval_;
}

void UrlCacheRequest::FlushCache() {
    States[kCached] = nullptr;
    States[kFresh] = nullptr;
}

void UrlCacheRequest::CancelRequest() {
    // With no queue made yet there is nothing to cancel.
    if (UrlConnectionManager* queue = UrlConnectionManager::shared()) queue->CancelRequest(this);
}

void UrlCacheRequest::answer(int code) {
    // The strong reference keeps the delegate alive for the whole call.
    Ref<Object> alive = delegateObject_.lock();
    if (!alive) return;
    Delegate->completed(this, code, GetMostRecentState(), GetMostRecentLevel());
}

void UrlCacheRequest::SendRequest() {
    // A state kept only in memory (its store failed) has no CachedTime and never answers at once.
    if (WillUseCache()) {
        // This immediate answer carries code 0 and comes on the caller's thread.
        answer(0);
        return;
    }
    // A request with no URL and no usable cached state returns here without any delegate call.
    if (!Url_) return;
    Ref<URLRequest> request = URLRequest::make(*Url_, TimeoutInterval_);
    request->setHTTPMethod(RequestMethod == 1 ? "POST" : "GET");
    if (Body) request->setHTTPBody(Bytes(Body->begin(), Body->end()));
    if (Thread::isMainThread()) {
        runRequestInMainThread(request.get());
    } else {
        // The captured Ref keeps the request alive until the main run loop performs the block.
        Ref<UrlCacheRequest> self(this);
        RunLoop::main().perform([self, request] { self->runRequestInMainThread(request.get()); });
    }
}

void UrlCacheRequest::runRequestInMainThread(URLRequest* urlRequest) {
    // After this call shared() is not null, because a queue exists either way.
    UrlConnectionManager::CreateSingleton(kDefaultMaxConnections);
    UrlConnectionManager::shared()->SendRequest(this, urlRequest);
}

void UrlCacheRequest::Response(Bytes* data, Error* error) {
    // The error is recorded even when the delegate is gone. Null data without an error still gets
    // an unknown URL error, so LastError is set whenever the code is 1.
    LastError_.reset(error);
    if (!LastError_ && !data) LastError_ = Error::urlError(platform::kURLErrorUnknown);
    Ref<Object> alive = delegateObject_.lock();
    if (!alive) return;
    int code = 0;
    // On failure the states stay as they were, so the delegate gets the previous most recent state
    // with code 1.
    if (error || !data) {
        code = 1;
    } else {
        auto* validator = dynamic_cast<UrlCacheRequestValidator*>(Delegate);
        // Bytes a validator rejects are not stored, but the delegate still hears code 0 with the
        // previous states.
        if (!validator || validator->validate(this, *data)) {
            Ref<UrlCacheStateWebSimple> fresh = make<UrlCacheStateWebSimple>();
            fresh->initWithStateFromData(CacheFolder, HashKey_, *data);
            // Both slots get the new state, so a later WillUseCache sees it as the stored answer.
            States[kFresh] = fresh;
            States[kCached] = fresh;
        }
    }
    Delegate->completed(this, code, GetMostRecentState(), GetMostRecentLevel());
}
