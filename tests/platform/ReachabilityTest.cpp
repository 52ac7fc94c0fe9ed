/*
 * Tests reachability targets and their notifiers, both with an installed fake flag source and with
 * the default Linux source. Notifier callbacks are queued for the main run loop, so each test
 * calls loop.runOnce before checking what arrived. A callback fires only when a target's flags
 * differ from the last ones reported. TearDown removes the installed source and clears the host
 * map so tests do not share them.
 */
#include "platform/net/Reachability.h"

#include <arpa/inet.h>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Thread.h"
#include "platform/net/NetworkSettings.h"
#include "tests/support/ManualClockFixture.h"

namespace reachability_test {

using namespace platform;

// Builds an IPv4 socket address from dotted text, with the port left at zero.
sockaddr_in address(const char* dotted) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, dotted, &a.sin_addr);
    return a;
}

class ReachabilityTest : public ManualClockFixture {
protected:
    void TearDown() override {
        ReachabilitySource::install(nullptr);
        HostMap::clear();
        ManualClockFixture::TearDown();
    }
    RunLoop& loop = RunLoop::main();
};

TEST_F(ReachabilityTest, FakeFlagChangesReachNotifiersOnTheMainLoop) {
    Ref<FakeReachabilitySource> fake = make<FakeReachabilitySource>();
    ReachabilitySource::install(fake);
    // The port after the colon is stripped from the host name the target reports.
    Ref<ReachabilityTarget> host = ReachabilityTarget::withHostName("config.parkdash.invalid:8080");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->hostName(), "config.parkdash.invalid");

    std::vector<std::uint32_t> seen;
    bool offMain = false;
    ASSERT_TRUE(host->startNotifier([&](ReachabilityTarget* t, std::uint32_t flags) {
        EXPECT_EQ(t, host.get());
        // Set by any call that arrives off the main thread, and checked once at the end.
        offMain |= !Thread::isMainThread();
        seen.push_back(flags);
    }));

    const std::uint32_t wifi = kReachabilityFlagReachable | kReachabilityFlagIsDirect;
    // The change is made on another thread that is joined at once, so the callback can arrive only
    // through the main loop's pass below.
    std::thread([&] { fake->setHostFlags("config.parkdash.invalid", wifi); }).join();
    EXPECT_TRUE(seen.empty()) << "changes wait for the main loop";
    loop.runOnce();
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{wifi}));

    // Repeating the same flags and changing an unwatched host both run before one pass, and
    // neither reaches the callback.
    fake->setHostFlags("config.parkdash.invalid", wifi); // unchanged: no call
    fake->setHostFlags("elsewhere.invalid", kReachabilityFlagReachable);
    loop.runOnce();
    EXPECT_EQ(seen.size(), 1u);

    fake->setReadable(false); // unreadable flags count as not reachable
    loop.runOnce();
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{wifi, 0u}));
    // Starts at 99 to show that getFlags writes 0 even when it fails.
    std::uint32_t flags = 99;
    EXPECT_FALSE(host->getFlags(&flags));
    EXPECT_EQ(flags, 0u);

    // After stopping, a flag change and a loop pass add nothing, so the count stays at two.
    host->stopNotifier();
    fake->setReadable(true);
    loop.runOnce();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(offMain);
}

TEST_F(ReachabilityTest, TargetsThatCannotBeMade) {
    // An empty name, a name that is only a port, and an address whose family is not IPv4 all give
    // a null target.
    EXPECT_FALSE(ReachabilityTarget::withHostName(""));
    EXPECT_FALSE(ReachabilityTarget::withHostName(":80"));
    sockaddr_in six{};
    six.sin_family = AF_INET6;
    EXPECT_FALSE(ReachabilityTarget::withAddress(six));
}

TEST_F(ReachabilityTest, LinuxSourceCallsLoopbackReachableAndDirect) {
    ReachabilitySource::install(nullptr);
    // Names in the host map, with or without a port, come out reachable and direct, the same as
    // loopback.
    HostMap::set("config.parkdash.invalid", 8080);
    HostMap::set("api.parkdash.invalid:8443", 8081);
    const std::uint32_t direct = kReachabilityFlagReachable | kReachabilityFlagIsDirect;
    struct Case {
        Ref<ReachabilityTarget> target;
        std::uint32_t mustHave, mustLack;
    };
    // All mustHave bits must be set and all mustLack bits clear; 0 asks for nothing.
    const Case cases[] = {
        {ReachabilityTarget::withAddress(address("127.0.0.1")), direct, kReachabilityFlagIsWWAN},
        {ReachabilityTarget::withHostName("localhost:631"), direct, 0},
        {ReachabilityTarget::withHostName("127.0.0.1"), direct, 0},
        {ReachabilityTarget::withHostName("config.parkdash.invalid"), direct, 0},
        {ReachabilityTarget::withHostName("api.parkdash.invalid:8443"), direct, 0},
        // Reserved names are never looked up.
        {ReachabilityTarget::withHostName("nowhere.invalid"), 0, kReachabilityFlagReachable},
    };
    for (const Case& c : cases) {
        std::uint32_t flags = 0;
        ASSERT_TRUE(c.target->getFlags(&flags)) << c.target->hostName();
        EXPECT_EQ(flags & c.mustHave, c.mustHave) << c.target->hostName();
        EXPECT_EQ(flags & c.mustLack, 0u) << c.target->hostName();
    }
}

TEST_F(ReachabilityTest, LinuxNotifierStartsAndStopsCleanly) {
    ReachabilitySource::install(nullptr);
    Ref<ReachabilityTarget> target = ReachabilityTarget::withAddress(address("127.0.0.1"));
    int calls = 0;
    ASSERT_TRUE(target->startNotifier([&](ReachabilityTarget*, std::uint32_t) { ++calls; }));
    // A recheck with nothing changed calls nobody.
    ReachabilitySource::changed();
    loop.runOnce();
    EXPECT_EQ(calls, 0);
    target = nullptr; // a dying target stops its notifier
    // A second recheck after the release still calls nothing.
    ReachabilitySource::changed();
    loop.runOnce();
    EXPECT_EQ(calls, 0);
}

} // namespace reachability_test
