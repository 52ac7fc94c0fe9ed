// The analytics recorder: usage figures collected in memory (how long each screen is shown and, with
// trackAppTime, the whole active time under "appTime"; how often named events happen; events with a
// value; free-form log entries) and handed to its facade when the metrics manager is about to write its
// session ("MetricsManagerWillWriteData"). It follows the application's activation by itself, so only
// active time is counted.
//
// Main thread only (the notifications it observes arrive there). Unbalanced stopwatch calls are logged and
// tolerated; with no facade the reports go nowhere.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ClassesUIKit/AnalyticTimeData.h"
#include "ClassesUIKit/Analytics.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class Notification;
}

class QuibAnalytics : public platform::Object {
public:
    static constexpr const char* kAppTime = "appTime";

    // The process-wide recorder, or null.
    static QuibAnalytics* globalInstance();
    // The process-wide recorder, made on first use.
    static QuibAnalytics* sharedInstance();
    // Replaces the process-wide recorder (null: none) in one step.
    static void setGlobalInstance(QuibAnalytics* recorder);

    ~QuibAnalytics() override;
    bool init();

    Analytics* analyticsEngine() const { return analyticsEngine_.get(); }
    void setAnalyticsEngine(Analytics* engine) { analyticsEngine_.reset(engine); }
    // Empty: none.
    const std::string& currentScreen() const { return currentScreen_; }
    void setCurrentScreen(const std::string& screen) { currentScreen_ = screen; }
    const std::string& becomeActiveScreen() const { return becomeActiveScreen_; }
    void setBecomeActiveScreen(const std::string& screen) { becomeActiveScreen_ = screen; }
    bool trackAppTime() const { return trackAppTime_; }
    void setTrackAppTime(bool track) { trackAppTime_ = track; }

    void viewDidAppear(const std::string& name);
    void viewDidDisappear(const std::string& name);
    void eventCompleted(const std::string& name);
    // A missing value is logged and the event skipped.
    void eventCompleted(const std::string& name, const std::optional<std::string>& value);
    void logEvent(const std::string& name, const platform::Value& dictionary);
    void eventNetworkStatusAnalytic();

    void applicationDidFinishLaunching(platform::Notification* notification);
    void applicationWillResignActive(platform::Notification* notification);
    void applicationDidBecomeActive(platform::Notification* notification);
    void stopInternalTimers();
    void startInternalTimers();
    void flushData(platform::Notification* notification);
    void logDataToServer();
    void resetData();

    // The stopwatch of a name, or null.
    AnalyticTimeData* timer(const std::string& name) const;

protected:
    std::vector<std::pair<std::string, platform::Ref<AnalyticTimeData>>> timers_;
    std::vector<std::pair<std::string, std::int64_t>> counters_;
    std::vector<std::string> eventsKeys_, eventsValues_;
    std::vector<std::string> logsKeys_;
    std::vector<platform::Value> logsValues_;

private:
    platform::Ref<Analytics> analyticsEngine_;
    std::string currentScreen_, becomeActiveScreen_;
    bool trackAppTime_ = false;
    bool observing_ = false;
};
