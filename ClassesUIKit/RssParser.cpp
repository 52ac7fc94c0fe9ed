/*
 * Carries the state one feed run shares between threads. start clears the batch and launches a
 * worker that holds the parser, and the subclass's downloadAndParse does the work. The main-thread
 * steps time the download, hand items to the delegate in batches and finish the run.
 */
#include "ClassesUIKit/RssParser.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/Application.h"

void RssParser::start(const std::string& url) {
    startTimeReference_ = platform::Clock::wallTime();
    parsedItems_.clear();
    platform::Ref<RssParser> self(this);
    platform::Thread::start([self, url](platform::Thread*) { self->downloadAndParseThread(url); },
                            "feed parser");
}

void RssParser::downloadAndParseThread(const std::string& url) {
    downloadAndParse(url);
}

void RssParser::downloadAndParse(const std::string&) {}

void RssParser::performOnMain(void (RssParser::*step)()) {
    platform::Ref<RssParser> self(this);
    platform::RunLoop::main().perform([self, step] { (self.get()->*step)(); });
}

void RssParser::downloadStarted() {
    downloadStartTimeReference_ = platform::Clock::wallTime();
    platform::Application::sharedApplication()->setNetworkActivityIndicatorVisible(true);
}

void RssParser::downloadEnded() {
    // A separate load and store rather than one atomic add; the steps that change this value run
    // on the main thread.
    downloadDuration_ =
        downloadDuration_.load() + (platform::Clock::wallTime() - downloadStartTimeReference_);
    platform::Application::sharedApplication()->setNetworkActivityIndicatorVisible(false);
}

void RssParser::parsedItem(platform::Object* item) {
    parsedItems_.emplace_back(item);
    // The seventh item sends a batch of 7. With 16 items, two batches go out here and the last 2
    // go out at parseEnded.
    if (parsedItems_.size() < kBatchSize) return;
    if (platform::Ref<RssParserDelegate> d = delegate_.lock()) d->parser(this, parsedItems_);
    // Cleared even when no delegate is left, so those items are dropped.
    parsedItems_.clear();
}

void RssParser::addToParseDuration(double seconds) {
    parseDuration_ = parseDuration_.load() + seconds;
}

void RssParser::parseEnded() {
    platform::Ref<RssParserDelegate> d = delegate_.lock();
    if (d && !parsedItems_.empty()) d->parser(this, parsedItems_);
    parsedItems_.clear();
    // The delegate may have let go of itself during the batch.
    if ((d = delegate_.lock())) d->parserDidEndParsingData(this);
}

void RssParser::parseError(platform::Error* error) {
    if (platform::Ref<RssParserDelegate> d = delegate_.lock()) d->parser(this, error);
}
