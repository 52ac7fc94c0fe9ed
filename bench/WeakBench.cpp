// What a weak reference's read costs on a live object, next to the one atomic pointer load it is built
// on, from one thread and from several reading the same reference at once.
#include <atomic>

#include <benchmark/benchmark.h>

#include "platform/foundation/Object.h"

namespace {

struct Target : platform::Object {};

// Shared by every thread of a run: one live object and one weak reference to it.
platform::Ref<Target>& target() {
    static auto* object = new platform::Ref<Target>(platform::make<Target>());
    return *object;
}

platform::Weak<Target>& weakTarget() {
    static auto* weak = new platform::Weak<Target>(target());
    return *weak;
}

std::atomic<Target*>& atomicTarget() {
    static std::atomic<Target*> pointer{target().get()};
    return pointer;
}

void BM_AtomicPointerLoad(benchmark::State& state) {
    std::atomic<Target*>& pointer = atomicTarget();
    for (auto _ : state)
        benchmark::DoNotOptimize(pointer.load(std::memory_order_acquire));
}
BENCHMARK(BM_AtomicPointerLoad)->Threads(1)->Threads(4);

void BM_WeakGet(benchmark::State& state) {
    const platform::Weak<Target>& weak = weakTarget();
    for (auto _ : state)
        benchmark::DoNotOptimize(weak.get());
}
BENCHMARK(BM_WeakGet)->Threads(1)->Threads(4);

// For comparison: taking a strong reference writes the shared count, so threads contend.
void BM_WeakLock(benchmark::State& state) {
    const platform::Weak<Target>& weak = weakTarget();
    for (auto _ : state)
        benchmark::DoNotOptimize(weak.lock());
}
BENCHMARK(BM_WeakLock)->Threads(1)->Threads(4);

} // namespace
