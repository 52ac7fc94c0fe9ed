// One connection for one cache key, serving every request that shares it (GET requests join; a request
// with a body has a loader of its own). Made and owned by the request queue; results go to the queue,
// which fans them out through the loader to the requests' delegates.
//
// Ownership: the loader keeps its requests and its connection; the queue is referred to weakly. Destroying
// a loader stops its connection. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/URLConnection.h"
#include "uitoolkit/network/TTURLRequest.h"

class TTURLRequestQueue;

class TTRequestLoader : public platform::Object, public platform::URLConnectionDelegate {
public:
    TTRequestLoader();
    ~TTRequestLoader() override;
    bool initForRequest(TTURLRequest* request, TTURLRequestQueue* queue);

    const std::string& urlPath() const { return urlPath_; }
    const std::string& URL() const { return urlPath_; }
    const std::string& cacheKey() const { return cacheKey_; }
    int cachePolicy() const { return cachePolicy_; }
    double cacheExpirationAge() const { return cacheExpirationAge_; }
    const std::vector<platform::Ref<TTURLRequest>>& requests() const { return requests_; }
    bool isLoading() const { return connection_ != nullptr; }
    int retriesLeft() const { return retriesLeft_; }
    // Whether other GET requests of its key may join it: made for a GET without a body.
    bool isShared() const { return shared_; }
    bool containsRequest(const TTURLRequest* request) const;

    void addRequest(TTURLRequest* request);
    void removeRequest(TTURLRequest* request);

    void load(const std::string& url);
    void loadSynchronously(const std::string& url);
    // Cancels every request.
    void cancel();
    // Cancels one request: its delegates hear requestDidCancelLoad. True while other requests remain; the
    // last one stops the connection and tells the queue.
    bool cancel(TTURLRequest* request);

    // Asks each request's processor in turn; the first error ends the round.
    platform::Ref<platform::Error> processResponse(platform::URLResponse* response,
                                                   const TTURLPayload& payload);
    void dispatchLoaded(double timestamp);
    void dispatchError(platform::Error* error);
    void dispatchLoadedBytes(long long bytesLoaded, long long bytesExpected);
    void dispatchAuthenticationChallenge(platform::URLAuthenticationChallenge* challenge);
    void setRespondedFromCache();

    // The queue's bookkeeping: whether this loader is counted in its `totalLoading`.
    bool counted() const { return counted_; }
    void setCounted(bool counted) { counted_ = counted; }

    void connectionDidReceiveResponse(platform::URLConnection*, platform::URLResponse* response) override;
    void connectionDidReceiveData(platform::URLConnection*, const platform::Bytes& data) override;
    void connectionDidSendBodyData(platform::URLConnection*, std::int64_t bytesWritten,
                                   std::int64_t totalBytesWritten,
                                   std::int64_t totalBytesExpectedToWrite) override;
    void
    connectionDidReceiveAuthenticationChallenge(platform::URLConnection*,
                                                platform::URLAuthenticationChallenge* challenge) override;
    void connectionDidFinishLoading(platform::URLConnection*) override;
    void connectionDidFailWithError(platform::URLConnection*, platform::Error* error) override;

private:
    void connectToURL(const std::string& url);
    // False when the answer ended the load (too large: the requests were cancelled).
    bool receiveResponse(platform::URLResponse* response);
    void finishLoading();
    platform::Ref<TTURLRequestQueue> queue() const;

    std::string urlPath_, cacheKey_;
    platform::Weak<TTURLRequestQueue> queue_;
    int cachePolicy_ = kCacheDefault;
    double cacheExpirationAge_ = 0;
    std::vector<platform::Ref<TTURLRequest>> requests_;
    platform::Ref<TTURLRequest> first_;
    platform::Ref<platform::URLConnection> connection_;
    platform::Ref<platform::URLResponse> response_;
    platform::Bytes responseData_;
    int retriesLeft_ = 2;
    bool shared_ = false, counted_ = false;
};
