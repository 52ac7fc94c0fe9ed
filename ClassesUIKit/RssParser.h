// The base of the feed parsers: the client, the batching of parsed items (handed over 7 at a time and the
// rest at the end), timing, and the worker thread that runs one download and parse.
//
// One parser serves one `start`. The worker only starts the work and waits for it; the request, the parse
// and every call to the delegate run on the main thread. The worker holds the parser until it is done.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ClassesUIKit/RssParserDelegate.h"
#include "platform/foundation/Object.h"

class RssParser : public platform::Object {
public:
    static constexpr std::size_t kBatchSize = 7;

    static const char* parserName() { return "Base Class"; }
    static int parserType() { return -1; }

    RssParserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(RssParserDelegate* delegate) { delegate_ = delegate; }
    std::vector<platform::Ref<platform::Object>>& parsedItems() { return parsedItems_; }

    // Seconds (wall clock for the references).
    double startTimeReference() const { return startTimeReference_.load(); }
    double downloadStartTimeReference() const { return downloadStartTimeReference_.load(); }
    double parseDuration() const { return parseDuration_.load(); }
    double downloadDuration() const { return downloadDuration_.load(); }
    double totalDuration() const { return totalDuration_.load(); }

    // Main thread. Starts the worker for `url`.
    void start(const std::string& url);
    // Worker thread.
    void downloadAndParseThread(const std::string& url);
    virtual void downloadAndParse(const std::string& url);

    // Main-thread steps, queued by the worker and the subclasses' finishing steps.
    void downloadStarted();
    void downloadEnded();
    void parsedItem(platform::Object* item);
    void addToParseDuration(double seconds);
    void parseEnded();
    void parseError(platform::Error* error);

protected:
    // Queues `step` on the main run loop, holding the parser until it has run.
    void performOnMain(void (RssParser::*step)());

private:
    platform::Weak<RssParserDelegate> delegate_;
    std::vector<platform::Ref<platform::Object>> parsedItems_;
    std::atomic<double> startTimeReference_{0}, downloadStartTimeReference_{0}, parseDuration_{0},
        downloadDuration_{0}, totalDuration_{0};
};
