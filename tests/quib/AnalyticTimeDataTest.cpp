/*
 * Checks AnalyticTimeData under a manual clock: time since a start stamp is banked as whole
 * seconds, the stamp is cleared once banked, and the totals reach an Analytics facade as "<screen>
 * <key>=<value>" reports.
 */
#include "ClassesUIKit/AnalyticTimeData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

namespace analytic_time_data_test {

using namespace platform;

struct Facade : Analytics {
    // Only the first entry of the parameter dictionary is recorded, so each report reads like
    // "Menu Seconds=5".
    void LogEvent(const std::string& name, const Value& parameters) override {
        reports.push_back(name + " " + parameters.asDictionary().entryAt(0).first + "=" +
                          parameters.asDictionary().entryAt(0).second.asString());
    }
    std::vector<std::string> reports;
};

TEST(AnalyticTimeDataTest, WholeSecondsAreBankedAndReported) {
    ScopedManualClock clock;
    LogCapture logs;
    Ref<Facade> facade = make<Facade>();
    Ref<AnalyticTimeData> timer = make<AnalyticTimeData>();
    timer->init(facade.get(), "Menu");

    // With no start stamp yet, the delta is 0 and a warning is logged; with nothing banked,
    // LogTimeIncrement reports nothing.
    EXPECT_EQ(timer->TimeDelta(), 0);
    EXPECT_TRUE(logs.contains("Warning startTimeStamp not set"));
    timer->LogTimeIncrement("Number");
    EXPECT_TRUE(facade->reports.empty()) << "nothing banked: nothing reported";

    timer->setStartTimeStamp(AnalyticTimeData::absoluteTime());
    clock.advance(3.9);
    // 3.9 elapsed seconds bank as 3 whole seconds, and the start stamp is reset to 0.
    timer->UpdateTimeIncrement();
    EXPECT_EQ(timer->timeIncrement(), 3);
    EXPECT_EQ(timer->startTimeStamp(), 0);

    timer->setStartTimeStamp(AnalyticTimeData::absoluteTime());
    clock.advance(2.7);
    // The 3 banked seconds plus 2.7 seconds since the new stamp give a delta of 5.
    EXPECT_EQ(timer->TimeDelta(), 5);
    timer->LogTimeWithCurrentDelta("Seconds");
    timer->LogTimeIncrement("Number");
    EXPECT_EQ(facade->reports, (std::vector<std::string>{"Menu Seconds=5", "Menu Number=3"}));
    EXPECT_EQ(timer->description().rfind("Menu timeIncrement:3.000000 startTimeStamp:", 0), 0u);

    timer->ResetTimeIncrement();
    EXPECT_EQ(timer->timeIncrement(), 0);
}

} // namespace analytic_time_data_test
