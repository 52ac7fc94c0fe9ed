// A feed parser that downloads through the toolkit's main request queue, with its memory and disk cache:
// a cached feed counts as fresh for an hour while the network is reachable and for a year while it is not.
// Subclasses parse the bytes (`parseXmlData`) or replace the finishing step.
//
// Threads: `downloadAndParse` runs on the worker and waits there (never on the main thread) until `done`;
// everything else runs on the main thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "ClassesUIKit/RssParser.h"
#include "platform/foundation/Value.h"
#include "uitoolkit/network/TTURLRequest.h"

class QuibRssParser : public RssParser, public TTURLRequestDelegate {
public:
    static constexpr double kReachableCacheAge = 3600;
    static constexpr double kOfflineCacheAge = 31536000;

    virtual double cacheExpirationAge() const { return kReachableCacheAge; }
    bool done() const;
    // The bytes received so far; none once finished.
    const std::optional<platform::Bytes>& xmlData() const { return xmlData_; }

    void downloadAndParse(const std::string& url) override;
    // Main thread: sends the request.
    void downloadAndParseInner(const std::string& url);

    void requestDidFinishLoad(TTURLRequest* request) override;
    void request(TTURLRequest* request, platform::Error* error) override;
    // A cancelled request (its queue purged) ends the wait without telling the delegate anything.
    void requestDidCancelLoad(TTURLRequest* request) override;

    void connection(const platform::Bytes& data);
    void connection(platform::Error* error);
    virtual void connectionDidFinishLoading();
    virtual void parseXmlData(const platform::Bytes& data);

protected:
    void setDone();
    std::optional<platform::Bytes> xmlData_;

private:
    mutable std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
    // The request in flight (the queue does not keep its requests alive).
    platform::Ref<TTURLRequest> rssConnection_;
};
