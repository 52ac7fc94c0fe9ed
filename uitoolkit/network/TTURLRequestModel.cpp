/*
 * Keeps a model's load state in step with its request. The delegate callbacks set or clear
 * loadingRequest_, and a full finish records the request's timestamp and cache key before the
 * model's own notification is raised. The time and key decide isLoaded and isOutdated, and
 * invalidate acts on the cached entry through the shared cache.
 */
#include "uitoolkit/network/TTURLRequestModel.h"

#include "platform/foundation/Clock.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

TTURLRequestModel::~TTURLRequestModel() {
    // The requests can no longer reach this model (it is going), so its cancel answer is given here.
    TTURLRequestQueue::mainQueue()->cancelRequestsWithDelegate(this);
    // The request is moved into a local so it stays alive across cancel. It is then restored, so
    // requestDidCancelLoad clears it exactly as a normal cancel would.
    if (platform::Ref<TTURLRequest> request = std::move(loadingRequest_)) {
        request->cancel();
        loadingRequest_ = request;
        requestDidCancelLoad(request.get());
    }
}

bool TTURLRequestModel::isOutdated() const {
    // Without a key, a model that was loaded is outdated and one never loaded is not.
    if (!cacheKey_) return loadedTime_.has_value();
    if (!loadedTime_) return false;
    return platform::Clock::wallTime() - *loadedTime_ > TTURLCache::sharedCache()->invalidationAge();
}

void TTURLRequestModel::cancel() {
    if (platform::Ref<TTURLRequest> request = loadingRequest_) request->cancel();
}

void TTURLRequestModel::invalidate(bool erase) {
    if (!cacheKey_) return;
    if (erase)
        TTURLCache::sharedCache()->removeKey(*cacheKey_);
    else
        TTURLCache::sharedCache()->invalidateKey(*cacheKey_);
    cacheKey_.reset();
}

void TTURLRequestModel::reset() {
    cacheKey_.reset();
    loadedTime_.reset();
}

void TTURLRequestModel::requestDidStartLoad(TTURLRequest* request) {
    loadingRequest_.reset(request);
    didStartLoad();
}

void TTURLRequestModel::requestDidFinishLoad(TTURLRequest* request) {
    // Finishing a load-more keeps the time and key of the last full load.
    if (!isLoadingMore_) {
        loadedTime_ = request->timestamp();
        cacheKey_ = request->cacheKey();
    }
    loadingRequest_ = nullptr;
    didFinishLoad();
}

void TTURLRequestModel::request(TTURLRequest*, platform::Error* error) {
    loadingRequest_ = nullptr;
    didFailLoadWithError(error);
}

void TTURLRequestModel::requestDidCancelLoad(TTURLRequest*) {
    loadingRequest_ = nullptr;
    didCancelLoad();
}
