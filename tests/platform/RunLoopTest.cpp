/*
 * Exercises the main run loop as the test thread's loop, driven by the fixture's manual clock.
 * Timers fire in date order and keep their phase when they repeat. Timers and delayed performs
 * hold their targets until they finish or are cancelled. perform, performAndWait, stop, reset and
 * purgeMain move work between worker threads and the loop. Callbacks push into vectors, so the
 * order of the pushes is the order of the calls.
 */
#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "tests/support/ManualClockFixture.h"

namespace run_loop_test {

using namespace platform;

// Counts its calls and, when given a counter, its own destruction, so a test can see when the last
// retain on it goes.
struct Target : Object {
    explicit Target(int* deaths = nullptr) : deaths_(deaths) {}
    ~Target() override {
        if (deaths_) ++*deaths_;
    }
    void tick(Timer*) { ++ticks; }
    void ping() { ++pings; }
    void take(Object* argument) { received.push_back(argument); }
    int ticks = 0, pings = 0;
    std::vector<Object*> received;
    // Null when no test checks this target's lifetime; the destructor then counts nothing.
    int* deaths_;
};

class RunLoopTest : public ManualClockFixture {
protected:
    // The test thread is this loop's thread: performAndWait runs inline there, and scheduleTimer
    // from a worker fails.
    RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, DueTimersFireInFireDateOrderAndTiesInAddingOrder) {
    std::vector<std::string> fired;
    auto record = [&](const char* name) { return [&fired, name](Timer*) { fired.push_back(name); }; };
    loop.scheduleTimer(3, false, record("c"));
    loop.scheduleTimer(1, false, record("a1"));
    loop.scheduleTimer(2, false, record("b"));
    loop.scheduleTimer(1, false, record("a2"));
    loop.scheduleTimer(5, false, record("later"));
    // Timers sit at +3, +1, +2, +1 and +5, so the earliest date is +1, which a1 and a2 share.
    EXPECT_DOUBLE_EQ(loop.nextFireDate(), clock.now() + 1);

    EXPECT_FALSE(advanceAndRun(0.5));
    EXPECT_TRUE(fired.empty());
    // At +3 the four due timers fire in one pass, a1 before a2 in adding order; later, at +5, is
    // now 2 ahead.
    EXPECT_TRUE(advanceAndRun(2.5));
    EXPECT_EQ(fired, (std::vector<std::string>{"a1", "a2", "b", "c"}));
    EXPECT_DOUBLE_EQ(loop.nextFireDate(), clock.now() + 2);
}

TEST_F(RunLoopTest, RepeatingTimerKeepsItsPhaseAndFiresOnceWhenFarBehind) {
    const double start = clock.now();
    std::vector<double> firedAt;
    Ref<Timer> timer = loop.scheduleTimer(1, true, [&](Timer*) { firedAt.push_back(clock.now() - start); });

    advanceAndRun(1);
    EXPECT_DOUBLE_EQ(timer->fireDate(), start + 2);
    advanceAndRun(3.5); // misses 2, 3 and 4
    // One firing at +4.5, and the next date stays on the whole-second grid at +5, not +5.5.
    EXPECT_DOUBLE_EQ(timer->fireDate(), start + 5);
    advanceAndRun(0.4);
    // +4.9 is not yet due; +5 is, which gives the third entry.
    advanceAndRun(0.1);
    EXPECT_EQ(firedAt, (std::vector<double>{1, 4.5, 5}));

    timer->invalidate();
    EXPECT_FALSE(advanceAndRun(10));
    // With no timer scheduled, the next fire date is negative.
    EXPECT_LT(loop.nextFireDate(), 0);
}

TEST_F(RunLoopTest, FireDateSetByTheCallbackReplacesTheReschedule) {
    // The date set inside the callback wins over the +2 the repeat would pick.
    Ref<Timer> timer = loop.scheduleTimer(1, true, [&](Timer* t) { t->setFireDate(clock.now() + 10); });
    advanceAndRun(1);
    EXPECT_DOUBLE_EQ(timer->fireDate(), clock.now() + 10);
}

TEST_F(RunLoopTest, TimerHoldsItsTargetWhileValid) {
    int deaths = 0;
    Ref<Timer> repeating, oneShot;
    {
        Ref<Target> a = make<Target>(&deaths), b = make<Target>(&deaths);
        repeating = loop.scheduleTimer(1, true, a.get(), SEL(Target, tick));
        oneShot = loop.scheduleTimer(1, false, b.get(), SEL(Target, tick));
    }
    EXPECT_EQ(deaths, 0);
    advanceAndRun(1);
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_EQ(oneShot->target(), nullptr);
    EXPECT_EQ(deaths, 1); // the one-shot's target, after its only call
    EXPECT_EQ(static_cast<Target*>(repeating->target())->ticks, 1);
    // Invalidating drops the timer's retain on a, its last one.
    repeating->invalidate();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RunLoopTest, CallbacksMayInvalidateAndAddTimersDuringAPass) {
    std::vector<std::string> fired;
    Ref<Timer> victim, added;
    Ref<Timer> first = loop.scheduleTimer(1, true, [&](Timer* self) {
        fired.push_back("first");
        // victim shares the +1 date but was added after first, so invalidating it here stops it
        // firing in this pass.
        victim->invalidate();
        // Drops the last outside reference: the loop keeps the timer alive for the rest of the call.
        self->invalidate();
        first = nullptr;
        // A zero-delay timer added mid-pass does not run in this pass; the next runOnce fires it.
        added = loop.scheduleTimer(0, false, [&](Timer*) { fired.push_back("added"); });
        fired.push_back(self->isValid() ? "still valid" : "invalid");
    });
    victim = loop.scheduleTimer(1, false, [&](Timer*) { fired.push_back("victim"); });

    advanceAndRun(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "invalid"}));
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(fired.back(), "added");
    EXPECT_FALSE(loop.runOnce());
}

TEST_F(RunLoopTest, FireOutsideTheScheduleInvalidatesOnlyOneShotTimers) {
    int count = 0;
    Ref<Timer> repeating = Timer::make(5, true, [&](Timer*) { ++count; });
    Ref<Timer> oneShot = Timer::make(5, false, [&](Timer*) { ++count; });
    const double due = repeating->fireDate();
    repeating->fire();
    oneShot->fire();
    // The one-shot went invalid on the first call, so this call adds nothing and count ends at 2.
    oneShot->fire();
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(repeating->isValid());
    EXPECT_DOUBLE_EQ(repeating->fireDate(), due);
    EXPECT_FALSE(oneShot->isValid());
}

TEST_F(RunLoopTest, PerformFromTheLoopThreadRunsOnTheNextPass) {
    std::vector<int> order;
    loop.perform([&] {
        order.push_back(1);
        // This is queued during the pass, so it waits for the next pass, after 2.
        loop.perform([&] { order.push_back(3); });
    });
    loop.perform([&] { order.push_back(2); });
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, PerformFromAWorkerRunsOnTheMainLoop) {
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        loop.perform([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    // Runs passes until the flag is set or the timeout of 30 runs out; the block runs on the test
    // thread.
    EXPECT_TRUE(loop.runUntil([&] { return ran.load(); }, 30));
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, PerformAndWaitFromAWorkerReturnsAfterTheWorkRanOnTheLoop) {
    std::atomic<bool> workerDone{false};
    int value = 0;
    std::string error;
    std::thread worker([&] {
        loop.performAndWait([&] {
            EXPECT_TRUE(loop.isCurrentThread());
            value = 42;
        });
        EXPECT_EQ(value, 42);
        try {
            // An exception thrown by the block on the loop reaches the worker that waited.
            loop.performAndWait([] { throw std::runtime_error("from the loop"); });
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        workerDone = true;
    });
    EXPECT_TRUE(loop.runUntil([&] { return workerDone.load(); }, 30));
    worker.join();
    EXPECT_EQ(error, "from the loop");
}

TEST_F(RunLoopTest, PerformAndWaitOnTheLoopThreadRunsInline) {
    bool ran = false;
    loop.performAndWait([&] { ran = true; });
    EXPECT_TRUE(ran);
    // The block ran inline, so nothing was queued for this pass.
    EXPECT_FALSE(loop.runOnce());
}

TEST_F(RunLoopTest, ResetReleasesAWaitingWorker) {
    std::atomic<bool> released{false};
    std::thread worker([&] {
        loop.performAndWait([] { ADD_FAILURE() << "dropped work must not run"; });
        released = true;
    });
    // No pass runs here, so the worker's work can only be dropped.
    while (!released) {
        // The worker may not have queued its work yet, so reset repeats until the wait returns; a
        // reset drops the queued block unrun and wakes its waiter.
        loop.reset();
        std::this_thread::yield();
    }
    worker.join();
}

TEST_F(RunLoopTest, WorkAfterAThrowingItemStaysQueued) {
    int ran = 0;
    loop.perform([] { throw Exception("Test", "boom"); });
    loop.perform([&] { ++ran; });
    // The throwing item escapes runOnce, and the item after it is not run in that pass.
    EXPECT_THROW(loop.runOnce(), Exception);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(ran, 1);
}

TEST_F(RunLoopTest, StopFromAWorkerEndsRun) {
    // The stop can land before or after run starts; the test expects run to return either way.
    std::thread worker([&] { loop.stop(); });
    loop.run();
    worker.join();
    // A stop is used up by the run it ended.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0));
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsTimeout) {
    int fired = 0;
    loop.scheduleTimer(0, false, [&](Timer*) { ++fired; });
    // A zero timeout still makes one pass, which fires the zero-delay timer, then returns false.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0));
    EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopTest, TimersFromAnotherThreadAreAProgrammingError) {
    std::string message;
    std::thread worker([&] {
        try {
            loop.scheduleTimer(1, false, [](Timer*) {});
        } catch (const AssertionFailure& e) {
            message = e.message();
        }
    });
    worker.join();
    // scheduleTimer reaches the thread check through addTimer, whose name the message carries.
    EXPECT_EQ(message, "RunLoop::addTimer called off the loop's thread");
}

TEST_F(RunLoopTest, DelayedPerformKeepsItsTargetAliveUntilItFires) {
    int deaths = 0;
    Target* target = new Target(&deaths);
    Ref<Target> argument = make<Target>();
    performSelectorAfterDelay(target, SEL(Target, ping), 2);
    performSelectorAfterDelay(target, SEL(Target, take), argument.get(), 1);
    // From here on, only the two pending performs keep the target alive.
    target->release();

    EXPECT_TRUE(advanceAndRun(1));
    EXPECT_EQ(target->received, std::vector<Object*>{argument.get()});
    // After take ran, the loop holds no retain on the argument.
    EXPECT_EQ(argument->retainCount(), 1u);
    EXPECT_TRUE(advanceAndRun(1));
    EXPECT_EQ(deaths, 1);
}

TEST_F(RunLoopTest, DelayedPerformWithZeroDelayWaitsForTheNextPass) {
    Ref<Target> target = make<Target>();
    loop.perform([&] { performSelectorAfterDelay(target.get(), SEL(Target, ping), 0); });
    loop.runOnce();
    EXPECT_EQ(target->pings, 0);
    loop.runOnce();
    EXPECT_EQ(target->pings, 1);
}

TEST_F(RunLoopTest, CancelReleasesTheTargetAndNothingFires) {
    int deaths = 0;
    Ref<Target> kept = make<Target>(&deaths);
    Ref<Target> argument = make<Target>();
    performSelectorAfterDelay(kept.get(), SEL(Target, ping), 1);
    performSelectorAfterDelay(kept.get(), SEL(Target, take), argument.get(), 1);
    performSelectorAfterDelay(kept.get(), SEL(Target, take), kept.get(), 1);

    // Only the request matching target, selector and argument is cancelled, and its retain on the
    // argument goes with it.
    cancelPreviousPerformRequests(kept.get(), SEL(Target, take), argument.get());
    EXPECT_EQ(argument->retainCount(), 1u);
    advanceAndRun(1);
    EXPECT_EQ(kept->pings, 1);
    EXPECT_EQ(kept->received, std::vector<Object*>{kept.get()});

    Target* dropped = new Target(&deaths);
    performSelectorAfterDelay(dropped, SEL(Target, ping), 1);
    performSelectorAfterDelay(dropped, SEL(Target, take), argument.get(), 1);
    performSelectorAfterDelay(kept.get(), SEL(Target, ping), 1);
    dropped->release();
    // Without a selector, every request for the target is cancelled; they held its last retains,
    // so it dies here while kept's ping stays.
    cancelPreviousPerformRequests(dropped);
    EXPECT_EQ(deaths, 1);
    advanceAndRun(1);
    EXPECT_EQ(kept->pings, 2);
}

TEST(RunLoopMainTest, APurgedLoopDropsItsWorkAndItsSuccessorStillBelongsToTheMainThread) {
    // This suite has no fixture, so the test makes its own thread the main loop's thread.
    RunLoop::main().adoptCurrentThread();
    Ref<RunLoop> old(&RunLoop::main());
    bool ran = false;
    old->perform([&] { ran = true; });
    Ref<Timer> timer = old->scheduleTimer(1, false, [](Timer*) {});
    // Purging invalidates the old loop's timers and leaves its queued work unrun; old stays alive
    // through the Ref.
    RunLoop::purgeMain();
    EXPECT_FALSE(timer->isValid());

    RunLoop* made = nullptr;
    std::thread([&] { made = &RunLoop::main(); }).join(); // a worker asks for the new loop first
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old.get());
    // Although a worker made the new main loop, it belongs to the test thread.
    EXPECT_TRUE(made->isCurrentThread());
    made->runOnce();
    // The new loop carries none of the old loop's queued work.
    EXPECT_FALSE(ran);
}

} // namespace run_loop_test
