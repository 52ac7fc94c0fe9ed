/*
 * Checks DisplayLink, which calls a target's selector or a block from the main run loop once every
 * frameInterval display refreshes. Here a manual clock drives it, advanced one kRefreshPeriod
 * before each runOnce. The cases cover call counts per interval, timestamps, missed refreshes,
 * pausing, and interval changes. They also cover how the run loop keeps an added link, and the
 * link its target, until invalidate.
 */
#include "platform/gl/DisplayLink.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace display_link_test {

using namespace platform;

// Records each call and the link's timestamp at that moment.
struct Target : Object {
    void step(DisplayLink* link) {
        ++calls;
        times.push_back(link->timestamp());
    }
    int calls = 0;
    std::vector<double> times;
};

class DisplayLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // reset clears anything earlier tests left on the main loop, and TearDown clears it again.
        loop.adoptCurrentThread();
        loop.reset();
    }
    void TearDown() override { loop.reset(); }

    // Runs `n` refreshes of the display: advance the clock one period and run the loop each time.
    void refreshes(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(DisplayLink::kRefreshPeriod);
            loop.runOnce();
        }
    }

    ScopedManualClock clock;
    RunLoop& loop = RunLoop::main();
};

TEST_F(DisplayLinkTest, CallsOncePerFrameIntervalOfRefreshes) {
    struct Case {
        int frameInterval, refreshes, calls;
    };
    // The first call comes at the first refresh, then every frameInterval refreshes. With 15 that
    // is refreshes 1, 16 and 31, so 30 refreshes give 2 calls and 31 give 3. With 2, ten refreshes
    // give 1, 3, 5, 7, 9. An interval of 0 leaves 1 in place.
    for (Case c : {Case{1, 10, 10}, Case{2, 10, 5}, Case{15, 30, 2}, Case{15, 31, 3}, Case{0, 4, 4}}) {
        SCOPED_TRACE(c.frameInterval);
        Ref<Target> target = make<Target>();
        Ref<DisplayLink> link = DisplayLink::make(target.get(), SEL(Target, step));
        link->setFrameInterval(c.frameInterval); // 0 is ignored
        link->addToRunLoop(loop);
        EXPECT_EQ(target->calls, 0);
        refreshes(c.refreshes);
        EXPECT_EQ(target->calls, c.calls);
        link->invalidate();
    }
}

TEST_F(DisplayLinkTest, FirstCallComesAtTheNextRefreshWithItsTime) {
    Ref<Target> target = make<Target>();
    Ref<DisplayLink> link = DisplayLink::make(target.get(), SEL(Target, step));
    double start = clock.now();
    link->addToRunLoop(loop);
    // A pass with no time advanced is not a refresh, so no call comes yet.
    loop.runOnce();
    EXPECT_EQ(target->calls, 0);
    refreshes(1);
    ASSERT_EQ(target->calls, 1);
    EXPECT_DOUBLE_EQ(target->times[0], start + DisplayLink::kRefreshPeriod);
    EXPECT_DOUBLE_EQ(link->timestamp(), clock.now());
    link->invalidate();
}

TEST_F(DisplayLinkTest, MissedRefreshesGiveOneCall) {
    Ref<Target> target = make<Target>();
    Ref<DisplayLink> link = DisplayLink::make(target.get(), SEL(Target, step));
    link->addToRunLoop(loop);
    // A whole second spans many refresh periods, yet one pass yields a single call with no
    // catching up.
    clock.advance(1);
    loop.runOnce();
    EXPECT_EQ(target->calls, 1);
    refreshes(1);
    EXPECT_EQ(target->calls, 2);
    link->invalidate();
}

TEST_F(DisplayLinkTest, PausedLinkSkipsAndResumesAtTheNextRefresh) {
    Ref<Target> target = make<Target>();
    Ref<DisplayLink> link = DisplayLink::make(target.get(), SEL(Target, step));
    link->setFrameInterval(15);
    link->addToRunLoop(loop);
    refreshes(1);
    EXPECT_EQ(target->calls, 1);
    link->setPaused(true);
    refreshes(40);
    EXPECT_EQ(target->calls, 1);
    link->setPaused(false);
    // Unpausing calls at the very next refresh, and the 15-refresh spacing counts from that call.
    refreshes(1);
    EXPECT_EQ(target->calls, 2);
    refreshes(14);
    EXPECT_EQ(target->calls, 2);
    refreshes(1);
    EXPECT_EQ(target->calls, 3);
    link->invalidate();
}

TEST_F(DisplayLinkTest, NewFrameIntervalAppliesAfterTheNextCall) {
    Ref<Target> target = make<Target>();
    Ref<DisplayLink> link = DisplayLink::make(target.get(), SEL(Target, step));
    link->setFrameInterval(4);
    link->addToRunLoop(loop);
    refreshes(1); // call 1; the next is due 4 refreshes later
    link->setFrameInterval(1);
    // These three refreshes fall inside the 4-refresh wait set before the change.
    refreshes(3);
    EXPECT_EQ(target->calls, 1);
    // The first refresh ends the old wait and gives call 2; the new interval of 1 then gives call
    // 3 at the next.
    refreshes(2);
    EXPECT_EQ(target->calls, 3);
    link->invalidate();
}

TEST_F(DisplayLinkTest, InvalidateStopsCallsAndReleasesTheTarget) {
    Ref<Target> target = make<Target>();
    // Weak references watch both lifetimes without keeping either object alive.
    Weak<Target> weakTarget = target.get();
    Weak<DisplayLink> weakLink;
    {
        Ref<DisplayLink> link = DisplayLink::make(target.get(), SEL(Target, step));
        weakLink = link.get();
        link->addToRunLoop(loop);
    }
    // The run loop keeps an added link, and the link its target.
    target = nullptr;
    ASSERT_TRUE(weakLink);
    ASSERT_TRUE(weakTarget);
    refreshes(2);
    EXPECT_EQ(weakTarget->calls, 2);

    Ref<DisplayLink> link = weakLink.lock();
    link->invalidate();
    EXPECT_FALSE(link->isValid());
    // invalidate drops the link's hold on the target, which was its last owner.
    EXPECT_FALSE(weakTarget);
    refreshes(3);
    link->addToRunLoop(loop); // an invalidated link stays stopped
    refreshes(3);
    // After invalidate the run loop no longer keeps the link, so this last Ref frees it.
    link = nullptr;
    EXPECT_FALSE(weakLink);
}

TEST_F(DisplayLinkTest, BlockMayInvalidateItsOwnLink) {
    int calls = 0;
    // The block receives its own link, so it can invalidate it mid-call.
    Ref<DisplayLink> link = DisplayLink::make([&calls](DisplayLink* self) {
        if (++calls == 3) self->invalidate();
    });
    link->addToRunLoop(loop);
    // Only the run loop keeps the link now; after the third call invalidates it, the last three
    // refreshes call nothing.
    link = nullptr;
    refreshes(6);
    EXPECT_EQ(calls, 3);
}

} // namespace display_link_test
