// How building and tearing down large scenes grows with their size: adding children of equal z order,
// removing them oldest first, and scheduling per-frame updates at a positive priority, at growing counts
// with the fitted order printed beside the times. One iteration handles all N items, so a linear fit means
// constant time per item.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "engine/CCNode.h"
#include "engine/CCScheduler.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteBatchNode.h"
#include "platform/gl/GLContext.h"

using platform::Ref;

namespace {

// Freed memory stays with the process, so that each iteration does not hand it back and fault it in
// again: the fit then shows the engine's work, not the page faults of the machine.
const bool keepFreedMemory = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return true;
}();

// Batch nodes keep GPU buffers: a context must be current.
bool haveGL(benchmark::State& state) {
    static Ref<platform::GLContext> context = platform::GLContext::make();
    static bool current = context && platform::GLContext::setCurrentContext(context.get());
    if (!current) state.SkipWithError("no headless OpenGL ES 1.1 context");
    return current;
}

std::vector<Ref<CCNode>> makeNodes(int count) {
    std::vector<Ref<CCNode>> nodes;
    nodes.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        nodes.push_back(CCNode::node());
    return nodes;
}

std::vector<Ref<CCNode>> makeSprites(int count) {
    std::vector<Ref<CCNode>> sprites;
    sprites.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        sprites.push_back(CCSprite::node());
    return sprites;
}

// A batch node made for `count` sprites, or with the default capacity when it has to grow.
Ref<CCNode> makeParent(bool batched, int count = 0) {
    if (batched && count > 0) return CCSpriteBatchNode::batchNodeWithTexture(nullptr, unsigned(count));
    if (batched) return CCSpriteBatchNode::batchNodeWithTexture(nullptr);
    return CCNode::node();
}

void addChildren(benchmark::State& state, bool batched, bool growing = false) {
    if (batched && !haveGL(state)) return;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<CCNode> parent = makeParent(batched, growing ? 0 : count);
        std::vector<Ref<CCNode>> children = batched ? makeSprites(count) : makeNodes(count);
        state.ResumeTiming();
        for (const Ref<CCNode>& child : children)
            parent->addChild(child.get(), 0);
        state.PauseTiming();
        parent = nullptr;
        children.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

void removeOldestChildren(benchmark::State& state, bool batched) {
    if (batched && !haveGL(state)) return;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<CCNode> parent = makeParent(batched, count);
        std::vector<Ref<CCNode>> children = batched ? makeSprites(count) : makeNodes(count);
        for (const Ref<CCNode>& child : children)
            parent->addChild(child.get(), 0);
        state.ResumeTiming();
        for (const Ref<CCNode>& child : children)
            parent->removeChild(child.get(), true);
        // What the next frame sees: the batch node's atlas in order.
        if (batched) benchmark::DoNotOptimize(static_cast<CCSpriteBatchNode*>(parent.get())->textureAtlas());
        state.PauseTiming();
        parent = nullptr;
        children.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

void BM_AddChildren(benchmark::State& state) {
    addChildren(state, false);
}
void BM_AddBatchChildren(benchmark::State& state) {
    addChildren(state, true);
}
// From the default capacity: the atlas grows by a third each time it is full.
void BM_AddBatchChildrenGrowing(benchmark::State& state) {
    addChildren(state, true, true);
}
void BM_RemoveOldestChildren(benchmark::State& state) {
    removeOldestChildren(state, false);
}
void BM_RemoveOldestBatchChildren(benchmark::State& state) {
    removeOldestChildren(state, true);
}

// Every node asks for its update at priority 1, as a game's objects of one kind do.
void BM_ScheduleUpdatePositive(benchmark::State& state) {
    const int count = int(state.range(0));
    CCScheduler::purgeSharedScheduler();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<CCNode>> nodes = makeNodes(count);
        state.ResumeTiming();
        for (const Ref<CCNode>& node : nodes)
            node->scheduleUpdateWithPriority(1);
        state.PauseTiming();
        CCScheduler::purgeSharedScheduler();
        nodes.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

// Every node asks for its update at priority 1 and then, in the same order, drops it again: what a scene
// of many objects costs when it starts and ends.
void BM_ScheduleUnscheduleUpdatePositive(benchmark::State& state) {
    const int count = int(state.range(0));
    CCScheduler::purgeSharedScheduler();
    CCScheduler* scheduler = CCScheduler::sharedScheduler();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<CCNode>> nodes = makeNodes(count);
        state.ResumeTiming();
        for (const Ref<CCNode>& node : nodes)
            scheduler->scheduleUpdateForTarget(node.get(), 1, false);
        for (const Ref<CCNode>& node : nodes)
            scheduler->unscheduleUpdateForTarget(node.get());
        state.PauseTiming();
        nodes.clear();
        state.ResumeTiming();
    }
    CCScheduler::purgeSharedScheduler();
    state.SetComplexityN(count);
}

// The floor under the rows above: each of the same N nodes, made the same way just before, gets only what
// adding it does to the child itself (a reference, its parent and tag), with no list. At the larger counts
// the nodes no longer fit in the caches (a CCNode is a few hundred bytes), and what this row gains per item
// there is the memory's share, not the engine's.
void BM_TouchNodesBaseline(benchmark::State& state) {
    const int count = int(state.range(0));
    Ref<CCNode> parent = CCNode::node();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<CCNode>> nodes = makeNodes(count);
        state.ResumeTiming();
        for (const Ref<CCNode>& node : nodes) {
            node->retain();
            node->setParent(parent.get());
            node->setTag(1);
        }
        benchmark::ClobberMemory();
        state.PauseTiming();
        for (const Ref<CCNode>& node : nodes) {
            node->setParent(nullptr);
            node->release();
        }
        nodes.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

BENCHMARK(BM_AddChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oAuto);
BENCHMARK(BM_AddBatchChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oAuto);
BENCHMARK(BM_AddBatchChildrenGrowing)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oAuto);
BENCHMARK(BM_RemoveOldestChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oAuto);
BENCHMARK(BM_RemoveOldestBatchChildren)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oAuto);
BENCHMARK(BM_ScheduleUpdatePositive)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oAuto);
BENCHMARK(BM_ScheduleUnscheduleUpdatePositive)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oAuto);

BENCHMARK(BM_TouchNodesBaseline)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oAuto);

} // namespace
