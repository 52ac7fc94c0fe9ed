// A named stopwatch of the analytics recorder: stopped (start 0) or running since `startTimeStamp`
// (seconds of the platform's absolute clock, since 2001), with the whole seconds of earlier runs banked in
// `timeIncrement`. Reports go to its facade under its event name. Main thread only.
#pragma once

#include <string>

#include "ClassesUIKit/Analytics.h"
#include "platform/foundation/Object.h"

class AnalyticTimeData : public platform::Object {
public:
    // Seconds since 2001 of the installed clock.
    static double absoluteTime();

    // `analytic` is not owned.
    bool init(Analytics* analytic, const std::string& name);

    double startTimeStamp() const { return startTimeStamp_; }
    void setStartTimeStamp(double time) { startTimeStamp_ = time; }
    const std::string& eventName() const { return eventName_; }
    void setEventName(const std::string& name) { eventName_ = name; }
    float timeIncrement() const { return timeIncrement_; }

    void ResetTimeIncrement() { timeIncrement_ = 0; }
    // Stops the timer and banks the whole seconds it ran. Only while it runs.
    void UpdateTimeIncrement();
    // Whole seconds so far (banked and running); 0 with a warning while stopped.
    float TimeDelta() const;
    // Reports the banked seconds under `key`, when there are any.
    void LogTimeIncrement(const std::string& key);
    // Reports the running total under `key`, when it is not 0.
    void LogTimeWithCurrentDelta(const std::string& key);
    std::string description() const;

private:
    void report(const std::string& key, int seconds);

    double startTimeStamp_ = 0;
    float timeIncrement_ = 0;
    std::string eventName_;
    platform::Weak<Analytics> myAnalytic_;
};
