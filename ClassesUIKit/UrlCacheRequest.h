// One GET or POST whose answer is cached under a key in a cache folder. It holds up to three states (0 the
// bundle file, 1 the stored download, 2 the download just completed); `SendRequest` answers at once from a
// stored state younger than the update interval, or queues a download on the connection queue.
//
// Threads: `SendRequest` from any thread (an immediate answer comes on that thread; a download is always
// queued on the main thread). Results, validation, storing and the delegate call run on the main thread.
// The delegate is a zeroing weak reference: a delegate gone before the answer hears nothing.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "ClassesUIKit/UrlCacheRequestDelegate.h"
#include "ClassesUIKit/UrlCacheState.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Object.h"
#include "platform/net/Error.h"

class UrlCacheRequest : public platform::Object, public UrlConnectionManagerClient {
public:
    enum Level { kBundle = 0, kCached = 1, kFresh = 2, kNone = 3 };
    using OptString = std::optional<std::string>;

    ~UrlCacheRequest() override;

    // A timeout of zero or less becomes 10 s; a null hash key becomes the URL; an empty URL is none.
    // `bundledFile` (empty: none) makes the bundle state.
    bool initWithUrlGet(const std::string& url, const OptString& cacheFolder, const OptString& hashKey,
                        double timeoutInterval, double refreshInterval, int priority,
                        const std::string& bundledFile, const std::string& bundledFolder,
                        UrlCacheRequestDelegate* delegate);
    bool initWithUrlGet(const std::string& url, const OptString& hashKey, double timeoutInterval,
                        double refreshInterval, int priority, const std::string& bundledFile,
                        const std::string& bundledFolder, UrlCacheRequestDelegate* delegate);
    bool initWithUrlGet(const std::string& url, const OptString& hashKey, UrlCacheRequestDelegate* delegate);
    bool initWithUrlPost(const std::string& url, const OptString& cacheFolder, const OptString& hashKey,
                         double timeoutInterval, double refreshInterval, int priority, const OptString& body,
                         const std::string& bundledFile, const std::string& bundledFolder,
                         UrlCacheRequestDelegate* delegate);
    bool initWithUrlPost(const std::string& url, const OptString& hashKey, double timeoutInterval,
                         double refreshInterval, int priority, const OptString& body,
                         const std::string& bundledFile, const std::string& bundledFolder,
                         UrlCacheRequestDelegate* delegate);
    bool initWithUrlPost(const std::string& url, const OptString& hashKey, const OptString& body,
                         UrlCacheRequestDelegate* delegate);

    // A photo stored on the device: `fileName` is the key and there is no URL.
    bool initWithUrlLocalPhoto(const std::string& fileName, const OptString& cacheFolder,
                               UrlCacheRequestDelegate* delegate);

    void SendRequest();
    // The state of a slot; null for a level outside 0..2.
    UrlCacheState* GetState(int level) const;
    int GetMostRecentLevel() const;
    UrlCacheState* GetMostRecentState() const { return GetState(GetMostRecentLevel()); }
    bool WillUseCache() const;
    // Forgets the cached and fresh states (the files stay).
    void FlushCache();
    // Drops the request from the connection queue; no delegate call follows.
    void CancelRequest();
    void Response(platform::Bytes* data, platform::Error* error) override;
    void runRequestInMainThread(platform::URLRequest* urlRequest);

    const OptString& Url() const { return Url_; }
    const std::string& HashKey() const { return HashKey_; }
    double UpdateInterval() const { return UpdateInterval_; }
    double TimeoutInterval() const { return TimeoutInterval_; }
    int RequestPriority() const override { return RequestPriority_; }
    const std::string& BundledFolder() const { return BundledFolder_; }
    // Why the last transfer failed (an HTTP error status has the domain "HTTP" and the status as its
    // code); null before any answer and after a success. Read it in `completed`.
    platform::Error* LastError() const { return LastError_.get(); }

private:
    bool init(const OptString& url, const OptString& cacheFolder, const OptString& hashKey, double timeout,
              double refresh, int priority, int method, const OptString& body, const std::string& bundledFile,
              const std::string& bundledFolder, UrlCacheRequestDelegate* delegate);
    void answer(int code);

    std::array<platform::Ref<UrlCacheState>, 3> States;
    OptString Url_;
    std::string HashKey_;
    OptString Body;
    OptString CacheFolder;
    double UpdateInterval_ = 0, TimeoutInterval_ = 10;
    int RequestPriority_ = 1, RequestMethod = 0;
    std::string BundledFolder_;
    platform::Ref<platform::Error> LastError_;
    platform::Weak<platform::Object> delegateObject_;
    UrlCacheRequestDelegate* Delegate = nullptr;
};
