/*
 * Collects usage figures in memory and hands them to the Analytics facade held by this recorder.
 * Screen stopwatches are name/AnalyticTimeData pairs: viewDidAppear starts one and
 * viewDidDisappear stops it. Counters, value events and log entries are added to their own
 * vectors. init subscribes to launch, activation and the metrics manager's will-write
 * notification. Resigning active remembers the screen and stops its timer (and appTime when
 * tracked), and becoming active restarts them. The will-write notification runs flushData, which
 * pauses the timers, reports through logDataToServer, clears with resetData and then restarts the
 * timers.
 */
#include "ClassesUIKit/QuibAnalytics.h"

#include <algorithm>

#include "ClassesUIKit/MetricsManager.h"
#include "ClassesUIKit/Reachability.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/Application.h"

using platform::Ref;

namespace {

// Every static accessor goes through this one slot, so they all see the same recorder.
platform::SharedInstance<QuibAnalytics>& slot() {
    return platform::SharedInstance<QuibAnalytics>::lasting();
}

} // namespace

// Only reads the slot; it never creates a recorder.
QuibAnalytics* QuibAnalytics::globalInstance() {
    return slot().existing();
}

// The factory returns null when init fails, so no recorder is stored in that case.
QuibAnalytics* QuibAnalytics::sharedInstance() {
    return slot().get([] {
        Ref<QuibAnalytics> recorder = platform::make<QuibAnalytics>();
        return recorder->init() ? recorder : nullptr;
    });
}

void QuibAnalytics::setGlobalInstance(QuibAnalytics* recorder) {
    // The previous recorder is held in `old` until the function returns, so it is released only
    // after the slot already holds the new one.
    Ref<QuibAnalytics> old = slot().replace(Ref<QuibAnalytics>(recorder));
}

bool QuibAnalytics::init() {
    // Starts from empty collections, so the first flush reports only figures gathered after init.
    resetData();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, SEL(QuibAnalytics, applicationDidFinishLaunching),
                       platform::kApplicationDidFinishLaunchingNotification, nullptr);
    center.addObserver(this, SEL(QuibAnalytics, applicationDidBecomeActive),
                       platform::kApplicationDidBecomeActiveNotification, nullptr);
    center.addObserver(this, SEL(QuibAnalytics, applicationWillResignActive),
                       platform::kApplicationWillResignActiveNotification, nullptr);
    // All figures leave this object through flushData, which runs when the metrics manager is
    // about to write.
    center.addObserver(this, SEL(QuibAnalytics, flushData), kMetricsManagerWillWriteDataNotification,
                       nullptr);
    // Lets the destructor remove the observers only when init added them.
    observing_ = true;
    return true;
}

QuibAnalytics::~QuibAnalytics() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Linear search in insertion order. The pointer stays valid only while the entry lives, and
// resetData drops every entry.
AnalyticTimeData* QuibAnalytics::timer(const std::string& name) const {
    for (const auto& [key, data] : timers_)
        if (key == name) return data.get();
    return nullptr;
}

void QuibAnalytics::viewDidAppear(const std::string& name) {
    // Empty names are ignored. An unknown name gets a new stopwatch bound to the facade that is
    // current now.
    if (name.empty()) return;
    AnalyticTimeData* data = timer(name);
    if (!data) {
        Ref<AnalyticTimeData> made = platform::make<AnalyticTimeData>();
        made->init(analyticsEngine_.get(), name);
        timers_.emplace_back(name, made);
        data = made.get();
    }
    // A second start while running is only logged; the start stamp is still overwritten with the
    // current time.
    if (data->startTimeStamp() != 0)
        platform::log("QuibAnalytics start timer %s called with timer already running", name.c_str());
    // appTime never becomes the current screen, so the app-wide timer and one screen timer can run
    // side by side. For example, viewDidAppear("Menu") sets "Menu", and a later
    // viewDidAppear("appTime") leaves it.
    if (name != kAppTime) currentScreen_ = name;
    data->setStartTimeStamp(AnalyticTimeData::absoluteTime());
}

void QuibAnalytics::viewDidDisappear(const std::string& name) {
    if (name.empty()) return;
    AnalyticTimeData* data = timer(name);
    if (!data) {
        platform::log("QuibAnalytics stop timer %s called without timer running", name.c_str());
        return;
    }
    // A stop without a running start is logged, but UpdateTimeIncrement still runs.
    if (data->startTimeStamp() == 0)
        platform::log("QuibAnalytics stop timer %s called with no timer running", name.c_str());
    // Any non-appTime stop clears the current screen, even when the name differs from the stored
    // one.
    if (name != kAppTime) currentScreen_.clear();
    data->UpdateTimeIncrement();
}

// The first call for a name appends it with 1, and later calls increment it. Three calls with
// "Share" leave one pair ("Share", 3).
void QuibAnalytics::eventCompleted(const std::string& name) {
    if (name.empty()) return;
    for (auto& [key, count] : counters_)
        if (key == name) {
            ++count;
            return;
        }
    counters_.emplace_back(name, 1);
}

void QuibAnalytics::eventCompleted(const std::string& name, const std::optional<std::string>& value) {
    if (!value) {
        platform::log("QuibAnalytics eventCompleted %s called without a value", name.c_str());
        return;
    }
    // Value events are never merged: each call appends to both vectors, so they stay the same
    // length.
    eventsKeys_.push_back(name);
    eventsValues_.push_back(*value);
}

void QuibAnalytics::logEvent(const std::string& name, const platform::Value& dictionary) {
    logsKeys_.push_back(name);
    logsValues_.push_back(dictionary);
}

void QuibAnalytics::eventNetworkStatusAnalytic() {
    Ref<Reachability> reachability = Reachability::reachabilityForInternetConnection();
    // A missing Reachability object counts as NotReachable and is reported as "Offline".
    NetworkStatus status = reachability ? reachability->currentReachabilityStatus() : NotReachable;
    const char* text = status == NotReachable       ? "Offline"
                       : status == ReachableViaWiFi ? "Wifi"
                       : status == ReachableViaWWAN ? "Network"
                                                    : "Unknown";
    eventCompleted("Network Connection", std::string(text));
}

void QuibAnalytics::applicationDidFinishLaunching(platform::Notification*) {
    eventNetworkStatusAnalytic();
}

void QuibAnalytics::applicationWillResignActive(platform::Notification*) {
    // Saved before stopping because viewDidDisappear clears currentScreen_.
    becomeActiveScreen_ = currentScreen_;
    stopInternalTimers();
}

void QuibAnalytics::applicationDidBecomeActive(platform::Notification*) {
    currentScreen_ = becomeActiveScreen_;
    startInternalTimers();
}

void QuibAnalytics::stopInternalTimers() {
    // Passes a copy because viewDidDisappear clears currentScreen_, which would leave a reference
    // argument pointing at a changed string.
    if (!currentScreen_.empty()) viewDidDisappear(std::string(currentScreen_));
    if (trackAppTime_) viewDidDisappear(kAppTime);
}

void QuibAnalytics::startInternalTimers() {
    // App time starts before the screen. The copy keeps the argument from aliasing the member that
    // viewDidAppear assigns.
    if (trackAppTime_) viewDidAppear(kAppTime);
    if (!currentScreen_.empty()) viewDidAppear(std::string(currentScreen_));
}

void QuibAnalytics::flushData(platform::Notification*) {
    // Saved because stopInternalTimers clears currentScreen_. With no screen, appTime is not
    // stopped or restarted here: logDataToServer stops it, resetData drops it, and it returns only
    // at the next activation.
    std::string screen = currentScreen_;
    if (!screen.empty()) stopInternalTimers();
    logDataToServer();
    resetData();
    if (!screen.empty()) {
        currentScreen_ = screen;
        startInternalTimers();
    }
}

void QuibAnalytics::logDataToServer() {
    Ref<Analytics> engine = analyticsEngine_;
    // Running stopwatches are stopped first so their spans are included. Then each stopwatch logs
    // its increment, and this happens even when there is no facade.
    for (const auto& [name, data] : timers_) {
        if (data->startTimeStamp() != 0) {
            platform::log("Stopping %s outstanding timer", data->eventName().c_str());
            data->UpdateTimeIncrement();
        }
    }
    for (const auto& [name, data] : timers_)
        data->LogTimeIncrement("Number");
    // Without a facade, counters, value events and log entries are not sent, and flushData's
    // resetData still discards them.
    if (!engine) return;
    for (const auto& [name, count] : counters_) {
        platform::Value parameters = platform::Value::dictionary();
        parameters.set("Number", count);
        engine->LogEvent(name, parameters);
    }
    if (eventsKeys_.size() != eventsValues_.size())
        platform::log("QuibAnalytics eventsKeys != eventsValues in count");
    // Only the common prefix is sent. For example, three keys and two values send the first two
    // pairs.
    for (size_t i = 0; i < std::min(eventsKeys_.size(), eventsValues_.size()); ++i) {
        platform::Value parameters = platform::Value::dictionary();
        parameters.set("String", eventsValues_[i]);
        engine->LogEvent(eventsKeys_[i], parameters);
    }
    if (logsKeys_.size() != logsValues_.size())
        platform::log("QuibAnalytics logsKeys != logsValues in count");
    for (size_t i = 0; i < std::min(logsKeys_.size(), logsValues_.size()); ++i)
        engine->LogEvent(logsKeys_[i], logsValues_[i]);
}

void QuibAnalytics::resetData() {
    // Dropping the stopwatches also ends any running one, so callers that want timing to go on
    // must start them again, as flushData does.
    timers_.clear();
    counters_.clear();
    eventsKeys_.clear();
    eventsValues_.clear();
    logsKeys_.clear();
    logsValues_.clear();
}
