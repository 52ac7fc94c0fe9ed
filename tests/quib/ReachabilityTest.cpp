/*
 * Tests the Reachability wrapper against a fake flag source that each test installs for itself.
 * The tests map flag combinations to the statuses of the internet, host and local Wi-Fi targets,
 * check what happens when flags cannot be read or a target cannot be built, and check that change
 * notifications arrive only through the main run loop. The fixture installs the fake after the
 * manual clock is set up and removes it before the clock is torn down, so each test sees only its
 * own flags.
 */
#include "ClassesUIKit/Reachability.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "tests/support/ManualClockFixture.h"

namespace reachability_test {

using namespace platform;

// Short aliases for the platform flag bits, so that each row of the case table below fits on one
// line.
constexpr std::uint32_t kReachable = kReachabilityFlagReachable,
                        kRequired = kReachabilityFlagConnectionRequired,
                        kOnTraffic = kReachabilityFlagConnectionOnTraffic,
                        kOnDemand = kReachabilityFlagConnectionOnDemand,
                        kIntervention = kReachabilityFlagInterventionRequired,
                        kWWAN = kReachabilityFlagIsWWAN, kDirect = kReachabilityFlagIsDirect;

// Records the object of each notification it receives, in arrival order, so a test can check both
// how many were posted and which Reachability posted them.
struct Observer : Object {
    void changed(Notification* n) { senders.push_back(n->object()); }
    std::vector<Object*> senders;
};

class ReachabilityTest : public ManualClockFixture {
protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        ReachabilitySource::install(fake);
    }
    void TearDown() override {
        ReachabilitySource::install(nullptr);
        ManualClockFixture::TearDown();
    }
    // Created with the fixture and installed in SetUp, while the fixture keeps its own reference
    // to it.
    Ref<FakeReachabilitySource> fake = make<FakeReachabilitySource>();
};

// Reading the table: reachable alone counts as Wi-Fi for the internet target, but local Wi-Fi also
// needs the direct bit. Connection-required turns reachable into not reachable unless on-traffic
// or on-demand is also set, and intervention-required then undoes that. The WWAN bit gives
// ReachableViaWWAN, and without the reachable bit no other bit counts.
TEST_F(ReachabilityTest, FlagsGiveTheStatus) {
    struct Case {
        std::uint32_t flags;
        NetworkStatus internet, wifi;
    } cases[] = {
        {0, NotReachable, NotReachable},
        {kReachable, ReachableViaWiFi, NotReachable},
        {kReachable | kDirect, ReachableViaWiFi, ReachableViaWiFi},
        {kReachable | kRequired, NotReachable, NotReachable},
        {kReachable | kRequired | kOnTraffic, ReachableViaWiFi, NotReachable},
        {kReachable | kRequired | kOnDemand, ReachableViaWiFi, NotReachable},
        {kReachable | kRequired | kOnTraffic | kIntervention, NotReachable, NotReachable},
        {kReachable | kRequired | kWWAN, ReachableViaWWAN, NotReachable},
        {kRequired | kWWAN | kDirect, NotReachable, NotReachable},
    };
    Ref<Reachability> internet = Reachability::reachabilityForInternetConnection();
    Ref<Reachability> wifi = Reachability::reachabilityForLocalWiFi();
    // The name passed in carries a port, but the fake is set only for the bare host, so a matching
    // status shows that the port is not used in the lookup.
    Ref<Reachability> host = Reachability::reachabilityWithHostName("config.parkdash.invalid:8080");
    ASSERT_TRUE(internet && wifi && host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        fake->setAddressFlags("0.0.0.0", c.flags);
        fake->setAddressFlags("169.254.0.0", c.flags);
        fake->setHostFlags("config.parkdash.invalid", c.flags);
        EXPECT_EQ(internet->currentReachabilityStatus(), c.internet);
        EXPECT_EQ(host->currentReachabilityStatus(), c.internet) << "the port plays no part";
        EXPECT_EQ(wifi->currentReachabilityStatus(), c.wifi);
        // connectionRequired reports the raw required bit on its own, whatever status the other
        // bits produce.
        EXPECT_EQ(internet->connectionRequired(), (c.flags & kRequired) != 0);
    }
}

TEST_F(ReachabilityTest, UnreadableFlagsAndTargetsThatCannotBeMade) {
    fake->setAddressFlags("0.0.0.0", kReachable | kRequired);
    Ref<Reachability> internet = Reachability::reachabilityForInternetConnection();
    // Once flags cannot be read, the status falls back to NotReachable and connectionRequired to
    // false, even though the stored flags say reachable and required.
    fake->setReadable(false);
    EXPECT_EQ(internet->currentReachabilityStatus(), NotReachable);
    EXPECT_FALSE(internet->connectionRequired());

    // An empty host name yields no object at all.
    EXPECT_FALSE(Reachability::reachabilityWithHostName(""));
    sockaddr_in six{};
    six.sin_family = AF_INET6;
    // A sockaddr_in whose family is set to IPv6 yields no object.
    EXPECT_FALSE(Reachability::reachabilityWithAddress(six));
}

TEST_F(ReachabilityTest, AChangePostsTheNotificationWithTheObject) {
    Ref<Observer> observer = make<Observer>();
    // Registered with a null object filter, so the observer hears the change notification from any
    // sender and records each one.
    NotificationCenter::defaultCenter().addObserver(observer.get(), SEL(Observer, changed),
                                                    kReachabilityChangedNotification, nullptr);
    Ref<Reachability> host = Reachability::reachabilityWithHostName("config.parkdash.invalid");
    EXPECT_TRUE(host->startNotifer());
    fake->setHostFlags("config.parkdash.invalid", kReachable);
    // The flag change only schedules the notification; it is posted when the main run loop turns.
    EXPECT_TRUE(observer->senders.empty()) << "changes come on the main loop";
    RunLoop::main().runOnce();
    EXPECT_EQ(observer->senders, std::vector<Object*>{host.get()});

    // After stopNotifer a change posts nothing, so the count stays at one.
    host->stopNotifer();
    fake->setHostFlags("config.parkdash.invalid", 0);
    RunLoop::main().runOnce();
    EXPECT_EQ(observer->senders.size(), 1u);

    // A notifier still running when its object goes is stopped with it.
    host->startNotifer();
    // This releases the last reference while the notifier is still running; the change below then
    // posts nothing, so no notification names a destroyed object.
    host = nullptr;
    fake->setHostFlags("config.parkdash.invalid", kReachable);
    RunLoop::main().runOnce();
    EXPECT_EQ(observer->senders.size(), 1u);
}

} // namespace reachability_test
