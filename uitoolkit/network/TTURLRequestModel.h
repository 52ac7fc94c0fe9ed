// A model that loads through one request at a time: as the request's delegate it turns the request's
// callbacks into its own state and notifications. Derived models build and send their requests with the
// model among the delegates.
//
// A model destroyed while loading cancels its request; its observers hear modelDidCancelLoad (from this
// class's own answers, the derived part being gone) and nothing after. They must not keep the model then.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "uitoolkit/network/TTModel.h"
#include "uitoolkit/network/TTURLRequest.h"

class TTURLRequestModel : public TTModel, public TTURLRequestDelegate {
public:
    ~TTURLRequestModel() override;

    TTURLRequest* loadingRequest() const { return loadingRequest_.get(); }
    // Wall-clock seconds of the last full load.
    std::optional<double> loadedTime() const { return loadedTime_; }
    void setLoadedTime(std::optional<double> time) { loadedTime_ = time; }
    const std::optional<std::string>& cacheKey() const { return cacheKey_; }
    void setCacheKey(std::optional<std::string> key) { cacheKey_ = std::move(key); }
    void setIsLoadingMore(bool more) { isLoadingMore_ = more; }
    bool hasNoMore() const { return hasNoMore_; }
    void setHasNoMore(bool none) { hasNoMore_ = none; }

    bool isLoaded() const override { return loadedTime_.has_value(); }
    bool isLoading() const override { return loadingRequest_ != nullptr; }
    bool isLoadingMore() const override { return isLoadingMore_; }
    // Without a cache key: outdated once loaded. With one: older than the shared cache's invalidation age.
    bool isOutdated() const override;
    void cancel() override;
    // Backdates (or, with `erase`, removes) the cached data of the last load and forgets its key.
    void invalidate(bool erase) override;
    // Forgets the last load.
    void reset();

    void requestDidStartLoad(TTURLRequest* request) override;
    void requestDidFinishLoad(TTURLRequest* request) override;
    void request(TTURLRequest* request, platform::Error* error) override;
    void requestDidCancelLoad(TTURLRequest* request) override;

private:
    platform::Ref<TTURLRequest> loadingRequest_;
    std::optional<double> loadedTime_;
    std::optional<std::string> cacheKey_;
    bool isLoadingMore_ = false, hasNoMore_ = false;
};
