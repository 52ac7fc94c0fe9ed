// Costs of the platform foundation that every frame pays: run-loop passes, reference counting and
// notification posts.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"

using namespace platform;

namespace {

// An Object whose two handlers only count their calls, so the timer and notification benchmarks
// can check how many deliveries took place.
struct Counter : Object {
    void tick(Timer*) { ++ticks; }
    void note(Notification*) { ++notes; }
    long ticks = 0, notes = 0;
};

// A pass over 1,000 repeating timers; with `due` set every timer fires each pass.
void runLoopPass(benchmark::State& state, bool due) {
    // Time here moves only by the clock.advance calls below, which decides which timers are due,
    // independent of how long a pass really takes.
    ScopedManualClock clock;
    RunLoop& loop = RunLoop::main();
    loop.adoptCurrentThread();
    // Reset before scheduling and again after the loop, so each pass walks only this run's 1,000
    // timers and none are left for the next benchmark.
    loop.reset();
    Ref<Counter> counter = make<Counter>();
    // Fire times run from 1.0 to 1.000999 s (i = 999 gives 1.0 + 0.000999), so after the 0.5 s
    // advance below none is yet due.
    for (int i = 0; i < 1000; ++i)
        loop.scheduleTimer(1.0 + i * 1e-6, true, counter.get(), SEL(Counter, tick));
    clock.advance(0.5);
    for (auto _ : state) {
        // Without this step the clock stays at 0.5 s, so each pass only checks all 1,000 timers
        // and fires none.
        if (due) clock.advance(1);
        benchmark::DoNotOptimize(loop.runOnce());
    }
    // kIsRate divides the total by elapsed time, giving fires per second; it stays 0 in the
    // none-due case.
    state.counters["timers fired"] = benchmark::Counter(double(counter->ticks), benchmark::Counter::kIsRate);
    loop.reset();
}

void BM_RunLoopPass1000TimersAllDue(benchmark::State& state) {
    runLoopPass(state, true);
}
void BM_RunLoopPass1000TimersNoneDue(benchmark::State& state) {
    runLoopPass(state, false);
}
BENCHMARK(BM_RunLoopPass1000TimersAllDue);
BENCHMARK(BM_RunLoopPass1000TimersNoneDue);

void BM_RefCopyRelease(benchmark::State& state) {
    Ref<Counter> object = make<Counter>();
    for (auto _ : state) {
        // One copy and its destruction per iteration, with the outer reference keeping the count
        // above zero, so the object is never freed inside the loop.
        Ref<Counter> copy = object;
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_RefCopyRelease);

void BM_PostToTenObservers(benchmark::State& state) {
    NotificationCenter center;
    std::vector<Ref<Counter>> observers;
    for (int i = 0; i < 10; ++i) {
        observers.push_back(make<Counter>());
        // Odd i registers for "tick", so 5 of the 10 observers match and the post must pass over
        // the 5 waiting for "other".
        center.addObserver(observers.back().get(), SEL(Counter, note), i % 2 ? "tick" : "other", nullptr);
    }
    // Made once, outside the loop, so only the dispatch is timed.
    Ref<Notification> notification = Notification::make("tick");
    for (auto _ : state)
        center.postNotification(notification.get());
}
BENCHMARK(BM_PostToTenObservers);

} // namespace
