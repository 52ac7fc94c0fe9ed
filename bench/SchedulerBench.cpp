/*
 * Times one CCScheduler tick over 10,000 Ticked targets: first as per-frame updates, then as
 * selector timers with an interval of 0, each adding dt to a float. Each benchmark purges the
 * shared scheduler before filling it and again after timing, so neither sees the other's targets.
 * The vector holds a reference to every target for the whole run.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/CCScheduler.h"

namespace {

struct Ticked : platform::Object, CCUpdatable {
    void update(ccTime dt) override { total += dt; }
    void step(ccTime dt) { total += dt; }
    float total = 0;
};

constexpr int kTargets = 10000;

// One tick over 10,000 targets with a per-frame update each.
void BM_SchedulerTickUpdates(benchmark::State& state) {
    CCScheduler::purgeSharedScheduler();
    CCScheduler* scheduler = CCScheduler::sharedScheduler();
    std::vector<platform::Ref<Ticked>> targets;
    for (int i = 0; i < kTargets; ++i) {
        targets.push_back(platform::make<Ticked>());
        // The second argument cycles -1, 0, 1 for i = 0, 1, 2, splitting the targets across three
        // values in near-equal thirds.
        scheduler->scheduleUpdateForTarget(targets.back().get(), i % 3 - 1, false);
    }
    for (auto _ : state)
        scheduler->tick(1.f / 60);
    state.SetItemsProcessed(state.iterations() * kTargets);
    CCScheduler::purgeSharedScheduler();
}
BENCHMARK(BM_SchedulerTickUpdates);

// One tick over 10,000 targets with an every-frame timer each.
void BM_SchedulerTickTimers(benchmark::State& state) {
    CCScheduler::purgeSharedScheduler();
    CCScheduler* scheduler = CCScheduler::sharedScheduler();
    std::vector<platform::Ref<Ticked>> targets;
    for (int i = 0; i < kTargets; ++i) {
        targets.push_back(platform::make<Ticked>());
        scheduler->scheduleSelector(SEL(Ticked, step), targets.back().get(), 0, false);
    }
    for (auto _ : state)
        scheduler->tick(1.f / 60);
    state.SetItemsProcessed(state.iterations() * kTargets);
    CCScheduler::purgeSharedScheduler();
}
BENCHMARK(BM_SchedulerTickTimers);

} // namespace
