/*
 * Runs one URL load on behalf of every request attached to it. The queue calls initForRequest with
 * the first request, may attach more through addRequest, then starts with load or
 * loadSynchronously. Connection callbacks collect the answer, and finishLoading hands it to the
 * queue, which calls back into processResponse and the dispatch methods to reach each request's
 * delegates. Cancelling per request detaches it, and the last one out stops the connection.
 * connectToURL raises the shared network-activity count, and the paths that end a connection lower
 * it.
 */
#include "uitoolkit/network/TTRequestLoader.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <utility>

#include "uitoolkit/network/TTNetworkActivity.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

namespace {

// An announced length reserves no more than this up front; the body may still grow past it.
constexpr std::int64_t kMaximumReservation = 1 << 20;

bool isPlainGet(const TTURLRequest* request) {
    const std::string& method = request->httpMethod();
    // An empty method counts as GET, and GET is compared without case; the post-or-put test must
    // also fail.
    return (method.empty() || strcasecmp(method.c_str(), "GET") == 0) && !request->isPostOrPutIgnoringCase();
}

// What a person reads when a server answers with an error status: the status and, for the common ones,
// its name.
std::string httpStatusText(int status) {
    static const std::pair<int, const char*> kNames[] = {
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {408, "Request Timeout"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    // For example, 404 gives "The server answered with an error (HTTP 404 Not Found)." while 418,
    // which is not listed, ends in "(HTTP 418)."
    std::string text = "The server answered with an error (HTTP " + std::to_string(status);
    for (const auto& [code, name] : kNames)
        if (code == status) text += std::string(" ") + name;
    return text + ").";
}

} // namespace

TTRequestLoader::TTRequestLoader() = default;

TTRequestLoader::~TTRequestLoader() {
    // A loader destroyed mid-load still stops its connection and gives back its share of the
    // activity count.
    if (connection_) {
        connection_->cancel();
        TTNetworkRequestStopped();
    }
}

bool TTRequestLoader::initForRequest(TTURLRequest* request, TTURLRequestQueue* queue) {
    urlPath_ = request->urlPath();
    queue_ = queue;
    // Key, policy and age come from the first request only; requests that join later do not change
    // them.
    cacheKey_ = request->cacheKey();
    cachePolicy_ = request->cachePolicy();
    cacheExpirationAge_ = request->cacheExpirationAge();
    requests_ = {platform::Ref<TTURLRequest>(request)};
    first_.reset(request);
    // Two retries, spent only by connectionDidFailWithError when the host could not be found.
    retriesLeft_ = 2;
    platform::Ref<platform::Error> ignored;
    // A request with a body, or any non-GET request, gets a loader no other request may join; the
    // error from httpBody is not looked at.
    shared_ = isPlainGet(request) && !request->httpBody(&ignored);
    return true;
}

platform::Ref<TTURLRequestQueue> TTRequestLoader::queue() const {
    return queue_.lock();
}

bool TTRequestLoader::containsRequest(const TTURLRequest* request) const {
    return std::any_of(requests_.begin(), requests_.end(), [&](const auto& r) { return r.get() == request; });
}

void TTRequestLoader::addRequest(TTURLRequest* request) {
    requests_.emplace_back(request);
}

void TTRequestLoader::removeRequest(TTURLRequest* request) {
    std::erase_if(requests_, [&](const auto& r) { return r.get() == request; });
}

void TTRequestLoader::load(const std::string& url) {
    // A call while a connection is open does nothing.
    if (!connection_) connectToURL(url);
}

void TTRequestLoader::connectToURL(const std::string& url) {
    platform::Ref<TTURLRequestQueue> q = queue();
    if (!q) return;
    TTNetworkRequestStarted();
    // Requests that joined later share the first one's method, headers and cookie handling: all are GETs.
    platform::Ref<platform::URLRequest> request = q->createNSURLRequest(first_.get(), &url);
    // Cleared so a restarted load never begins with an earlier attempt's response or data.
    responseData_.clear();
    response_ = nullptr;
    connection_ = platform::URLConnection::make(request.get(), this);
}

void TTRequestLoader::loadSynchronously(const std::string& url) {
    platform::Ref<TTURLRequestQueue> q = queue();
    if (!q) return;
    // Keeps the loader alive while the queue's callbacks below may drop it.
    platform::Ref<TTRequestLoader> keep(this);
    TTNetworkRequestStarted();
    platform::Ref<platform::URLRequest> request = q->createNSURLRequest(first_.get(), &url);
    platform::Ref<platform::URLResponse> response;
    platform::Ref<platform::Error> error;
    std::optional<platform::Bytes> body =
        platform::URLConnection::sendSynchronousRequest(request.get(), &response, &error);
    // Every exit below lowers the activity count before the queue hears anything.
    if (!body) {
        TTNetworkRequestStopped();
        q->loaderDidFailLoadWithError(this, error.get());
        return;
    }
    // False means the answer was over the queue's size limit, and the requests were already
    // cancelled.
    if (!receiveResponse(response.get())) {
        TTNetworkRequestStopped();
        return;
    }
    // Appended after receiveResponse cleared and reserved the buffer. loadSynchronously never sets
    // connection_, so isLoading stays false here.
    responseData_.insert(responseData_.end(), body->begin(), body->end());
    TTNetworkRequestStopped();
    finishLoading();
}

void TTRequestLoader::cancel() {
    platform::Ref<TTRequestLoader> keep(this);
    // Iterates a copy, because cancel(request) removes each request from requests_.
    std::vector<platform::Ref<TTURLRequest>> requests = requests_;
    for (const auto& request : requests)
        cancel(request.get());
}

bool TTRequestLoader::cancel(TTURLRequest* request) {
    platform::Ref<TTRequestLoader> keep(this);
    // An unknown request is skipped, but the check below still runs, so a cancel on a loader with
    // no requests still stops it and tells the queue.
    if (containsRequest(request)) {
        platform::Ref<TTURLRequest> keepRequest(request);
        request->setIsLoading(false);
        for (const auto& delegate : request->liveDelegates())
            delegate->requestDidCancelLoad(request);
        // Delegates hear the cancel before the request is detached, while it is still in
        // requests_.
        removeRequest(request);
    }
    if (!requests_.empty()) return true;
    bool wasLoading = connection_ != nullptr;
    if (connection_) {
        TTNetworkRequestStopped();
        // Moved out first, so isLoading reads false during the cancel and during the queue's
        // callback.
        platform::Ref<platform::URLConnection> connection = std::move(connection_);
        connection->cancel();
    }
    // wasLoading tells the queue whether an open connection was stopped.
    if (platform::Ref<TTURLRequestQueue> q = queue()) q->loaderDidCancel(this, wasLoading);
    return false;
}

platform::Ref<platform::Error> TTRequestLoader::processResponse(platform::URLResponse* response,
                                                                const TTURLPayload& payload) {
    // Copied so that a processor or delegate cancelling a request mid-loop does not change who is
    // visited; dispatchLoaded and its siblings do the same.
    std::vector<platform::Ref<TTURLRequest>> requests = requests_;
    for (const auto& request : requests) {
        if (TTURLResponse* processor = request->response()) {
            platform::Ref<TTURLResponse> keep(processor);
            if (platform::Ref<platform::Error> error = processor->request(request.get(), response, payload))
                return error;
        }
    }
    return nullptr;
}

void TTRequestLoader::dispatchLoaded(double timestamp) {
    std::vector<platform::Ref<TTURLRequest>> requests = requests_;
    for (const auto& request : requests) {
        // Timestamp and loading flag are set before any delegate runs, so each delegate reads the
        // final state.
        request->setTimestamp(timestamp);
        request->setIsLoading(false);
        for (const auto& delegate : request->liveDelegates())
            delegate->requestDidFinishLoad(request.get());
    }
}

void TTRequestLoader::dispatchError(platform::Error* error) {
    platform::Ref<platform::Error> keepError(error);
    std::vector<platform::Ref<TTURLRequest>> requests = requests_;
    for (const auto& request : requests) {
        request->setIsLoading(false);
        for (const auto& delegate : request->liveDelegates())
            delegate->request(request.get(), error);
    }
}

void TTRequestLoader::dispatchLoadedBytes(long long bytesLoaded, long long bytesExpected) {
    std::vector<platform::Ref<TTURLRequest>> requests = requests_;
    for (const auto& request : requests) {
        // Upload progress: every request gets the same running totals, for example 4096 of 10000
        // bytes written.
        request->setTotalBytesLoaded(bytesLoaded);
        request->setTotalBytesExpected(bytesExpected);
        for (const auto& delegate : request->liveDelegates())
            delegate->requestDidUploadData(request.get());
    }
}

void TTRequestLoader::dispatchAuthenticationChallenge(platform::URLAuthenticationChallenge* challenge) {
    platform::Ref<platform::URLAuthenticationChallenge> keep(challenge);
    bool asked = false;
    std::vector<platform::Ref<TTURLRequest>> requests = requests_;
    for (const auto& request : requests) {
        for (const auto& delegate : request->liveDelegates()) {
            if (auto* answerer = dynamic_cast<TTURLRequestChallengeDelegate*>(delegate.get())) {
                // Any delegate of the answering type counts as asked, whatever it then does with
                // the challenge.
                asked = true;
                answerer->request(request.get(), challenge);
            }
        }
    }
    // Nobody can answer: the 401 is the answer rather than a connection left waiting.
    if (!asked)
        if (platform::Ref<platform::URLAuthenticationChallengeSender> sender = challenge->sender())
            sender->continueWithoutCredentialForAuthenticationChallenge(challenge);
}

void TTRequestLoader::setRespondedFromCache() {
    for (const auto& request : requests_)
        request->setRespondedFromCache(true);
}

bool TTRequestLoader::receiveResponse(platform::URLResponse* response) {
    response_.reset(response);
    responseData_.clear();
    // -1 when absent or not a length.
    std::int64_t length = response ? response->expectedContentLength() : -1;
    platform::Ref<TTURLRequestQueue> q = queue();
    // Zero means no limit; it is also used when the queue is gone.
    std::size_t limit = q ? q->maxContentLength() : 0;
    // For example, a limit of 5,000,000 with an announced 6,000,000 cancels every request, while
    // an unknown length (-1) passes the check.
    if (limit && length >= 0 && static_cast<std::uint64_t>(length) > limit) {
        cancel();
        return false;
    }
    if (length > 0) responseData_.reserve(static_cast<std::size_t>(std::min(length, kMaximumReservation)));
    return true;
}

void TTRequestLoader::connectionDidReceiveResponse(platform::URLConnection*,
                                                   platform::URLResponse* response) {
    // The result is dropped: on the too-large path, cancel has already detached everything.
    receiveResponse(response);
}

void TTRequestLoader::connectionDidReceiveData(platform::URLConnection*, const platform::Bytes& data) {
    responseData_.insert(responseData_.end(), data.begin(), data.end());
}

void TTRequestLoader::connectionDidSendBodyData(platform::URLConnection*, std::int64_t,
                                                std::int64_t totalBytesWritten,
                                                std::int64_t totalBytesExpectedToWrite) {
    // The per-call byte count is unused; only running totals reach the requests.
    dispatchLoadedBytes(totalBytesWritten, totalBytesExpectedToWrite);
}

void TTRequestLoader::connectionDidReceiveAuthenticationChallenge(
    platform::URLConnection*, platform::URLAuthenticationChallenge* challenge) {
    dispatchAuthenticationChallenge(challenge);
}

void TTRequestLoader::connectionDidFinishLoading(platform::URLConnection*) {
    // Held because the queue's callbacks may release this loader before the method returns.
    platform::Ref<TTRequestLoader> keep(this);
    TTNetworkRequestStopped();
    // Done before the results go out, so that a delegate cancelling meanwhile finds no connection.
    connection_ = nullptr;
    finishLoading();
}

void TTRequestLoader::finishLoading() {
    platform::Ref<TTURLRequestQueue> q = queue();
    // Response and data are moved out, so the loader holds neither once the queue is called; with
    // the queue gone, they are simply discarded.
    platform::Ref<platform::URLResponse> response = std::move(response_);
    platform::Bytes data = std::move(responseData_);
    responseData_.clear();
    if (!q) return;
    // No response counts as status 0 and falls into the error branch; only 2xx loads, and 304
    // reports unmodified.
    int status = response ? response->statusCode() : 0;
    if (status >= 200 && status < 300) {
        q->loaderDidLoadResponse(this, response.get(), data);
    } else if (status == 304) {
        q->loaderDidLoadUnmodifiedResponse(this, response.get());
    } else {
        platform::Ref<platform::Error> error =
            platform::Error::make(platform::kURLErrorDomain, status, httpStatusText(status));
        q->loaderDidFailLoadWithError(this, error.get());
    }
}

void TTRequestLoader::connectionDidFailWithError(platform::URLConnection*, platform::Error* error) {
    platform::Ref<TTRequestLoader> keep(this);
    TTNetworkRequestStopped();
    connection_ = nullptr;
    response_ = nullptr;
    responseData_.clear();
    // A host that cannot be found is retried up to twice (retriesLeft_ 2, 1, 0) from urlPath_.
    // load connects again because connection_ was just cleared, and connectToURL raises the
    // activity count lowered above.
    if (error->domain() == platform::kURLErrorDomain && error->code() == platform::kURLErrorCannotFindHost &&
        retriesLeft_ > 0) {
        --retriesLeft_;
        load(urlPath_);
        return;
    }
    // Other errors, and the third host failure, go to the queue.
    if (platform::Ref<TTURLRequestQueue> q = queue()) q->loaderDidFailLoadWithError(this, error);
}
