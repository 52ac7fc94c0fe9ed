/*
 * Tests a recorder that collects counters, keyed values, logged events, screen times and the
 * network state at launch. Each time the metrics will-write notice is posted, it hands all of them
 * to an analytics engine as events and then clears them. Facade turns each event it is handed into
 * one "name key=value" line, and Probe reaches the recorder's key list to break its key/value
 * pairing. The fixture installs a reachability source with no flags set, which reads as offline,
 * and a manual clock. Times and network answers therefore come out exact.
 */
#include "ClassesUIKit/QuibAnalytics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClassesUIKit/MetricsManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"

namespace quib_analytics_test {

using namespace platform;

// The facade as a list of "name key=value" reports.
struct Facade : Analytics {
    // Strings are quoted and numbers are not, which shows that screen times arrive as text ('5')
    // while counters arrive as numbers (3).
    void LogEvent(const std::string& name, const Value& parameters) override {
        std::string line = name;
        for (const auto& [key, value] : parameters.asDictionary())
            line += " " + key + "=" + (value.isString() ? "'" + value.asString() + "'" : value.stringValue());
        reports.push_back(line);
    }
    std::vector<std::string> reports;
};

// Reaches the pairs the public operations always keep matched.
struct Probe : QuibAnalytics {
    // Adds a key without a value, a state the public calls never leave behind.
    void addUnmatchedEventKey(const std::string& key) { eventsKeys_.push_back(key); }
};

class QuibAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReachabilitySource::install(fake); // offline: the launch notice records the network
        recorder->init();
        recorder->setAnalyticsEngine(facade.get());
    }
    void TearDown() override {
        QuibAnalytics::setGlobalInstance(nullptr);
        ReachabilitySource::install(nullptr);
        NotificationCenter::defaultCenter().reset();
        Application::resetSharedApplication();
    }
    // Posting the will-write notice is what makes the recorder report and clear, so it acts as a
    // flush.
    void flush() {
        NotificationCenter::defaultCenter().postNotificationName(kMetricsManagerWillWriteDataNotification,
                                                                 nullptr);
    }

    ScopedManualClock clock;
    LogCapture logs;
    Ref<FakeReachabilitySource> fake = make<FakeReachabilitySource>();
    Ref<Facade> facade = make<Facade>();
    Ref<Probe> recorder = make<Probe>();
};

// Three Play calls give one counter of 3. An empty name is still reported with its value, and
// Level without a value is logged and not reported; everything comes in the order given.
TEST_F(QuibAnalyticsTest, CountersEventsAndLogEntriesAreHandedOverInOrderThenCleared) {
    for (int i = 0; i < 3; ++i)
        recorder->eventCompleted("Play");
    recorder->eventCompleted("Pause");
    recorder->eventCompleted("", std::string("kept"));
    recorder->eventCompleted("Level", std::string("3"));
    recorder->eventCompleted("Level", std::nullopt);
    Value details = Value::dictionary();
    details.set("score", 12);
    recorder->logEvent("GameOver", details);
    flush();
    EXPECT_EQ(facade->reports, (std::vector<std::string>{"Play Number=3", "Pause Number=1", " String='kept'",
                                                         "Level String='3'", "GameOver score=12"}));
    EXPECT_TRUE(logs.contains("QuibAnalytics eventCompleted Level called without a value"));
    facade->reports.clear();
    flush();
    EXPECT_TRUE(facade->reports.empty()) << "a flush clears what it reported";
}

// Menu showed for 5.4 seconds and is reported as '5'. Options is still showing at the flush: it
// reports 4 and its timer restarts then, so the next flush reports only the 2 seconds after it.
TEST_F(QuibAnalyticsTest, ScreenTimesAreWholeSecondsShownAndAFlushRestartsTheShownOne) {
    recorder->viewDidAppear("Menu");
    clock.advance(5.4);
    recorder->viewDidDisappear("Menu");
    EXPECT_EQ(recorder->currentScreen(), "");
    recorder->viewDidAppear("Options");
    clock.advance(4);
    flush();
    EXPECT_EQ(facade->reports, (std::vector<std::string>{"Menu Number='5'", "Options Number='4'"}));
    EXPECT_EQ(recorder->currentScreen(), "Options");
    ASSERT_TRUE(recorder->timer("Options"));
    EXPECT_EQ(recorder->timer("Options")->startTimeStamp(), AnalyticTimeData::absoluteTime())
        << "running again";
    facade->reports.clear();
    clock.advance(2);
    flush();
    EXPECT_EQ(facade->reports, std::vector<std::string>{"Options Number='2'"});
}

// A stop without a start, a second start and a second stop are each logged, and none of them
// throws or leaves a timer.
TEST_F(QuibAnalyticsTest, UnbalancedStopwatchCallsAreLoggedAndTolerated) {
    recorder->viewDidDisappear("Never");
    EXPECT_TRUE(logs.contains("QuibAnalytics stop timer Never called without timer running"));
    EXPECT_FALSE(recorder->timer("Never"));
    recorder->viewDidAppear("Menu");
    recorder->viewDidAppear("Menu");
    EXPECT_TRUE(logs.contains("QuibAnalytics start timer Menu called with timer already running"));
    recorder->viewDidDisappear("Menu");
    recorder->viewDidDisappear("Menu");
    EXPECT_TRUE(logs.contains("QuibAnalytics stop timer Menu called with no timer running"));
}

// One key has a value and two do not; the count mismatch is logged, and only the key with its
// value is reported.
TEST_F(QuibAnalyticsTest, MismatchedPairsAreLoggedAndOnlyThePairsReported) {
    recorder->eventCompleted("Level", std::string("3"));
    recorder->addUnmatchedEventKey("Orphan");
    recorder->addUnmatchedEventKey("Another");
    flush();
    EXPECT_TRUE(logs.contains("QuibAnalytics eventsKeys != eventsValues in count"));
    EXPECT_EQ(facade->reports, std::vector<std::string>{"Level String='3'"});
}

// 3 active seconds + 100 inactive + 2 active: appTime and Menu count 5 each. Menu is noted on
// resign and shown again on return to active, and the launch adds the offline network entry.
TEST_F(QuibAnalyticsTest, OnlyActiveTimeCounts) {
    Application* application = Application::sharedApplication();
    application->launch();
    recorder->setTrackAppTime(true);
    recorder->viewDidAppear(QuibAnalytics::kAppTime);
    recorder->viewDidAppear("Menu");
    clock.advance(3);
    application->resignActive();
    EXPECT_EQ(recorder->becomeActiveScreen(), "Menu");
    clock.advance(100);
    application->becomeActive();
    EXPECT_EQ(recorder->currentScreen(), "Menu");
    clock.advance(2);
    flush();
    EXPECT_EQ(facade->reports, (std::vector<std::string>{"appTime Number='5'", "Menu Number='5'",
                                                         "Network Connection String='Offline'"}));
}

// No flags read as Offline, reachable as Wifi, and reachable over WWAN as Network. The launch
// records the last flags set once more, giving the second Network.
TEST_F(QuibAnalyticsTest, TheNetworkAtLaunchIsRecordedByItsText) {
    struct Case {
        std::uint32_t flags;
        const char* text;
    } cases[] = {
        {0, "Offline"},
        {kReachabilityFlagReachable, "Wifi"},
        {kReachabilityFlagReachable | kReachabilityFlagIsWWAN, "Network"},
    };
    for (const Case& c : cases) {
        fake->setAddressFlags("0.0.0.0", c.flags);
        recorder->eventNetworkStatusAnalytic();
    }
    Application::sharedApplication()->launch(); // the launch notice records it too
    flush();
    EXPECT_EQ(facade->reports, (std::vector<std::string>{"Network Connection String='Offline'",
                                                         "Network Connection String='Wifi'",
                                                         "Network Connection String='Network'",
                                                         "Network Connection String='Network'"}));
}

// No global recorder exists until sharedInstance makes one, and later calls return that same one.
// setGlobalInstance holds the recorder it is given (2 with the test's own reference) and lets it
// go when set to null.
TEST_F(QuibAnalyticsTest, TheGlobalRecorderIsMadeOnceAndReplaced) {
    EXPECT_FALSE(QuibAnalytics::globalInstance());
    QuibAnalytics* made = QuibAnalytics::sharedInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(QuibAnalytics::sharedInstance(), made);
    QuibAnalytics::setGlobalInstance(recorder.get());
    EXPECT_EQ(QuibAnalytics::globalInstance(), recorder.get());
    EXPECT_EQ(recorder->retainCount(), 2u) << "kept by the global slot";
    QuibAnalytics::setGlobalInstance(nullptr);
    EXPECT_FALSE(QuibAnalytics::globalInstance());
    EXPECT_EQ(recorder->retainCount(), 1u);
}

} // namespace quib_analytics_test
