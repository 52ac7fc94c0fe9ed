// Turns requests into answers: from the memory image cache, local "bundle://" and "documents://" files and
// the disk cache when the policy allows, else through a loader per cache key (GET requests of one key
// share a connection). At most 5 loaders load at once; the rest wait, oldest first, and start as others
// end or from a 0.3 s timer. While suspended no waiting loader starts and requests read nothing from disk;
// running connections go on. Answers are written to the disk cache with their ETags, revalidated with
// "If-None-Match", and a failed load is answered from a bundle file named like the URL's last component.
//
// Errors reach the request delegates: kURLErrorDomain -1000 for an empty URL, the connection's own code
// (host not found is tried twice more), the HTTP status as code; kCocoaErrorDomain 260 for a local file
// or revalidated copy that cannot be read, 517 for a form field the charset cannot hold; the processor's
// own. Main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "uitoolkit/network/TTRequestLoader.h"
#include "uitoolkit/network/TTURLRequest.h"

class TTURLRequestQueue : public platform::Object {
public:
    static TTURLRequestQueue* mainQueue();
    // Replaces the shared queue (the old one's timer stops); the same object again does nothing.
    static void setMainQueue(TTURLRequestQueue* queue);
    // Tests: cancels everything of the shared queue and forgets it.
    static void purgeMainQueue();

    ~TTURLRequestQueue() override;

    bool sendRequest(TTURLRequest* request);
    // Loads while the caller waits; the delegates have been told when it returns. True when answered from
    // a cache.
    bool sendSynchronousRequest(TTURLRequest* request);
    void cancelRequest(TTURLRequest* request);
    void cancelRequestsWithDelegate(platform::Object* delegate);
    void cancelAllRequests();
    // The request a loader sends: `url`, else the request's own URL.
    platform::Ref<platform::URLRequest> createNSURLRequest(TTURLRequest* request, const std::string* url);

    bool suspended() const { return suspended_; }
    void setSuspended(bool suspended);
    // Largest accepted "Content-Length" in bytes; 0 takes any.
    std::size_t maxContentLength() const { return maxContentLength_; }
    void setMaxContentLength(std::size_t bytes) { maxContentLength_ = bytes; }
    const std::optional<std::string>& userAgent() const { return userAgent_; }
    void setUserAgent(std::optional<std::string> agent) { userAgent_ = std::move(agent); }
    float imageCompressionQuality() const { return imageCompressionQuality_; }
    void setImageCompressionQuality(float quality) { imageCompressionQuality_ = quality; }

    // Loaders counted as loading, every loader (loading or waiting), and those waiting.
    int totalLoading() const { return totalLoading_; }
    const std::vector<platform::Ref<TTRequestLoader>>& loaders() const { return loaders_; }
    const std::vector<platform::Ref<TTRequestLoader>>& loaderQueue() const { return loaderQueue_; }

    // From loaders.
    void loaderDidLoadResponse(TTRequestLoader* loader, platform::URLResponse* response,
                               const platform::Bytes& data);
    void loaderDidLoadUnmodifiedResponse(TTRequestLoader* loader, platform::URLResponse* response);
    void loaderDidFailLoadWithError(TTRequestLoader* loader, platform::Error* error);
    void loaderDidCancel(TTRequestLoader* loader, bool wasLoading);

private:
    struct Lookup {
        bool hit = false;
        TTURLPayload payload;
        platform::Ref<platform::Error> error;
        std::optional<double> timestamp;
    };
    bool loadRequestFromCache(TTURLRequest* request);
    Lookup loadFromCache(const std::string& url, const std::string& key, double expires, bool fromDisk);
    bool cacheDataExists(const std::string& url, const std::string& key, double expires, bool fromDisk);
    // The bundle file named like the URL's last path component, when it is a plain name of a regular file.
    std::optional<platform::Bytes> loadFromBundle2(const std::string& url, std::string* name);
    void executeLoader(TTRequestLoader* loader);
    void loadNextInQueue();
    void loadNextInQueueDelayed();
    void removeLoader(TTRequestLoader* loader);
    void invalidateTimer();
    void storeAnswer(TTRequestLoader* loader, platform::URLResponse* response, const platform::Bytes& data);

    std::vector<platform::Ref<TTRequestLoader>> loaders_, loaderQueue_;
    platform::Ref<platform::Timer> loaderQueueTimer_;
    int totalLoading_ = 0;
    std::size_t maxContentLength_ = 150000;
    std::optional<std::string> userAgent_;
    float imageCompressionQuality_ = 0.75f;
    bool suspended_ = false;
};
