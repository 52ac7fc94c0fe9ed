/*
 * Runs one feed download across two threads. downloadAndParse on the worker clears the buffer and
 * the done flag, queues the request on the main run loop and blocks on the condition variable. The
 * request callbacks on the main thread gather the bytes, parse them and queue the base class's
 * timing and delegate steps. Each ending path calls setDone to release the worker.
 */
#include "ClassesUIKit/QuibRssParser.h"

#include "ClassesUIKit/QuibNetworkActivity.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "uitoolkit/network/TTURLDataResponse.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

bool QuibRssParser::done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

void QuibRssParser::setDone() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    doneChanged_.notify_all();
}

void QuibRssParser::downloadAndParse(const std::string& url) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = false;
    }
    // An empty but present buffer, because the append paths only add bytes when xmlData_ holds a
    // value.
    xmlData_ = platform::Bytes();
    performOnMain(&RssParser::downloadStarted);
    platform::Ref<QuibRssParser> self(this);
    platform::RunLoop::main().perform([self, url] { self->downloadAndParseInner(url); });
    // A blocking wait: the main thread does all the work and wakes us.
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers a setDone that ran before the wait began, as well as spurious wakeups.
    doneChanged_.wait(lock, [this] { return done_; });
}

void QuibRssParser::downloadAndParseInner(const std::string& url) {
    rssConnection_ = TTURLRequest::requestWithURL(url, this);
    rssConnection_->setCachePolicy(kCacheDefault);
    bool reachable = QuibNetworkActivity::sharedInstance()->isNetworkReachable();
    // When reachable, the feed stays fresh for cacheExpirationAge, which is 3600 seconds unless a
    // subclass overrides it. Otherwise it stays fresh for 31536000 seconds, so a stored feed still
    // answers offline.
    rssConnection_->setCacheExpirationAge(reachable ? cacheExpirationAge() : kOfflineCacheAge);
    rssConnection_->setResponse(platform::make<TTURLDataResponse>().get());
    // No cap of the queue's own; the transport's cap still bounds each answer.
    TTURLRequestQueue::mainQueue()->setMaxContentLength(0);
    platform::Ref<TTURLRequest> request = rssConnection_;
    // A true result from send is logged as an answer served from the cache.
    if (request->send()) platform::log("Using cached data for %s", url.c_str());
}

void QuibRssParser::requestDidFinishLoad(TTURLRequest* request) {
    auto* response = dynamic_cast<TTURLDataResponse*>(request->response());
    if (response && response->data() && xmlData_)
        xmlData_->insert(xmlData_->end(), response->data()->begin(), response->data()->end());
    rssConnection_ = nullptr;
    connectionDidFinishLoading();
}

void QuibRssParser::request(TTURLRequest*, platform::Error* error) {
    rssConnection_ = nullptr;
    connection(error);
}

void QuibRssParser::requestDidCancelLoad(TTURLRequest*) {
    rssConnection_ = nullptr;
    xmlData_.reset();
    setDone();
}

void QuibRssParser::connection(const platform::Bytes& data) {
    if (xmlData_) xmlData_->insert(xmlData_->end(), data.begin(), data.end());
}

void QuibRssParser::connection(platform::Error* error) {
    // The worker is released before the error reaches the delegate, which hears of it in a later
    // main-thread turn.
    setDone();
    platform::Ref<QuibRssParser> self(this);
    platform::Ref<platform::Error> kept(error);
    platform::RunLoop::main().perform([self, kept] { self->parseError(kept.get()); });
}

void QuibRssParser::connectionDidFinishLoading() {
    // This runs on the main thread, so the queued steps run after this method returns and in queue
    // order: downloadEnded, addToParseDuration, parseEnded.
    performOnMain(&RssParser::downloadEnded);
    double began = platform::Clock::now();
    parseXmlData(xmlData_ ? *xmlData_ : platform::Bytes());
    double elapsed = platform::Clock::now() - began;
    platform::Ref<QuibRssParser> self(this);
    platform::RunLoop::main().perform([self, elapsed] { self->addToParseDuration(elapsed); });
    performOnMain(&RssParser::parseEnded);
    xmlData_.reset();
    setDone();
}

void QuibRssParser::parseXmlData(const platform::Bytes&) {
    platform::log("Class method parseXmlData not valid for abstract base class QuibRssParser");
}
