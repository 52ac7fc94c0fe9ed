#include <benchmark/benchmark.h>

#include <vector>

#include "engine/CCAction.h"
#include "engine/CCActionManager.h"
#include "engine/CCNode.h"

namespace {

// The cheapest action that keeps running: what the pass itself costs shows.
class Endless : public CCFiniteTimeAction {
public:
    void step(ccTime dt) override { total_ += dt; }
    bool isDone() const override { return false; }

private:
    float total_ = 0;
};

constexpr int kActions = 10000;

// One action-manager update with 10,000 running actions, spread over range(0) nodes.
void BM_ActionManagerUpdate(benchmark::State& state) {
    CCActionManager::purgeSharedManager();
    CCActionManager* manager = CCActionManager::sharedManager();
    const int nodes = static_cast<int>(state.range(0));
    std::vector<platform::Ref<CCNode>> targets;
    for (int i = 0; i < nodes; ++i)
        targets.push_back(CCNode::node());
    for (int i = 0; i < kActions; ++i)
        manager->addAction(platform::make<Endless>().get(), targets[i % nodes].get(), false);

    for (auto _ : state)
        manager->update(1.f / 60);
    state.SetItemsProcessed(state.iterations() * kActions);
    CCActionManager::purgeSharedManager();
}
BENCHMARK(BM_ActionManagerUpdate)->Arg(10000)->Arg(1000)->Arg(1);

} // namespace
