/*
 * Checks CCScheduler: update entries ordered by priority and then arrival, interval timers, time
 * scale, pausing, the references the scheduler holds on its targets, and how schedules and
 * unschedules made from inside callbacks during a tick behave. Target is a reference-counted
 * CCUpdatable that logs "name:op" to a shared vector, records each dt, counts its own destruction
 * and runs an optional hook from inside each callback. The fixture purges the shared scheduler
 * before and after every check, and tick() returns only the calls made by that one tick. Detached
 * targets are released right after they are scheduled, so only the scheduler keeps them alive and
 * ASan can catch an early free.
 */
#include "engine/CCScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Exception.h"

namespace cc_scheduler_test {

using platform::Object;
using platform::Ref;

// Logs "<name>:<operation>" for every call; hooks let a test act from inside a callback.
struct Target : Object, CCUpdatable {
    // deaths is optional; when given, the destructor increments it.
    Target(std::string name, std::vector<std::string>* log, int* deaths = nullptr)
        : name(std::move(name)), log(log), deaths(deaths) {}
    ~Target() override {
        if (deaths) ++*deaths;
    }
    // Logs first, then stores dt, then runs the hook, then touches calls.
    void record(const char* op, ccTime dt, const std::function<void(Target*)>& hook) {
        log->push_back(name + ":" + op);
        args.push_back(dt);
        if (hook) hook(this);
        ++calls; // touches the object after the hook, so ASan sees a use after a premature free
    }
    void update(ccTime dt) override { record("update", dt, onUpdate); }
    void a(ccTime dt) { record("a", dt, onA); }
    void b(ccTime dt) { record("b", dt, onB); }
    void c(ccTime dt) { record("c", dt, onC); }

    std::string name;
    std::vector<std::string>* log;
    int* deaths;
    std::vector<ccTime> args;
    int calls = 0;
    std::function<void(Target*)> onUpdate, onA, onB, onC;
};

// Selectors for a, b and c, passed to scheduleSelector and unscheduleSelector.
const CCTimer::Selector kA = SEL(Target, a), kB = SEL(Target, b), kC = SEL(Target, c);

struct CCSchedulerTest : ::testing::Test {
    void SetUp() override { CCScheduler::purgeSharedScheduler(); }
    void TearDown() override { CCScheduler::purgeSharedScheduler(); }

    CCScheduler* scheduler() { return CCScheduler::sharedScheduler(); }
    // The returned Ref holds the single starting reference; the checks expect each kind of
    // schedule (timers, update) to add one more.
    Ref<Target> target(const std::string& name) { return platform::adopt(new Target(name, &log, &deaths)); }
    // A target only the scheduler holds.
    Target* detached(const std::string& name) { return new Target(name, &log, &deaths); }
    // Clears the log first, so the result holds only this tick's calls.
    std::vector<std::string> tick(ccTime dt) {
        log.clear();
        scheduler()->tick(dt);
        return log;
    }

    std::vector<std::string> log;
    // Destructor count shared by all targets made through the fixture.
    int deaths = 0;
};

using Calls = std::vector<std::string>;

TEST_F(CCSchedulerTest, UpdatesRunByPriorityThenArrival) {
    struct {
        const char* name;
        int priority;
    } order[] = {{"c3", 3}, {"a0", 0},  {"n5", -5}, {"b0", 0}, {"m5", -5}, {"p1", 1},
                 {"d3", 3}, {"n7", -7}, {"q2", 2},  {"m6", -6}}; // the last two land inside their lists
    std::vector<Ref<Target>> targets;
    for (const auto& o : order) {
        targets.push_back(target(o.name));
        scheduler()->scheduleUpdateForTarget(targets.back().get(), o.priority, false);
    }
    // Negative priorities run first in ascending order, then 0, then positives; ties keep arrival
    // order, so n7 precedes m6 and n5 precedes m5.
    EXPECT_EQ(tick(0.1f), (Calls{"n7:update", "m6:update", "n5:update", "m5:update", "a0:update", "b0:update",
                                 "p1:update", "q2:update", "c3:update", "d3:update"}));
    EXPECT_FLOAT_EQ(targets[0]->args[0], 0.1f);

    // A second schedule for the same target is ignored.
    scheduler()->scheduleUpdateForTarget(targets[1].get(), -10, false);
    EXPECT_EQ(tick(0.1f)[4], "a0:update");
    EXPECT_EQ(targets[1]->retainCount(), 2u);
}

TEST_F(CCSchedulerTest, ListsKeepTheirOrderAsEntriesAreFreedAndTakenAgain) {
    // Enough targets for several blocks of entries; removals outside and inside a tick free entries that
    // later schedules take again.
    std::vector<Ref<Target>> targets;
    for (int i = 0; i < 200; ++i)
        targets.push_back(target("t" + std::to_string(i)));
    std::vector<std::pair<int, Target*>> scheduled; // priority and target, in arrival order
    auto add = [&](int i) {
        // Spreads priorities over -2 to 2; for example i = 7 gets 0.
        const int priority = i % 5 - 2;
        scheduler()->scheduleUpdateForTarget(targets[size_t(i)].get(), priority, false);
        scheduled.emplace_back(priority, targets[size_t(i)].get());
    };
    auto forget = [&](int i) {
        std::erase_if(scheduled, [&](const auto& s) { return s.second == targets[size_t(i)].get(); });
    };
    // Models the expected order: a stable sort by priority keeps arrival order within each
    // priority.
    auto expected = [&] {
        auto order = scheduled;
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Calls calls;
        for (const auto& s : order)
            calls.push_back(s.second->name + ":update");
        return calls;
    };

    for (int i = 0; i < 150; ++i)
        add(i);
    // Unschedules every third of the first 150 targets, freeing 50 entries.
    for (int i = 0; i < 150; i += 3) {
        scheduler()->unscheduleUpdateForTarget(targets[size_t(i)].get());
        forget(i);
    }
    EXPECT_EQ(tick(0), expected());

    // The first target called takes others out during the tick: their entries are freed when it ends.
    bool done = false;
    targets[5]->onUpdate = [&](Target*) {
        // exchange returns the old value, so only the first call of the hook acts.
        if (std::exchange(done, true)) return;
        // Removes t10 to t140 in steps of 10, 14 targets, while the tick is walking the lists.
        for (int i = 10; i < 150; i += 10)
            scheduler()->unscheduleUpdateForTarget(targets[size_t(i)].get());
    };
    // This tick's calls are not compared; only the following tick is.
    tick(0);
    for (int i = 10; i < 150; i += 10)
        forget(i);
    EXPECT_EQ(tick(0), expected());

    for (int i = 0; i < 150; i += 3)
        add(i);
    for (int i = 150; i < 200; ++i)
        add(i);
    for (int i = 10; i < 150; i += 10) {
        // Multiples of 3 such as 30 and 60 were already re-added by the first loop, so only the
        // rest are added here.
        if (i % 3) add(i);
    }
    EXPECT_EQ(tick(0), expected());
    // Every target is scheduled once, so each holds its Ref plus the scheduler's reference.
    for (const Ref<Target>& t : targets)
        EXPECT_EQ(t->retainCount(), 2u) << t->name;
}

TEST_F(CCSchedulerTest, TimerFirstTickOnlyStartsTheCount) {
    auto t = target("t");
    // a has an interval of 0.1; b has 0, so it fires every tick.
    scheduler()->scheduleSelector(kA, t.get(), 0.1f, false);
    scheduler()->scheduleSelector(kB, t.get(), 0, false);
    // 1/32 is exact in binary, so four ticks sum to exactly 0.125.
    const ccTime dt = 1.f / 32;
    std::vector<int> firedA;
    for (int i = 1; i <= 9; ++i) {
        Calls calls = tick(dt);
        if (std::find(calls.begin(), calls.end(), "t:a") != calls.end()) firedA.push_back(i);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "t:b"), calls.end()) << i;
    }
    // Tick 1 starts the count; 4 more reach 0.125 >= 0.1; the excess is dropped, so 4 more again.
    EXPECT_EQ(firedA, (std::vector<int>{5, 9}));
    // b (interval 0) fires every tick, first with 0; a's calls carry the accumulated time.
    EXPECT_EQ(t->args[0], 0.f);    // b, tick 1
    EXPECT_EQ(t->args[4], 0.125f); // a, tick 5 (before b: timers run in the order they were added)
    EXPECT_EQ(t->args[5], dt);     // b, tick 5
}

TEST_F(CCSchedulerTest, ReschedulingChangesOnlyTheInterval) {
    auto t = target("t");
    scheduler()->scheduleSelector(kA, t.get(), 0.5f, false);
    // tick(0) starts a's count, and the next tick accumulates 0.25.
    tick(0);
    tick(0.25f);
    // Scheduling the same selector again changes its interval but keeps the elapsed 0.25 and the
    // single reference.
    scheduler()->scheduleSelector(kA, t.get(), 0.2f, false);
    EXPECT_EQ(t->retainCount(), 2u);
    // The elapsed time is kept: 0.25 already passes the new interval, and there is still one timer.
    EXPECT_EQ(tick(0), (Calls{"t:a"}));
    EXPECT_EQ(t->args.back(), 0.25f);
    // After firing at 0.25, the count restarts from 0: 0.1 falls short of 0.2, and a second 0.1
    // reaches it.
    EXPECT_EQ(tick(0.1f), Calls{});
    EXPECT_EQ(tick(0.1f), (Calls{"t:a"}));
}

TEST_F(CCSchedulerTest, UnschedulingDuringATickSkipsAndRepeatsNothing) {
    struct Case {
        const char* actor;   // the timer whose first call unschedules
        const char* removed; // the timer it unschedules
        Calls first, second;
    } cases[] = {
        {"a", "a", {"t:a", "t:b", "t:c"}, {"t:b", "t:c"}}, {"b", "a", {"t:a", "t:b", "t:c"}, {"t:b", "t:c"}},
        {"c", "a", {"t:a", "t:b", "t:c"}, {"t:b", "t:c"}}, {"a", "b", {"t:a", "t:c"}, {"t:a", "t:c"}},
        {"b", "b", {"t:a", "t:b", "t:c"}, {"t:a", "t:c"}}, {"a", "c", {"t:a", "t:b"}, {"t:a", "t:b"}},
    };
    const CCTimer::Selector* byName[] = {&kA, &kB, &kC};
    for (const auto& c : cases) {
        auto t = target("t");
        for (auto* sel : byName)
            scheduler()->scheduleSelector(*sel, t.get(), 0, false);
        // Maps a letter to its selector: 'b' - 'a' = 1 selects kB.
        CCTimer::Selector removed = *byName[c.removed[0] - 'a'];
        bool done = false;
        auto hook = [&](Target* self) {
            if (done) return;
            done = true;
            scheduler()->unscheduleSelector(removed, self);
        };
        (c.actor[0] == 'a' ? t->onA : c.actor[0] == 'b' ? t->onB : t->onC) = hook;
        EXPECT_EQ(tick(0), c.first) << c.actor << " removes " << c.removed;
        EXPECT_EQ(tick(0), c.second) << c.actor << " removes " << c.removed;
        scheduler()->unscheduleAllSelectorsForTarget(t.get());
        // After unscheduling everything, only this Ref remains.
        EXPECT_EQ(t->retainCount(), 1u);
    }
}

TEST_F(CCSchedulerTest, TargetLosingItsLastTimerInItsTurnIsRemovedAfterIt) {
    auto t = target("t");
    auto other = target("o");
    scheduler()->scheduleSelector(kA, t.get(), 0, false);
    scheduler()->scheduleSelector(kA, other.get(), 0, false);
    // t removes its only timer during that timer's own call.
    t->onA = [&](Target* self) { scheduler()->unscheduleSelector(kA, self); };
    EXPECT_EQ(tick(0), (Calls{"t:a", "o:a"}));
    // The scheduler's reference is already dropped by the time tick returns.
    EXPECT_EQ(t->retainCount(), 1u);
    EXPECT_EQ(tick(0), (Calls{"o:a"}));

    // Scheduling a new timer in the same callback keeps the entry, and the new timer runs in this tick.
    auto u = target("u");
    scheduler()->scheduleSelector(kA, u.get(), 0, false);
    // u drops all its timers and adds b inside a's call; its entry survives and b runs later in
    // the same tick.
    u->onA = [&](Target* self) {
        scheduler()->unscheduleAllSelectorsForTarget(self);
        scheduler()->scheduleSelector(kB, self, 0, false);
    };
    EXPECT_EQ(tick(0), (Calls{"o:a", "u:a", "u:b"}));
    EXPECT_EQ(tick(0), (Calls{"o:a", "u:b"}));
    // One reference for u's timers and none for updates, whatever the number of timers.
    EXPECT_EQ(u->retainCount(), 2u);
}

TEST_F(CCSchedulerTest, TargetsUnschedulingThemselvesSurviveTheirCall) {
    // Each target is held by the scheduler alone; ASan reports any use after a premature free.
    Target* selfUpdate = detached("self");
    scheduler()->scheduleUpdateForTarget(selfUpdate, 0, false);
    // After the release, only the scheduler keeps selfUpdate alive.
    selfUpdate->release();
    selfUpdate->onUpdate = [&](Target* self) { scheduler()->unscheduleUpdateForTarget(self); };

    Target* remover = detached("remover");
    Target* victim = detached("victim");
    scheduler()->scheduleUpdateForTarget(remover, 1, false);
    scheduler()->scheduleUpdateForTarget(victim, 1, false);
    remover->release();
    victim->release();
    // remover and victim share priority 1 and remover arrived first, so victim is unscheduled
    // before its turn and never runs.
    remover->onUpdate = [&](Target*) { scheduler()->unscheduleUpdateForTarget(victim); };

    Target* timerSelf = detached("timer");
    scheduler()->scheduleSelector(kA, timerSelf, 0, false);
    scheduler()->scheduleSelector(kB, timerSelf, 0, false);
    scheduler()->scheduleUpdateForTarget(timerSelf, 2, false);
    timerSelf->release();
    timerSelf->onA = [&](Target* self) { scheduler()->unscheduleAllSelectorsForTarget(self); };

    // timer:b is absent because a removed all of timer's selectors. The three deaths are self,
    // victim and timer; remover survives.
    EXPECT_EQ(tick(0), (Calls{"self:update", "remover:update", "timer:update", "timer:a"}));
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(tick(0), (Calls{"remover:update"}));
}

TEST_F(CCSchedulerTest, UnscheduleAllFromInsideAnUpdate) {
    Target* first = detached("first");
    Target* second = detached("second");
    scheduler()->scheduleUpdateForTarget(first, 0, false);
    scheduler()->scheduleUpdateForTarget(second, 0, false);
    scheduler()->scheduleSelector(kA, second, 0, false);
    first->release();
    second->release();
    // second's update and its timer never run, and both targets are freed by the time the tick
    // ends.
    first->onUpdate = [&](Target*) { scheduler()->unscheduleAllSelectors(); };
    EXPECT_EQ(tick(0), (Calls{"first:update"}));
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(tick(0), Calls{});
}

TEST_F(CCSchedulerTest, UnscheduleAllFromInsideATimer) {
    // The middle target's first timer drops everything: targets before and after it, its own other timer
    // and every update. Each target is held by the scheduler alone, so ASan sees a premature free.
    Target* before = detached("before");
    Target* middle = detached("middle");
    Target* after = detached("after");
    for (Target* t : {before, middle, after})
        scheduler()->scheduleSelector(kA, t, 0, false);
    scheduler()->scheduleSelector(kB, middle, 0, false);
    scheduler()->scheduleUpdateForTarget(after, 0, false);
    for (Target* t : {before, middle, after})
        t->release();
    middle->onA = [&](Target*) { scheduler()->unscheduleAllSelectors(); };
    // Updates run before timers, so after:update comes first; middle:b and after:a never run.
    EXPECT_EQ(tick(0), (Calls{"after:update", "before:a", "middle:a"}));
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(tick(0), Calls{});
}

TEST_F(CCSchedulerTest, EntriesAddedDuringATick) {
    auto a = target("a"), later = target("later"), positive = target("positive");
    scheduler()->scheduleUpdateForTarget(a.get(), 0, false);
    a->onUpdate = [&](Target*) {
        // Appended behind the last entry being called: next tick. In a list walked later: this tick.
        scheduler()->scheduleUpdateForTarget(later.get(), 0, false);
        scheduler()->scheduleUpdateForTarget(positive.get(), 5, false);
        scheduler()->scheduleSelector(kA, later.get(), 0, false);
    };
    EXPECT_EQ(tick(0), (Calls{"a:update", "positive:update", "later:a"}));
    EXPECT_EQ(tick(0), (Calls{"a:update", "later:update", "positive:update", "later:a"}));
}

TEST_F(CCSchedulerTest, TimerTargetsRunInTheOrderTheyWereFirstScheduled) {
    auto x = target("x"), y = target("y"), z = target("z");
    scheduler()->scheduleSelector(kA, y.get(), 0, false);
    scheduler()->scheduleSelector(kA, x.get(), 0, false);
    scheduler()->scheduleSelector(kA, z.get(), 0, false);
    scheduler()->scheduleSelector(kB, y.get(), 0, false);
    // A target's timers run together in the order that target was first scheduled, so y:b follows
    // y:a ahead of x.
    EXPECT_EQ(tick(0), (Calls{"y:a", "y:b", "x:a", "z:a"}));
    // Removed and added again: goes to the end.
    scheduler()->unscheduleAllSelectorsForTarget(y.get());
    scheduler()->scheduleSelector(kA, y.get(), 0, false);
    EXPECT_EQ(tick(0), (Calls{"x:a", "z:a", "y:a"}));
}

TEST_F(CCSchedulerTest, TimeScale) {
    auto u = target("u"), t = target("t");
    scheduler()->scheduleUpdateForTarget(u.get(), 0, false);
    scheduler()->scheduleSelector(kA, t.get(), 0.1f, false);
    scheduler()->scheduleSelector(kB, t.get(), 0, false);
    tick(0.05f); // starts the timers' counts

    // The scale doubles dt to 0.1, so the update gets 0.1 and a's count reaches 0.1 and fires.
    scheduler()->setTimeScale(2);
    tick(0.05f); // a: 0.1 reached
    EXPECT_FLOAT_EQ(u->args.back(), 0.1f);
    EXPECT_EQ(t->args.back(), 0.1f); // b's argument, after a's

    // A scale of 0 turns every dt into 0: updates and interval-0 timers still run with 0, and a
    // never fires.
    scheduler()->setTimeScale(0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tick(1), (Calls{"u:update", "t:b"}));
    EXPECT_EQ(u->args.back(), 0.f);
    EXPECT_EQ(t->args.back(), 0.f);

    // Purging resets the scale to 1.
    CCScheduler::purgeSharedScheduler();
    EXPECT_EQ(scheduler()->timeScale(), 1.f);
}

TEST_F(CCSchedulerTest, PauseStopsUpdatesAndTimersKeepingElapsed) {
    auto t = target("t");
    scheduler()->scheduleSelector(kA, t.get(), 0.1f, false);
    scheduler()->scheduleUpdateForTarget(t.get(), 0, false);
    const ccTime dt = 1.f / 32;
    // The first tick starts a's count and the second adds 1/32.
    tick(dt);
    tick(dt);
    scheduler()->pauseTarget(t.get());
    // While paused, no updates or timers run, and ten seconds of ticks add nothing to a's count.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tick(1), Calls{});
    scheduler()->resumeTarget(t.get());
    EXPECT_EQ(tick(dt), (Calls{"t:update"}));
    EXPECT_EQ(tick(dt), (Calls{"t:update"}));
    // Resumed: 1/32 plus three more ticks gives 4/32 = 0.125, at least 0.1, so a fires on the
    // third tick with 4 * dt.
    EXPECT_EQ(tick(dt), (Calls{"t:update", "t:a"}));
    EXPECT_EQ(t->args.back(), 4 * dt);

    // A paused target's later timers follow its paused state; another value is a programming error.
    auto p = target("p");
    // p's first timer is scheduled paused, so its later timers must be paused too; p never runs in
    // the tick below.
    scheduler()->scheduleSelector(kA, p.get(), 0, true);
    scheduler()->scheduleSelector(kB, p.get(), 0, true);
    EXPECT_EQ(tick(0), (Calls{"t:update"}));
    EXPECT_THROW(scheduler()->scheduleSelector(kC, p.get(), 0, false), platform::AssertionFailure);
}

TEST_F(CCSchedulerTest, SchedulerHoldsItsTargetsUntilUnscheduled) {
    auto t = target("t");
    scheduler()->scheduleSelector(kA, t.get(), 0, false);
    scheduler()->scheduleSelector(kB, t.get(), 0, false);
    scheduler()->scheduleUpdateForTarget(t.get(), 0, false);
    // Three references: the Ref, one for all the timers and one for the update.
    EXPECT_EQ(t->retainCount(), 3u);
    scheduler()->unscheduleSelector(kA, t.get());
    EXPECT_EQ(t->retainCount(), 3u);
    scheduler()->unscheduleSelector(kB, t.get());
    EXPECT_EQ(t->retainCount(), 2u);
    scheduler()->unscheduleUpdateForTarget(t.get());
    EXPECT_EQ(t->retainCount(), 1u);

    // Unscheduling what is not scheduled, or a null target for updates, does nothing.
    scheduler()->unscheduleSelector(kA, t.get());
    scheduler()->unscheduleUpdateForTarget(t.get());
    scheduler()->unscheduleUpdateForTarget(nullptr);
    scheduler()->scheduleUpdateForTarget(nullptr, 0, false);
    scheduler()->unscheduleAllSelectorsForTarget(nullptr);
    // A null target or an empty selector in these calls does nothing and does not throw.
    scheduler()->unscheduleSelector(CCTimer::Selector(), nullptr);

    scheduler()->scheduleSelector(kA, t.get(), 0, false);
    scheduler()->scheduleUpdateForTarget(t.get(), -1, false);
    // Purging releases both the timer and the update references.
    CCScheduler::purgeSharedScheduler();
    EXPECT_EQ(t->retainCount(), 1u);
}

TEST_F(CCSchedulerTest, ProgrammingErrorsAssert) {
    auto t = target("t");
    auto plain = platform::make<Object>();
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { scheduler()->scheduleTimer(nullptr); }, "Not implemented. Use scheduleSelector:forTarget:"},
        {[&] { scheduler()->unscheduleTimer(nullptr); },
         "Not implemented. Use unscheduleSelector:forTarget:"},
        {[&] { scheduler()->unscheduleAllTimers(); }, "Not implemented. Use unscheduleAllSelectors"},
        {[&] { scheduler()->scheduleSelector(CCTimer::Selector(), t.get(), 0, false); },
         "Argument selector must be non-nil"},
        {[&] { scheduler()->scheduleSelector(kA, nullptr, 0, false); }, "Argument target must be non-nil"},
        {[&] { scheduler()->unscheduleSelector(kA, nullptr); }, "Target MUST not be nil"},
        {[&] { scheduler()->unscheduleSelector(CCTimer::Selector(), t.get()); }, "Selector MUST not be NULL"},
        {[&] { scheduler()->pauseTarget(nullptr); }, "target must be non nil"},
        {[&] { scheduler()->resumeTarget(nullptr); }, "target must be non nil"},
        {[&] { scheduler()->scheduleUpdateForTarget(plain.get(), 0, false); },
         "Argument target must implement update:"},
    };
    // Every case must throw AssertionFailure with this message from the engine/CCScheduler unit.
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "no assertion: " << c.message;
        } catch (const platform::AssertionFailure& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.unit(), "engine/CCScheduler");
        }
    }
}

TEST_F(CCSchedulerTest, TimerInitAndDescription) {
    CCTimer timer;
    try {
        // A plain init must throw an Exception named TimerInvalid.
        timer.init();
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), "TimerInvalid");
        EXPECT_EQ(e.reason(), "Invalid init for Timer. Use initWithTarget:sel:");
    }
    auto t = target("t");
    auto made = CCTimer::timerWithTarget(t.get(), kA, 0.5f);
    EXPECT_EQ(made->interval(), 0.5f);
    // A new timer's elapsed is -1 until its first tick starts the count.
    EXPECT_EQ(made->elapsed(), -1.f);
    EXPECT_EQ(t->retainCount(), 1u); // a timer does not hold its target
    std::string d = made->description();
    // rfind from position 0 returning 0 means the description starts with this prefix.
    EXPECT_EQ(d.rfind("<CCTimer = ", 0), 0u) << d;
    EXPECT_NE(d.find(" | target:"), std::string::npos) << d;
    EXPECT_NE(d.find(" selector:(a)>"), std::string::npos) << d;
}

} // namespace cc_scheduler_test
