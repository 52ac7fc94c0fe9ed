/*
 * Measures named durations for analytics and reports them as events through a weakly held
 * Analytics facade. A run starts when setStartTimeStamp stores a clock reading.
 * UpdateTimeIncrement banks the run's whole seconds into timeIncrement_ and stops the timer. The
 * two Log methods report either the banked total or the live total as one string-valued parameter
 * under the event name. All times come from absoluteTime, so stored stamps and new readings share
 * one clock.
 */
#include "ClassesUIKit/AnalyticTimeData.h"

#include <cmath>
#include <cstdio>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"

double AnalyticTimeData::absoluteTime() {
    return platform::Clock::wallTime() - platform::kReferenceDateOffset;
}

bool AnalyticTimeData::init(Analytics* analytic, const std::string& name) {
    startTimeStamp_ = 0;
    timeIncrement_ = 0;
    myAnalytic_ = analytic;
    eventName_ = name;
    return true;
}

void AnalyticTimeData::UpdateTimeIncrement() {
    // std::trunc drops each run's fraction before banking, so a 2.9 s run adds 2 and partial
    // seconds are never carried over.
    timeIncrement_ += std::trunc(absoluteTime() - startTimeStamp_);
    startTimeStamp_ = 0;
}

float AnalyticTimeData::TimeDelta() const {
    if (startTimeStamp_ == 0) {
        platform::log("Warning startTimeStamp not set");
        return 0;
    }
    // Live total is running time plus banked time, truncated once: started 10.4 s ago with 5
    // banked gives 15.
    return std::trunc(absoluteTime() - startTimeStamp_ + timeIncrement_);
}

void AnalyticTimeData::report(const std::string& key, int seconds) {
    // The facade is held weakly; once it is gone, reports are dropped without any error.
    platform::Ref<Analytics> analytic = myAnalytic_.lock();
    if (!analytic) return;
    platform::Value parameters = platform::Value::dictionary();
    parameters.set(key, std::to_string(seconds));
    analytic->LogEvent(eventName_, parameters);
}

void AnalyticTimeData::LogTimeIncrement(const std::string& key) {
    // Zero banked seconds sends nothing, so a timer that never completed a run stays silent.
    if (timeIncrement_ != 0) report(key, static_cast<int>(timeIncrement_));
}

void AnalyticTimeData::LogTimeWithCurrentDelta(const std::string& key) {
    int delta = static_cast<int>(TimeDelta());
    // A stopped timer yields 0 from TimeDelta, so nothing is reported then either.
    if (delta != 0) report(key, delta);
}

std::string AnalyticTimeData::description() const {
    char text[128];
    std::snprintf(text, sizeof text, " timeIncrement:%f startTimeStamp:%f", timeIncrement_, startTimeStamp_);
    return eventName_ + text;
}
